#pragma once

#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/board/BubbleFlags.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class BubbleComponent;

namespace play {

/// What the level play takes of the playground's pools and of a pooled bubble's objects when it
/// builds and clears the field. The pool manager lives in a layer above the level play and
/// implements it. Main thread only.
class ISessionPool {
public:
    virtual ~ISessionPool() = default;

    /// A bubble of the kind (a special kind from its own pool, any other from the plain pool), its
    /// object active and not yet in the field; nullptr when none can be made.
    virtual BubbleComponent* RetrieveBubble(BubbleColor kind) = 0;
    /// Sets the bubble's cell and puts its object at the cell's board position.
    virtual void SetLocation(BubbleComponent& bubble, int id) = 0;
    /// Makes the bubble hang with its kind, second colour and carried bits.
    virtual void Initialize(BubbleComponent& bubble, BubbleColor main, BubbleColor other, BubbleAttachment attachments,
                            BubbleDecorator decorators, BubbleFlags flags) = 0;
    /// Sends the bubble and what it carries back to their pools.
    virtual void RecycleBubble(BubbleComponent& bubble) = 0;
    /// The bubble's scene object, or nullptr.
    virtual engine::SceneObject* BubbleObject(const BubbleComponent& bubble) = 0;
    /// The scene objects of the attachments the bubble carries.
    virtual std::vector<engine::SceneObject*> AttachmentObjects(const BubbleComponent& bubble) = 0;
};

} // namespace play
} // namespace game
