#include "game/effects/pools/SiloExplosion.h"

#include "engine/media/Animation.h"
#include "engine/scene/SceneObject.h"

namespace game {

void SiloExplosion::Awake() {
    if (root.Get() == nullptr && gameObject() != nullptr) {
        root = gameObject()->FindChild(RootName);
    }
}

bool SiloExplosion::Trigger() {
    engine::SceneObject* object = root.Get();
    engine::Animation* animation = object != nullptr ? object->GetComponent<engine::Animation>() : nullptr;
    if (animation == nullptr) {
        return false;
    }
    // The legacy player's default clip: the first (only) clip the template gave it.
    return animation->PlayFirst();
}

} // namespace game
