#pragma once

#include "engine/core/Task.h"
#include "game/play/difficulty/DifficultySettings.h"
#include "game/play/difficulty/LevelDDAInfo.h"

#include <optional>

namespace game {
struct GameSettings;
}

namespace game::play {

/// The bullet-count difficulty tables: for one experiment group a level's bullet count is chosen
/// by the player's ability score, and the first count a level gets is remembered for good in the
/// archive "dda_info_1". Static state; main thread only (the archive's file work runs on workers).
class DDA1Point0Manager {
public:
    static constexpr int MinInstallVersion = 98;

    /// Copies the tables of `ddaConfig10Settings`. Throws ArgumentError "参数错误！GameSettings 不可为空!"
    /// without an asset and "参数错误！DDAConfig10Settings 不可为空!" without (or with a malformed) piece.
    static void SaveSettings(const GameSettings* settings);
    /// Starts loading the record; returns at once.
    static void LoadDDAConfig();
    /// The tables are on: group B of "new_level_group", installed from version 98, never restored
    /// from a cloud copy.
    static bool OpenDDAExperiment();
    /// The bullet count for the catalogue level, or -1 when the tables give none (also while the
    /// record is not loaded, and for a level or bracket outside the tables).
    static int AbilityBullets(int levelId, int abilityScore);
    /// Remembers the level's count once and saves the record; returns at once. Nothing while the
    /// record is not loaded.
    static void SaveDDAConfig(int level, int bulletsCount);

    /// The record in memory; nothing before the load ended.
    static const std::optional<LevelDDAInfo>& Record();
    /// The asynchronous part of LoadDDAConfig (tests await it).
    static engine::Task<void> LoadDDAConfigAsync();
    /// Saves started and not yet ended (tests drain the main queue until none is left).
    static int PendingSaves();

    /// Forgets tables, record and archive (tests; registered with the reset registry).
    static void Reset();
};

} // namespace game::play
