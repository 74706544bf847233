/*
 * Turns one burst into a run of delayed strikes. DoFollowAction picks a path while the board is as
 * the burst left it, opens a new chain and hands both to StartLightningChain, a coroutine that
 * walks the path and then asks GetNextBubble for further cells. Each strike runs as its own
 * BoomBubble coroutine, so several overlap; a shared semaphore counts them and lets the run end
 * the chain only after the last. Since the play can change during any wait, the chain's reset
 * serial and the session are checked again before the chain is touched.
 */
#include "game/effects/follow/LightningChainOperator.h"

#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/follow/FollowSession.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/AttackWeightRegistry.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopManager.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/signals/RuntimeSemaphore.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/session/Session.h"
#include "runtime/async/CoroutineAwaiter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace game {

namespace {

using Components::Handler;

constexpr float RadToDeg = 57.29578f;

// Without a manager the play counts as changed, so no strike goes ahead.
bool PlayUnchanged() {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr && manager->CurrentSessionUnChanged();
}

/// The strand is still the one the run was started on.
bool SameStrand(const Chain& chain, int serial) { return chain.ResetSerial() == serial && !chain.IsCompleted(); }

// `bolt` must match how the object was retrieved: true for one from RetrieveBubbleSkill, false for
// one from RetrieveBubbleKilled. With no pool manager left the object is destroyed instead.
void ReturnObject(engine::SceneObject* object, bool bolt) {
    if (object == nullptr) {
        return;
    }
    if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr) {
        if (bolt) {
            pools->RecycleBubbleSkill(BubbleColor::LIGHTING_CHAIN, object);
        } else {
            pools->RecycleBubbleKilled(BubbleColor::LIGHTING_CHAIN, object);
        }
    } else {
        engine::Object::Destroy(object);
    }
}

engine::Vector3 BoardPosition(const play::Session* session) {
    const engine::SceneObject* board = session != nullptr ? session->BoardComponent() : nullptr;
    return board != nullptr ? board->position() : engine::Vector3{};
}

} // namespace

FollowEvent LightningChainOperator::DoFollowAction(Chain* chain, BubbleComponent* component) {
    play::Session* session = FollowSession();
    if (session == nullptr || component == nullptr || chain == nullptr || chain->IsCompleted()) {
        return {};
    }
    const int id = component->ID;
    // The position is read now and carried by value, because the strikes run after this bubble has
    // burst.
    const engine::Vector3 position = component->WorldPosition();
    std::vector<int> path = GetBubbles(session->DataSet(), id);
    // Checked before StartNewChain, so a burst with nothing to reach opens no chain that would
    // then need ending.
    if (path.empty()) {
        return {};
    }
    Chain& strikes = chain->StartNewChain();
    auto strand = std::static_pointer_cast<Chain>(strikes.shared_from_this());
    // The run is hooked on before the transaction executes. The lambda owns the strand and the
    // path, and passes copies on to the coroutine.
    strikes.Transaction().FollowEvent += [strand, position, id, path = std::move(path)](LoopTransaction&) {
        engine::Forget(StartLightningChain(strand, position, id, path));
    };
    strikes.ExecuteTransaction(false);
    return {};
}

// Candidates are split by attack weight. Those above 0 are tried from the highest weight down, and
// the first one that GetReachNode can reach wins; the rest are a fallback. With weights 5, 5, 2
// and 0, the two 5s are tried in random order, then the 2, then the 0.
std::vector<int> LightningChainOperator::GetBubbles(const BubbleTable& dataSet, int id) {
    struct Weighted {
        int cell;
        int weight;
    };
    std::vector<int> plain;
    std::vector<Weighted> weighted;
    const LoopManager& loop = LoopManager::Instance();
    auto consider = [&](int cell) {
        const BubbleComponent* bubble = dataSet.GetBubble(cell);
        // Cells already marked as an attack target are left out, so that runs going on together
        // choose different targets. The marks do not stop a path from crossing such a cell.
        if (bubble == nullptr || loop.IsAttackMarked(cell)) {
            return;
        }
        const int weight = AttackWeightRegistry::GetWeight(bubble);
        if (weight > 0) {
            weighted.push_back({cell, weight});
        } else {
            plain.push_back(cell);
        }
    };
    for (int cell : BubbleExtension::GetSecondTileNeighbours(id)) {
        consider(cell);
    }
    for (int cell : BubbleExtension::GetThirdTileNeighbours(id)) {
        consider(cell);
    }
    while (!weighted.empty()) {
        const int top = std::max_element(weighted.begin(), weighted.end(), [](const Weighted& a, const Weighted& b) {
                            return a.weight < b.weight;
                        })->weight;
        // The whole top group leaves `weighted` in one go, so the outer loop shrinks the list each
        // round and must end.
        std::vector<int> best;
        for (auto at = weighted.begin(); at != weighted.end();) {
            if (at->weight == top) {
                best.push_back(at->cell);
                at = weighted.erase(at);
            } else {
                ++at;
            }
        }
        // The bubbles of the highest weight are equally likely to be tried first.
        while (!best.empty()) {
            const auto drawn = static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(best.size())));
            const int cell = best[drawn];
            best.erase(best.begin() + static_cast<std::ptrdiff_t>(drawn));
            if (std::vector<int> path = GetReachNode(dataSet, id, cell); !path.empty()) {
                return path;
            }
        }
    }
    // Unweighted cells are tried from the last collected to the first, so the third ring comes
    // before the second. No random draw is made here.
    for (auto at = plain.rbegin(); at != plain.rend(); ++at) {
        if (std::vector<int> path = GetReachNode(dataSet, id, *at); !path.empty()) {
            return path;
        }
    }
    return {};
}

// Keeps an open list ordered by F and expands the lowest first. F adds the straight distances to
// the target and to the start, not the cells walked, so the path is connected but need not be the
// shortest. Empty cells are never added, so an empty target gives an empty path.
std::vector<int> LightningChainOperator::GetReachNode(const BubbleTable& dataSet, int id, int targetId) {
    std::vector<std::shared_ptr<const IdSeal>> open;
    IntSet opened;
    IntSet closed;
    closed.Add(id); // the bursting bubble's own cell is never crossed
    auto add = [&](int cell, const std::shared_ptr<const IdSeal>& parent) {
        // A cell already waiting or already expanded is not added again, which bounds the search
        // by the number of occupied cells.
        if (dataSet.GetBubble(cell) == nullptr || closed.Contains(cell) || opened.Contains(cell)) {
            return;
        }
        opened.Add(cell);
        open.push_back(
            std::make_shared<const IdSeal>(IdSeal{cell, GetDistance(cell, targetId) + GetDistance(cell, id), parent}));
    };
    // The first nodes get no parent, so walking the parents back from the target stops at a cell
    // next to `id`.
    for (int near : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
        add(near, nullptr);
    }
    while (!open.empty()) {
        // The stable sort keeps nodes of equal F in the order they were found, so the same board
        // gives the same path.
        std::stable_sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a->F < b->F; });
        std::shared_ptr<const IdSeal> node = open.front();
        open.erase(open.begin());
        opened.Remove(node->Id);
        closed.Add(node->Id);
        if (node->Id == targetId) {
            Quenmark::Log::I(PathFound);
            std::vector<int> path;
            for (const IdSeal* at = node.get(); at != nullptr; at = at->Parent.get()) {
                path.push_back(at->Id);
            }
            // The parents were followed from the target back, while the strikes need the cell
            // nearest the burst first.
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (int near : BubbleExtension::GetNeighbors(CellExtension::Row(node->Id), CellExtension::Column(node->Id))) {
            add(near, node);
        }
    }
    return {};
}

// Odd rows sit half a cell to the right and a row counts as one full unit. Two columns apart in
// one row gives 20; the same column in adjacent rows gives sqrt(0.25 + 1) * 10 = 11.18, cut to 11.
int LightningChainOperator::GetDistance(int id, int endId) {
    const int ra = CellExtension::Row(id);
    const int ca = CellExtension::Column(id);
    const int rb = CellExtension::Row(endId);
    const int cb = CellExtension::Column(endId);
    if (ra == rb) {
        return std::abs(cb - ca) * 10;
    }
    const double dx = (cb - ca) + (CellExtension::OddRow(rb) ? 0.5 : 0.0) - (CellExtension::OddRow(ra) ? 0.5 : 0.0);
    const double dy = std::abs(rb - ra);
    return static_cast<int>(std::sqrt(dx * dx + dy * dy) * 10);
}

BubbleComponent* LightningChainOperator::GetNextBubble(const BubbleTable& dataSet, int id) {
    std::vector<BubbleComponent*> around;
    const LoopManager& loop = LoopManager::Instance();
    for (int near : BubbleExtension::GetNeighborsOrder(CellExtension::Row(id), CellExtension::Column(id))) {
        BubbleComponent* bubble = dataSet.GetBubble(near);
        // The mark test also keeps the run from turning back, since StartLightningChain marks each
        // cell it aims at.
        if (!loop.IsAttackMarked(near) && bubble != nullptr && !bubble->IsDestroyed() && bubble->Explosable() &&
            bubble->State == BubbleState::HANG) {
            around.push_back(bubble);
        }
    }
    if (around.empty()) {
        return nullptr;
    }
    return around[static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(around.size())))];
}

// The arguments are taken by value because the coroutine outlives its caller's variables.
// `targetId` starts as the burst cell and then follows the latest strike, so random picks continue
// from there.
engine::Task<void> LightningChainOperator::StartLightningChain(std::shared_ptr<Chain> chain, engine::Vector3 start,
                                                               int targetId, std::vector<int> bubbles) {
    const int serial = chain->ResetSerial();
    auto semaphore = std::make_shared<RuntimeSemaphore>();
    std::deque<int> path(bubbles.begin(), bubbles.end());
    // A path of two cells leaves up to four random strikes; a path longer than MaxStrikes is cut
    // off. Leaving the loop early still goes on to the wait below, so strikes already started are
    // waited for.
    for (int count = 0; count < MaxStrikes; ++count) {
        const play::Session* session = FollowSession();
        const BubbleTable* table = FieldContext::CurrentTable();
        if (session == nullptr || table == nullptr) {
            break;
        }
        int target = CellExtension::NoCell;
        if (!path.empty()) {
            target = path.front(); // its bubble may be gone by now
            path.pop_front();
        } else if (BubbleComponent* next = GetNextBubble(*table, targetId); next != nullptr) {
            target = next->ID;
        } else {
            break;
        }
        targetId = target;
        // Marked before the delay, so that nothing choosing a target in the meantime picks the
        // same cell.
        LoopManager::Instance().MarkAttackTarget(target);
        if (!PlayUnchanged()) {
            break;
        }
        // The handle is taken before the delay, so the strike is tied to the bubble standing there
        // now and not to one that fills the cell later.
        engine::Handle<BubbleComponent> bubble(table->GetBubble(target));
        // Worked out from the cell and not from the bubble, so it holds even when the bubble is
        // already gone.
        const engine::Vector3 end =
            BoardPosition(session) +
            BubbleComponent::GetLocalPosition(CellExtension::Row(target), CellExtension::Column(target));
        co_await runtime::CoroutineExtensions::GetAwaiter(Handler::Delay(StrikeInterval));
        PlaySound(SoundId::ChainlightFly);
        ObjectPoolManager* pools = EffectsContext::PoolManager();
        engine::SceneObject* line =
            pools != nullptr ? pools->RetrieveBubbleSkill(BubbleColor::LIGHTING_CHAIN) : nullptr;
        if (line != nullptr) {
            const engine::Vector3 way = end - start;
            // A direction of (0, 2) turns the bolt to 90 degrees, and (1, 1) to 45.
            line->SetRotationZ(std::atan2(way.y, way.x) * RadToDeg);
            line->SetPosition(start);
        }
        engine::SceneObject* seal =
            pools != nullptr ? pools->RetrieveBubbleKilled(BubbleColor::LIGHTING_CHAIN) : nullptr;
        if (seal != nullptr) {
            seal->SetPosition(end);
            seal->localScale = {SealScale, SealScale, SealScale};
        }
        // Counted before the strike starts; each Increase is paired with the Sync at the end of
        // BoomBubble.
        semaphore->Increase();
        engine::Forget(BoomBubble(count, chain, serial, bubble, semaphore, line, seal));
        VibratorHelper::Haptic(VibratorHelper::HapticMode::Medium);
        start = end;
    }
    co_await semaphore->StartWaiting();
    // A strand reset meanwhile may already serve another strike: leave it alone.
    if (SameStrand(*chain, serial)) {
        chain->End();
    }
}

engine::Task<void> LightningChainOperator::BoomBubble(int index, std::shared_ptr<Chain> chain, int chainSerial,
                                                      engine::Handle<BubbleComponent> bubble,
                                                      std::shared_ptr<RuntimeSemaphore> semaphore,
                                                      engine::Handle<engine::SceneObject> line,
                                                      engine::Handle<engine::SceneObject> seal) {
    // The first strike gives its bolt back before the delay and the others after it. The second
    // index test below keeps that first bolt from being returned twice.
    if (index == 0) {
        ReturnObject(line.Get(), true);
    }
    co_await runtime::CoroutineExtensions::GetAwaiter(Handler::Delay(StrikeDelay));
    // All of this is checked after the delay, because the session, the play or the chain may have
    // changed during it. If one has, the burst is skipped but the clean-up below still runs.
    if (FollowSession() != nullptr && PlayUnchanged() && SameStrand(*chain, chainSerial)) {
        if (BubbleComponent* target = bubble.Get(); target != nullptr && !target->IsDestroyed()) {
            chain->Transaction().CommitBoom(target, 0, Eliminate::SkillLightning);
            chain->ExecuteTransaction(false);
        }
    }
    // The bubble itself is never touched when the play changed: the level reset owns it and may
    // have handed it to the new play already.
    if (index != 0) {
        ReturnObject(line.Get(), true);
    }
    if (engine::SceneObject* object = seal.Get(); object != nullptr) {
        // The run shrank this object to SealScale; the scale is restored so that its next user
        // gets it at full size.
        object->localScale = {1, 1, 1};
        ReturnObject(object, false);
    }
    // Reached whether or not the bubble burst; without it the run would keep waiting and never end
    // its chain.
    semaphore->Sync();
}

} // namespace game
