/*
 * Turns the burst of a special bubble into an effect on the cells around it, its row or the
 * shooter. DoFollowAction runs at the burst, checks that a level is being played, and copies what
 * is needed later (cell ids, a colour, handles) into the FollowEvent it returns; the event runs
 * with the LoopTransaction and looks up the table and pools afresh. Bursting operators go through
 * CommitCells, while ripple, freezing, electricity and wind change bubbles directly and leave the
 * transaction alone. Ice ball and bound charge act at once, draw their line with FlyLine and
 * return an empty event.
 */
#include "game/effects/follow/AreaOperators.h"

#include "engine/scene/LineRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/decorators/BubbleDecorators.h"
#include "game/effects/follow/FollowSession.h"
#include "game/effects/follow/IceBallShooterEffect.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/RowData.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/StaticBubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/motion/BubbleFallingAnimator.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/ShakeManager.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"

#include <memory>
#include <typeinfo>
#include <utility>

namespace game {

namespace {

using Components::Handler;

/// The field of the level play at the moment an event runs; nullptr without one.
BubbleTable* PlayTable() { return FollowSession() != nullptr ? FieldContext::CurrentTable() : nullptr; }

/// Bursts every bubble of the cells that the filter accepts.
template <typename Cells, typename Filter>
void CommitCells(LoopTransaction& transaction, const Cells& cells, Eliminate kind, Filter accept) {
    // Looked up when the event runs, since the level may have ended after the event was made; then
    // nothing bursts.
    BubbleTable* table = PlayTable();
    if (table == nullptr) {
        return;
    }
    for (int id : cells) {
        BubbleComponent* bubble = table->GetBubble(id);
        // Ids name cells, not bubbles: a cell emptied since the burst is skipped, and one refilled
        // gives its new occupant.
        if (bubble != nullptr && accept(*bubble)) {
            transaction.CommitBoom(bubble, 0, kind);
        }
    }
}

/// Skill-effect objects of a colour placed at bubbles: they go back to the colour's pool after
/// `seconds` of real time, or are removed when the play's pools are gone by then.
void ReturnSkillEffectsLater(BubbleColor colour, std::vector<engine::Handle<engine::SceneObject>> effects,
                             float seconds) {
    if (effects.empty()) {
        return;
    }
    Handler::Delay(seconds, [colour, effects = std::move(effects)] {
        // Asked for after the wait, not captured before it, because the play and its pools may end
        // in between.
        ObjectPoolManager* pools = EffectsContext::PoolManager();
        for (const auto& effect : effects) {
            if (engine::SceneObject* object = effect.Get(); object != nullptr) {
                if (pools != nullptr) {
                    pools->RecycleBubbleSkill(colour, object);
                } else {
                    engine::Object::Destroy(object);
                }
            }
        }
    });
}

// Hands over a pooled object that the caller must give back, here through ReturnSkillEffectsLater;
// nullptr when there are no pools or the pool yields none.
engine::SceneObject* SkillEffectAt(BubbleColor colour, const BubbleComponent& bubble) {
    ObjectPoolManager* pools = EffectsContext::PoolManager();
    engine::SceneObject* effect = pools != nullptr ? pools->RetrieveBubbleSkill(colour) : nullptr;
    if (effect != nullptr) {
        effect->SetPosition(bubble.WorldPosition());
    }
    return effect;
}

/// The line of the ice ball and the bound charge: from the bubble to the shooter in LineSeconds;
/// `arrived` runs when it got there (at once when there is no line to draw).
void FlyLine(BubbleColor colour, engine::Vector3 from, engine::Vector3 to, std::function<void()> arrived) {
    ObjectPoolManager* pools = EffectsContext::PoolManager();
    engine::SceneObject* object = pools != nullptr ? pools->RetrieveBubbleSkill(colour) : nullptr;
    engine::LineRenderer* line = object != nullptr ? object->GetComponent<engine::LineRenderer>() : nullptr;
    if (line == nullptr) {
        if (object != nullptr) {
            pools->RecycleBubbleSkill(colour, object);
        }
        // Runs inside FlyLine itself here, so callers must have finished their own set-up before
        // the call. It is called untested, so a caller with nothing to do passes an empty lambda,
        // as the bound charge does.
        arrived();
        return;
    }
    line->SetPosition(0, from);
    // Both ends start at the bubble, giving a line of zero length; only point 1 is moved, so the
    // line grows to the shooter while its tail stays put.
    line->SetPosition(1, from);
    auto point = std::make_shared<engine::Vector3>(from);
    engine::Handle<engine::SceneObject> held(object);
    engine::Handle<engine::LineRenderer> drawn(line);
    engine::Tweens::To([point] { return *point; },
                       [point, drawn](engine::Vector3 at) {
                           *point = at;
                           if (engine::LineRenderer* l = drawn.Get(); l != nullptr) {
                               l->SetPosition(1, at);
                           }
                       },
                       to, IceFollowOperator::LineSeconds)
        .SetTarget(object)
        .OnComplete([colour, held, arrived = std::move(arrived)] {
            if (engine::SceneObject* o = held.Get(); o != nullptr) {
                if (ObjectPoolManager* p = EffectsContext::PoolManager(); p != nullptr) {
                    p->RecycleBubbleSkill(colour, o);
                } else {
                    engine::Object::Destroy(o);
                }
            }
            arrived();
        });
}

engine::Vector3 ShooterPosition(const play::Session& session) {
    BubbleShooter* shooter = session.Shooter();
    engine::SceneObject* object = shooter != nullptr ? shooter->gameObject() : nullptr;
    return object != nullptr ? object->position() : engine::Vector3{};
}

} // namespace

// Boom.

FollowEvent BoomFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    if (FollowSession() == nullptr || component == nullptr || component->State != BubbleState::HANG) {
        return {};
    }
    // Ids are taken now, while the bomb still has its place; the event must not touch the
    // component, which may be gone by then.
    const NeighborList cells = BubbleExtension::GetNeighbors(*component);
    return FollowEvent([cells](LoopTransaction& transaction) {
        // Explosable filters out neighbours that may not burst; the laser and the time bomb accept
        // whatever is in their cells.
        CommitCells(transaction, cells, Eliminate::SkillNotDeepBoom,
                    [](const BubbleComponent& bubble) { return bubble.Explosable(); });
    });
}

// Horizontal laser.

FollowEvent HLaserOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    if (FollowSession() == nullptr || component == nullptr) {
        return {};
    }
    const int row = component->Row();
    return FollowEvent([row](LoopTransaction& transaction) {
        std::vector<int> cells;
        // Walks all RowData::Count slots on odd rows too, though BlowBubbles counts those one
        // shorter; a slot without a bubble is skipped in CommitCells.
        for (int column = 0; column < RowData::Count; ++column) {
            cells.push_back(CellExtension::RowId(row, column));
        }
        CommitCells(transaction, cells, Eliminate::SkillLightning, [](const BubbleComponent&) { return true; });
    });
}

// Ripple.

FollowEvent RippleFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    play::Session* session = FollowSession();
    if (session == nullptr || component == nullptr) {
        return {};
    }
    // Comes before the colour checks, so the screen shakes even when nothing is recoloured.
    ShakeManager::ShakeScreen(0, 0);
    BubbleShooter* shooter = session->Shooter();
    // Fixed at the burst: if the shooter's next bullet changes before the event runs, the bubbles
    // still take this colour. Without a shooter, 0 goes through the same plain-colour test.
    const int colour = shooter != nullptr ? shooter->GetNextBulletColor() : 0;
    if (!BubbleColorExtension::SimpleColorBubble(colour)) {
        return {};
    }
    std::vector<engine::Handle<StaticBubbleComponent>> collected;
    const BubbleTable& table = session->DataSet();
    for (int id : BubbleExtension::GetTwoTilesNeighbours(component->Row(), component->Column())) {
        BubbleComponent* bubble = table.GetBubble(id);
        // Plain bubbles only: the special kinds derive from other families.
        if (bubble != nullptr && typeid(*bubble) == typeid(StaticBubbleComponent) &&
            BubbleColorExtension::SimpleColorBubble(bubble->ColorType)) {
            collected.emplace_back(static_cast<StaticBubbleComponent*>(bubble));
        }
    }
    if (collected.empty()) {
        return {};
    }
    const auto dye = static_cast<BubbleColor>(colour);
    return FollowEvent([collected = std::move(collected), dye](LoopTransaction&) {
        std::vector<engine::Handle<engine::SceneObject>> effects;
        for (const auto& held : collected) {
            StaticBubbleComponent* bubble = held.Get();
            engine::SceneObject* object = bubble != nullptr ? bubble->gameObject() : nullptr;
            // Bubbles picked at the burst are tested again: one that has been destroyed,
            // deactivated or is no longer hanging keeps its colour.
            if (bubble == nullptr || object == nullptr || !object->activeInHierarchy() ||
                bubble->State != BubbleState::HANG) {
                continue;
            }
            if (bubble->ContainsAttachment(BubbleAttachment::SNOW)) {
                // Snow-covered bubbles take the colour with a different last argument and get
                // neither the ripple effect nor the PaintIgnore call.
                bubble->SetBubbleColor(dye, BubbleColor{}, true);
                continue;
            }
            engine::SceneObject* effect = SkillEffectAt(BubbleColor::RIPPLE, *bubble);
            bubble->SetBubbleColor(dye, BubbleColor{}, false);
            LoopManager::Instance().PaintIgnore(bubble->ID);
            if (effect != nullptr) {
                effects.emplace_back(effect);
            }
            bubble->SetRenderSprite(BubbleColor{});
        }
        ReturnSkillEffectsLater(BubbleColor::RIPPLE, std::move(effects), EffectSeconds);
    });
}

// Freezing.

FollowEvent FreezingFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    if (FollowSession() == nullptr || component == nullptr) {
        return {};
    }
    const NeighborList cells = BubbleExtension::GetNeighbors(*component);
    return FollowEvent([cells](LoopTransaction&) {
        BubbleTable* table = PlayTable();
        if (table == nullptr) {
            return;
        }
        std::vector<engine::Handle<engine::SceneObject>> effects;
        bool reported = false;
        for (int id : cells) {
            BubbleComponent* bubble = table->GetBubble(id);
            // FreezingIce both applies the ice and reports whether it took; a bubble that refuses
            // gets no effect.
            if (bubble == nullptr || !bubble->FreezingIce()) {
                continue;
            }
            engine::SceneObject* effect = SkillEffectAt(BubbleColor::FREEZING, *bubble);
            if (effect == nullptr) {
                // Raising here would abort the cascade; the bubble is frozen all the same.
                if (!reported) {
                    Quenmark::Log::E(NoEffectError);
                    reported = true;
                }
                continue;
            }
            effects.emplace_back(effect);
        }
        ReturnSkillEffectsLater(BubbleColor::FREEZING, std::move(effects), EffectSeconds);
    });
}

// Static electricity.

FollowEvent StaticElectricFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    if (FollowSession() == nullptr || component == nullptr) {
        return {};
    }
    const NeighborList cells = BubbleExtension::GetNeighborsOrder(component->Row(), component->Column());
    return FollowEvent([cells](LoopTransaction&) {
        BubbleTable* table = PlayTable();
        ObjectPoolManager* pools = EffectsContext::PoolManager();
        // Unlike freezing, nothing happens without the pools, because the charge itself is the
        // pooled decorator.
        if (table == nullptr || pools == nullptr) {
            return;
        }
        for (int id : cells) {
            BubbleComponent* bubble = table->GetBubble(id);
            if (bubble == nullptr || bubble->HasFlag(BubbleFlags::Adhesion)) {
                continue;
            }
            engine::SceneObject* object = pools->RetrieveDecoratorActive(BubbleDecorator::Electricity);
            if (object == nullptr) {
                continue;
            }
            if (auto* electricity = object->GetComponent<StaticElectricity>(); electricity != nullptr) {
                // The object has already been taken out, so one without StaticElectricity must go
                // back or the pool would lose it.
                electricity->SetStaticElectricity(bubble);
            } else {
                pools->RecycleDecoratorActive(BubbleDecorator::Electricity, object);
            }
        }
    });
}

// Time bomb.

FollowEvent TimeBombFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    if (FollowSession() == nullptr || component == nullptr) {
        return {};
    }
    // The id, not the bubble: the bomb has gone back to its pool by the time the event runs.
    const int id = component->ID;
    return FollowEvent([id](LoopTransaction& transaction) { BombBoom(transaction, id); });
}

// Row and column are worked out from the id alone, so the bomb need not exist any more; a negative
// id is no cell and is ignored.
void TimeBombFollowOperator::BombBoom(LoopTransaction& results, int id) {
    if (id < 0) {
        return;
    }
    const auto cells = BubbleExtension::GetTwoTilesNeighbours(CellExtension::Row(id), CellExtension::Column(id));
    CommitCells(results, cells, Eliminate::SkillNotDeepBoom, [](const BubbleComponent&) { return true; });
}

// Horizontal wind.

FollowEvent HorizontalWindOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    if (FollowSession() == nullptr || component == nullptr) {
        return {};
    }
    const int id = component->ID;
    return FollowEvent([id](LoopTransaction&) { BlowBubbles(id); });
}

bool HorizontalWindOperator::CheckDropBubbles(std::vector<BubbleComponent*>& blownBubbles, const BubbleTable& table,
                                              int row, int column) {
    BubbleComponent* bubble = table.GetBubble(row, column);
    if (bubble == nullptr) {
        return false;
    }
    blownBubbles.push_back(bubble);
    return true;
}

void HorizontalWindOperator::DropBubbles(play::Session& session, std::vector<BubbleComponent*>& blownBubbles) {
    BubbleFallingAnimator::DropBubbleGroup(&session, &blownBubbles, false, false);
}

// Precondition: the target cell is empty and in the same row, neither of which is tested here.
// BlowBubbles meets it by counting gaps and by the order of its moves.
void HorizontalWindOperator::MoveTo(BubbleComponent& bubble, BubbleTable& table, int shiftSlot) {
    const int from = bubble.ID;
    const int to = from + shiftSlot;
    bubble.SetID(to);
    // Needs the new ID, so SetID comes first: the bubble is entered under the cell it is moving
    // to.
    table.AddBubble(&bubble);
    // Clears the old cell only if it still points at this bubble, so an entry belonging to another
    // one is left alone.
    if (table.GetBubble(from) == &bubble) {
        table.ClearBubble(from);
    }
    engine::SceneObject* object = bubble.gameObject();
    if (object == nullptr) {
        return;
    }
    engine::Handle<BubbleComponent> moved(&bubble);
    engine::Tweens::To(
        [moved] {
            BubbleComponent* b = moved.Get();
            engine::SceneObject* o = b != nullptr ? b->gameObject() : nullptr;
            return o != nullptr ? o->localPosition : engine::Vector3{};
        },
        [moved](engine::Vector3 at) {
            if (BubbleComponent* b = moved.Get(); b != nullptr) {
                b->MoveLocal(at);
            }
        },
        BubbleComponent::GetLocalPosition(CellExtension::Row(to), CellExtension::Column(to)), MoveSeconds)
        .SetTarget(object);
}

void HorizontalWindOperator::BlowBubbles(int bubbleId) {
    play::Session* session = FollowSession();
    if (session == nullptr || bubbleId < 0) {
        return;
    }
    BubbleTable& table = session->DataSet();
    const int row = CellExtension::Row(bubbleId);
    const int column = CellExtension::Column(bubbleId);
    // Odd rows hold one slot less: with RowData::Count 11, row 4 has slots 0 to 10 and row 5 has 0
    // to 9.
    const int slots = row % 2 == 0 ? RowData::Count : RowData::Count - 1;

    std::vector<BubbleComponent*> blown;
    // Searches from the wall towards the wind and stops at the first bubble, so at most one per
    // side falls. The wind's own column is in neither loop.
    for (int c = 0; c < column; ++c) {
        if (CheckDropBubbles(blown, table, row, c)) {
            break;
        }
    }
    for (int c = slots - 1; c > column; --c) {
        if (CheckDropBubbles(blown, table, row, c)) {
            break;
        }
    }
    if (blown.empty()) {
        return;
    }
    // Has to come before the gap counts: the cells left by the falling bubbles count as gaps for
    // the ones behind them.
    DropBubbles(*session, blown);

    auto empty = [&](int c) { return table.GetBubble(row, c) == nullptr; };
    // Goes from the wall inwards because MoveTo changes the table at once. With the wind at 5 and
    // bubbles at 1, 2 and 4, 1 falls; 2 sees two gaps and moves to 0, then 4 sees three (1, 2, 3)
    // and moves to 1. In the reverse order 4 would go to 1 first, and 2, seeing one gap, would
    // land on it.
    for (int c = 1; c < column; ++c) {
        BubbleComponent* bubble = table.GetBubble(row, c);
        if (bubble == nullptr) {
            continue;
        }
        int gaps = 0;
        for (int left = 0; left < c; ++left) {
            gaps += empty(left) ? 1 : 0;
        }
        if (gaps > 0) {
            MoveTo(*bubble, table, -gaps);
        }
    }
    // Mirror of the left side, starting one in from the wall slot. With 11 slots, the wind at 5
    // and bubbles at 7, 9 and 10, 10 falls, 9 moves to 10, and 7 then sees gaps at 8 and 9 and
    // moves to 9.
    for (int c = slots - 2; c > column; --c) {
        BubbleComponent* bubble = table.GetBubble(row, c);
        if (bubble == nullptr) {
            continue;
        }
        int gaps = 0;
        for (int right = c + 1; right < slots; ++right) {
            gaps += empty(right) ? 1 : 0;
        }
        if (gaps > 0) {
            MoveTo(*bubble, table, gaps);
        }
    }
}

// Ice ball and bound charge.

FollowEvent IceFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    play::Session* session = FollowSession();
    if (session == nullptr || component == nullptr) {
        return {};
    }
    if (BubbleShooter* shooter = session->Shooter(); shooter != nullptr) {
        // The lock applies at the burst, not when the line arrives 0.15 s later.
        shooter->FreezingGunSwitch(LockedBullets);
    }
    // Read once for both the line's end and the hit effect, so the two meet even if the shooter
    // moves meanwhile.
    const engine::Vector3 at = ShooterPosition(*session);
    // Capturing this relies on the operator being the one shared instance, which has to outlive
    // the flight.
    FlyLine(BubbleColor::ICE_BALL, component->WorldPosition(), at, [this, at] {
        ShakeManager::ShakeScreen(1, 0);
        ObjectPoolManager* pools = EffectsContext::PoolManager();
        engine::SceneObject* hit = pools != nullptr ? pools->RetrieveBubbleKilled(BubbleColor::ICE_BALL) : nullptr;
        if (hit == nullptr) {
            return;
        }
        hit->SetPosition(at);
        _hitEffect = hit;
        if (auto* effect = hit->GetComponent<IceBallShooterEffect>(); effect != nullptr) {
            effect->Play();
        }
    });
    return {};
}

FollowEvent BoundChargeFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    play::Session* session = FollowSession();
    if (session == nullptr || component == nullptr) {
        return {};
    }
    if (BubbleShooter* shooter = session->Shooter(); shooter != nullptr) {
        shooter->SetShooterAngleHalf(NarrowedBullets);
    }
    // The narrowing above does not wait for the line, so arrival has nothing left to do.
    FlyLine(BubbleColor::BOUND_CHARGE, component->WorldPosition(), ShooterPosition(*session), [] {});
    return {};
}

} // namespace game
