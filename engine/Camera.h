#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class CameraType { Game, SceneView, Preview };

/// A camera on its scene object. The drawing path projects the world through the main camera (the
/// object tagged "MainCamera", else the first camera found); the other settings are kept as state.
class Camera : public Behaviour {
public:
    /// The layers drawn, bit n = layer n; every layer by default.
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    CameraType cameraType = CameraType::Game;
    bool orthographic = false;
    float orthographicSize = 5; ///< half the view's height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    bool allowMSAA = true;
};

/// Where sound is heard from; state only on this machine.
class AudioListener : public Behaviour {};

} // namespace engine
