/*
 * Builds the main camera and puts the splash picture on screen. The two steps are separate: Awake
 * does not create a camera but looks it up through GameManager::MainCamera, so the camera must be
 * registered there before this component wakes if the canvas is to receive it.
 */
#include "ui/windows/LoadSplashUI.h"

#include "engine/core/Console.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/hub/GameManager.h"
#include "ui/windows/ResourceLoad.h"

#include <exception>
#include <string>

namespace game::ui {

engine::Camera* LoadSplashUI::CreateCamera() {
    engine::SceneObject* object = engine::SceneObject::Create("MainCamera");
    object->SetTag("MainCamera");
    object->DontDestroyOnLoad();
    // Ten units back from z 0, a distance that lies between the near plane at 0.3 and the far
    // plane at 20.
    object->localPosition = {0, 0, -10};
    auto* camera = object->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 0};
    camera->cameraType = engine::CameraType::Game;
    camera->orthographic = true;
    camera->orthographicSize = BubbleScreen::CameraSize();
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 20;
    camera->depth = -1;
    camera->allowMSAA = false;
    object->AddComponent<engine::AudioListener>();
    return camera;
}

void LoadSplashUI::Awake() {
    engine::SceneObject* splash = nullptr;
    try {
        splash = ResourceLoad::Instance().Instantiate(SplashTemplate);
    } catch (const std::exception& error) {
        // The start-up goes on without its picture.
        engine::Console::LogError(std::string("[LoadSplashUI] ") + error.what());
        return;
    }
    // A template without a canvas is left as it is. Without a main camera the canvas keeps its own
    // worldCamera, but the sorting layer is still set.
    if (auto* canvas = splash->GetComponent<engine::Canvas>()) {
        if (engine::SceneObject* camera = GameManager::MainCamera->Get()) {
            canvas->worldCamera = camera->GetComponent<engine::Camera>();
        }
        canvas->sortingLayerName = "UI";
    }
}

} // namespace game::ui
