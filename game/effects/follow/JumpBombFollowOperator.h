#pragma once

#include "engine/scene/Object.h"
#include "game/effects/follow/LoopStateFollowOperator.h"
#include "game/field/board/HitAngle.h"

#include <string>
#include <utility>

namespace engine {
class SortingGroup;
}

namespace game {

class BubbleComponent;
class BubbleTable;
class JumpBombBubble;

/// JUMPBOMB with a jump direction: the bomb hops three times, two cells a hop, bouncing off the
/// side walls and the top of the view; each landing bursts its cell and the six around it on a
/// new chain of the cascade; after the third the bomb bursts itself. One per bubble, made with it.
class JumpBombFollowOperator final : public CancelableFollowOperator {
public:
    static constexpr int MaxDistance = 2; ///< cells per hop
    static constexpr int Hops = 3;
    static constexpr int MaxBlocked = 5;      ///< blocked steps before the bomb gives up
    static constexpr float HopSeconds = 0.5f; ///< scaled time of one hop

    explicit JumpBombFollowOperator(BubbleComponent& bubble);

    FollowEvent FollowChain(Chain* chain, play::Session& session, BubbleComponent& component) override;
    /// Forgets the bomb: it is still filed in its cell, and the level reset recycles it.
    void OnCanceled() override;

    /// The landing cell of a hop from `id` and the direction after any bounce; −1 when the bomb
    /// met five blocked steps (it then bursts where it stands). Throws ArgumentOutOfRangeError
    /// "jump direction = >" and the direction's name for a direction that is not one of the six.
    std::pair<int, HitAngle> GetNextId(const BubbleTable& table, HitAngle jumpDirection, int id);
    /// The direction after a blocked step from (row, column), with `firstRow` the first visible row.
    static HitAngle Bounce(HitAngle direction, int row, int column, int firstRow);

    /// Bursts the landing cell's bubble, then its explodable neighbours, on the transaction.
    static void BombBoom(play::Session& session, LoopTransaction& transaction, int id);
    static void BombNeighbors(play::Session& session, LoopTransaction& transaction, int id);

    int TargetId() const noexcept { return _targetId; }

private:
    void Jump(Chain& chain, HitAngle jumpDirection, int id, int jumpCount);
    void Land(Chain& hop, HitAngle jumpDirection, int nextId, int jumpCount);
    void EnableSortingGroup(bool enabled);

    engine::Handle<engine::SortingGroup> _sortingGroup;
    engine::Handle<JumpBombBubble> _bubble;
    int _targetId = -1;
};

} // namespace game
