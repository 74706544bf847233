#pragma once

#include "engine/scene/Vector.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace game::progression {

/// A copy of a row or icon template under `parent`: its name, place and scale, and one level of
/// children with their labels and pictures (the templates of the reward windows are that shallow).
engine::SceneObject* CopyItem(const engine::SceneObject& templ, engine::SceneObject* parent);
/// Sets the text of the child `child` of `item`, when it has one.
void SetChildText(engine::SceneObject* item, const char* child, const std::string& text);
/// Sets the sprite of the child `child` of `item`, when it has one.
void SetChildSprite(engine::SceneObject* item, const char* child, const std::string& sprite);

} // namespace game::progression
