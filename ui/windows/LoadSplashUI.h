#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
}

namespace game::ui {

/// The splash scene's screen: when created it puts "UI-Splash" up (made without a parent, so it
/// belongs to the splash scene) with the main camera and the sorting layer "UI". It does not
/// release the splash object.
class LoadSplashUI : public engine::Behaviour {
public:
    static constexpr const char* SplashTemplate = "UI-Splash";

    /// The game's one main camera: "MainCamera" (name and tag), kept across scene loads, at
    /// (0, 0, -10), cleared to transparent black, orthographic of BubbleScreen::CameraSize(),
    /// near 0.3, far 20, depth -1, no multi-sampling, with an audio listener.
    static engine::Camera* CreateCamera();

protected:
    void Awake() override;
};

} // namespace game::ui
