#pragma once

#include "progression/wheel/SpinItem.h"

#include <stdexcept>
#include <vector>

namespace game::progression::TurnTable {

/// The draw failed: the drawn number is past every running sum ("算法出错，请核验!").
class SpinAlgorithmError : public std::runtime_error {
public:
    SpinAlgorithmError() : std::runtime_error("算法出错，请核验!") {}
};

/// The wheel's odds: the free spin's table, the advertised spin's richer one, and the weighted draw.
/// (Not the bubble field's table algorithm.) Main thread only.
class TableAlgorithm {
public:
    static constexpr const char* KeySpineCount = "SpineCount";

    /// The wheel's face: 8 slots, 45 degrees apart; only its length is read.
    static const std::vector<SpinItem>& SpinItemArray();
    /// The free spin's table (6 slots) and the advertised spin's (8 slots); weights sum to 100 each.
    static const std::vector<SpinItem>& SpineRewardArray_B1();
    static const std::vector<SpinItem>& SpineRewardArray_B2();

    /// Draws r from 1 to the weights' sum with the game's seeded random and takes the first slot
    /// whose running sum reaches it, then counts the spin in "SpineCount". Throws
    /// SpinAlgorithmError (counting nothing) when no slot qualifies.
    static SpinItem CalculateSpine(bool isMore);
    /// 360 / 8 x index.
    static float CalculateRotation(int index);
    /// B2 when isMore, else B1; spineCount is not read.
    static const std::vector<SpinItem>& GetArray(bool isMore, int spineCount);
    static int GetSpineCount();
    /// Stores lastCount when below 14, else 0.
    static void IncrementCount(int lastCount);
};

} // namespace game::progression::TurnTable
