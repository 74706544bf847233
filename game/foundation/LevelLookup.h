#pragma once

#include <functional>
#include <span>

namespace game {

struct Level;

/// How the hub reaches the level catalogue, the level-order table and the progress records, which
/// install their functions at start-up. Until they do there are no levels, no order entries and no
/// records. Main thread only.
class LevelLookup {
public:
    /// The catalogue level at a 0-based catalogue index, nullptr when there is none.
    static inline std::function<const Level*(int catalogueIndex)> CatalogueLevel;
    /// The level-order table: entry i is the 1-based catalogue number played at level index i.
    static inline std::function<std::span<const int>()> LevelIds;
    /// The number of progress records held in memory.
    static inline std::function<int()> RecordCount;

    /// The catalogue index played at a 0-based level index: the level-order entry minus 1 while the
    /// level-order switch is on and the index is 0 to 999, else the index itself. Without a table,
    /// or for a missing or non-positive entry (logged), the index itself.
    static int CatalogueIndex(int levelIndex);
    /// The catalogue level played at a level index, nullptr when there is none.
    static const Level* LevelAt(int levelIndex);
    static int Records();
};

} // namespace game
