/*
 * Bursts bubbles by colour: the neighbours of the landing seat give the colours, and trails fly to
 * the visible bubbles that carry them. CalculateRainbow sorts the targets into rings by distance,
 * RainbowRoutine copies the rings out of the pooled result and launches them at intervals,
 * FlyChainRing makes a Flight for each trail, and Arrive commits the burst. One semaphore counts
 * the flights of the whole shot, and when it completes the caller's semaphore is notified.
 * ResetSkillState sends the remaining flights through the same Arrive, without a burst.
 */
#include "game/play/boosters/NectarController.h"

#include "engine/tween/Tweens.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/RowData.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/BubbleState.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/Recycles.h"
#include "game/foundation/common/VectorUtils.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/settings/Prefabs.h"
#include "game/foundation/signals/RuntimeSemaphore.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "runtime/core/Hooks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace game {

namespace {

/// The colours the seat's neighbours bring in; kinds are small numbers.
class ColorSet {
public:
    void Add(BubbleColor color) noexcept {
        const auto value = static_cast<std::size_t>(color);
        // A kind outside the array is dropped; a negative one becomes a huge unsigned number and
        // is dropped too.
        if (value < m_has.size()) {
            m_has[value] = true;
        }
    }
    bool Has(BubbleColor color) const noexcept {
        const auto value = static_cast<std::size_t>(color);
        // Kind 0 is never reported as held, even after an Add, so two bubbles do not match merely
        // because both have 0 as a colour.
        return value != 0 && value < m_has.size() && m_has[value];
    }

private:
    std::array<bool, 256> m_has{};
};

// Null stands both for a cell without a live bubble and for a bubble whose state is not active, so
// callers need a single test.
BubbleComponent* HangingBubble(const BubbleTable& table, int id) {
    BubbleComponent* bubble = table.LiveBubble(id);
    return bubble != nullptr && BubbleStateExtension::Active(bubble->State) ? bubble : nullptr;
}

/// Adds a neighbour's colours to the set; true when the bubble itself is taken by colour.
bool Contribute(ColorSet& colors, const BubbleComponent& bubble) {
    bool taken = false;
    if (BubbleColorExtension::SimpleColorBubble(bubble.ColorType) || bubble.isCoinBubble()) {
        colors.Add(bubble.ColorType);
        taken = true;
    }
    // A compose colour widens the set but does not take the bubble: one that is neither simple nor
    // a coin adds its compose colour and still returns false.
    if (BubbleColorExtension::SimpleColorBubble(bubble.ComposeColor)) {
        colors.Add(bubble.ComposeColor);
    }
    return taken;
}

bool Carries(const ColorSet& colors, const BubbleComponent& bubble) {
    return colors.Has(bubble.ColorType) || colors.Has(bubble.ComposeColor);
}

// Starts at the first visible row, so bubbles in the rows before it are left out. The walk goes
// row by row, then by column, and that order carries over into the rings and lists built from it.
template <typename Visit>
void ScanVisible(const BubbleTable& table, Visit&& visit) {
    for (int row = table.FirstVisibleRow(); row < table.Count(); ++row) {
        for (int column = 0; column < RowData::Count; ++column) {
            const int cell = CellExtension::RowId(row, column);
            if (BubbleComponent* bubble = HangingBubble(table, cell)) {
                visit(cell, *bubble);
            }
        }
    }
}

} // namespace

// The distance in tenths of a cell, cut to a whole number. In one row, columns 2 and 5 are 30
// apart. Between rows, odd rows count as shifted by half a cell: column 2 of row 0 and column 2 of
// row 1 differ by 0.5 and 1, and 10 * sqrt(1.25) gives 11.
int NectarController::GetDistance(int id, int endId) noexcept {
    const int r1 = CellExtension::Row(id);
    const int c1 = CellExtension::Column(id);
    const int r2 = CellExtension::Row(endId);
    const int c2 = CellExtension::Column(endId);
    if (r1 == r2) {
        return 10 * std::abs(c2 - c1);
    }
    const double x1 = c1 + (CellExtension::OddRow(r1) ? 0.5 : 0.0);
    const double x2 = c2 + (CellExtension::OddRow(r2) ? 0.5 : 0.0);
    const double dx = x2 - x1;
    const double dy = std::abs(r2 - r1);
    return static_cast<int>(10.0 * std::sqrt(dx * dx + dy * dy));
}

// Key 0 covers distances up to 30, and every further ten, begun or full, adds one: 30 gives 0, 31
// and 40 give 1, 41 gives 2.
int NectarController::GetKey(int distance) noexcept {
    if (distance < 30) {
        return 0;
    }
    const int over = distance - 30;
    return over / 10 + (over % 10 > 0 ? 1 : 0);
}

// The circle a ring's trails swing out to. With maxTurn 3 and maxRadius 4.5 the step is 1: two
// rings both get 2.5, while seven rings form groups of two with 2.5, 3.5 and 4.5, and the seventh,
// in group 3, is held at maxRadius.
float NectarController::GetRingRadius(int ringCount, int maxTurn, int ringIndex, float maxRadius) noexcept {
    if (maxRadius < 1.5f || maxTurn <= 0) {
        return 1.5f;
    }
    const float step = (maxRadius - 1.5f) / static_cast<float>(maxTurn);
    if (ringCount < maxTurn) {
        return 1.5f + step;
    }
    // At least 1, because fewer rings than maxTurn returned above; the division below relies on
    // it.
    const int perGroup = ringCount / maxTurn;
    const int group = ringIndex / perGroup;
    return group >= maxTurn ? maxRadius : 1.5f + step * static_cast<float>(group + 1);
}

void NectarController::CalculateRainbow(Algorithm::RoundResult& result, const BubbleTable& table, int id) {
    ColorSet colors;
    // One row more than the table holds, so that neighbours just below its last row can be marked
    // too. The two lambdas check the range, so a cell outside it is ignored and reads as not seen.
    std::vector<bool> seen(static_cast<std::size_t>(table.Count() + 1) * RowData::Count);
    auto mark = [&seen](int cell) {
        if (cell >= 0 && static_cast<std::size_t>(cell) < seen.size()) {
            seen[static_cast<std::size_t>(cell)] = true;
        }
    };
    auto wasSeen = [&seen](int cell) {
        return cell >= 0 && static_cast<std::size_t>(cell) < seen.size() && seen[static_cast<std::size_t>(cell)];
    };
    // This ring is opened before it is known whether a neighbour qualifies, so the first ring can
    // be empty. RainbowRoutine allows for that.
    result.StartRing();
    for (int cell : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
        // Marked before the bubble is examined: a neighbour is judged in this loop alone, and the
        // scan below does not add it a second time.
        mark(cell);
        BubbleComponent* bubble = HangingBubble(table, cell);
        if (bubble == nullptr) {
            continue;
        }
        if (BubbleColorExtension::HitBroken(bubble->ColorType)) {
            result.AddHitBroken(bubble);
        }
        if (Contribute(colors, *bubble)) {
            result.AddNectarBubble(0, bubble);
        }
    }
    // The map keeps its keys in ascending order, so nearer bands become earlier rings. A distance
    // band without bubbles has no entry and costs no ring.
    std::map<int, std::vector<BubbleComponent*>> bands;
    ScanVisible(table, [&](int cell, BubbleComponent& bubble) {
        if (!wasSeen(cell) && Carries(colors, bubble)) {
            bands[GetKey(GetDistance(id, cell))].push_back(&bubble);
        }
    });
    for (auto& [key, bubbles] : bands) {
        if (bubbles.empty()) {
            continue;
        }
        result.StartRing();
        for (BubbleComponent* bubble : bubbles) {
            result.AddNectarBubble(0, bubble);
        }
    }
}

// The same choice of colours without rings: the seat's neighbours are listed as well if they carry
// one. Both vectors are appended to, not cleared, and if they come in equally long, components[i]
// stands in cell ids[i].
void NectarController::Rainbow(std::vector<BubbleComponent*>& components, std::vector<int>& ids,
                               const BubbleTable& table, int id, int /*targetColor*/) {
    ColorSet colors;
    for (int cell : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
        if (const BubbleComponent* bubble = HangingBubble(table, cell)) {
            Contribute(colors, *bubble);
        }
    }
    ScanVisible(table, [&](int cell, BubbleComponent& bubble) {
        if (Carries(colors, bubble)) {
            components.push_back(&bubble);
            ids.push_back(cell);
        }
    });
}

namespace {

/// The counter-clockwise angle in degrees from direction `a` to direction `b` in the plane.
float CounterClockwiseDegrees(engine::Vector3 a, engine::Vector3 b) {
    const float la = std::sqrt(a.x * a.x + a.y * a.y);
    const float lb = std::sqrt(b.x * b.x + b.y * b.y);
    // A vector without length has no direction; 0 is returned instead of dividing by zero.
    if (la <= 0 || lb <= 0) {
        return 0;
    }
    // Rounding can push the cosine slightly past 1, for which acos would give NaN.
    const float dot = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
    const float angle = std::acos(dot) * 180.0f / std::numbers::pi_v<float>;
    // acos covers only 0 to 180 degrees, and the sign of the cross product tells the side. From
    // (1, 0) to (0, -1) acos gives 90, the cross product is -1, and the result is 270.
    return a.x * b.y - a.y * b.x < 0 ? 360.0f - angle : angle;
}

float PlanarDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// 0 degrees lies to the right of the centre and 90 degrees above it; z is set to 0 whatever the
// centre has.
engine::Vector3 OnCircle(engine::Vector3 center, float radius, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {center.x + radius * std::cos(radians), center.y + radius * std::sin(radians), 0};
}

} // namespace

/// One trail in flight: what it reaches and whom it reports to.
struct NectarController::Flight {
    engine::Tweener tween;
    engine::Handle<engine::SceneObject> object;
    engine::Handle<BubbleComponent> bubble;
    const BubbleTable* dataset = nullptr;
    // Not owned. For a flight without a chain of its own, Arrive compares this pointer with the
    // field's current transaction before it uses it.
    LoopTransaction* transaction = nullptr;
    Chain* chain = nullptr; ///< set when the trail steps a chain of its own
    // The chain's serial at launch. Another value on arrival means the chain was reset in between,
    // and the burst is dropped.
    int chainSerial = 0;
    // Counts the flights of the whole shot, whereas chainSemaphore counts those of a ring with its
    // own chain and is null otherwise. Arrive empties both after use.
    std::shared_ptr<RuntimeSemaphore> semaphore;
    std::shared_ptr<RuntimeSemaphore> chainSemaphore;
};

void NectarController::OnObjectsMade(const PropConfig& /*config*/) { MakeRecycler(); }

void NectarController::MakeRecycler() {
    // Without a template the recycler stays null; FlyChainRing tries again later and otherwise
    // lets its targets burst without a trail.
    if (trail.empty()) {
        return;
    }
    PrefabRef prefab = trail;
    SceneObjectTemplate make = [prefab] { return Prefabs::Instantiate(prefab); };
    _recycler = Recycles::NewSceneObjectRecycler(std::move(make), MaxIdleTrails, gameObject(), gameObject());
}

engine::Routine NectarController::EntryRoutine(std::function<void()> action) {
    return BulletEntry(EntrySeconds, std::move(action));
}

void NectarController::Shoot(std::vector<engine::Vector3> points, float speed, std::function<void()> callback) {
    // Opens the shot again: while isEnd is set, as ResetSkillState leaves it, RainbowRoutine
    // launches no ring.
    isEnd = false;
    Hide(_entryReady.Get());
    // On arrival the loop pulses until the trails are done.
    FlyLoop(std::move(points), speed, std::move(callback), [](engine::SceneObject* shown) {
        if (shown != nullptr) {
            // With -1 loops the pulse has no end of its own. RainbowRoutine kills it after the
            // last ring and puts the scale back.
            engine::Tweens::ScaleTo(shown, 1.5f, 0.2f).SetLoops(-1, engine::LoopType::Yoyo);
        }
    });
}

void NectarController::ResetSkillState() {
    // Set first, so a RainbowRoutine that is waiting between two rings launches no more of them.
    isEnd = true;
    SkillController::ResetSkillState();
    // Killed trails count as arrived without a burst, so the rainbow's wait still ends.
    std::vector<std::shared_ptr<Flight>> flights = std::move(m_flights);
    m_flights.clear();
    for (const std::shared_ptr<Flight>& flight : flights) {
        // The tween is killed without being completed, so its own arrival, which would burst the
        // bubble, does not run.
        flight->tween.Kill(false);
        Arrive(flight, false);
    }
}

void NectarController::DoSkill(play::Session* session, int id, AsyncSemaphorePtr semaphore) {
    StartCoroutine(RainbowRoutine(engine::Handle<play::Session>(session), id, std::move(semaphore)));
}

// Every early exit has to notify, because the caller waits for the semaphore alone. The session is
// used only up to the first wait; after that the routine watches isEnd and the chain's serial to
// learn that the shot is over.
engine::Routine NectarController::RainbowRoutine(engine::Handle<play::Session> held, int id,
                                                 AsyncSemaphorePtr semaphore) {
    auto notify = [&semaphore] {
        if (semaphore != nullptr && !semaphore->IsCompleted()) {
            semaphore->Notify();
        }
    };
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Medium);
    play::Session* session = held.Get();
    if (session == nullptr || id < 0) {
        if (session != nullptr) {
            session->InterruptedComb();
        }
        notify();
        co_return;
    }
    play::PlayServices& services = Services();
    hooks::Call(services.NewUserSeatPosition, id);
    hooks::Call(services.NewUserIsRemove, true);
    const BubbleTable& table = session->DataSet();
    std::unique_ptr<Algorithm::RoundResult> result = Algorithm::RoundResult::Retrieve();
    CalculateRainbow(*result, table, id);
    PlayNectarSkill();
    hooks::Call(services.NewUserIsRemove, false);
    hooks::Call(services.NewUserSetMissCount, result->GetEliminateCount());
    // Nothing matched: the combo is interrupted, and the result goes back to the pool only after
    // its count has been reported.
    if (!result->Matches()) {
        session->InterruptedComb();
        notify();
        Algorithm::RoundResult::Recycle(std::move(result));
        co_return;
    }
    session->OnCombSuccessive(false);

    // The rings as targets; the pooled result goes back at once.
    std::vector<std::vector<Target>> rings;
    for (auto* ring = result->LoopGroups(); ring != nullptr; ring = ring->Next.get()) {
        std::vector<Target>& targets = rings.emplace_back();
        for (auto* node = ring->Value.BubbleNode.get(); node != nullptr; node = node->Next.get()) {
            // Handles and copied kinds, because the list outlives the pooled result and a bubble
            // can be destroyed while its ring still waits.
            targets.push_back({engine::Handle<BubbleComponent>(node->Bubble()), node->Eliminate()});
        }
    }
    Algorithm::RoundResult::Recycle(std::move(result));

    engine::Vector3 start = BubbleComponent::GetLocalPosition(CellExtension::Row(id), CellExtension::Column(id));
    // The cell position is relative to the board, while the trails are placed by world position.
    if (engine::SceneObject* board = session->BoardComponent(); board != nullptr) {
        start = start + board->position();
    }
    Chain& chain = LoopManager::Instance().CurrentLoop().DefaultChain();
    // Remembered to notice a reset during the waits: once the serial differs, the remaining rings
    // are not launched.
    const int serial = chain.ResetSerial();
    auto all = std::make_shared<RuntimeSemaphore>();
    const int ringCount = static_cast<int>(rings.size());
    int ringIndex = 0;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const bool isFirst = i == 0;
        if (!rings[i].empty() && !isEnd && chain.ResetSerial() == serial) {
            const float radius = GetRingRadius(ringCount, MaxTurn, ringIndex, MaxRadius);
            // Only the first ring can get a chain of its own, which its arrivals step forward.
            // Later rings, and a first one that finds the default chain completed, commit to the
            // default chain's transaction.
            if (isFirst && !chain.IsCompleted()) {
                FlyChainRing(table, start, chain.StartNewChain(), rings[i], all, radius, true);
            } else {
                FlyChainRing(table, start, chain, rings[i], all, radius, false);
            }
        }
        // An empty or skipped ring still takes its interval and its index, but nothing is waited
        // for after the last: four rings wait three times.
        if (i + 1 < rings.size()) {
            ++ringIndex;
            co_yield engine::WaitForSecondsRealtime{RingSeconds};
        }
    }
    if (engine::SceneObject* loop = _entryLoop.Get(); loop != nullptr) {
        // The pulse is killed before the scale is set back, or its next update would overwrite the
        // value.
        engine::Tweens::Kill(loop);
        loop->localScale = {1, 1, 1};
        loop->SetActive(false);
    }
    // Waiting starts after the last ring has been launched. Between two rings there may be no
    // trail in the air, and that moment must not end the shot.
    all->StartWaiting();
    if (all->IsCompleted()) {
        notify();
    } else {
        // Captures the semaphore by value, unlike notify, which refers to the routine's own
        // variable: this closure can run after the routine has ended.
        all->OnCompleted([semaphore] {
            if (semaphore != nullptr && !semaphore->IsCompleted()) {
                semaphore->Notify();
            }
        });
    }
}

void NectarController::FlyChainRing(const BubbleTable& dataset, engine::Vector3 start, Chain& chain,
                                    const std::vector<Target>& ring, std::shared_ptr<RuntimeSemaphore> semaphore,
                                    float radius, bool newChain) {
    LoopTransaction& transaction = chain.Transaction();
    if (ring.empty() || isEnd) {
        return;
    }
    if (_recycler == nullptr && !trail.empty()) {
        MakeRecycler(); // the template was set after the controller woke
    }
    std::shared_ptr<RuntimeSemaphore> chainSemaphore = newChain ? std::make_shared<RuntimeSemaphore>() : nullptr;
    const int count = static_cast<int>(ring.size());
    // Whole degrees, so the last gap takes the remainder: seven trails stand 51 degrees apart, the
    // last at 306, with 54 left to the full circle.
    const int step = 360 / count;
    int i = 0;
    for (const Target& target : ring) {
        BubbleComponent* bubble = target.bubble.Get();
        if (bubble == nullptr || bubble->IsDestroyed()) {
            continue;
        }
        // Targets of another kind burst at once, without a trail. They do not advance i, although
        // they were included in count, so they leave their share of the circle unused.
        if (target.kind != Eliminate::PropNectar) {
            CommitConsiderPaintBubble(dataset, transaction, *bubble);
            continue;
        }
        // A bubble without an object has no drawn position, so its trail ends where it starts.
        const engine::Vector3 p = bubble->gameObject() != nullptr ? bubble->gameObject()->position() : start;
        engine::Handle<engine::SceneObject> object = _recycler != nullptr ? _recycler->Retrieve() : nullptr;
        engine::SceneObject* flying = object.Get();
        auto flight = std::make_shared<Flight>();
        flight->object = object;
        flight->bubble = target.bubble;
        flight->dataset = &dataset;
        flight->transaction = &transaction;
        flight->semaphore = semaphore;
        flight->chainSemaphore = chainSemaphore;
        if (newChain) {
            flight->chain = &chain;
            flight->chainSerial = chain.ResetSerial();
        }
        // Counted before anything can arrive: the branch without a trail calls Arrive straight
        // away, and that takes the count back.
        semaphore->Increase();
        if (chainSemaphore != nullptr) {
            chainSemaphore->Increase();
        }
        if (flying == nullptr) {
            // No trail to show: the bubble is reached at once.
            Arrive(flight, true);
            ++i;
            continue;
        }
        flying->SetPosition(start);
        flying->SetActive(true);
        const float theta = static_cast<float>(i * step);
        const engine::Vector3 point = OnCircle(start, radius, theta);
        // The point of the trail before this one, where the first trail takes the last as its
        // predecessor: with four trails the step is 90 degrees, and the one at 0 looks back to
        // 270.
        const engine::Vector3 previous = OnCircle(start, radius, static_cast<float>(((i > 0 ? i : count) - 1) * step));
        const engine::Vector3 middle = VectorUtils::GetPerpendicular(start, point, start, previous);
        std::optional<engine::Tweener> tween;
        // A point inside the circle has no tangent to it. A bubble 1 unit away with a radius of
        // 1.5 therefore gets no curve and is reached by the straight move below.
        const auto tangents =
            PlanarDistance(p, start) > radius ? VectorUtils::TryGetCircleInteract(start, p, radius) : std::nullopt;
        if (tangents.has_value()) {
            const engine::Vector3 tangent =
                FirstTangentCounterClockwise(start, point, tangents->first, tangents->second);
            tween = DoKaleidoscope(flying, theta, radius, {middle, point, tangent, p}, TrailSpeed);
        }
        if (!tween.has_value()) {
            tween = engine::Tweens::MoveTo(flying, p, TrailSpeed).SetSpeedBased();
        }
        flight->tween = *tween;
        m_flights.push_back(flight);
        // The tween can end after the controller is gone, so it holds a handle and not a bare
        // pointer.
        engine::Handle<NectarController> self(this);
        flight->tween.OnComplete([self, flight] {
            if (NectarController* owner = self.Get(); owner != nullptr) {
                // Removed before Arrive, so a ResetSkillState set off by this arrival does not
                // treat the flight a second time.
                std::erase(owner->m_flights, flight);
                owner->Arrive(flight, true);
            }
        });
        ++i;
    }
    // Closes the first ring's chain once its flights are in. Each arrival runs
    // ExecuteTransaction(false), and the closing call passes true. The serial is compared again
    // because the chain may have been reset while the trails flew.
    if (chainSemaphore != nullptr) {
        Chain* stepped = &chain;
        const int serial = chain.ResetSerial();
        chainSemaphore->StartWaiting();
        auto finish = [stepped, serial] {
            if (stepped->ResetSerial() == serial && !stepped->IsCompleted()) {
                stepped->ExecuteTransaction(true);
            }
        };
        if (chainSemaphore->IsCompleted()) {
            finish();
        } else {
            chainSemaphore->OnCompleted(finish);
        }
    }
}

// Ends a flight, with or without a burst. The order matters: the burst is committed before the
// chain is stepped, and both come before the semaphores are released, because the last release can
// run the chain's closing step and complete the shot.
void NectarController::Arrive(const std::shared_ptr<Flight>& flight, bool commit) {
    BubbleComponent* bubble = flight->bubble.Get();
    // A loop that ended meanwhile (the play was left or reset) takes no more bursts.
    const bool sameLoop = flight->chain != nullptr ? flight->chain->ResetSerial() == flight->chainSerial
                                                   : FieldContext::CurrentTransaction() == flight->transaction;
    if (commit && bubble != nullptr && !bubble->IsDestroyed() && sameLoop) {
        CommitConsiderPaintBubble(*flight->dataset, *flight->transaction, *bubble);
    }
    if (_recycler != nullptr && flight->object.Get() != nullptr) {
        _recycler->Recycle(flight->object);
    }
    flight->object.Reset();
    if (commit && sameLoop && flight->chain != nullptr && !flight->chain->IsCompleted()) {
        flight->chain->ExecuteTransaction(false);
    }
    // Taken out of the flight as it is used, so a second call for the same flight would not
    // release the count twice.
    if (auto semaphore = std::exchange(flight->semaphore, nullptr); semaphore != nullptr) {
        semaphore->Sync();
    }
    if (auto semaphore = std::exchange(flight->chainSemaphore, nullptr); semaphore != nullptr) {
        semaphore->Sync();
    }
}

// Moves the trail in three legs: a curve out to the circle, an arc along it to the tangent point,
// and a straight line to the bubble. `points` holds, in this order, the curve's control point, the
// start of the arc, the tangent point and the end. With other than four points or no positive
// speed there is no tween, and the caller falls back to a straight move.
std::optional<engine::Tweener> NectarController::DoKaleidoscope(engine::SceneObject* target, float startAngle,
                                                                float radius,
                                                                const std::vector<engine::Vector3>& points,
                                                                float speed) const {
    if (target == nullptr || points.size() != 4 || speed <= 0) {
        return std::nullopt;
    }
    const engine::Vector3 middle = points[0];
    const engine::Vector3 first = points[1];
    const engine::Vector3 tangent = points[2];
    const engine::Vector3 end = points[3];
    const engine::Vector3 origin = target->position();
    const float d1 = radius * 2.2f / speed;
    const float angle = CounterClockwiseDegrees(first - origin, tangent - origin);
    // The time for a full circle, cut down to the angle travelled. Radius 2 and speed 10 give 0.44
    // for the curve, about 0.31 for an arc of 90 degrees and 0.325 for a last leg of 5 units,
    // together about 1.08.
    const float d2 = radius * 2.0f * std::numbers::pi_v<float> / speed / 360.0f * angle;
    const float d3 = PlanarDistance(tangent, end) / speed * 0.65f;
    const float total = d1 + d2 + d3;
    engine::Handle<engine::SceneObject> moved(target);
    // Shared, because the getter and the setter are separate closures that must see the same
    // number.
    auto value = std::make_shared<float>(0.0f);
    // The tweened number runs from 0 to total, and its size alone selects the leg, so the position
    // depends on v and not on earlier frames.
    return engine::Tweens::To([value] { return *value; },
                              [=](float v) {
                                  *value = v;
                                  engine::SceneObject* object = moved.Get();
                                  if (object == nullptr) {
                                      return;
                                  }
                                  if (v <= d1) {
                                      object->SetPosition(
                                          Animators::GetQuoteBezier(origin, middle, first, d1 > 0 ? v / d1 : 1.0f));
                                  } else if (v <= d1 + d2) {
                                      // Dividing by d2 is sound here: v is above d1 and at most d1
                                      // + d2, so d2 is greater than 0.
                                      object->SetPosition(OnCircle(origin, radius, startAngle + angle * (v - d1) / d2));
                                  } else {
                                      const float t = d3 > 0 ? std::clamp((v - d1 - d2) / d3, 0.0f, 1.0f) : 1.0f;
                                      object->SetPosition(tangent + (end - tangent) * t);
                                  }
                              },
                              total, total);
}

engine::Vector3 NectarController::FirstTangentCounterClockwise(engine::Vector3 center, engine::Vector3 from,
                                                               engine::Vector3 t1, engine::Vector3 t2) {
    // The tangent met first when turning counter-clockwise from `from`: with tangents at 60 and
    // 300 degrees from it, the one at 60 wins. On equal angles t1 is taken.
    return CounterClockwiseDegrees(from - center, t1 - center) <= CounterClockwiseDegrees(from - center, t2 - center)
               ? t1
               : t2;
}

void NectarController::CommitConsiderPaintBubble(const BubbleTable& dataSet, LoopTransaction& transaction,
                                                 BubbleComponent& bubble) {
    // Read before the burst; the paint neighbours are then committed with the colour of the bubble
    // that was reached.
    const int color = static_cast<int>(bubble.ColorType);
    // The neighbours first: the burst may empty the cell's record of its position.
    const NeighborList neighbours = BubbleExtension::GetNeighbors(bubble);
    transaction.CommitBoom(&bubble, 0, Eliminate::PropNectar);
    for (int cell : neighbours) {
        // Looked up after the bubble's own commit, so a neighbour that is no longer live and
        // active is passed over.
        BubbleComponent* neighbour = HangingBubble(dataSet, cell);
        if (neighbour != nullptr && neighbour->ColorType == BubbleColor::PAINT) {
            transaction.CommitBoom(neighbour, color, Eliminate{});
        }
    }
}

void NectarController::PlayNectarSkill() {
    engine::SceneObject* boom = _entryBoom.Get();
    if (boom != nullptr && !boom->activeSelf()) {
        boom->SetActive(true);
    }
    if (engine::ParticleSystem* particles = _boomParticleSystem.Get(); particles != nullptr) {
        particles->Play();
    }
    // A handle, because the object may be destroyed before the delay is over; Hide then gets null,
    // as it does when there was no explosion object to begin with.
    engine::Handle<engine::SceneObject> shown(boom);
    Components::Handler::Delay(ExplosionSeconds, [shown] { Hide(shown.Get()); });
}

} // namespace game
