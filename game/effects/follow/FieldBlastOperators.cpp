/*
 * Spreads the burst of a furnace, a mud bottle or a silo to the cells around it. Each operator
 * works out cell ids first and looks the bubbles up in the current table when it acts. The furnace
 * and the silo commit their booms at once through Commit, the furnace on a chain of its own, while
 * the mud bottle leaves its work to the returned event.
 */
#include "game/effects/follow/FieldBlastOperators.h"

#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/follow/FollowSession.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/HitAngleExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/session/Session.h"

#include <vector>

namespace game {

namespace {

// Works for any range of cell ids. Cells without a bubble are skipped, and without a current table
// nothing is committed.
template <typename Cells>
void Commit(LoopTransaction& transaction, const Cells& cells) {
    BubbleTable* table = FieldContext::CurrentTable();
    if (table == nullptr) {
        return;
    }
    for (int id : cells) {
        if (BubbleComponent* bubble = table->GetBubble(id); bubble != nullptr) {
            transaction.CommitBoom(bubble, 0, Eliminate::SkillNotDeepBoom);
        }
    }
}

} // namespace

FollowEvent FurnaceFollowOperator::DoFollowAction(Chain* chain, BubbleComponent* component) {
    play::Session* session = FollowSession();
    if (session == nullptr || chain == nullptr || component == nullptr || chain->IsCompleted()) {
        return {};
    }
    session->SetPostMatchCount();
    Chain& extra = chain->StartNewChain();
    Commit(extra.Transaction(), BubbleExtension::GetNeighbors(*component));
    Chain* held = &extra;
    // The chain is held by a plain pointer until the next step. If its serial has changed by then,
    // it was reset in between, and the event must leave it alone.
    const int serial = extra.ResetSerial();
    return FollowEvent([held, serial](LoopTransaction&) {
        if (held->ResetSerial() != serial || held->IsCompleted()) {
            return;
        }
        // Stepped rather than just ended: what the neighbours set off (a bomb's blast, a laser's
        // row) still lands.
        held->ExecuteTransaction(true);
    });
}

FollowEvent MudBottleFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    if (component == nullptr) {
        return {};
    }
    const NeighborList cells = BubbleExtension::GetNeighbors(*component);
    // Only the ids are kept, so the mud goes to whatever bubbles are in those cells when the event
    // runs, and the burst bubble itself is no longer needed.
    std::vector<int> ids(cells.begin(), cells.end());
    return FollowEvent([ids](LoopTransaction&) {
        BubbleTable* table = FieldContext::CurrentTable();
        if (FollowSession() == nullptr || table == nullptr) {
            return;
        }
        for (int id : ids) {
            BubbleComponent* bubble = table->GetBubble(id);
            if (bubble != nullptr && BubbleColorExtension::SimpleColorBubble(bubble->ColorType)) {
                bubble->AddAttachment(BubbleAttachment::MUD);
            }
        }
    });
}

CellArray<12> SiloFollowOperator::DiagonalCells(int id) {
    // Room for four diagonals of Reach = 3 cells each.
    CellArray<12> cells;
    for (HitAngle angle : {HitAngle::TopLeft, HitAngle::TopRight, HitAngle::BottomLeft, HitAngle::BottomRight}) {
        int at = id;
        for (int step = 0; step < Reach; ++step) {
            // Each step asks again from the cell just reached, since a diagonal step depends on
            // the row it starts from.
            at = HitAngleExtension::GetNeighborByHitAngle(CellExtension::Row(at), CellExtension::Column(at), angle);
            // A negative id means there is no cell that way. It ends this diagonal only; the next
            // one starts again from the silo's cell.
            if (at < 0) {
                break;
            }
            cells.Add(at);
        }
    }
    return cells;
}

FollowEvent SiloFollowOperator::DoFollowAction(Chain* chain, BubbleComponent* component) {
    if (FollowSession() == nullptr || chain == nullptr || component == nullptr) {
        return {};
    }
    const CellArray<12> cells = DiagonalCells(component->ID);
    ObjectPoolManager* pools = EffectsContext::PoolManager();
    engine::SceneObject* effect = pools != nullptr ? pools->RetrieveBubbleSkill(BubbleColor::SILO) : nullptr;
    if (effect != nullptr) {
        effect->SetPosition(component->WorldPosition());
        engine::Handle<engine::SceneObject> held(effect);
        Components::Handler::Delay(EffectSeconds, [held] {
            engine::SceneObject* object = held.Get();
            if (object == nullptr) {
                return;
            }
            // The effect outlives this call. Once the play is over it is destroyed instead of
            // going back to the pool.
            if (ObjectPoolManager* p = EffectsContext::PoolManager(); p != nullptr && FollowSession() != nullptr) {
                p->RecycleBubbleSkill(BubbleColor::SILO, object);
            } else {
                engine::Object::Destroy(object);
            }
        });
    }
    // The effect shows even on a completed chain; only the commits need an open one.
    if (!chain->IsCompleted()) {
        Commit(chain->Transaction(), cells);
    }
    return {};
}

} // namespace game
