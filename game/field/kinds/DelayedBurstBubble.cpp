/*
 * Splits a burst in two: the bubble leaves the field at once, and its burst end and follow event
 * come after a timed wait on a strand of their own. Boom() prepares that strand, and
 * StartExplosionEffect() sets the timer from the subclass's BurstTiming(). When the timer fires,
 * the bubble and the strand are checked separately, because either may have been reused or reset.
 * The laser and the arrows replace the base burst end with BeamExplosion.
 */
#include "game/field/kinds/DelayedBurstBubble.h"

#include "engine/scene/SceneObject.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldSession.h"
#include "game/field/bubbles/IBubblePools.h"
#include "game/field/cascade/Chain.h"
#include "game/field/rounds/SwitchArrowDispatcher.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/timers/Handler.h"

#include <memory>

namespace game {

namespace {

using Components::Handler;

void HapticMedium() { VibratorHelper::Haptic(VibratorHelper::HapticMode::Medium); }

/// The laser's and the arrows' burst end: the score and their own sound (even when silent) and
/// effect; no daily task or coin count.
void BeamExplosion(BubbleComponent& bubble, BubbleColor kind, bool falling, int score, int turnInRound,
                   bool treasureEffect, const float* rotation) {
    FieldSession* session = FieldSession::Current();
    if (session == nullptr) {
        return;
    }
    const engine::Vector3 position = bubble.WorldPosition();
    session->IncrementBubbleScore(position, score, bubble.ID);
    // Score and sound come before the falling test, so a falling beam bubble gets both.
    PlaySound(SoundId::BubbleExplose, static_cast<int>(kind), turnInRound);
    if (falling) {
        return; // the lightning elimination effect of a falling beam bubble is not drawn yet
    }
    IBubblePools* pools = hooks::Call(FieldServices::Get().Pools);
    IBubbleExplose* effect = pools != nullptr ? pools->RetrieveBubbleExplose(kind, treasureEffect) : nullptr;
    if (effect != nullptr) {
        if (rotation != nullptr) {
            effect->SetRotation(*rotation);
        }
        effect->Play(kind, position);
    }
}

} // namespace

FollowEvent DelayedBurstBubble::Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) {
    if (RecycleBubbleAttachments(boomCase.TurnInRound, false, !boomCase.DeepBoom, false)) {
        return {}; // an attachment took the burst
    }
    if (chain == nullptr || chain->IsCompleted()) {
        // No strand to start one from: the plain burst.
        return DynamicBubbleComponent::Boom(session, chain, boomCase);
    }
    LeaveField(session);
    // The follow event is made with the strand that was hit but queued on the new one. The caller
    // gets an empty event and so has nothing to run twice.
    FollowEvent follow = DoFollowEvent(chain);
    Chain& extra = chain->StartNewChain();
    extra.Transaction().FollowEvent += follow;
    StartExplosionEffect(extra, boomCase.Silent, boomCase.TurnInRound);
    return {};
}

void DelayedBurstBubble::StartExplosionEffect(Chain& chain, bool silent, int turnInRound) {
    State = BubbleState::BOOM;
    const Timing timing = BurstTiming();
    if (timing.hapticAtOnce) {
        HapticMedium();
    }
    engine::Handle<DelayedBurstBubble> self(this);
    auto strand = std::static_pointer_cast<Chain>(chain.shared_from_this());
    // Read now and compared after the wait, to tell a strand that was reset meanwhile from the one
    // this burst started. The shared pointer keeps the strand object alive until then.
    const int serial = strand->ResetSerial();
    Handler::Delay(timing.wait, [self, strand, serial, silent, turnInRound, timing] {
        const bool sameStrand = strand->ResetSerial() == serial && !strand->IsCompleted();
        if (DelayedBurstBubble* bubble = self.Get(); bubble != nullptr && bubble->State == BubbleState::BOOM) {
            if (sameStrand) {
                bubble->PostBoomEvent();
            }
            // On a stale strand the bubble still plays its burst end, but silently and without
            // PostBoomEvent.
            bubble->PlayBoomAnimation(silent || !sameStrand, turnInRound);
        }
        if (!sameStrand) {
            return; // the cascade was reset meanwhile: its strands are gone
        }
        // Runs even when the bubble is gone, so the follow event queued on the strand is still
        // carried out.
        strand->ExecuteTransaction(true);
        if (timing.hapticAtEnd) {
            // For an arrow this comes 0.2 + 0.1 = 0.3 s after the hit.
            Handler::Delay(timing.after, [] { HapticMedium(); });
        }
    });
}

// Laser.

void HLaserBubble::Explosion(bool falling, bool /*silent*/, int score, int turnInRound) {
    BeamExplosion(*this, BubbleColor::HLASER, falling, score, turnInRound, TreasureBubble, nullptr);
}

// Direction arrow.

float DirectionArrowComponent::RotationAngle(HitAngle angle) noexcept {
    switch (angle) {
    case HitAngle::TopLeft: return 30;
    case HitAngle::Left: return 90;
    case HitAngle::Right: return -90;
    case HitAngle::TopRight: return -30;
    default: return 0;
    }
}

HitAngle DirectionArrowComponent::DefaultAngle(BubbleFlags flags) noexcept {
    // The arrow number from the flags is used directly as an index, so it must lie within
    // ArrowAngles.
    return SwitchArrowDispatcher::ArrowAngles[static_cast<std::size_t>(BubbleFlagsExtension::GetDefaultArrow(flags))];
}

void DirectionArrowComponent::Awake() {
    DelayedBurstBubble::Awake();
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        // Without such a child the handle stays empty and PointArrow does nothing.
        arrowTarget = object->FindChild(ArrowName);
    }
}

void DirectionArrowComponent::OnInitialized(IBubblePools* pool) {
    DelayedBurstBubble::OnInitialized(pool);
    // Angle and the drawn arrow are set together, so the picture agrees with the rotation the
    // burst effect takes from Angle.
    Angle = DefaultAngle(Flags);
    PointArrow(RotationAngle(Angle));
}

void DirectionArrowComponent::PointArrow(float degrees) {
    if (engine::SceneObject* arrow = arrowTarget.Get(); arrow != nullptr) {
        arrow->SetRotationZ(degrees);
    }
}

void DirectionArrowComponent::Explosion(bool falling, bool /*silent*/, int score, int turnInRound) {
    const float rotation = RotationAngle(Angle);
    BeamExplosion(*this, ColorType, falling, score, turnInRound, false, &rotation);
}

} // namespace game
