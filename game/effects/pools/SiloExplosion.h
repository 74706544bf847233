#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/common/BaseBehaviour.h"

namespace engine {
class SceneObject;
}

namespace game {

/// A silo's blast effect (pool of 20): Trigger plays the clip animation of its root object.
class SiloExplosion : public BaseBehaviour {
public:
    static constexpr const char* RootName = "root"; ///< the child the template gives as root

    engine::Handle<engine::SceneObject> root;

    /// Takes the child named RootName as root unless one was set.
    void Awake() override;
    /// Plays root's clip from its start; false without root or clip.
    bool Trigger();
};

} // namespace game
