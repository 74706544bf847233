#include "engine/io/PlayerPrefs.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/windows/WindowUIManager.h"

#include <utility>

namespace game::ui {

bool GetStarAction::ShouldGuide(const GuideArgs& /*args*/) {
    return EventBus::Instance().Contains(Events::ID_STAR_FLIGHT) &&
           engine::PlayerPrefs::GetInt(KeyGuideStartLevel, -1) >= 0;
}

void GetStarAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    WindowUIManager::Instance().Lock();
    engine::PlayerPrefs::SetInt(KeyGuideStartLevel, -1);
    EventBus& bus = EventBus::Instance();
    if (!bus.Contains(Events::ID_STAR_FLIGHT)) {
        WindowUIManager::Instance().UnLock();
        if (completedGuide) {
            completedGuide(false);
        }
        return;
    }
    // The station lets go of the flight before it plays: a road rebuilt by what the fly-in starts
    // may arm a new one.
    bus.PostEvent<std::function<void(bool)>>(Events::ID_STAR_FLIGHT, [completedGuide](bool /*flown*/) {
        WindowUIManager::Instance().UnLock();
        if (completedGuide) {
            completedGuide(true);
        }
    });
}

} // namespace game::ui
