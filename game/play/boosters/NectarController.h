#pragma once

#include <vector>

#include "game/field/RoundResult.h"

namespace game {

class BubbleComponent;
class BubbleTable;

/// The rainbow booster's board rules: which bubbles the rainbow takes around its landing seat, the
/// distance bands its rings follow and the radius of each ring's circle. Stateless.
class NectarController final {
public:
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
};

} // namespace game
