#pragma once

#include "engine/scene/Object.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/bubbles/IHittable.h"
#include "game/field/rounds/RoundSingleDispatcher.h"

#include <memory>
#include <vector>

namespace game {

class BubbleTable;
class Session;
class SyncSemaphore;

/// HURRICANE: after every shot it turns the ring of its existing neighbours one step (the
/// Clockwise flag picks the way). It is always reserved (RoundFlag), and in an anchor cell it
/// bursts once nothing hangs next to it. While enabled it holds one user of the hurricane dispatcher.
class HurricaneBubble final : public DynamicBubbleComponent, public INeighborParasitic {
public:
    static constexpr float TurnDegrees = 60;
    static constexpr float TurnDelaySeconds = 0.15f;
    static constexpr float TurnSeconds = 0.25f;
    static constexpr float EffectSeconds = 2.0f; ///< real time until the whirl goes back

    void OnEnable() override;
    void OnDisable() override;
    void OnInitialized(IBubblePools* pool) override;
    void Explosion(bool falling, bool silent, int score, int turnInRound) override;

    /// Every cell of its ring is empty.
    bool DependOutNeighbors(const BubbleTable& table) const;
    void StartActiveEffect(IBubblePools* pool);
    /// Turns its ring and signals `semaphore` once when done (at once when it does not turn).
    void DispatchHurricane(Session* play, BubbleTable& table, const std::shared_ptr<SyncSemaphore>& semaphore);
    bool Rotating() const noexcept { return _rotating; }

    /// Moves the bubbles of the ring around `centre` one position in the table at once: clockwise
    /// the bubble at ring position i goes to i − 1 (the ring runs counter-clockwise on screen),
    /// counter-clockwise to i + 1; empty cells take part and a ring cut by a wall is shorter. Each moved bubble gets
    /// RoundFlag. Answers the moved bubbles. Shared with the round wind.
    static std::vector<BubbleComponent*> RotateRing(BubbleTable& table, int centre, bool clockwise);

private:
    bool _rotating = false;
    bool _holdsDispatcher = false;
};

/// Turns every hurricane on screen after each shot (PostEffect), in batches: a hurricane within
/// two cells of one met earlier (bottom to top, columns in order) waits for the next batch, 0.6 s
/// of real time later, so neighbouring rings never turn at the same moment.
class HurricaneDispatcher final : public RoundSingleDispatcher {
public:
    static constexpr float BatchSeconds = 0.6f;

    struct HurricaneProxy {
        engine::Handle<HurricaneBubble> Bubble;
        int BatchIndex = 0;
    };

    static HurricaneDispatcher& Instance();
    HurricaneDispatcher() : RoundSingleDispatcher("HurricaneDispatcher", RoundLifecycle::PostEffect) {}

    SemaphorePtr Dispatch(RoundLifecycle stage) override;

    /// The batch number of each hurricane cell, in the order given (the collection order).
    static std::vector<int> BatchIndices(const std::vector<int>& ids);
    /// Runs the sorted proxies batch by batch; the semaphore gets one signal per proxy.
    static void StartBatch(std::vector<HurricaneProxy> proxies, Session* play, BubbleTable& table,
                           std::shared_ptr<SyncSemaphore> semaphore);
};

} // namespace game
