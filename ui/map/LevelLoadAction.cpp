#include "ui/map/LevelLoadAction.h"

#include "engine/SceneObject.h"
#include "game/field/Handler.h"
#include "game/play/PlayServices.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/WindowUIManager.h"

#include <string>

namespace game::ui {

namespace {

engine::SceneObject* Launcher() {
    const auto& seam = play::PlayServices::Get().LauncherGO;
    return seam ? hooks::Call(seam) : nullptr;
}

void ShowBanner() { hooks::Call(play::PlayServices::Get().ShowBanner, std::string("Level")); }

} // namespace

bool LevelLoadAction::ShouldGuide(const GuideArgs& /*args*/) {
    const WindowUIManager* manager = WindowUIManager::Existing();
    return (manager != nullptr && manager->isLoad) || Launcher() != nullptr;
}

void LevelLoadAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    if (Launcher() != nullptr) {
        Components::Handler::Delay(LauncherCloseSeconds, [completedGuide] {
            if (engine::SceneObject* launcher = Launcher()) {
                ResourceLoad::RemoveSceneObject(launcher);
            }
            hooks::Call(play::PlayServices::Get().ClearLauncherGO);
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
