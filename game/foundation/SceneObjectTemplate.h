#pragma once

#include <functional>

namespace engine {
class SceneObject;
}

namespace game {

/// A scene object template: makes a new instance each time it is called; empty when not set.
using SceneObjectTemplate = std::function<engine::SceneObject*()>;

} // namespace game
