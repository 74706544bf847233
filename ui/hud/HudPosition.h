#pragma once

#include "engine/scene/Vector.h"

namespace engine {
class SceneObject;
}

namespace game::ui {

/// The world position of a bar's element: the centre of its rectangle on the screen, seen through
/// the main camera; an object outside a canvas (or with no camera) gives its own position, none
/// gives (0, 0, 0). The bars answer the booster and goal-icon queries with it.
engine::Vector3 HudWorldPosition(const engine::SceneObject* object);

} // namespace game::ui
