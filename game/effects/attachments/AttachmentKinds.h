#pragma once

#include "engine/core/ProcessState.h"
#include "game/effects/attachments/AttachmentHandle.h"
#include "game/effects/attachments/RoundAttachments.h"
#include "game/effects/pools/AttachExploseComponent.h"
#include "game/field/bubbles/IHittable.h"
#include "game/field/motion/IFallingReLocator.h"
#include "game/foundation/board/BubbleColor.h"

#include <functional>
#include <limits>

namespace game {

// The handle class of every attachment kind with its answers to the bubble's questions. The kinds'
// own reactions (hits, sounds, splashes, re-location) build on these classes; those that act at a
// round stage or on an event are in RoundAttachments.h.

class IceAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    bool IsFallingRecycle() const override { return false; }
    bool IsBoomInterrupted() const override { return true; }
    BubbleAttachment Type() const override { return BubbleAttachment::ICE; }
};

class MeshAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::MESH; }
};

/// Snow: hit by a burst next to it; its removal sound is spaced out across every snow handle.
class SnowAttachment : public AttachmentHandle, public IHittable {
public:
    using AttachmentHandle::AttachmentHandle;
    static constexpr float AudioInterval = 0.1f;
    /// The game time of the last snow sound of any snow attachment.
    static inline engine::ProcessState<float> _lastPlayAudioTime{"game::SnowAttachment::_lastPlayAudioTime",
                                                                 -std::numeric_limits<float>::infinity()};

    void OnHit() override;
    using AttachmentHandle::OnRecycle;
    bool OnRecycle(bool playEffect, bool playAudio, bool falling) override;
    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::SNOW; }
};

class BurningMeteorComponent;

/// A burning meteor: falls with its bubble and follows its colour; when the bubble bursts the meteor
/// stays in the scene for the meteor hang skill, which ends it with RecycleImpl.
class BurningMeteorAttachment : public AttachmentHandle, public IColorFollow {
public:
    using AttachmentHandle::AttachmentHandle;
    void OnAttachToBubble() override;
    void OnDetachFromBubble() override;
    using AttachmentHandle::OnRecycle;
    bool OnRecycle(bool playEffect, bool playAudio, bool falling) override;
    /// Once per binding: back to the pool with no effect, as not falling, with the kind's sound when asked.
    void RecycleImpl(bool playAudio);
    /// Its bubble was recoloured: the meteor takes the new colour.
    void SetColor(BubbleColor color) override;
    BubbleColor Color() const noexcept { return _color; }
    bool IsRecycled = false;
    engine::SceneObject* Trail() const;

    bool IsFallingRecycle() const override { return false; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::BURNING_METEOR; }

private:
    BurningMeteorComponent* MeteorComponent() const;
    BubbleColor _color{};
};

/// Mud: falls with its bubble; leaves a splash of 3 turns whenever it is removed.
class MudAttachment : public AttachmentHandle {
public:
    using AttachmentHandle::AttachmentHandle;
    static constexpr int SplashTurns = 3;
    using AttachmentHandle::OnRecycle;
    bool OnRecycle(bool playEffect, bool playAudio, bool falling) override;
    bool IsFallingRecycle() const override { return false; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::MUD; }
};

/// A canary re-locates its bubble to a free cell instead of letting it fall.
class CanaryAttachment : public AttachmentHandle, public IFallingReLocator {
public:
    using AttachmentHandle::AttachmentHandle;
    static constexpr float MoveSpeed = 10.0f;
    static constexpr float MoveDelay = 0.2f;

    void OnAttachToBubble() override { _isPlayIdleAnim = true; }
    void OnDetachFromBubble() override { _isPlayIdleAnim = false; }
    /// Idle off; the bubble's cell is emptied.
    void StartFalling(BubbleComponent* bubble) override;
    /// Reserves a free cell, moves the bubble there in the table and flies it there; the signal
    /// completes on arrival.
    SemaphorePtr Relocate(BubbleComponent* bubble) override;
    bool IsPlayIdleAnim() const noexcept { return _isPlayIdleAnim; }
    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::CANARY; }

private:
    bool _isPlayIdleAnim = false;
};

/// A membrane keeps its bubble from falling until a hit removes it.
class MembraneAttachment : public AttachmentHandle, public IHittable {
public:
    using AttachmentHandle::AttachmentHandle;
    static constexpr float FlySpeed = 5.0f;
    static constexpr float GrowSeconds = 0.5f;

    /// Dropped by its bubble and straight back to the pool: no effect, no sound.
    void OnHit() override;
    /// The fly-in of a membrane just added to a bubble, from beside `parent`; `action` on arrival.
    void StartFly(engine::SceneObject* parent, std::function<void()> action);
    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::MEMBRANE; }
};

} // namespace game
