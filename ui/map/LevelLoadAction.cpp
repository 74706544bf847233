/*
 * Uncovers the map on arrival and then shows its banner. If the launcher object still exists it is
 * removed after a short delay; otherwise the loading screen is closed, and in both cases
 * completedGuide is called once the cover is dealt with.
 */
#include "ui/map/LevelLoadAction.h"

#include "engine/scene/SceneObject.h"
#include "game/foundation/startup/GameStartup.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/PlayServices.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/WindowUIManager.h"

#include <string>

namespace game::ui {

namespace {

/// The map's banner carries the "outside" level tag.
void ShowBanner() {
    play::PlayServices& services = play::PlayServices::Get();
    hooks::Call(services.BannerWithExtraLocalParams, -1);
    hooks::Call(services.ShowBanner, std::string("Level"));
}

} // namespace

bool LevelLoadAction::ShouldGuide(const GuideArgs& /*args*/) {
    const WindowUIManager* manager = WindowUIManager::Existing();
    return (manager != nullptr && manager->isLoad) || static_cast<bool>(*Launcher::LauncherGO);
}

void LevelLoadAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    if (*Launcher::LauncherGO) {
        Components::Handler::Delay(LauncherCloseSeconds, [completedGuide] {
            if (engine::SceneObject* launcher = Launcher::LauncherGO->Get()) {
                ResourceLoad::RemoveSceneObject(launcher);
            }
            // Reset comes before completedGuide, so a ShouldGuide asked from inside that callback
            // no longer finds the launcher and cannot pick this branch again.
            Launcher::LauncherGO->Reset();
            if (completedGuide) {
                completedGuide(true);
            }
            ShowBanner();
        });
        return;
    }
    WindowUIManager::Instance().CloseLoadUI([completedGuide] {
        if (completedGuide) {
            completedGuide(true);
        }
    });
    ShowBanner();
}

} // namespace game::ui
