#pragma once

#include "engine/scene/Vector.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"

namespace engine {
class SceneObject;
}

namespace game {

class BubbleComponent;

/// What a bubble asks of one of the attachment objects it carries. The attachment handles of the
/// playground pools implement it; a bubble shares its handles with their pool.
class IAttachmentHandle {
public:
    virtual ~IAttachmentHandle() = default;

    /// Its single BubbleAttachment bit.
    virtual BubbleAttachment Type() const = 0;
    /// Removed (silently) when its bubble starts to fall; otherwise it falls with the bubble.
    virtual bool IsFallingRecycle() const = 0;
    /// Removing it during a non-deep burst stops the burst: the bubble survives.
    virtual bool IsBoomInterrupted() const = 0;

    /// The bubble it is bound to, while bound and while that bubble exists.
    virtual BubbleComponent* Bubble() const noexcept = 0;
    /// Binds to a bubble; false, changing nothing, when the handle is not fresh from its pool.
    virtual bool AttachToBubble(BubbleComponent* bubble) = 0;
    /// Detaches from its bubble, then goes back to its pool or is destroyed.
    virtual void Recycle(bool playEffect, bool playAudio, int turn, bool isFalling) = 0;
    /// Detaches from its bubble and destroys its object.
    virtual void Destroy() = 0;
    /// Moves its object to a world position while attached.
    virtual void SetPosition(engine::Vector3 world) = 0;
    /// Re-parents its object keeping its world position (nullptr: the scene root).
    virtual void SetParent(engine::SceneObject* parent) = 0;
};

/// An attachment that follows its bubble's colour (the burning meteor).
class IColorFollow {
public:
    virtual ~IColorFollow() = default;
    virtual void SetColor(BubbleColor color) = 0;
};

} // namespace game
