#pragma once

#include <cstdint>
#include <vector>

namespace game {

struct GameSettings;

/// The level order of the level-order experiment.
class LevelHardManager {
public:
    /// The level indexes the order covers: 0 to LastOrderedIndex.
    static constexpr int LastOrderedIndex = 999;

    /// Throws ArgumentError naming the first missing piece.
    static void SaveSettings(const GameSettings* settings);
    /// Entry i: the 1-based catalogue level played at level index i.
    static const std::vector<std::int32_t>& levelIds() noexcept;

    /// The catalogue index to play at a level index: the order's entry minus 1 while the
    /// experiment switch is on and the index is in 0..999, else the index itself. An index the
    /// order has no entry for, or an entry outside 1..catalogueCount (any entry of 1 or more when
    /// the count is not given), keeps the index itself, with an error line.
    static int GetLevelIndex(int levelIndex, int catalogueCount = 0);

    static void ResetForTests();
};

} // namespace game
