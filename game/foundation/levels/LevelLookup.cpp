/*
 * Resolves a level index through the level order, then finds the level. LevelAt checks the range
 * afterwards, because the order hands back indexes it does not cover unchanged, negative ones
 * included.
 */
#include "game/foundation/levels/LevelLookup.h"

#include "game/foundation/levels/LevelAssets.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/levels/LevelResources.h"

namespace game {

int LevelLookup::CatalogueIndex(int levelIndex) {
    return LevelHardManager::GetLevelIndex(levelIndex, LevelResources::LevelCount());
}

// The pointer goes stale when the catalogue's levels are replaced.
const Level* LevelLookup::LevelAt(int levelIndex) {
    LevelAssets& assets = LevelResources::Assets();
    const int catalogueIndex = CatalogueIndex(levelIndex);
    return catalogueIndex >= 0 && catalogueIndex < assets.Count() ? &assets[catalogueIndex] : nullptr;
}

int LevelLookup::Records() { return LevelResources::Assets().RecordCount(); }

} // namespace game
