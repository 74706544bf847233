/*
 * Sends a bomb across the board in a series of hops and bursts bubbles at each landing.
 * FollowChain starts the first hop; Jump finds the landing cell, opens a chain for the hop and
 * starts the arc; Land commits the bursts and calls Jump again from the new cell until the hops
 * are used up. Each hop's chain is opened from the previous one before that one is executed, which
 * links the whole journey into one cascade. The bomb is held by a handle, so each step checks that
 * it still exists.
 */
#include "game/effects/follow/JumpBombFollowOperator.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/SortingGroup.h"
#include "game/effects/follow/FollowSession.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/HitAngleExtension.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/kinds/SpecialKinds.h"
#include "game/field/motion/UIPathAnimators.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/hub/ShakeManager.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/play/session/Session.h"

#include <algorithm>
#include <memory>

namespace game {

namespace {

// An enum variable can hold a value outside the named ones; such a value falls through the switch
// and gives false, which GetNextId turns into an error.
bool IsDirection(HitAngle angle) noexcept {
    switch (angle) {
    case HitAngle::TopLeft:
    case HitAngle::Left:
    case HitAngle::BottomLeft:
    case HitAngle::BottomRight:
    case HitAngle::Right:
    case HitAngle::TopRight: return true;
    }
    return false;
}

/// The hop's size: 1 to 2 on the way up, back to 1 on the way down.
float HopScale(float progress) noexcept {
    // Progress 0.25 gives 1.5, 0.5 gives 2 and 0.75 gives 1.5 again. The min keeps the size at 1
    // should progress run past 1.
    return progress < 0.5f ? 1 + 2 * progress : 2 - 2 * std::min(0.5f, progress - 0.5f);
}

} // namespace

// For a bubble of another kind the cast gives null, and FollowChain then does nothing.
JumpBombFollowOperator::JumpBombFollowOperator(BubbleComponent& bubble)
    : _bubble(dynamic_cast<JumpBombBubble*>(&bubble)) {
    if (engine::SceneObject* object = bubble.gameObject(); object != nullptr) {
        _sortingGroup = object->GetComponent<engine::SortingGroup>();
    }
}

void JumpBombFollowOperator::EnableSortingGroup(bool enabled) {
    if (engine::SortingGroup* group = _sortingGroup.Get(); group != nullptr) {
        group->SetEnabled(enabled);
    }
}

FollowEvent JumpBombFollowOperator::FollowChain(Chain* chain, play::Session& /*session*/,
                                                BubbleComponent& /*component*/) {
    JumpBombBubble* bomb = _bubble.Get();
    if (bomb == nullptr) {
        return {};
    }
    _targetId = bomb->ID;
    if (bomb->JumpAngle == HitAngle{}) {
        return {}; // it burst in place
    }
    EnableSortingGroup(true);
    // With no open chain there is nothing to hang a hop on, so the bomb goes off at once and its
    // sorting group is switched back.
    if (chain == nullptr || chain->IsCompleted()) {
        EnableSortingGroup(false);
        bomb->BoomJumpBomb();
        return {};
    }
    Jump(*chain, bomb->JumpAngle, bomb->ID, 0);
    return {};
}

HitAngle JumpBombFollowOperator::Bounce(HitAngle direction, int row, int column, int firstRow) {
    // Below the first visible row every column counts as inside; in that row only columns 1 to 9
    // do.
    const bool inside = row > firstRow || (column >= 1 && column <= 9);
    switch (direction) {
    case HitAngle::TopLeft:
        // With first row 5, TopLeft at row 8 is blocked by the side and turns to TopRight. At row
        // 5, column 4 the top blocks it and it turns to BottomLeft. At row 5, column 0 both do,
        // and it goes straight back to BottomRight.
        return !inside ? HitAngle::BottomRight : row > firstRow ? HitAngle::TopRight : HitAngle::BottomLeft;
    case HitAngle::TopRight:
        return !inside ? HitAngle::BottomLeft : row > firstRow ? HitAngle::TopLeft : HitAngle::BottomRight;
    case HitAngle::Left: return HitAngle::Right;
    case HitAngle::Right: return HitAngle::Left;
    case HitAngle::BottomLeft: return inside ? HitAngle::BottomRight : HitAngle::TopRight;
    case HitAngle::BottomRight: return inside ? HitAngle::BottomLeft : HitAngle::TopLeft;
    }
    throw ArgumentOutOfRangeError("jump direction = >" + std::to_string(Value(direction)));
}

// Walks cell by cell until MaxDistance moves are made, and returns the cell with the direction
// held at that point, so the next hop carries on the same way. A blocked try changes the direction
// but not the cell and does not count as a move.
std::pair<int, HitAngle> JumpBombFollowOperator::GetNextId(const BubbleTable& table, HitAngle jumpDirection, int id) {
    const int firstRow = table.FirstVisibleRow();
    int current = id;
    int steps = 0;
    int blocked = 0;
    for (;;) {
        if (!IsDirection(jumpDirection)) {
            throw ArgumentOutOfRangeError("jump direction = >" + std::to_string(Value(jumpDirection)));
        }
        const int row = CellExtension::Row(current);
        const int column = CellExtension::Column(current);
        const int next = HitAngleExtension::GetNeighborByHitAngleInScreen(firstRow, row, column, jumpDirection);
        if (next >= 0) {
            current = next;
            if (++steps == MaxDistance) {
                return {current, jumpDirection};
            }
            continue;
        }
        // The blocked count is never reset during a walk, which bounds the loop when the bomb is
        // hemmed in. On giving up the bomb is set off here, and -1 tells Jump to start no hop.
        if (++blocked >= MaxBlocked) {
            if (JumpBombBubble* bomb = _bubble.Get(); bomb != nullptr) {
                EnableSortingGroup(false);
                bomb->BoomJumpBomb();
            }
            return {-1, jumpDirection};
        }
        jumpDirection = Bounce(jumpDirection, row, column, firstRow);
    }
}

void JumpBombFollowOperator::Jump(Chain& chain, HitAngle jumpDirection, int id, int jumpCount) {
    ++jumpCount;
    play::Session* session = FollowSession();
    JumpBombBubble* bomb = _bubble.Get();
    if (session == nullptr || bomb == nullptr || bomb->gameObject() == nullptr) {
        return;
    }
    // Plain names, not a structured binding: the landing lambda captures them (clang 14 cannot).
    const auto next = GetNextId(session->DataSet(), jumpDirection, id);
    const auto nextId = next.first;
    const auto direction = next.second;
    if (nextId < 0) {
        return;
    }
    // Opened only once a landing cell is known, so the early returns above leave no open chain
    // behind.
    Chain& hop = chain.StartNewChain();
    // The animator's callbacks hold this share, which keeps the operator alive for the length of
    // the flight.
    auto self = std::static_pointer_cast<JumpBombFollowOperator>(shared_from_this());
    engine::SceneObject* object = bomb->gameObject();
    engine::Handle<engine::SceneObject> moving(object);
    const engine::Vector3 end =
        BubbleComponent::GetLocalPosition(CellExtension::Row(nextId), CellExtension::Column(nextId));
    Chain* hopChain = &hop; // the loop keeps an open chain until it ends, and the hop ends it
    const int serial = hop.ResetSerial();
    // The three callbacks are the stop test, where true ends the flight, the progress step and the
    // landing.
    UIPathAnimators::DoLocalParabola(
        object, end, HopSeconds,
        [self, hopChain, serial] {
            if (self->Continued()) {
                return false;
            }
            // Stopped in the air: its chain ends without bursts, so the cascade does not wait for it.
            if (hopChain->ResetSerial() == serial && !hopChain->IsCompleted()) {
                hopChain->End();
            }
            return true;
        },
        [self, moving](float progress) {
            if (!self->Continued()) {
                return;
            }
            if (engine::SceneObject* o = moving.Get(); o != nullptr) {
                const float scale = HopScale(progress);
                o->localScale = {scale, scale, scale};
            }
        },
        [self, hopChain, serial, direction, nextId, jumpCount] {
            if (hopChain->ResetSerial() == serial) { // else the chain serves another strand by now
                self->Land(*hopChain, direction, nextId, jumpCount);
            }
        });
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
}

// Settles the hop's chain on either path: End when the journey is over or the play is gone,
// ExecuteTransaction after a real landing.
void JumpBombFollowOperator::Land(Chain& hop, HitAngle jumpDirection, int nextId, int jumpCount) {
    play::Session* session = FollowSession();
    if (!Continued() || session == nullptr) {
        hop.End();
        return;
    }
    JumpBombBubble* bomb = _bubble.Get();
    if (bomb != nullptr && bomb->gameObject() != nullptr) {
        bomb->gameObject()->localScale = {1, 1, 1};
    }
    BombBoom(*session, hop.Transaction(), nextId);
    PlaySound(SoundId::BubbleExplose, static_cast<int>(BubbleColor::JUMPBOMB), 0);
    // Jump has already counted this hop, so the first landing sees 1 and the bomb goes off at
    // landing number Hops, unless a walk gives up sooner.
    if (jumpCount >= Hops) {
        EnableSortingGroup(false);
        if (bomb != nullptr) {
            bomb->BoomJumpBomb();
        }
    } else {
        // This must come before ExecuteTransaction, because Jump opens the next hop's chain from
        // this one while it is still open.
        Jump(hop, jumpDirection, nextId, jumpCount);
    }
    hop.ExecuteTransaction(true);
}

void JumpBombFollowOperator::BombBoom(play::Session& session, LoopTransaction& transaction, int id) {
    ShakeManager::ShakeScreen(1, 0);
    session.SetCurrentShooterBubbleID(id);
    // The bubble in the landing cell is committed without the Explosable test that its neighbours
    // must pass. An empty landing cell is no obstacle: the neighbours are still hit.
    if (BubbleComponent* bubble = session.DataSet().GetBubble(id); bubble != nullptr) {
        transaction.CommitBoom(bubble, 0, Eliminate::SkillNotDeepBoom);
    }
    BombNeighbors(session, transaction, id);
}

void JumpBombFollowOperator::BombNeighbors(play::Session& session, LoopTransaction& transaction, int id) {
    for (int cell : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
        BubbleComponent* bubble = session.DataSet().GetBubble(cell);
        if (bubble != nullptr && bubble->Explosable()) {
            transaction.CommitBoom(bubble, 0, Eliminate::SkillNotDeepBoom);
        }
    }
}

// Puts the bomb's look back to normal and then drops the handle, after which FollowChain and Jump
// return early. The bomb is not set off.
void JumpBombFollowOperator::OnCanceled() {
    // The bomb is still filed in its cell: the level reset recycles it with the others.
    if (JumpBombBubble* bomb = _bubble.Get(); bomb != nullptr && bomb->gameObject() != nullptr) {
        bomb->gameObject()->localScale = {1, 1, 1};
    }
    EnableSortingGroup(false);
    _bubble.Reset();
}

} // namespace game
