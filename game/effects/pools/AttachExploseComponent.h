#pragma once

#include "engine/scene/Vector.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/common/AutomicParticleSystemOwner.h"

namespace game {

/// An attachment's break effect. When its particles stop it goes back to its kind's explosion pool
/// (destroyed when that pool is full or missing); without a session it is released.
class AttachExploseComponent : public AutomicParticleSystemOwner {
public:
    using AutomicParticleSystemOwner::Play;
    /// Marks started, remembers the kind, moves to the world position, activates the object.
    virtual void Play(BubbleAttachment kind, engine::Vector3 position);
    void RecycleSceneObject() override;

    BubbleAttachment attachment = BubbleAttachment::None;
};

} // namespace game
