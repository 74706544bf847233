/*
 * Previews the next box on the level map. StartGuide takes the window lock, hands the map a trip
 * with two callbacks, and the last one unlocks and reports true; without a map it unlocks and
 * reports false at once.
 */
#include "progression/rewards/ShowBoxAction.h"

#include "engine/core/Console.h"
#include "engine/scene/SceneObject.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/map/LevelLoader.h"
#include "ui/map/LevelOperators.h"
#include "ui/windows/WindowUIManager.h"

#include <string>
#include <utility>

namespace game::progression {

void ShowBoxAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    auto& windows = ui::WindowUIManager::Instance();
    windows.Lock();
    // Cleared before the map check, so a failed preview is not offered again until it is armed
    // anew.
    isShow = false;
    ui::LevelLoader* map = ui::ShowBoxAction::levelLoader.Get();
    if (map == nullptr) {
        windows.UnLock();
        completedGuide(false);
        return;
    }
    // Copied now because the callback runs later, when the station may be gone; Get then skips the
    // box.
    const engine::Handle<ui::NewLevelOperator> next = ui::BoxOpenAction::nextLevelOperator;
    engine::Console::Log("[LevelMap] previews the box of level " +
                         std::to_string(ui::BoxOpenAction::nextOpenBoxLevel + 1));
    map->GoLevel(
        ui::BoxOpenAction::nextOpenBoxLevel,
        [next] {
            if (ui::NewLevelOperator* station = next.Get()) {
                station->PlayBox();
            }
        },
        HoldSeconds,
        [completedGuide = std::move(completedGuide)] {
            ui::WindowUIManager::Instance().UnLock();
            completedGuide(true);
        });
}

} // namespace game::progression
