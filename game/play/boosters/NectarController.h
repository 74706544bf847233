#pragma once

#include "engine/tween/Tweener.h"
#include "game/field/board/RoundResult.h"
#include "game/foundation/common/SceneObjectRecyclers.h"
#include "game/foundation/settings/AssetRef.h"
#include "game/play/boosters/SkillController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class BubbleComponent;
class BubbleTable;
class Chain;
class LoopTransaction;
class RuntimeSemaphore;

/// The rainbow booster: it flies to the landing seat; the colours around the seat decide what it
/// clears, the seat's neighbours first, then every visible bubble of those colours in rings by
/// distance. Each bubble of a ring is reached by a small trail that swings round a circle about
/// the seat and is handed to the cascade when its trail arrives.
///
/// A reset while trails fly kills them uncommitted and counts them as arrived, so the shot still
/// ends. Main thread only.
class NectarController final : public SkillController {
public:
    static constexpr float EntrySeconds = 0.6f;
    /// Trail speed in world units per second.
    static constexpr float TrailSpeed = 20.0f;
    /// Real-time seconds between two rings.
    static constexpr float RingSeconds = 0.2f;
    static constexpr int MaxIdleTrails = 50;

    NectarController() : SkillController(BubbleProp::Nectar, 1, true) {}

    /// Rings of the rainbow's circle grow in this many steps.
    static constexpr int MaxTurn = 3;
    static constexpr float MaxRadius = 3.0f;

    /// Distance between two cells in tenths of a cell: columns of odd rows sit half a cell right,
    /// rows count as whole cells.
    static int GetDistance(int id, int endId) noexcept;
    /// The band of a distance: 0 up to 30, then one band per started ten.
    static int GetKey(int distance) noexcept;
    /// The circle radius of ring `ringIndex` of `ringCount`, in MaxTurn steps from 1.5 up.
    static float GetRingRadius(int ringCount, int maxTurn, int ringIndex, float maxRadius) noexcept;

    /// Fills `result`: ring 0 the seat's neighbours that burst (the hit-broken ones and those of a
    /// simple or coin colour), then one ring per distance band of every other visible bubble that
    /// carries one of the neighbours' colours, nearest band first.
    static void CalculateRainbow(Algorithm::RoundResult& result, const BubbleTable& table, int id);
    /// The aim preview: every visible bubble carrying one of the seat neighbours' colours, in row and
    /// column order. `targetColor` is not used.
    static void Rainbow(std::vector<BubbleComponent*>& components, std::vector<int>& ids, const BubbleTable& table,
                        int id, int targetColor);

    /// The trail template, set on the scene's controller.
    PrefabRef trail;

    /// The path flight; on arrival the booster stays shown, pulsing.
    void Shoot(std::vector<engine::Vector3> points, float speed, std::function<void()> callback) override;
    void DoSkill(play::Session* session, int id, AsyncSemaphorePtr semaphore) override;
    /// The common reset; trails in flight go back to the pool uncommitted.
    void ResetSkillState() override;

    /// The curved flight of one trail placed at the seat: a petal out to `points[1]` (control point
    /// `points[0]`), counter-clockwise along the circle to the tangent point `points[2]`, then
    /// straight to `points[3]`. Nothing unless there are exactly four points.
    std::optional<engine::Tweener> DoKaleidoscope(engine::SceneObject* target, float startAngle, float radius,
                                                  const std::vector<engine::Vector3>& points, float speed) const;
    /// Hands one bubble to the cascade as a rainbow burst and dyes its PAINT neighbours its colour.
    static void CommitConsiderPaintBubble(const BubbleTable& dataSet, LoopTransaction& transaction,
                                          BubbleComponent& bubble);
    /// Of the two tangent points, the one reached first going counter-clockwise from `from`.
    static engine::Vector3 FirstTangentCounterClockwise(engine::Vector3 center, engine::Vector3 from,
                                                        engine::Vector3 t1, engine::Vector3 t2);

    int TrailsInFlight() const noexcept { return static_cast<int>(m_flights.size()); }

protected:
    engine::Routine EntryRoutine(std::function<void()> action) override;
    void OnObjectsMade(const PropConfig& config) override;

private:
    struct Flight;
    struct Target {
        engine::Handle<BubbleComponent> bubble;
        Eliminate kind;
    };

    engine::Routine RainbowRoutine(engine::Handle<play::Session> session, int id, AsyncSemaphorePtr semaphore);
    void FlyChainRing(const BubbleTable& dataset, engine::Vector3 start, Chain& chain, const std::vector<Target>& ring,
                      std::shared_ptr<RuntimeSemaphore> semaphore, float radius, bool newChain);
    void Arrive(const std::shared_ptr<Flight>& flight, bool commit);
    void PlayNectarSkill();
    void MakeRecycler();

    std::unique_ptr<ReferenceSceneObjectRecycler> _recycler;
    std::vector<std::shared_ptr<Flight>> m_flights;
    bool isEnd = false;
};

} // namespace game
