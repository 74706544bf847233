/*
 * Turns a played level index into a catalogue level through installed functions, with the index
 * itself, nullptr or 0 as the answer when one is absent.
 */
#include "game/foundation/LevelLookup.h"

#include "game/foundation/ExperimentModule.h"
#include "game/foundation/Level.h"

#include "engine/Console.h"

#include <string>

namespace game {

int LevelLookup::CatalogueIndex(int levelIndex) {
    if (!ExperimentModule::isLevelIndexModify || levelIndex < 0 || levelIndex > 999 || !LevelIds) {
        return levelIndex;
    }
    std::span<const int> ids = LevelIds();
    // Negative indices have returned above, so the cast keeps the value. An entry of 5 gives
    // catalogue index 4; an entry of 0 would give -1.
    if (static_cast<std::size_t>(levelIndex) >= ids.size() || ids[static_cast<std::size_t>(levelIndex)] < 1) {
        engine::Console::LogWarning("level order has no entry for level index " + std::to_string(levelIndex));
        return levelIndex;
    }
    return ids[static_cast<std::size_t>(levelIndex)] - 1;
}

const Level* LevelLookup::LevelAt(int levelIndex) {
    return CatalogueLevel ? CatalogueLevel(CatalogueIndex(levelIndex)) : nullptr;
}

int LevelLookup::Records() { return RecordCount ? RecordCount() : 0; }

} // namespace game
