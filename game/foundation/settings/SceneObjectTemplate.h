#pragma once

#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace game {

/// A scene object template: makes a new instance each time it is called; empty when not set.
using SceneObjectTemplate = std::function<engine::SceneObject*()>;

/// Turns a template object's name, as settings keep it, into the template.
using PrefabResolver = std::function<SceneObjectTemplate(const std::string& name)>;

/// The resolver given, or without one a resolver whose templates make an empty object of that name.
PrefabResolver ResolverOrByName(const PrefabResolver& resolve);

} // namespace game
