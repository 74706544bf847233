#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Color.h"
#include "engine/scene/Vector.h"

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
    /// Width over height of the view.
    float aspect = 9.0f / 16.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    bool allowMSAA = true;

    /// A world point in the orthographic view's coordinates: 0 to 1 from the left and the bottom
    /// edge of the view, z the distance in front of the camera.
    Vector3 WorldToViewportPoint(Vector3 world) const;
};

/// Where sound is heard from; state only on this machine.
class AudioListener : public Behaviour {};

} // namespace engine
