/*
 * Each accessor keeps its own handle, filled from gameObject() on first use and tested for life on
 * every call.
 */
#include "game/foundation/common/BaseBehaviour.h"

namespace game {

engine::SceneObject* BaseBehaviour::sceneObject() {
    if (!_attachedObject.IsAlive()) {
        _attachedObject = gameObject();
    }
    return _attachedObject.Get();
}

engine::SceneObject* BaseBehaviour::placementNode() {
    if (!_currentTransform.IsAlive()) {
        _currentTransform = gameObject();
    }
    return _currentTransform.Get();
}

} // namespace game
