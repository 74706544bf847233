#pragma once

#include "engine/scene/Vector.h"

#include <optional>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game::tutorials {

/// Where the in-level guides' interface objects stand against the play's world, at the current
/// screen size: the canvas an object lies in maps to the screen, the screen to the world through
/// the main camera.
struct GuideScreen {
    /// The world point shown under the pointer (pixels, origin bottom-left).
    static engine::Vector3 ScreenToWorld(engine::Vector2 screenPoint);
    /// The world point under the object's centre; nothing outside a canvas.
    static std::optional<engine::Vector3> WorldOf(const engine::SceneObject& object);
    /// Shifts the object's anchored position so that its centre shows over the world point;
    /// nothing outside a canvas or without a rect transform.
    static void MoveTo(engine::SceneObject& object, engine::Vector3 world);
    /// The object down a path of child names ("Image/Button"); nullptr when a step is missing.
    static engine::SceneObject* Find(engine::SceneObject& root, std::string_view path);
};

} // namespace game::tutorials
