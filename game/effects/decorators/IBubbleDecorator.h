#pragma once

#include "engine/Vector.h"
#include "game/foundation/BubbleDecorator.h"

namespace engine {
class SceneObject;
}

namespace game {

/// An extra object a bubble carries that adds a reward or a skill without changing its matching.
/// The bubble tells its decorators when it moves, explodes, falls or is recycled.
class IBubbleDecorator {
public:
    virtual ~IBubbleDecorator() = default;
    virtual engine::SceneObject* GetSceneObject() const = 0;
    virtual BubbleDecorator Point() const = 0;
    /// Falls with its bubble; otherwise it is taken off when the bubble starts to fall.
    virtual bool DecoratedFalling() const = 0;
    /// Its bubble is destroyed in place instead of falling.
    virtual bool FallingDestroy() const = 0;
    /// Follows the bubble to a world position.
    virtual void Move(engine::Vector3 position) = 0;
    /// Gives the object back; `animate` when the bubble explodes.
    virtual void Recycle(bool animate) = 0;
};

} // namespace game
