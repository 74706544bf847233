#pragma once

namespace game {

struct Level;

/// How the hub reaches the level catalogue, the level order and the progress records (all held
/// by LevelResources). Main thread only.
class LevelLookup {
public:
    /// The catalogue index played at a 0-based level index: the level order's rule
    /// (LevelHardManager::GetLevelIndex) against the loaded catalogue.
    static int CatalogueIndex(int levelIndex);
    /// The catalogue level played at a level index, nullptr when there is none.
    static const Level* LevelAt(int levelIndex);
    /// The number of progress records held in memory.
    static int Records();
};

} // namespace game
