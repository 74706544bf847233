#pragma once

#include "engine/scene/Vector.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleTreasure.h"
#include "game/foundation/common/SceneObjectRecyclers.h"

#include <memory>

namespace engine {
class SceneObject;
}

namespace game {

class DynamicBubbleComponent;
class IAttachmentHandle;
class IBubbleDecorator;
class StaticBubbleComponent;

/// A bubble's burst effect, from the play's pools. It goes back to its pool by itself.
class IBubbleExplose {
public:
    virtual ~IBubbleExplose() = default;
    virtual void Play(BubbleColor colour, engine::Vector3 position) = 0;
    /// Turns the effect about the view axis (an arrow's burst points its way); nothing by default.
    virtual void SetRotation(float /*degrees*/) {}
};

/// What the bubble objects take from the play's playground pools and give back to them. The pool
/// manager of the playground implements it; the level play hands it out (FieldSession::PoolManager).
class IBubblePools {
public:
    virtual ~IBubblePools() = default;

    /// A fresh handle of the kind (not bound to a bubble), or nullptr when the kind has no pool.
    virtual std::shared_ptr<IAttachmentHandle> RetrieveAttachmentHandle(BubbleAttachment kind) = 0;
    /// Takes back a handle that was never bound.
    virtual void RecycleAttachmentHandle(BubbleAttachment kind, std::shared_ptr<IAttachmentHandle> handle) = 0;
    /// The colour's burst effect (the gem variant for a treasure bubble), or nullptr when it has none.
    virtual IBubbleExplose* RetrieveBubbleExplose(BubbleColor colour, bool isTreasure) = 0;
    virtual void RecycleStaticBubble(StaticBubbleComponent* bubble) = 0;
    /// The pool of a special colour. Throws std::runtime_error "BubbleColor 【{0}】 not dynamic
    /// bubbles" (the colour's name) for any other colour.
    virtual BubbleRecycler<DynamicBubbleComponent>& GetDynamicRecycler(BubbleColor colour) = 0;
    /// A pooled gem decorator of that gem (a behaviour of its own object), or nullptr (none for 0).
    /// The pools without the gem decorators hand out none.
    virtual IBubbleDecorator* CreateTreasure(BubbleTreasure /*treasure*/) { return nullptr; }
    /// A decorator wrapping the colour's pooled effect object, or nullptr when the colour has no
    /// effect template. The pools without the colour-effect decorators hand out none.
    virtual std::shared_ptr<IBubbleDecorator> BubbleEffectFromColor(BubbleColor /*colour*/) { return nullptr; }

    // The effect objects the special kinds show while they act (a hurricane's whirl, a cloud's
    // puff, the marker on a moved bubble). Pools without them hand out none; whatever is handed
    // out goes back through the matching Recycle.
    virtual engine::SceneObject* RetrieveBubbleSkill(BubbleColor /*colour*/) { return nullptr; }
    virtual void RecycleBubbleSkill(BubbleColor /*colour*/, engine::SceneObject* /*object*/) {}
    virtual engine::SceneObject* RetrieveBubbleKilled(BubbleColor /*colour*/) { return nullptr; }
    virtual void RecycleBubbleKilled(BubbleColor /*colour*/, engine::SceneObject* /*object*/) {}
    virtual engine::SceneObject* RetrieveSelection() { return nullptr; }
    virtual void RecycleSelection(engine::SceneObject* /*marker*/) {}
};

} // namespace game
