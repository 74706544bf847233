#pragma once

#include "engine/scene/Vector.h"
#include "engine/tween/Tween.h"
#include "game/foundation/settings/ShakeSettings.h"

#include <functional>
#include <optional>

namespace engine {
class SceneObject;
}

namespace game {

struct GameSettings;

/// The running shake.
struct ShakeSession {
    int Level = 0;
    engine::Tween Tween;
};

/// Shakes the main camera for effects that hit hard. A running shake gives way only to a shake of
/// the same or a higher level. While the camera shakes, it posts its world position on every update
/// as ID_CAMERA_SYNC, so that the shooter can follow it. Main thread only.
class ShakeManager {
public:
    /// Where the camera rests between shakes.
    static constexpr engine::Vector3 RestPosition{0, 0, -10};

    /// Where the camera comes from, asked when none is cached; without one, the game manager's main
    /// camera.
    using CameraSource = std::function<engine::SceneObject*()>;

    /// Throws ArgumentError naming the first missing piece.
    static void SaveSettings(const GameSettings* settings);
    /// Shakes at a level; a duration of 0 or less uses the level's own. The first request only
    /// fetches the camera. Throws the lookup errors of ShakeSettings::GetConfig for a level the
    /// settings do not have.
    static void ShakeScreen(int level, float duration = 0);
    /// Makes room for a shake of the level: true when nothing runs or the running shake was
    /// stopped, false when a higher one runs.
    static bool AbortShakeScreen(int level);

    static void SetCameraSource(CameraSource source);
    static const std::optional<ShakeSettings>& Settings() noexcept;
    /// The running shake, if any.
    static const std::optional<ShakeSession>& Session() noexcept;

    /// Forgets the settings, the cached camera and the running shake (killing its tween), and
    /// drops the followers of ID_CAMERA_SYNC. For tests.
    static void ResetForTests();

private:
    static void OnShake();
};

} // namespace game
