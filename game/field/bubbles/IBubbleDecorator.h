#pragma once

#include "engine/scene/Vector.h"
#include "game/foundation/board/BubbleDecorator.h"

namespace engine {
class SceneObject;
}

namespace game {

/// A decorator object on a bubble (gem, fire power, static electricity, colour effect). A decorator
/// stays alive while a bubble lists it: it leaves the bubble only through the bubble's own
/// RemoveDecorator or recycle operations.
class IBubbleDecorator {
public:
    virtual ~IBubbleDecorator() = default;

    virtual engine::SceneObject* GetSceneObject() const = 0;
    /// Its BubbleDecorator bits.
    virtual BubbleDecorator Point() const = 0;
    /// It falls with its bubble.
    virtual bool DecoratedFalling() const = 0;
    /// Its bubble must be destroyed where it hangs instead of falling.
    virtual bool FallingDestroy() const = 0;
    virtual void Move(engine::Vector3 position) = 0;
    /// Leaves the bubble: back to its pool (or its own ending), with its animation when asked.
    virtual void Recycle(bool animate) = 0;
};

} // namespace game
