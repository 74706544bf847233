/*
 * Keeps one process-wide list of level numbers and maps a level index through it. SaveSettings
 * replaces the list from the settings; GetLevelIndex falls back to the index it was given when the
 * list cannot answer.
 */
#include "game/foundation/levels/LevelHardManager.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/settings/SettingsCheck.h"

#include <fmt/format.h>

namespace game {

namespace {

// A function-local static is built on first use, so it exists whichever static initialiser asks
// first.
std::vector<std::int32_t>& Ids() {
    static std::vector<std::int32_t> levelIds;
    return levelIds;
}

} // namespace

void LevelHardManager::SaveSettings(const GameSettings* settings) {
    using namespace detail;
    const GameSettings& gs = RequireSettings(settings);
    // The checks throw before the assignment, so failed settings leave the earlier list in place.
    Ids() = Require(gs.levelHardSettings, "levelHardSettings").levelIds;
}

const std::vector<std::int32_t>& LevelHardManager::levelIds() noexcept { return Ids(); }

int LevelHardManager::GetLevelIndex(int levelIndex, int catalogueCount) {
    if (!ExperimentModule::isLevelIndexModify || levelIndex < 0 || levelIndex > LastOrderedIndex) {
        return levelIndex;
    }
    const auto& ids = Ids();
    if (static_cast<std::size_t>(levelIndex) >= ids.size()) {
        engine::Console::LogError(fmt::format("LevelHard: no level order entry for index {}", levelIndex));
        return levelIndex;
    }
    const int id = ids[static_cast<std::size_t>(levelIndex)];
    // With 500 levels, an entry of 12 at index 3 gives 11, while 0 or 501 keeps 3.
    if (id < 1 || (catalogueCount > 0 && id > catalogueCount)) {
        engine::Console::LogError(
            fmt::format("LevelHard: level order entry {} of index {} is no catalogue level", id, levelIndex));
        return levelIndex;
    }
    return id - 1;
}

void LevelHardManager::ResetForTests() { Ids().clear(); }

namespace {
const engine::ResetOnce resetLevelHardManager{"game::LevelHardManager", [] { LevelHardManager::ResetForTests(); }};
} // namespace

} // namespace game
