/*
 * Gives the special kinds their own burst paths on top of the shared bubble behaviour. A Boom
 * first offers the hit to the attachments, except in the soil block's first hit, then either holds
 * the bubble or takes it through leaving the field, the follow event, the state change and the
 * burst end. Held kinds are finished later by a second call: Trigger for the three-shoot,
 * BoomJumpBomb for the jump bomb, and a further hit or OnRoundHit for the time bomb. Objects are
 * reused, so each OnInitialized puts back what an earlier burst changed.
 */
#include "game/field/kinds/SpecialKinds.h"

#include "engine/media/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldSession.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/BubbleUtils.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/IBubblePools.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/foundation/hub/ShakeManager.h"
#include "game/foundation/hub/VibratorHelper.h"

namespace game {

namespace {

using Haptic = VibratorHelper::HapticMode;

engine::SceneObject* Child(engine::SceneObject* object, std::string_view name) {
    return object != nullptr ? object->FindChild(name) : nullptr;
}

void Show(const engine::Handle<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get(); o != nullptr) {
        o->SetActive(shown);
    }
}

/// The score, own sound and own effect of a special kind's burst end, without the daily task or
/// coin counts of the plain one.
void KindExplosion(BubbleComponent& bubble, BubbleColor kind, bool silent, int score, int turnInRound) {
    FieldSession* session = FieldSession::Current();
    if (session == nullptr) {
        return;
    }
    const engine::Vector3 position = bubble.WorldPosition();
    // The score comes before the silent test, so a silent burst still counts and leaves out just
    // the sound and the effect.
    session->IncrementBubbleScore(position, score, bubble.ID);
    if (silent) {
        return;
    }
    PlaySound(SoundId::BubbleExplose, static_cast<int>(kind), turnInRound);
    IBubblePools* pools = hooks::Call(FieldServices::Get().Pools);
    if (IBubbleExplose* effect = pools != nullptr ? pools->RetrieveBubbleExplose(kind, false) : nullptr) {
        effect->Play(kind, position);
    }
}

} // namespace

// Three-shoot.

void ThreeShootBubble::ForceLayerToSingle(engine::SceneObject* node, std::string_view layer) {
    if (node == nullptr) {
        return;
    }
    if (auto* renderer = node->GetComponent<engine::SpriteRenderer>(); renderer != nullptr) {
        renderer->sortingLayerName = std::string(layer);
    }
    // Recurses through the children, so nested sprites change layer together with the root and
    // none is left drawing on the old one.
    for (const auto& child : node->children()) {
        ForceLayerToSingle(child.get(), layer);
    }
}

void ThreeShootBubble::OnInitialized(IBubblePools* pool) {
    DynamicBubbleComponent::OnInitialized(pool);
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        // Undoes PreparedForBoom from an earlier use, which left the object at 1.5 times its size
        // with its sprites on the UI layer.
        object->localScale = {1, 1, 1};
        ForceLayerToSingle(object, "Default");
    }
}

FollowEvent ThreeShootBubble::Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) {
    if (RecycleBubbleAttachments(boomCase.TurnInRound, false, !boomCase.DeepBoom, false)) {
        return {};
    }
    // The cell is given up before the follow event is made, so the held bubble no longer occupies
    // the table while its skill is pending.
    LeaveField(session);
    FollowEvent follow = DoFollowEvent(chain);
    PostBoomEvent();
    PlayBoomAnimation(boomCase.Silent, boomCase.TurnInRound);
    return follow;
}

// Replaces the usual burst end, so Boom can finish its normal sequence without scoring. The score
// and the recycling wait for Trigger.
void ThreeShootBubble::PlayBoomAnimation(bool /*silent*/, int /*turnInRound*/) {
    State = BubbleState::DESTROYED;
    PreparedForBoom();
}

void ThreeShootBubble::PreparedForBoom() {
    engine::SceneObject* node = gameObject();
    if (node == nullptr) {
        return;
    }
    // Detached from its parent, the held bubble no longer moves or scales with it.
    node->SetParent(nullptr);
    engine::Tweens::ScaleTo(node, HeldScale, GrowSeconds);
    ForceLayerToSingle(node, "UI");
}

// Explosion needs the bubble's position and ID, so it has to run before the object is recycled.
void ThreeShootBubble::Trigger() {
    Explosion(false, false, -1, -1);
    RecycleBubble();
}

// Jump bomb.

void JumpBombBubble::Awake() {
    DynamicBubbleComponent::Awake();
    arrowObject = Child(gameObject(), ArrowName);
    trailObject = Child(gameObject(), TrailName);
}

void JumpBombBubble::OnInitialized(IBubblePools* pool) {
    DynamicBubbleComponent::OnInitialized(pool);
    Show(arrowObject, false);
    Show(trailObject, false);
    // A zero angle means no jump. Without this reset, a reused bomb would keep the direction of
    // its last aim and take the held path in Boom.
    JumpAngle = HitAngle{};
}

void JumpBombBubble::OnShooterAim(int seat) {
    BubbleTable* table = FieldContext::CurrentTable();
    if (FieldSession::Current() == nullptr || table == nullptr) {
        return;
    }
    Show(arrowObject, true);
    // The angle is worked out from the seat and the bomb's own cell, then adapted for mirroring;
    // the same value turns the arrow and later decides in Boom whether the bomb is held.
    JumpAngle = BubbleUtils::AdaptMirrorAngle(*table, seat, BubbleUtils::GetHitAngleById(seat, ID));
    if (engine::SceneObject* arrow = arrowObject.Get(); arrow != nullptr) {
        arrow->SetRotationZ(static_cast<float>(Value(JumpAngle)));
    }
}

// Hides the arrow but leaves JumpAngle as it was, so a Boom after a cancelled aim still reads the
// last direction.
void JumpBombBubble::OnShooterAimCanceled() { Show(arrowObject, false); }

FollowEvent JumpBombBubble::Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) {
    if (RecycleBubbleAttachments(boomCase.TurnInRound, false, !boomCase.DeepBoom, false)) {
        return {};
    }
    if (JumpAngle != HitAngle{}) {
        // Held before its operator runs: a bomb that cannot hop bursts inside it, and must not be
        // marked held again afterwards.
        State = BubbleState::PREPARED_BOOM;
        IgnoreRaycast();
        Show(trailObject, true);
        // Returns without leaving the field or playing the burst end: the bomb keeps its cell
        // until BoomJumpBomb completes those steps.
        return DoFollowEvent(chain);
    }
    // Here the follow event is made while the bomb is still in its cell, whereas the three-shoot
    // and the time bomb leave the field first.
    FollowEvent follow = DoFollowEvent(chain);
    LeaveField(session);
    PostBoomEvent();
    PlayBoomAnimation(boomCase.Silent, -1);
    return follow;
}

void JumpBombBubble::BoomJumpBomb() {
    FieldSession* session = FieldSession::Current();
    // The state test keeps a bomb that is no longer alive from leaving its cell and scoring a
    // second time.
    if (!BubbleStateExtension::Alive(State) || session == nullptr) {
        return;
    }
    LeaveField(*session);
    PostBoomEvent();
    PlayBoomAnimation(false, -1);
    VibratorHelper::Haptic(Haptic::Medium);
}

// Time bomb.

void TimeBombBubble::Awake() {
    DynamicBubbleComponent::Awake();
    engine::SceneObject* fire = Child(gameObject(), FireName);
    fireTarget = fire;
    animator = fire != nullptr ? fire->GetComponent<engine::Animator>() : nullptr;
}

void TimeBombBubble::OnInitialized(IBubblePools* pool) {
    DynamicBubbleComponent::OnInitialized(pool);
    // Puts the bomb back to unarmed: fire hidden, animation stopped, and the next unshielded hit
    // arms it instead of bursting it.
    Show(fireTarget, false);
    if (engine::Animator* a = animator.Get(); a != nullptr) {
        a->SetEnabled(false);
    }
    _isActive = false;
}

FollowEvent TimeBombBubble::Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) {
    // A hit taken by the attachments ends here, so it does not count as the arming hit.
    if (RecycleBubbleAttachments(boomCase.TurnInRound, false, !boomCase.DeepBoom, false)) {
        return {};
    }
    // With no attachments in the way, hit one finds _isActive false, arms the bomb and returns an
    // empty follow event; hit two finds it true and runs the burst below.
    if (!_isActive) {
        _isActive = true;
        Show(fireTarget, true);
        if (engine::Animator* a = animator.Get(); a != nullptr) {
            a->SetEnabled(true);
        }
        // The bomb stays on the field, so the reservation is dropped to leave it open to a later
        // hit.
        RoundFlag = false;
        VibratorHelper::VibrateOneByOne(Haptic::Light, 2);
        return {}; // armed: it hangs on
    }
    LeaveField(session);
    FollowEvent follow = DoFollowEvent(chain);
    PostBoomEvent();
    PlayBoomAnimation(boomCase.Silent, boomCase.TurnInRound);
    VibratorHelper::Haptic(Haptic::Medium);
    return follow;
}

void TimeBombBubble::Explosion(bool falling, bool silent, int score, int turnInRound) {
    DynamicBubbleComponent::Explosion(falling, silent, score, turnInRound);
    // The screen shakes for a burst in place, not for a bomb that ends by falling.
    if (!falling) {
        ShakeManager::ShakeScreen(0, 0);
    }
}

void TimeBombBubble::OnRoundHit(LoopTransaction& transaction, BubbleTable& /*table*/) {
    FieldSession* session = FieldSession::Current();
    // Skips a bomb that is unarmed or no longer hanging, for instance one already burst by a hit.
    if (!_isActive || State != BubbleState::HANG || session == nullptr) {
        return;
    }
    LeaveField(*session);
    // There is no Boom caller to receive a follow event here, so it is made on the transaction's
    // below chain and added to the transaction itself. An empty one is not added.
    FollowEvent follow = DoFollowEvent(&transaction.BelowChain());
    PostBoomEvent();
    PlayBoomAnimation(false, 0);
    if (follow) {
        transaction.FollowEvent += follow;
    }
}

// Soil block.

void SoilBlockBubble::Awake() {
    DynamicBubbleComponent::Awake();
    engine::SceneObject* object = gameObject();
    if (object == nullptr) {
        return;
    }
    if (auto* renderer = object->GetComponent<engine::SpriteRenderer>(); renderer != nullptr) {
        _mRenderer = renderer;
        // Remembers the intact sprite's name before any hit can replace it; OnInitialized uses it
        // to mend a cracked block.
        _normalSoilBlock = renderer->sprite;
    }
    // This child is read just for the name of its sprite, which the block's own renderer takes on
    // when it cracks.
    if (engine::SceneObject* broken = Child(object, BrokenName); broken != nullptr) {
        if (auto* sprite = broken->GetComponent<engine::SpriteRenderer>(); sprite != nullptr) {
            _soilBlockBroken = sprite->sprite;
        }
    }
    _boomEffect1 = Child(object, BoomEffectName);
}

void SoilBlockBubble::OnInitialized(IBubblePools* pool) {
    DynamicBubbleComponent::OnInitialized(pool);
    if (engine::SpriteRenderer* renderer = _mRenderer.Get(); renderer != nullptr) {
        renderer->sprite = _normalSoilBlock;
    }
    _hitCount = 0;
}

FollowEvent SoilBlockBubble::Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) {
    // The count is tested before it is raised: the first hit sees 0, cracks the block and leaves
    // 1; the second sees 1 and goes to the base Boom, where the attachments and the normal burst
    // are handled.
    if (_hitCount++ == 0) {
        if (engine::SpriteRenderer* renderer = _mRenderer.Get(); renderer != nullptr) {
            renderer->sprite = _soilBlockBroken;
        }
        Show(_boomEffect1, true);
        // Releases the reservation, because the cracked block must stay available for its second
        // hit.
        RoundFlag = false;
        return {}; // cracked, still in its cell
    }
    return DynamicBubbleComponent::Boom(session, chain, boomCase);
}

// Burst ends.

void SiloBubble::Explosion(bool falling, bool silent, int score, int turnInRound) {
    // Vibration is kept for bursts in place; a falling silo still scores, and shows its effect
    // unless silent.
    if (!falling) {
        VibratorHelper::VibrateOneByOne(Haptic::Medium, 3);
    }
    KindExplosion(*this, BubbleColor::SILO, silent, score, turnInRound);
}

void RippleComponent::Explosion(bool falling, bool silent, int score, int turnInRound) {
    if (!falling) {
        VibratorHelper::VibrateOneByOne(Haptic::Medium, 3);
    }
    DynamicBubbleComponent::Explosion(falling, silent, score, turnInRound);
}

void LightChainBubble::Explosion(bool /*falling*/, bool silent, int score, int turnInRound) {
    FieldSession* session = FieldSession::Current();
    // Silence is tested before the score is added, the opposite order to KindExplosion, so a
    // silent end leaves the score untouched.
    if (session == nullptr || silent) {
        return;
    }
    session->IncrementBubbleScore(WorldPosition(), score, ID);
    PlaySound(SoundId::BubbleExplose, static_cast<int>(BubbleColor::LIGHTING_CHAIN), turnInRound);
    // The lightning elimination effect is not drawn yet.
}

} // namespace game
