#pragma once

#include "game/field/BubbleComponent.h"
#include "game/foundation/BaseBehaviour.h"

#include <memory>
#include <vector>

namespace game {

class AttachmentHandle;

/// The bubble behaviour on a pooled bubble object, with the field's bubble data and the attachment
/// handles the bubble carries: what the pools hand out and what the handles bind to. The bubble
/// object's burst, fall and recycle sequences are built on it.
///
/// The bubble shares its handles with whoever else holds them (a skill flying an attachment's
/// object, the pool); a handle is freed when the last of them lets it go.
class BubbleBehaviour : public BaseBehaviour, public BubbleComponent {
public:
    using AttachmentList = std::vector<std::shared_ptr<AttachmentHandle>>;

    const AttachmentList& AttachObjects() const noexcept { return attachObjects; }

    /// Takes a handle of the kind from the session's pools, binds it and registers it. Nothing when
    /// the kind is present already, without a session, or when the kind has no pool.
    void AddAttachment(BubbleAttachment kind);
    /// Registers a handle bound to this bubble: puts its object at the bubble, sets its kind's bit and
    /// appends it. Nothing for none, a kind already present or a handle bound elsewhere.
    void AddAttachment(std::shared_ptr<AttachmentHandle> handle);
    /// Drops a registered handle and clears its bit; nothing unless its kind is set and it is listed.
    void RemoveAttachment(const AttachmentHandle& handle);

    /// The object is gone or on its way out.
    bool IsDestroyed() const noexcept override;
    virtual void SetAlpha(float /*alpha*/) {}

protected:
    /// Runs after attachments of these kinds left the bubble: a mesh cell stops anchoring.
    virtual void OnDetachAttachment(BubbleAttachment kinds);

private:
    AttachmentList attachObjects;
};

/// A plain bubble.
class StaticBubbleComponent : public BubbleBehaviour {
public:
    /// Sets the alpha of the bubble's sprite.
    void SetAlpha(float alpha) override;
};

/// A special bubble (a kind with behaviour of its own).
class DynamicBubbleComponent : public BubbleBehaviour {};

} // namespace game
