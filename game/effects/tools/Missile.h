#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/field/bubbles/IBubbleElementComponent.h"
#include "game/foundation/common/AutomicParticleSystemOwner.h"
#include "game/foundation/common/BaseBehaviour.h"

namespace game {

/// Marks the missile template's object for its pool. Nothing in the game fires a missile yet.
class Missile : public BaseBehaviour {};

/// The missile's pooled explosion. Back to its pool when its particles stop; released without a session.
class MissileExplosionComponent : public AutomicParticleSystemOwner {
public:
    using AutomicParticleSystemOwner::Play;
    /// Marks started, moves to the world position, activates the object, starts its particles.
    void Play(engine::Vector3 position);
    void RecycleSceneObject() override;
};

/// The hidden marker of a bubble flagged as a missile target.
class MissileTarget : public BaseBehaviour, public IBubbleElementComponent {
public:
    bool IsVisible() const override { return false; }
    BubbleComponent* Bubble() const override;
    BubbleElement ElementType() const override { return _elementType; }
    void SetVisible(bool /*visible*/) override {}
    /// Keeps the element and the bubble, hides itself and sits at the bubble's world position.
    void OnInitialize(BubbleElement element, BubbleComponent* bubble) override;
    void OnRecycle() override {}

private:
    engine::Handle<BubbleComponent> _bubble;
    BubbleElement _elementType = BubbleElement::MISSILE_TARGET;
};

} // namespace game
