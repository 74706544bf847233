#pragma once

#include "game/field/board/RoundResult.h"
#include "game/field/cascade/Eliminate.h"

#include <memory>
#include <vector>

namespace game {
class BubbleComponent;
class BubbleTable;
} // namespace game

namespace game::Algorithm {

/// Which bubbles burst when a shot lands, ring by ring, and which bubbles no longer hang from the
/// ceiling afterwards. One per play, over the play's table. Main thread only.
class TableAlgorithm {
public:
    explicit TableAlgorithm(BubbleTable& table) noexcept : m_table(table) {}

    /// The result for a shot bubble that has just been placed: ring 0 begins with the shot itself.
    /// nullptr for a missing bubble.
    std::unique_ptr<RoundResult> Calculate(BubbleComponent* bubble) const;

    /// The ring-by-ring flood fill from `id`, adding to `result` (whose current ring receives the
    /// start cell's neighbours). Only the start cell's direct neighbours are tested for hit-broken
    /// kinds, and only while `testHit` is on.
    static void Calculate(const BubbleTable& table, RoundResult& result, int id, int targetColor, bool testHit,
                          game::Eliminate eliminate);

    /// A fresh result with one ring filled by the flood fill of the current play's table from `id`,
    /// without the hit-broken test; the start cell is not added. nullptr without a play.
    static std::unique_ptr<RoundResult> CalculateSingNodeColor(int id, int color, game::Eliminate eliminate);

    /// The hanging bubbles cut off from every anchor, from the bottom row up and left to right,
    /// and the number of rows they occupy. Empty when the table has no rows.
    std::vector<BubbleComponent*> CalculateFalling(int& fallingRows) const;

    /// The parasitic bubbles in anchor cells left without a neighbour; anchor cells found empty
    /// are dropped from the anchor set on the way. Empty when there are no anchors.
    std::vector<BubbleComponent*> SearchNeighborParasitic() const;

    /// Some neighbour cell of `id` holds a bubble.
    bool HasNeighbors(int id) const noexcept;

private:
    BubbleTable& m_table;
};

} // namespace game::Algorithm
