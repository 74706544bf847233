/*
 * Flies a burning meteor off the side of the play area, drops a copy of it onto a picked bubble
 * and bursts the bubbles around the landing. The start position is recorded at the burst; at the
 * release one tween sequence drives both legs, and its end calls OnMeteorHit, which commits the
 * bursts before it syncs the semaphore. Completion, cancel and drop share _meteorReturned, so the
 * attachment is recycled at most once per burst. A cancel turns Continued false, and the flight's
 * callbacks then leave without touching the transaction.
 */
#include "game/effects/follow/MeteorFollowOperator.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/attachments/AttachmentKinds.h"
#include "game/effects/follow/FollowSession.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/AttackLogics.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/hub/ShakeManager.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/signals/SyncSemaphore.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/session/Session.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {

using Components::Handler;

// t is not clamped, so the caller keeps it within 0 to 1; going from 2 to 6 at t 0.25 gives 3.
engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

/// The falling meteor: an inactive object that looks like the meteor.
engine::SceneObject* CopyOf(const engine::SceneObject& meteor) {
    // The copy is created outside the pool, so its user must destroy it: the flight's completion
    // does, or OnCanceled when the flight is cut short.
    engine::SceneObject* copy = engine::SceneObject::Create(meteor.name() + "(Clone)");
    copy->localScale = meteor.localScale;
    copy->localRotationZ = meteor.rotationZ();
    if (const auto* sprite = meteor.GetComponent<engine::SpriteRenderer>(); sprite != nullptr) {
        auto* drawn = copy->AddComponent<engine::SpriteRenderer>();
        drawn->sprite = sprite->sprite;
        drawn->color = sprite->color;
        drawn->sortingLayerName = sprite->sortingLayerName;
        drawn->sortingOrder = sprite->sortingOrder;
    }
    // Stays hidden until the exit leg is over; otherwise the meteor and its copy would be on
    // screen together.
    copy->SetActive(false);
    return copy;
}

} // namespace

MeteorFollowOperator::ExitPath MeteorFollowOperator::GetExitPath(engine::Vector3 start, float width, float height) {
    const float halfW = width / 2;
    const float halfH = height / 2;
    ExitPath path;
    // A start at x 0 leaves to the right. The end lies 2 units beyond the side and is not clamped
    // below, so the meteor really gets out of view. For a 10 by 20 area and start (1, 3) the end
    // is (7, 8).
    path.End = {start.x < 0 ? -halfW - 2 : halfW + 2, halfH - 2, 0};
    const bool low = start.y < halfH - 2;
    // A start below the exit height dips first and one at or above it rises first. With start (1,
    // 3) and exit height 8, the controls are (1, -0.3) and (6.16, 1.23).
    path.Control1 = {start.x, low ? start.y - 3.3f : start.y + 3.3f, 0};
    path.Control2 = {start.x < path.End.x ? start.x + 5.16f : start.x - 5.16f, low ? start.y - 1.77f : start.y + 1.77f,
                     0};
    // Only the control points are kept inside the area: in the 10 by 20 example the second one's x
    // of 6.16 becomes 5.
    for (engine::Vector3* point : {&path.Control1, &path.Control2}) {
        point->x = std::clamp(point->x, -halfW, halfW);
        point->y = std::clamp(point->y, -halfH, halfH);
    }
    return path;
}

// The attachment may be null when the bubble carries no such meteor; the methods test for that,
// and the release then ends without a strike.
MeteorFollowOperator::MeteorFollowOperator(BubbleComponent& bubble)
    : _logic(&MeteorAttackLogic::Instance()), _attachment(bubble.FindAttach<BurningMeteorAttachment>()) {}

engine::SceneObject* MeteorFollowOperator::MeteorObject() const {
    return _attachment != nullptr ? _attachment->SceneObject() : nullptr;
}

// The flag is set before the recycle and makes later calls do nothing, so each way out of the
// skill may call this without knowing whether another already did.
void MeteorFollowOperator::ReturnMeteor(bool playAudio) {
    if (_meteorReturned || _attachment == nullptr) {
        return;
    }
    _meteorReturned = true;
    _attachment->RecycleImpl(playAudio);
}

void MeteorFollowOperator::StartShownAnimation(play::Session& /*session*/, BubbleComponent& component,
                                               std::function<void()> completed) {
    // Kept because the exit path is chosen from where the bubble burst, while the flight itself
    // begins at the meteor's position at release time.
    _startPos = component.WorldPosition();
    _meteorReturned = false;
    if (_attachment != nullptr) {
        if (engine::SceneObject* trail = _attachment->Trail(); trail != nullptr) {
            trail->SetActive(true);
        }
    }
    // There is no show to wait for, so the skill reports ready at once.
    completed();
}

void MeteorFollowOperator::OnEverythingReady(play::Session& session, LoopTransaction& transaction,
                                             std::shared_ptr<SyncSemaphore> semaphore) {
    BubbleComponent* target = _logic->GetTarget(session.DataSet());
    _targetBubble = target;
    engine::SceneObject* meteor = MeteorObject();
    // The order matters: a non-null meteor proves that _attachment is set, so reading IsRecycled
    // after it cannot go through a null pointer. With nothing to strike or to throw, the semaphore
    // is still synced, or the cascade would go on waiting.
    if (target == nullptr || meteor == nullptr || _attachment->IsRecycled || _meteorReturned) {
        ReturnMeteor(true);
        semaphore->Sync();
        return;
    }
    // Copied before the flight because the first leg changes the meteor's scale and its end gives
    // the meteor back. The member handle lets OnCanceled reach the copy.
    engine::Handle<engine::SceneObject> copy(CopyOf(*meteor));
    _copy = copy;
    LoopManager& loop = LoopManager::Instance();
    // The target and its direct neighbours are marked now, a whole flight before the strike is
    // committed.
    loop.MarkAttackTarget(target->ID);
    for (int near : BubbleExtension::GetNeighbors(*target)) {
        loop.MarkAttackTarget(near);
    }

    const ExitPath exit = GetExitPath(_startPos, BubbleScreen::PhysicWidth(), BubbleScreen::PhysicHeight());
    const engine::Vector3 from = meteor->position();
    const engine::Vector3 fromScale = meteor->localScale;
    const engine::Vector3 landing = target->WorldPosition();
    const float left = BubbleScreen::PlaygroundLeft();
    const float right = BubbleScreen::PlaygroundRight();
    // Turns a whole number into a fraction of the playground's width: 2500 gives 0.25, which
    // between -4 and 4 is x -2. The height puts the drop point 2 units above the top edge.
    const float draw = static_cast<float>(FieldRandom::Range(0, 10001)) / 10000.0f;
    const engine::Vector3 drop{left + (right - left) * draw, BubbleScreen::PhysicHeight() / 2 + 2, 0};

    engine::Handle<engine::SceneObject> flying(meteor);
    auto leave = std::make_shared<float>(0.0f);
    auto fall = std::make_shared<float>(0.0f);
    // Held by its own callbacks: nothing else keeps a released skill alive during its flight.
    std::shared_ptr<LoopStateFollowOperator> self = shared_from_this();
    // Held as a plain pointer, so the transaction must outlive the flight; the semaphore is synced
    // only after its last use.
    LoopTransaction* releasing = &transaction;

    _sequence = engine::Tweens::CreateSequence();
    _sequence
        .Append(engine::Tweens::To([leave] { return *leave; },
                                   [leave, flying, from, exit, fromScale](float p) {
                                       *leave = p;
                                       if (engine::SceneObject* object = flying.Get(); object != nullptr) {
                                           object->SetPosition(Animators::GetCubicBezier(from, exit.Control1,
                                                                                         exit.Control2, exit.End, p));
                                           object->localScale = Lerp(fromScale, {3, 3, 3}, p);
                                       }
                                   },
                                   1.0f, ExitSeconds))
        .AppendCallback([this, self, copy, drop] {
            if (!Continued()) {
                return;
            }
            // The real meteor is out of view by now, so it goes back silently and the copy takes
            // over, enlarged to 5 and shrinking to 1 on the way down.
            ReturnMeteor(false);
            if (engine::SceneObject* object = copy.Get(); object != nullptr) {
                object->SetPosition(drop);
                object->localScale = {5, 5, 5};
                object->SetActive(true);
            }
        })
        .Append(engine::Tweens::To([fall] { return *fall; },
                                   [fall, copy, drop, landing](float p) {
                                       *fall = p;
                                       if (engine::SceneObject* object = copy.Get(); object != nullptr) {
                                           object->SetPosition(Lerp(drop, landing, p));
                                           object->localScale = Lerp({5, 5, 5}, {1, 1, 1}, p);
                                       }
                                   },
                                   1.0f, FallSeconds))
        // The whole flight eases in: the exit starts slowly and the fall speeds into the target.
        .SetEase(engine::Ease::InExpo)
        .OnComplete([this, self, copy, landing, releasing, semaphore] {
            if (!Continued()) {
                return;
            }
            if (engine::SceneObject* object = copy.Get(); object != nullptr) {
                engine::Object::Destroy(object);
            }
            if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr) {
                if (engine::SceneObject* effect = pools->RetrieveAttachSkill(BubbleAttachment::BURNING_METEOR)) {
                    effect->SetPosition(landing);
                    engine::Handle<engine::SceneObject> held(effect);
                    // The strike effect outlives the skill: the delay captures only its handle,
                    // not the operator. The pool manager is asked for again when the time is up,
                    // and without one the effect is destroyed instead of recycled.
                    Handler::Delay(StrikeEffectSeconds, [held] {
                        engine::SceneObject* shown = held.Get();
                        ObjectPoolManager* p = EffectsContext::PoolManager();
                        if (shown != nullptr && p != nullptr) {
                            p->RecycleAttachSkill(BubbleAttachment::BURNING_METEOR, shown);
                        } else if (shown != nullptr) {
                            engine::Object::Destroy(shown);
                        }
                    });
                }
            }
            OnMeteorHit(*releasing, semaphore);
        });
}

void MeteorFollowOperator::OnMeteorHit(LoopTransaction& transaction, const std::shared_ptr<SyncSemaphore>& semaphore) {
    BubbleComponent* target = _targetBubble.Get();
    play::Session* session = FollowSession();
    // The target may have gone during the flight, so it is looked up again through its handle; if
    // it or the session is missing, the strike turns into a clean-up.
    if (target != nullptr && target->gameObject() != nullptr && session != nullptr) {
        ShakeManager::ShakeScreen(3, 0);
        VibratorHelper::Haptic(VibratorHelper::HapticMode::Heavy);
        // The cell is read before the first commit, so the search for neighbours does not depend
        // on the target after its burst.
        const int cell = target->ID;
        transaction.CommitBoom(target, 0, Eliminate::SkillNotDeepBoom);
        const BubbleTable& table = session->DataSet();
        for (int near : BubbleExtension::GetTwoTilesNeighbours(CellExtension::Row(cell), CellExtension::Column(cell))) {
            if (BubbleComponent* bubble = table.GetBubble(near); bubble != nullptr) {
                transaction.CommitBoom(bubble, 0, Eliminate::SkillNotDeepBoom);
            }
        }
    } else {
        OnCanceled();
    }
    // Synced on both branches and last, so the bursts are already in the transaction when the
    // cascade goes on.
    semaphore->Sync();
}

// Works at any point of the flight, and again after it: the meteor's return is guarded by its
// flag, and the copy is destroyed only while its handle still finds it.
void MeteorFollowOperator::OnCanceled() {
    _sequence.Kill();
    ReturnMeteor(true);
    _targetBubble = nullptr;
    if (engine::SceneObject* copy = _copy.Get(); copy != nullptr) {
        engine::Object::Destroy(copy);
    }
    _copy = nullptr;
}

// After a finished or cancelled flight this does nothing, since the meteor has already been
// returned.
void MeteorFollowOperator::Destroy() { ReturnMeteor(false); }

} // namespace game
