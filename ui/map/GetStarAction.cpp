#include "engine/io/PlayerPrefs.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/windows/WindowUIManager.h"

#include <utility>

namespace game::ui {

bool GetStarAction::ShouldGuide(const GuideArgs& /*args*/) {
    return OnGetStarAction && engine::PlayerPrefs::GetInt(KeyGuideStartLevel, -1) >= 0;
}

void GetStarAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    WindowUIManager::Instance().Lock();
    engine::PlayerPrefs::SetInt(KeyGuideStartLevel, -1);
    // Taken out before it runs: a road rebuilt by what the fly-in starts may arm a new one.
    auto hook = std::exchange(OnGetStarAction, nullptr);
    if (!hook) {
        WindowUIManager::Instance().UnLock();
        if (completedGuide) {
            completedGuide(false);
        }
        return;
    }
    hook([completedGuide](bool /*flown*/) {
        WindowUIManager::Instance().UnLock();
        if (completedGuide) {
            completedGuide(true);
        }
    });
}

} // namespace game::ui
