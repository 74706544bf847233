/*
 * Gives callers a resolver they can call even when they were handed an empty one.
 */
#include "game/foundation/settings/SceneObjectTemplate.h"

#include "engine/scene/SceneObject.h"

namespace game {

PrefabResolver ResolverOrByName(const PrefabResolver& resolve) {
    if (resolve) {
        return resolve;
    }
    return [](const std::string& name) -> SceneObjectTemplate {
        // The name is copied into the template, which may be called long after the resolver
        // returned.
        return [name] { return engine::SceneObject::Create(name); };
    };
}

} // namespace game
