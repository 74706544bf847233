#pragma once

#include "engine/core/Task.h"
#include "game/foundation/levels/LevelAbilityInfo.h"
#include "game/play/difficulty/DifficultySettings.h"

#include <optional>

namespace game {
struct GameSettings;
}

namespace game::play {

/// The ability evaluation: the bullets a player needed to win an evaluation level give a score;
/// the ten most recently first-evaluated levels are kept in the archive "ability_info_1" and
/// their average is the ability score the bullet-count tables read. Static state; main thread.
class AbilityEvaluation1Point0Manager {
public:
    static constexpr std::size_t MaxEntries = 10;

    /// Keeps the tables of `abilityEvaluation10Settings`. Throws ArgumentError
    /// "参数错误！GameSettings 不可为空!" or "参数错误！AbilityEvaluation10Settings 不可为空!".
    static void SaveSettings(const GameSettings* settings);
    /// Starts loading the record; returns at once.
    static void LoadAbilityData();
    /// Evaluates a won level (catalogue index, bullets used) and saves the record; returns at once.
    static void SaveData(int roleCurrentLevel, int roleConsumeBullets);
    /// The rounded average of the kept scores (halves to even); 0 with none or before the load.
    static int CalculateAverage();
    /// Indices below 50, 200 to 249, 500 to 549 and 1000 to 1049.
    static bool IsAbilityEvaluationLevel(int index);

    static const std::optional<LevelAbilityInfo>& Record();
    static engine::Task<void> LoadAbilityDataAsync();
    static int PendingSaves();
    static void Reset();
};

} // namespace game::play
