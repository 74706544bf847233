#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace game {

/// A behaviour with cached access to its scene object and placement node (the scene object
/// carries its own transform here, so both are the same object).
class BaseBehaviour : public engine::Behaviour {
public:
    engine::SceneObject* sceneObject();
    engine::SceneObject* placementNode();

private:
    // Fetched again from the engine when absent or destroyed.
    engine::Handle<engine::SceneObject> _attachedObject;
    engine::Handle<engine::SceneObject> _currentTransform;
};

} // namespace game
