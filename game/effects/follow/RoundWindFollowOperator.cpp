/*
 * Sends a wind bubble to a random target, bursts that target and turns the ring of bubbles around
 * its cell. Control runs from OnEverythingReady through the flight to Arrive and then
 * WaitHurricane, each step started by the one before, and the semaphore travels along until the
 * last one syncs it. The ring's new cells are filed before the spin is drawn, so SnapMoved can
 * settle the picture at any moment. The tween callbacks hold the operator alive and test
 * Continued, because after a cancel the result is already completed.
 */
#include "game/effects/follow/RoundWindFollowOperator.h"

#include "engine/media/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/effects/follow/FollowSession.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/kinds/HurricaneBubble.h"
#include "game/field/kinds/RoundWindBubble.h"
#include "game/foundation/board/BubbleFlags.h"
#include "game/foundation/signals/SyncSemaphore.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"

#include <cmath>
#include <utility>

namespace game {

// If the bubble is of another type _bubble stays empty, and the release then syncs at once.
// Missing child objects only cost their part of the show.
RoundWindFollowOperator::RoundWindFollowOperator(BubbleComponent& bubble)
    : _bubble(dynamic_cast<RoundWindBubble*>(&bubble)) {
    engine::SceneObject* object = bubble.gameObject();
    if (object == nullptr) {
        return;
    }
    if (engine::SceneObject* child = object->FindChild(RoundName); child != nullptr) {
        round = child->GetComponent<engine::SpriteRenderer>();
    }
    _roundEffect = object->FindChild(EffectName);
    _audioSource = object->GetComponent<engine::AudioSource>();
}

// Bends the path toward the middle of the field, judged by the start's side alone; x 0 counts as
// left. The height is halfway: from y 4 to y 2 the bend lies at y 3.
engine::Vector3 RoundWindFollowOperator::MiddlePoint(engine::Vector3 start, engine::Vector3 target) noexcept {
    const float x = start.x <= 0 ? start.x + BendOffset : start.x - BendOffset;
    return {x, (start.y + target.y) / 2, 0};
}

// Works by cell, not by the bubbles that were turned: it clears the flag on whatever now sits
// around the cell, and skips empty cells.
void RoundWindFollowOperator::ResetRoundFlag(int id) {
    BubbleTable* table = FieldContext::CurrentTable();
    if (table == nullptr || id < 0) {
        return;
    }
    for (int cell : BubbleExtension::GetNeighborsOrder(CellExtension::Row(id), CellExtension::Column(id))) {
        if (BubbleComponent* bubble = table->GetBubble(cell); bubble != nullptr) {
            bubble->RoundFlag = false;
        }
    }
}

void RoundWindFollowOperator::StartShownAnimation(play::Session& /*session*/, BubbleComponent& /*component*/,
                                                  std::function<void()> completed) {
    completed(); // the wind's own burst is its show
}

void RoundWindFollowOperator::OnEverythingReady(play::Session& session, LoopTransaction& transaction,
                                                std::shared_ptr<SyncSemaphore> semaphore) {
    RoundWindBubble* wind = _bubble.Get();
    engine::SceneObject* object = wind != nullptr ? wind->gameObject() : nullptr;
    // A wind that is gone has nothing to fly, but the cascade still waits for one signal.
    if (object == nullptr) {
        semaphore->Sync();
        return;
    }
    // With no bubble to aim at, the wind bursts where it is and the skill ends here.
    BubbleComponent* target = session.DataSet().GetRandomBubbleRoundWind();
    if (target == nullptr) {
        wind->BoomRoundWind();
        semaphore->Sync();
        return;
    }

    const engine::Vector3 start = object->position();
    const engine::Vector3 end = target->WorldPosition();
    auto self = std::static_pointer_cast<RoundWindFollowOperator>(shared_from_this());
    // The target is held by handle because it may burst or vanish during the flight; Arrive checks
    // it again.
    engine::Handle<BubbleComponent> targetHandle(target);
    LoopTransaction* releasing = &transaction;
    _moveTweener =
        engine::Tweens::PathTo(object, {MiddlePoint(start, end), end}, FlightSeconds, engine::PathType::CatmullRom, 10)
            .SetEase(engine::Ease::InOutCubic)
            .OnComplete([self, releasing, targetHandle, semaphore] {
                // Cleared first, so a later cancel has no finished flight to kill.
                self->_moveTweener = {};
                play::Session* play = FollowSession();
                if (!self->Continued() || play == nullptr) {
                    return; // the cancel completed the result
                }
                self->Arrive(*play, *releasing, targetHandle, semaphore);
            });

    // The sign goes into x in both scale steps, so the swirl keeps its mirrored side while it
    // grows and shrinks.
    const float direction = static_cast<float>(wind->clockwise());
    if (engine::SpriteRenderer* swirl = round.Get(); swirl != nullptr && swirl->gameObject() != nullptr) {
        engine::SceneObject* swirlObject = swirl->gameObject();
        engine::Handle<engine::SceneObject> swirlHandle(swirlObject);
        _scaleTweener =
            engine::Tweens::ScaleTo(swirlObject, {direction * SwirlScale, SwirlScale, SwirlScale}, FlightSeconds / 2)
                .OnComplete([self, swirlHandle, direction] {
                    if (!self->Continued()) {
                        return;
                    }
                    // Stored in the same field as the growing step, so OnCanceled stops whichever
                    // is running. The two steps together end 0.1 s before the flight does.
                    self->_scaleTweener =
                        engine::Tweens::ScaleTo(swirlHandle.Get(), {direction, 1, 1}, FlightSeconds / 2 - 0.1f);
                });
    }
}

void RoundWindFollowOperator::Arrive(play::Session& session, LoopTransaction& transaction,
                                     engine::Handle<BubbleComponent> target, std::shared_ptr<SyncSemaphore> semaphore) {
    RoundWindBubble* wind = _bubble.Get();
    BubbleComponent* struck = target.Get();
    if (wind == nullptr) {
        semaphore->Sync();
        return;
    }
    // A target that no longer hangs gives no ring to turn, so the wind bursts alone, as it does
    // when no target was found.
    if (struck == nullptr || struck->State != BubbleState::HANG) {
        wind->BoomRoundWind();
        semaphore->Sync();
        return;
    }
    BubbleTable& table = session.DataSet();
    // The wind leaves its old cell, but only if it is still the one filed there; otherwise a
    // bubble that took the cell would be lost. From here on the table no longer holds the wind,
    // which is why OnCanceled has a recycle of its own.
    if (table.GetBubble(wind->ID) == wind) {
        table.ClearBubble(wind->ID);
    }
    // Taken before the commit, as the cell is needed for the whole spin while the struck bubble is
    // about to burst.
    const int rotateId = struck->ID;
    session.SetCurrentShooterBubbleID(rotateId);
    // Once the chain below is completed no burst is added to it; the ring turns all the same.
    if (!transaction.BelowChain().IsCompleted()) {
        transaction.CommitBoom(struck, 0, Eliminate::SkillNotDeepBoom);
    }
    if (engine::SceneObject* effect = _roundEffect.Get(); effect != nullptr) {
        effect->SetActive(true);
    }
    WaitHurricane(rotateId, std::move(semaphore));
}

void RoundWindFollowOperator::WaitHurricane(int rotateId, std::shared_ptr<SyncSemaphore> semaphore) {
    if (engine::AudioSource* sound = _audioSource.Get();
        sound != nullptr && hooks::Ask(play::PlayServices::Get().SoundEnable)) {
        sound->Play();
    }
    RoundWindBubble* wind = _bubble.Get();
    BubbleTable* table = FieldContext::CurrentTable();
    if (wind == nullptr || wind->gameObject() == nullptr || table == nullptr) {
        semaphore->Sync();
        return;
    }
    const bool clockwise = wind->HasFlag(BubbleFlags::Clockwise);
    // The ring's data moves at once, so a cancel or a burst meanwhile finds every bubble filed.
    _moved.clear();
    // Handles, not plain pointers, because a ring bubble may be destroyed while the spin is still
    // being drawn.
    for (BubbleComponent* bubble : HurricaneBubble::RotateRing(*table, rotateId, clockwise)) {
        _moved.emplace_back(bubble);
    }

    engine::SceneObject* windObject = wind->gameObject();
    const engine::Vector3 centre = windObject->position();
    auto angle = std::make_shared<float>(0.0f);
    auto applied = std::make_shared<float>(0.0f);
    auto self = std::static_pointer_cast<RoundWindFollowOperator>(shared_from_this());
    // Each update turns the bubbles only by what was added since the last one, because their
    // positions already contain the earlier turns. Angles of 10 and then 25 give steps of 10 and
    // 15; applying the full angle each time would overshoot.
    auto turn = [self, centre, angle, applied] {
        const float delta = *angle - *applied;
        *applied = *angle;
        for (const auto& handle : self->_moved) {
            BubbleComponent* bubble = handle.Get();
            engine::SceneObject* object = bubble != nullptr ? bubble->gameObject() : nullptr;
            if (object == nullptr) {
                continue;
            }
            object->SetPosition(engine::Vector3::RotateAbout(object->position(), centre, delta));
            bubble->RotateBubble();
            // The bubbles circle the centre but stay upright.
            object->localRotationZ = 0;
        }
    };
    // The sign gives the direction: clockwise counts down to -SpinDegrees, the other way up to
    // SpinDegrees.
    _roundWindTweener = engine::Tweens::To([angle] { return *angle; }, [angle](float value) { *angle = value; },
                                           clockwise ? -SpinDegrees : SpinDegrees, SpinSeconds)
                            .OnUpdate(turn)
                            .OnComplete([self, turn, rotateId, semaphore] {
                                self->_roundWindTweener = {};
                                if (!self->Continued()) {
                                    return;
                                }
                                // Applies whatever angle is left, then the snap replaces the
                                // summed-up positions with the exact places of the cells.
                                turn();
                                self->SnapMoved();
                                if (engine::SceneObject* effect = self->_roundEffect.Get(); effect != nullptr) {
                                    effect->SetActive(false);
                                }
                                if (RoundWindBubble* spent = self->_bubble.Get(); spent != nullptr) {
                                    spent->BoomRoundWind();
                                }
                                ResetRoundFlag(rotateId);
                                // Comes last, when the ring is settled, the wind spent and the
                                // flags cleared, so the cascade does not go on with a half-turned
                                // board.
                                semaphore->Sync();
                            });
    // A short pulse: the shrink takes 0.05 s and the growth starts at 0.08 s, so the wind rests at
    // 0.9 for 0.03 s and is back to full size at 0.13 s.
    engine::Tweens::ScaleTo(windObject, 0.9f, 0.05f);
    engine::Tweens::ScaleTo(windObject, 1.0f, 0.05f).SetDelay(0.08f);
}

void RoundWindFollowOperator::SnapMoved() {
    // The list is emptied before the work, so a second call, such as a cancel after the spin has
    // ended, finds nothing to move.
    std::vector<engine::Handle<BubbleComponent>> moved = std::exchange(_moved, {});
    for (const auto& handle : moved) {
        BubbleComponent* bubble = handle.Get();
        // Bubbles that burst during the spin are left alone; placing them again would disturb
        // objects that are no longer on the board.
        if (bubble == nullptr || !BubbleStateExtension::Alive(bubble->State)) {
            continue;
        }
        bubble->SetLocation(bubble->ID);
        if (engine::SceneObject* object = bubble->gameObject(); object != nullptr) {
            object->localRotationZ = 0;
        }
        bubble->RotateBubble();
    }
}

void RoundWindFollowOperator::OnCanceled() {
    _moveTweener.Kill(false);
    _scaleTweener.Kill(false);
    _roundWindTweener.Kill(false);
    _moveTweener = {};
    _scaleTweener = {};
    _roundWindTweener = {};
    // Comes after the kills, so no tween can move the bubbles off their cells again.
    SnapMoved();
    RoundWindBubble* wind = _bubble.Get();
    BubbleTable* table = FieldContext::CurrentTable();
    // Recycles the wind only if it was already taken out of its cell and has not been destroyed. A
    // wind still filed in the table stays there.
    if (wind != nullptr && wind->State != BubbleState::DESTROYED && table != nullptr &&
        table->GetBubble(wind->ID) != wind) {
        wind->RecycleBubble();
    }
    _roundEffect.Reset();
    _audioSource.Reset();
    // With the handle empty, a further call finds no wind to recycle.
    _bubble.Reset();
}

} // namespace game
