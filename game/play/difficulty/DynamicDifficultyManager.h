#pragma once

#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/levels/Level.h"
#include "game/play/difficulty/ConnectionController.h"
#include "game/play/difficulty/DynamicData.h"
#include "game/play/difficulty/DynamicDifficultyConfig.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string_view>

namespace game {
class BubbleShooter;
class BubbleTable;
namespace Algorithm {
class RoundResult;
class TableAlgorithm;
} // namespace Algorithm
} // namespace game

namespace game::play {

/// The dynamic difficulty: a second ability score moved by every result on the player's newest
/// level (wins by a growing streak increment, failures down), which recolours a level before it
/// is played (fewer or more same-colour groups), picks the bullet colour that scores best from
/// the reachable landing seats and weights the bullet colours. Every hook is gated by IsActive;
/// nothing in the game sets it. Main thread only, except the record file's reads and writes.
class DynamicDifficultyManager {
public:
    static constexpr std::string_view config_name = "dda_config";
    static constexpr std::string_view dda_level_name = "_dda_level";
    static constexpr std::string_view extension_name = ".save";
    static constexpr std::string_view KeyAbilityScore = "AbilityScore";
    static constexpr std::string_view KeyTopLevel = "DynamicTopLevel";
    static constexpr std::string_view KeyAbilityExtra = "AbilityExtra";
    static constexpr std::string_view KeyScoreInc = "ScoreInc";
    static constexpr int DefaultTopLevel = 20;
    /// A record file larger than this is not ours.
    static constexpr std::size_t MaxLevelFileBytes = 64u << 20;

    static DynamicDifficultyManager& Instance();
    /// Guards "_dda_level.save": reads under the shared lock, writes under the exclusive one.
    static std::shared_mutex& LockSlim();

    std::optional<DynamicDifficultyConfig> config;
    bool Active = false;
    bool IsActive = false;
    std::optional<DynamicData> ddaLevels;
    ConnectionController connections;
    ConnectionController lastConnections;
    std::function<void()> onNewLevelCallback;
    std::function<void()> onDifficultCallback;
    bool guideLevel = false;
    int difficultFailed = 0;
    bool ShouldLimit = false;

    int AbilityScore() const noexcept { return _abilityScore; }
    /// Also the user property "u_power_score"; then the preference.
    void SetAbilityScore(int value);
    int TopLevel() const noexcept { return _topLevel; }
    void SetTopLevel(int value);
    int AbilityExtra() const noexcept { return _abilityExtra; }
    void SetAbilityExtra(int value);
    int WinOrLose() const noexcept { return scoreInc; }
    void SetWinOrLose(int value);

    /// Loads preferences, tuning (remote "dda_config", else "dda_config.save", else the shipped
    /// resource "dda_config") and the level record; runs `callback` when done or failed.
    engine::Task<void> Initialize(std::function<void()> callback);
    /// Keeps the live field and shooter of a newly loaded level (when on).
    void RefreshData(BubbleTable& table, BubbleShooter* shooter);
    /// The level to build: `data`, or a recoloured copy.
    Level OnNewLevel(int index, const Level& data);
    /// The results on the current level (the argument is not read, as the hooks always pass it).
    void OnFailed(int index);
    void OnVictory(int index);
    /// The best bullet colour 1 to 7 from the reachable landing seats, or -1.
    int GetValidColor();
    void CalculateScoreInc(bool win);

    static engine::Task<void> LoadLevelData(std::function<void()> callback);
    /// Writes a copy of the record taken now; failures are logged.
    static engine::Task<void> SaveLevelData();
    static void GenerateLevelData(int size);
    static void SupplyLevelData(int size);
    ConnectionController CalculateConnection(const Level& level);
    /// The colour flood fill that scores one seat and colour into `result`.
    static void Calculate(const BubbleTable& table, Algorithm::RoundResult& result, int id, int targetColor,
                          bool testHit);

    /// A fresh instance state (tests; registered with the reset registry).
    static void Reset();

    DynamicDifficultyManager();
    ~DynamicDifficultyManager();
    DynamicDifficultyManager(const DynamicDifficultyManager&) = delete;
    DynamicDifficultyManager& operator=(const DynamicDifficultyManager&) = delete;

private:
    static std::filesystem::path LevelPath();
    static std::filesystem::path ConfigPath();
    void ReadPreferences();
    /// Whether the level being played is a boss level.
    static bool BossPlay();

    int _abilityScore = 0;
    int _topLevel = DefaultTopLevel;
    int _abilityExtra = 0;
    int scoreInc = 0;
    /// The field the last RefreshData kept; used only while it is still the current play's.
    BubbleTable* _table = nullptr;
    engine::Handle<BubbleShooter> _shooter;
    std::unique_ptr<Algorithm::TableAlgorithm> _tableAlgorithm;
};

/// A scene component with nothing in it, kept for scenes that name it.
class DynamicDifficultyDebugger final : public engine::Behaviour {};

} // namespace game::play
