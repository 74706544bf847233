/*
 * Maps world points to view coordinates from the camera's position and size alone, ignoring
 * rotation.
 */
#include "engine/scene/Camera.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 eye = gameObject() != nullptr ? gameObject()->position() : Vector3{};
    const float height = 2 * orthographicSize;
    const float width = height * aspect;
    if (height <= 0 || width <= 0) {
        return {0.5f, 0.5f, world.z - eye.z};
    }
    // Not clamped: with size 5 and the eye at y 0, y 5 gives 1 and y 10 gives 1.5.
    return {(world.x - eye.x) / width + 0.5f, (world.y - eye.y) / height + 0.5f, world.z - eye.z};
}

} // namespace engine
