/*
 * Runs a wind bubble from its idle spin through its burst to its return to the pool.
 * Initialisation picks the direction and starts an endless spin; Boom speeds that spin up and
 * fades the sprite, but leaves the bubble in its cell for the follow operator. BoomRoundWind then
 * gives up the cell and plays the burst end, and RecycleBubble undoes the tween and the mirrored
 * scales so that the object can be used again.
 */
#include "game/field/kinds/RoundWindBubble.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/field/FieldSession.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"

namespace game {

void RoundWindBubble::Awake() {
    DynamicBubbleComponent::Awake();
    engine::SceneObject* object = gameObject();
    if (object == nullptr) {
        return;
    }
    if (engine::SceneObject* child = object->FindChild(RoundName); child != nullptr) {
        round = child->GetComponent<engine::SpriteRenderer>();
    }
    roundEffect = object->FindChild(RoundEffectName);
    render = object->GetComponent<engine::SpriteRenderer>();
}

void RoundWindBubble::OnInitialized(IBubblePools* pool) {
    DynamicBubbleComponent::OnInitialized(pool);
    if (engine::SpriteRenderer* sprite = render.Get(); sprite != nullptr) {
        // An earlier burst fades this sprite to 0. Its tween has to be stopped before alpha is
        // restored, or a fade still running would pull the value down again.
        engine::Tweens::Kill(sprite);
        sprite->color.a = 1;
    }
    _clockwise = HasFlag(BubbleFlags::Clockwise) ? 1 : -1;
    _spinScale = 1;
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        object->localRotationZ = 0;
    }
    engine::SpriteRenderer* spinning = round.Get();
    engine::SceneObject* roundObject = spinning != nullptr ? spinning->gameObject() : nullptr;
    if (roundObject != nullptr) {
        roundObject->localRotationZ = 0;
        // A positive Z rotation runs counter-clockwise, so clockwise 1 gives -360 degrees and -1
        // gives +360. FastBeyond360 makes the tween travel the full turn, although start and end
        // are the same orientation, and for that reason the restart shows no jump.
        roundIdleTweener = engine::Tweens::LocalRotateTo(roundObject, static_cast<float>(_clockwise) * -360.0f,
                                                         SpinSeconds, engine::RotateMode::FastBeyond360)
                               .SetEase(engine::Ease::Linear)
                               .SetLoops(-1, engine::LoopType::Restart);
        roundObject->localScale = {static_cast<float>(_clockwise), 1, 1};
    }
}

FollowEvent RoundWindBubble::Boom(FieldSession& /*session*/, Chain* chain, const BoomCase& boomCase) {
    // When the attachments take the hit, the wind goes on hanging and spinning unchanged.
    if (RecycleBubbleAttachments(boomCase.TurnInRound, false, !boomCase.DeepBoom, false)) {
        return {};
    }
    RoundFlag = true;
    if (engine::SpriteRenderer* sprite = render.Get(); sprite != nullptr) {
        engine::Tweens::FadeTo(sprite, 0, FadeSeconds);
    }
    engine::Tweener spin = roundIdleTweener;
    // The tween can outlive this use of the bubble, so its callbacks go through a handle and test
    // it rather than capture a raw pointer. The spin tween is tested separately because
    // RecycleBubble kills it.
    engine::Handle<RoundWindBubble> self(this);
    engine::Tweens::To([self] { return self.Get() != nullptr ? self.Get()->_spinScale : HitSpinScale; },
                       [self, spin](float scale) mutable {
                           if (RoundWindBubble* wind = self.Get(); wind != nullptr) {
                               wind->_spinScale = scale;
                           }
                           if (spin.IsActive()) {
                               spin.SetTimeScale(scale);
                           }
                       },
                       HitSpinScale, SpeedUpSeconds)
        .SetTarget(gameObject());
    if (engine::SceneObject* effect = roundEffect.Get(); effect != nullptr) {
        // Multiplying by 1 or -1 mirrors the effect for one direction only: with -1, an x scale of
        // 1 becomes -1, and the division in RecycleBubble brings it back to 1.
        effect->localScale.x *= static_cast<float>(_clockwise);
        _effectMirrored = true;
    }
    FollowEvent follow = DoFollowEvent(chain);
    PostBoomEvent();
    return follow;
}

void RoundWindBubble::BoomRoundWind() {
    // Boom leaves the wind in BOOM, filed in its cell: it ends here, once, whether the operator
    // found a target or not. A wind that never burst (still HANG) is marked burst first.
    FieldSession* session = FieldSession::Current();
    if (State == BubbleState::DESTROYED || State == BubbleState::FALLING || session == nullptr) {
        return;
    }
    // Compares the cell's occupant with this wind, so that another bubble filed under the same ID
    // is not cleared.
    if (BubbleTable* table = FieldContext::CurrentTable(); table != nullptr && table->GetBubble(ID) == this) {
        session->ClearBubble(*this);
    }
    if (State != BubbleState::BOOM) {
        PostBoomEvent();
    }
    PlayBoomAnimation(false, -1);
}

void RoundWindBubble::RecycleBubble() {
    roundIdleTweener.Kill(false);
    roundIdleTweener = {};
    if (engine::SpriteRenderer* spinning = round.Get(); spinning != nullptr && spinning->gameObject() != nullptr) {
        spinning->gameObject()->localScale = {1, 1, 1};
    }
    if (engine::SceneObject* effect = roundEffect.Get(); effect != nullptr && _effectMirrored) {
        // Needs the direction Boom used, which still holds because _clockwise changes only in
        // OnInitialized.
        effect->localScale.x /= static_cast<float>(_clockwise);
    }
    _effectMirrored = false;
    DynamicBubbleComponent::RecycleBubble();
}

} // namespace game
