#pragma once

#include "engine/core/Task.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/effects/follow/IFollowOperator.h"

#include <memory>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class BubbleTable;
class RuntimeSemaphore;

/// LIGHTING_CHAIN: when it bursts, a bolt finds a path through occupied cells to a bubble two or
/// three cells away and hops along it, then on to random neighbours: at most six strikes, one
/// every 0.08 s of real time, each bursting its bubble 0.2 s after its bolt shows. The strikes run
/// on a chain of their own that ends once the last one has landed. Made per bubble; holds no
/// state between calls. Main thread only.
class LightningChainOperator final : public IFollowOperator {
public:
    static constexpr int MaxStrikes = 6;
    static constexpr float StrikeInterval = 0.08f; ///< real seconds between bolts
    static constexpr float StrikeDelay = 0.2f;     ///< real seconds from a bolt to its burst
    static constexpr float SealScale = 0.6f;
    static constexpr const char* PathFound = "寻路完成!";

    /// One node of the path search.
    struct IdSeal {
        int Id;
        int F; ///< distance to the target plus distance to the start
        std::shared_ptr<const IdSeal> Parent;
    };

    /// Always none: the strikes start on a new chain of the bursting one.
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;

    /// The path to the chosen target (first cell next to `id`, last the target), or empty.
    static std::vector<int> GetBubbles(const BubbleTable& dataSet, int id);
    /// Best-first through occupied cells from the neighbours of `id` to `targetId` (`id` itself
    /// not included), or empty when the target cannot be reached.
    static std::vector<int> GetReachNode(const BubbleTable& dataSet, int id, int targetId);
    /// In tenths of a cell pitch, truncated.
    static int GetDistance(int id, int endId);
    /// A random unmarked, explodable, hanging neighbour of `id` (ring order), or nullptr.
    static BubbleComponent* GetNextBubble(const BubbleTable& dataSet, int id);

    /// The strike run on `chain`; ends the chain once every strike has landed.
    static engine::Task<void> StartLightningChain(std::shared_ptr<Chain> chain, engine::Vector3 start, int targetId,
                                                  std::vector<int> bubbles);
    /// One strike: bursts the bubble on the chain after StrikeDelay unless the play changed.
    static engine::Task<void> BoomBubble(int index, std::shared_ptr<Chain> chain, int chainSerial,
                                         engine::Handle<BubbleComponent> bubble,
                                         std::shared_ptr<RuntimeSemaphore> semaphore,
                                         engine::Handle<engine::SceneObject> line,
                                         engine::Handle<engine::SceneObject> seal);
};

} // namespace game
