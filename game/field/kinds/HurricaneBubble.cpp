/*
 * Turns the bubbles around each visible hurricane by one seat, in batches, and reports the end
 * through a semaphore. Dispatch() collects the hurricanes, BatchIndices() puts those with a common
 * neighbour cell into different batches, and StartBatch() starts the batches a fixed delay apart.
 * Each hurricane changes the table at once in RotateRing(), and a tween then carries the objects
 * to their new seats. The semaphore expects one Sync() per collected hurricane, so the paths that
 * skip a hurricane have to call it too.
 */
#include "game/field/kinds/HurricaneBubble.h"

#include "engine/core/ResetRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/bubbles/IBubblePools.h"
#include "game/field/rounds/RoundPlay.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/foundation/signals/SyncSemaphore.h"
#include "game/foundation/timers/Handler.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using Components::Handler;

IBubblePools* Pools() { return hooks::Call(FieldServices::Get().Pools); }

/// The whirl over the hurricane, turned its way, back to the pool once it has played.
void ShowWhirl(IBubblePools* pool, bool clockwise, engine::Vector3 at) {
    engine::SceneObject* effect = pool != nullptr ? pool->RetrieveBubbleSkill(BubbleColor::HURRICANE) : nullptr;
    if (effect != nullptr) {
        // A negative x scale mirrors the whirl, so one effect serves both directions.
        effect->localScale.x = clockwise ? 1.0f : -1.0f;
        effect->SetPosition(at);
        engine::Handle<engine::SceneObject> held(effect);
        Handler::Delay(HurricaneBubble::EffectSeconds, [held] {
            if (engine::SceneObject* object = held.Get(); object != nullptr) {
                if (IBubblePools* p = Pools(); p != nullptr) {
                    p->RecycleBubbleSkill(BubbleColor::HURRICANE, object);
                } else {
                    engine::Object::Destroy(object);
                }
            }
        });
    }
}

/// After the turn: the markers back to the pool, each moved bubble on its new seat, upright.
void SettleRing(const std::vector<engine::Handle<engine::SceneObject>>& markers,
                const std::vector<engine::Handle<BubbleComponent>>& moved) {
    IBubblePools* p = Pools();
    for (const auto& marker : markers) {
        if (engine::SceneObject* object = marker.Get(); object != nullptr) {
            if (p != nullptr) {
                p->RecycleSelection(object);
            } else {
                engine::Object::Destroy(object);
            }
        }
    }
    for (const auto& handle : moved) {
        // A bubble that died during the turn is not put back on a seat.
        if (BubbleComponent* bubble = handle.Get(); bubble != nullptr && BubbleStateExtension::Alive(bubble->State)) {
            // RotateRing has already given the bubble its new ID, so this snaps it to the exact
            // seat and removes rounding left by the small turns.
            bubble->SetLocation(bubble->ID);
            if (engine::SceneObject* object = bubble->gameObject(); object != nullptr) {
                object->localRotationZ = 0;
            }
            bubble->RotateBubble();
        }
    }
}

} // namespace

void HurricaneBubble::OnEnable() {
    DynamicBubbleComponent::OnEnable();
    // The flag pairs each Start() with one Stop(), even if enabling or disabling is repeated.
    if (!_holdsDispatcher) {
        _holdsDispatcher = true;
        HurricaneDispatcher::Instance().Start();
    }
}

void HurricaneBubble::OnDisable() {
    if (_holdsDispatcher) {
        _holdsDispatcher = false;
        HurricaneDispatcher::Instance().Stop();
    }
    DynamicBubbleComponent::OnDisable();
}

void HurricaneBubble::OnInitialized(IBubblePools* pool) {
    DynamicBubbleComponent::OnInitialized(pool);
    // A reused hurricane must not keep this flag from an earlier life, or DispatchHurricane would
    // skip it.
    _rotating = false;
    RoundFlag = true;
}

void HurricaneBubble::Explosion(bool falling, bool silent, int score, int turnInRound) {
    if (!falling) {
        VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    }
    DynamicBubbleComponent::Explosion(falling, silent, score, turnInRound);
}

// True when all the neighbour cells are empty, which leaves nothing to turn.
bool HurricaneBubble::DependOutNeighbors(const BubbleTable& table) const {
    for (int id : BubbleExtension::GetNeighborsOrder(Row(), Column())) {
        if (table.GetBubble(id) != nullptr) {
            return false;
        }
    }
    return true;
}

void HurricaneBubble::StartActiveEffect(IBubblePools* pool) {
    // The turn borrows the burst's sound and effect, although the hurricane itself stays on the
    // field.
    PlaySound(SoundId::BubbleExplose, static_cast<int>(BubbleColor::HURRICANE), -1);
    if (IBubbleExplose* effect =
            pool != nullptr ? pool->RetrieveBubbleExplose(BubbleColor::HURRICANE, TreasureBubble) : nullptr) {
        effect->Play(BubbleColor::HURRICANE, WorldPosition());
    }
}

// Moves each bubble of the ring one place along the neighbour list and returns those moved,
// without touching their objects' positions. Empty cells shift as well: with six cells and bubbles
// at places 0 and 1, a clockwise turn leaves them at 5 and 0.
std::vector<BubbleComponent*> HurricaneBubble::RotateRing(BubbleTable& table, int centre, bool clockwise) {
    const NeighborList ring =
        BubbleExtension::GetNeighborsOrder(CellExtension::Row(centre), CellExtension::Column(centre));
    const std::size_t count = ring.size();
    std::vector<BubbleComponent*> moved;
    if (count == 0) {
        return moved;
    }
    for (std::size_t i = 0; i < count; ++i) {
        BubbleComponent* bubble = table.GetBubble(ring[i]);
        if (bubble == nullptr) {
            continue;
        }
        moved.push_back(bubble);
        bubble->RoundFlag = true;
        table.ClearBubble(ring[i]);
        // Adding `count` before subtracting keeps the unsigned index from wrapping below zero:
        // place 0 of 6 goes to (0 + 6 - 1) % 6 = 5. The other way, place 5 goes to 0.
        const std::size_t to = clockwise ? (i + count - 1) % count : (i + 1) % count;
        bubble->SetID(ring[to]);
    }
    // Bubbles go back in a second pass, once the whole ring has been read and cleared. Adding them
    // in the first pass could overwrite a neighbour not yet read, or move the same bubble twice.
    for (BubbleComponent* bubble : moved) {
        table.AddBubble(bubble);
    }
    return moved;
}

void HurricaneBubble::DispatchHurricane(Session* /*play*/, BubbleTable& table,
                                        const std::shared_ptr<SyncSemaphore>& semaphore) {
    // State is tested when the batch starts, not when the hurricanes were collected, as an earlier
    // batch may have changed the field. Skipping still syncs, or whoever waits on the semaphore
    // would never be released.
    if (State != BubbleState::HANG || _rotating || DependOutNeighbors(table)) {
        semaphore->Sync();
        return;
    }
    _rotating = true;
    const bool clockwise = HasFlag(BubbleFlags::Clockwise);
    IBubblePools* pool = Pools();

    ShowWhirl(pool, clockwise, WorldPosition());
    StartActiveEffect(pool);

    std::vector<engine::Handle<BubbleComponent>> moved;
    std::vector<engine::Handle<engine::SceneObject>> markers;
    // From here on the table holds the new seats while the objects still stand at the old ones;
    // the tween closes that gap. Handles are kept because a bubble or marker may be destroyed
    // before it ends.
    for (BubbleComponent* bubble : RotateRing(table, ID, clockwise)) {
        moved.emplace_back(bubble);
        engine::SceneObject* marker = pool != nullptr ? pool->RetrieveSelection() : nullptr;
        if (marker != nullptr && bubble->gameObject() != nullptr) {
            // As a child at offset zero, the marker follows its bubble through the turn without
            // being moved itself.
            marker->SetParent(bubble->gameObject());
            marker->localPosition = {};
            markers.emplace_back(marker);
        }
    }

    const engine::Vector3 centre = GetWorldPosition(Row(), Column());
    // Both values are shared by the tween's callbacks and outlive this call. `angle` is what the
    // tween has reached, `applied` what the bubbles have already been turned by.
    auto angle = std::make_shared<float>(0.0f);
    auto applied = std::make_shared<float>(0.0f);
    auto turn = [moved, centre, angle, applied] {
        // RotateAbout works from the current position, so just the difference is applied: when the
        // angle goes from 10 to 25, the bubbles turn by 15.
        const float delta = *angle - *applied;
        *applied = *angle;
        for (const auto& handle : moved) {
            BubbleComponent* bubble = handle.Get();
            engine::SceneObject* object = bubble != nullptr ? bubble->gameObject() : nullptr;
            if (object == nullptr) {
                continue;
            }
            object->SetPosition(engine::Vector3::RotateAbout(object->position(), centre, delta));
            bubble->RotateBubble();
            // The bubble travels around the centre but its picture stays upright.
            object->localRotationZ = 0;
        }
    };
    engine::Handle<HurricaneBubble> self(this);
    engine::Tweens::To([angle] { return *angle; }, [angle](float value) { *angle = value; },
                       clockwise ? -TurnDegrees : TurnDegrees, TurnSeconds)
        .SetDelay(TurnDelaySeconds)
        .OnUpdate(turn)
        .OnComplete([turn, moved, markers, self, semaphore] {
            // Applies whatever angle is still outstanding; if the last update already reached the
            // end, the difference is 0.
            turn();
            SettleRing(markers, moved);
            // The hurricane may be gone by now, but the ring is settled and the semaphore synced
            // regardless.
            if (HurricaneBubble* hurricane = self.Get(); hurricane != nullptr) {
                hurricane->_rotating = false;
            }
            semaphore->Sync();
        });
}

// The dispatcher.

HurricaneDispatcher& HurricaneDispatcher::Instance() {
    static HurricaneDispatcher instance;
    // Registered with the round manager, so it resets itself: its users went with their play.
    static const engine::ResetOnce reset{"game::HurricaneDispatcher", [] { instance.Reset(); }};
    return instance;
}

// Gives each hurricane a batch number such that two sharing a neighbour cell never turn at the
// same start. For A, B and C in list order, with A near B and B near C only, the result is 0, 1,
// 2; if A is near both but B and C are apart, it is 0, 1, 1.
std::vector<int> HurricaneDispatcher::BatchIndices(const std::vector<int>& ids) {
    std::vector<int> batch(ids.size(), 0);
    std::vector<bool> visited(ids.size(), false);
    auto indexOf = [&ids](int id) -> int {
        auto found = std::find(ids.begin(), ids.end(), id);
        return found != ids.end() ? static_cast<int>(found - ids.begin()) : -1;
    };
    for (std::size_t h = 0; h < ids.size(); ++h) {
        // Marks the hurricane itself as well, since the neighbours of its neighbours include its
        // own cell. Numbers are raised only for later entries, so batch[h] is final once h is
        // reached.
        visited[h] = true;
        const int id = ids[h];
        for (int d : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
            for (int k : BubbleExtension::GetNeighbors(CellExtension::Row(d), CellExtension::Column(d))) {
                const int index = indexOf(k);
                if (index >= 0 && !visited[static_cast<std::size_t>(index)]) {
                    int& kBatch = batch[static_cast<std::size_t>(index)];
                    // The maximum keeps a hurricane behind the latest of the earlier ones it
                    // conflicts with.
                    kBatch = std::max(batch[h] + 1, kBatch);
                }
            }
        }
    }
    return batch;
}

SemaphorePtr HurricaneDispatcher::Dispatch(RoundLifecycle) {
    RoundPlay play = RoundPlay::Current();
    if (!play) {
        return CompletedSemaphore::Instance();
    }
    BubbleTable& table = *play.table;
    std::vector<int> ids;
    std::vector<HurricaneProxy> proxies;
    const int first = table.FirstVisibleRow();
    // Scans from the last row up to the first visible one. This order decides which of two
    // conflicting hurricanes goes first.
    for (int row = table.Count() - 1; row >= first; --row) {
        for (int column = 0; column < RowData::Count; ++column) {
            if (auto* hurricane = dynamic_cast<HurricaneBubble*>(table.GetBubble(row, column))) {
                // `ids` and `proxies` grow in step, so batch[i] belongs to proxies[i] until the
                // sort.
                ids.push_back(hurricane->ID);
                proxies.push_back({engine::Handle<HurricaneBubble>(hurricane), 0});
            }
        }
    }
    if (proxies.empty()) {
        return CompletedSemaphore::Instance();
    }
    const std::vector<int> batch = BatchIndices(ids);
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].BatchIndex = batch[i];
    }
    // StartBatch needs equal batch numbers side by side; the stable sort also keeps the scan order
    // within a batch.
    std::stable_sort(proxies.begin(), proxies.end(),
                     [](const HurricaneProxy& a, const HurricaneProxy& b) { return a.BatchIndex < b.BatchIndex; });
    auto semaphore = SyncSemaphore::WaitingSemaphore(static_cast<int>(proxies.size()));
    StartBatch(std::move(proxies), play.session, table, semaphore);
    return semaphore;
}

void HurricaneDispatcher::StartBatch(std::vector<HurricaneProxy> proxies, Session* play, BubbleTable& table,
                                     std::shared_ptr<SyncSemaphore> semaphore) {
    // Runs the proxies of one batch from `start`, then waits and calls itself for the next. The
    // table is the play's; a batch that starts after the play changed finds no hurricanes.
    struct Runner {
        static void Run(std::shared_ptr<std::vector<HurricaneProxy>> list, std::size_t start, Session* play,
                        BubbleTable* table, std::shared_ptr<SyncSemaphore> semaphore) {
            // `start` must be a valid index; the empty check below and the size check before each
            // delay see to that. Batch numbers 0, 0, 1, 1, 2 give runs starting at 0, 2 and 4.
            const int current = (*list)[start].BatchIndex;
            std::size_t i = start;
            for (; i < list->size() && (*list)[i].BatchIndex == current; ++i) {
                HurricaneBubble* hurricane = (*list)[i].Bubble.Get();
                if (hurricane != nullptr && !hurricane->IsDestroyed()) {
                    hurricane->DispatchHurricane(play, *table, semaphore);
                } else {
                    // A hurricane lost since the collection still counts towards the semaphore.
                    semaphore->Sync();
                }
            }
            if (i < list->size()) {
                // The delay counts from the start of this batch and does not wait for its turns to
                // finish.
                Handler::Delay(BatchSeconds, [list, i, play, table, semaphore] {
                    // Compares the pointer before the old table is used. If the play has changed,
                    // the remaining entries are synced without turning, so the semaphore's count
                    // still works out.
                    if (RoundPlay::Current().table != table) {
                        for (std::size_t rest = i; rest < list->size(); ++rest) {
                            semaphore->Sync();
                        }
                        return;
                    }
                    Run(list, i, play, table, semaphore);
                });
            }
        }
    };
    if (proxies.empty()) {
        return;
    }
    Runner::Run(std::make_shared<std::vector<HurricaneProxy>>(std::move(proxies)), 0, play, &table,
                std::move(semaphore));
}

} // namespace game
