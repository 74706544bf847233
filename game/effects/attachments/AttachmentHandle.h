#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Vector.h"
#include "game/field/bubbles/IAttachmentHandle.h"
#include "game/foundation/board/BubbleAttachment.h"

#include <cstdint>
#include <memory>

namespace game {

class BubbleComponent;

/// One attachment on a bubble: the attachment's scene object, the bubble it sits on and its life
/// state between its pool and the bubble. Each kind is a subclass answering the bubble's three
/// questions (IsFallingRecycle, IsBoomInterrupted, Type) and adding its own reactions.
///
/// Handles are shared: the bubble's list, the pool and a skill flying the object may each hold one,
/// and the handle lives until the last lets go. Its operations keep it alive while they run, so a
/// handle whose last owner drops it on the way (the bubble, while detaching) is not freed under them.
/// The object and the bubble are held weakly; every operation checks they still exist.
class AttachmentHandle : public IAttachmentHandle, public std::enable_shared_from_this<AttachmentHandle> {
public:
    enum class State : std::int32_t { Recycled = 1, Retrieved = 2, Attached = 3, Detached = 4, Destroyed = 5 };

    /// Wraps an attachment object; Retrieved, visible when the object exists and is active.
    explicit AttachmentHandle(engine::SceneObject* sceneObject);
    ~AttachmentHandle() override = default;
    AttachmentHandle(const AttachmentHandle&) = delete;
    AttachmentHandle& operator=(const AttachmentHandle&) = delete;

    /// The handle class of the kind around the object; none for kinds without one (EARTH_DRAGON,
    /// ICE_BUTTERFLY, FLUTTER_CLOUD and anything that is not a single kind).
    static std::shared_ptr<AttachmentHandle> From(BubbleAttachment kind, engine::SceneObject* object);

    /// Binds to a bubble, only from Retrieved. In any other state it logs
    /// "bubble attachment is not attached!", changes nothing and answers false.
    bool AttachToBubble(BubbleComponent* bubble) override;
    /// Only from Attached: the bubble (while it exists) drops the handle; then Detached.
    void DetachFromBubble();
    /// Detaches and gives the object back (Recycled) or destroys it (Destroyed). A handle that was
    /// not attached stays as it is.
    void Recycle(bool playEffect, bool playAudio, int turn, bool isFalling) override;
    /// Detaches, then destroys the object while it exists (Destroyed).
    void Destroy() override;
    /// Handed out again by its pool: Retrieved, unless Destroyed.
    void Initialized();

    /// Moves the object to a world position, only while attached.
    void SetPosition(engine::Vector3 world) override;
    bool Visible() const noexcept { return _visible; }
    void SetVisible(bool visible);
    /// Re-parents the object keeping its world position (nullptr: the scene root).
    void SetParent(engine::SceneObject* parent) override;

    bool IsAttached() const noexcept { return _state == State::Attached; }
    bool IsDestroyed() const noexcept { return _state == State::Destroyed; }
    State state() const noexcept { return _state; }
    /// The attachment object while it exists.
    engine::SceneObject* SceneObject() const noexcept;
    /// The bubble while attached and while it exists.
    BubbleComponent* Bubble() const noexcept override;

    // The kind's part, in the order the bubble and the pool call them.
    virtual void OnAttachToBubble() {}
    virtual void OnDetachFromBubble() {}
    /// The first recycle hook; the base passes on to the second one.
    virtual bool OnRecycle(bool playEffect, bool playAudio, bool falling, int turn);
    /// Back to the kind's pool with the kind's sound and explosion effect as asked; answers whether
    /// the handle counts as recycled (false without a session: the object must be destroyed).
    virtual bool OnRecycle(bool playEffect, bool playAudio, bool falling);
    /// Removed (silently) when its bubble starts to fall; otherwise it falls with the bubble.
    bool IsFallingRecycle() const override = 0;
    /// Removing it during a non-deep explosion stops the explosion: the bubble survives.
    bool IsBoomInterrupted() const override = 0;
    BubbleAttachment Type() const override = 0;

private:
    engine::Handle<engine::SceneObject> _sceneObject;
    engine::Handle<BubbleComponent> _bubble;
    State _state = State::Retrieved;
    bool _visible = false;
};

} // namespace game
