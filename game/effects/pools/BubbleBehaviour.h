#pragma once

#include "engine/Object.h"
#include "game/field/BubbleComponent.h"
#include "game/foundation/BaseBehaviour.h"

#include <memory>
#include <vector>

namespace game {

class AttachmentHandle;
class IBubbleDecorator;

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

    // Decorators: objects that add a reward or a skill (treasure, fire power, electricity, effect).
    /// Appends a decorator the bubble owns and sets its bit; nothing for none.
    void AddDecorator(std::shared_ptr<IBubbleDecorator> decorator);
    /// Appends a decorator that is a behaviour of its own object; the bubble forgets it when that
    /// object goes.
    template <typename T>
    void AddDecorator(T* behaviour) {
        AddDecorator(static_cast<BaseBehaviour*>(behaviour), static_cast<IBubbleDecorator*>(behaviour));
    }
    /// Removes it and clears its bit; nothing when it is not listed.
    void RemoveDecorator(const IBubbleDecorator& decorator);
    /// The listed decorator of that kind, or nullptr.
    IBubbleDecorator* FindDecorator(BubbleDecorator kind) const;
    int DecoratorCount() const;
    /// Every decorator gets Recycle(animate) (true when the bubble explodes, false when its object
    /// is recycled); the list and the bits are cleared.
    void RecycleDecorators(bool animate);

    // The fall.
    /// Only a hanging bubble falls: the attachments removed by a fall go back silently, and the
    /// decorators that do not fall with it are taken off from last to first. When one of those
    /// destroys its bubble instead (a treasure), the bubble does not fall: it is destroyed in place
    /// (DestroyInPlace) and the answer is false.
    bool StartFalling(int streak) override;
    /// Moves the object, its attachments and decorators.
    void DropTo(engine::Vector3 world) override;
    /// Moves the object in its parent's frame; its attachments and decorators follow.
    void MoveLocal(engine::Vector3 local);
    /// The snow or membrane handle while one is attached.
    IHittable* FindHittable(BubbleAttachment kind) const noexcept override;
    engine::Vector3 WorldPosition() const override;
    /// Gives the decorators back silently (Recycle(false)) and ends the bubble's life; the bubble
    /// object's own recycle sequence builds on this.
    void Recycle() override;
    /// The canary handle while one is attached.
    IFallingReLocator* FallingReLocator() noexcept override;

    /// The object is gone or on its way out.
    bool IsDestroyed() const noexcept override;
    virtual void SetAlpha(float /*alpha*/) {}

protected:
    /// A cut-off bubble that may not fall bursts where it hangs; the burst sequence overrides this.
    /// Here it only ends the bubble's life.
    virtual void DestroyInPlace(int streak);
    /// Runs after attachments of these kinds left the bubble: a mesh cell stops anchoring.
    virtual void OnDetachAttachment(BubbleAttachment kinds);

private:
    struct DecoratorEntry {
        std::shared_ptr<IBubbleDecorator> owned;
        engine::Handle<BaseBehaviour> behaviour; ///< set for a decorator that is a behaviour
        IBubbleDecorator* decorator = nullptr;
        IBubbleDecorator* Get() const;
    };
    void AddDecorator(BaseBehaviour* behaviour, IBubbleDecorator* decorator);
    void AddEntry(DecoratorEntry entry);

    AttachmentList attachObjects;
    std::vector<DecoratorEntry> decorators;
};

/// A plain bubble.
class StaticBubbleComponent : public BubbleBehaviour {
public:
    /// The decorators of a plain bubble being set up: its treasure when the cell carries one (the
    /// treasure kind is the bubble's colour value), then its colour's effect when the colour has
    /// one, both at the bubble. Nothing without the play's pools.
    void InitDecorators();
    /// Sets the alpha of the bubble's sprite.
    void SetAlpha(float alpha) override;
};

/// A special bubble (a kind with behaviour of its own).
class DynamicBubbleComponent : public BubbleBehaviour {};

} // namespace game
