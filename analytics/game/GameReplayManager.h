#pragma once

#include "engine/core/Routine.h"
#include "game/foundation/common/ExperimentGroup.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

namespace replay {

enum class CommandType : std::uint8_t { InputTouch = 0, InputClick = 1 };
enum class ClickType : std::uint8_t {
    Null = 0,
    Bomb = 1,
    Nectar = 2,
    Laser = 3,
    Rocket = 4,
    Cancel = 5,
    Switch = 6,
    Kill = 7
};

struct Vector2 {
    float x = 0;
    float y = 0;
    bool operator==(const Vector2&) const = default;
};
struct CommandData {
    CommandType commandType = CommandType::InputClick;
    ClickType clickType = ClickType::Null;
    std::vector<Vector2> positions; ///< only for a touch
    bool operator==(const CommandData&) const = default;
};
struct RoundData {
    int targetBullet = 0;
    int nextBullet = 0;
    int roundID = 0; ///< 1-based within the level
    std::vector<CommandData> commands;
    bool operator==(const RoundData&) const = default;
};
struct LevelData {
    int levelID = 0; ///< 1-based level number
    std::string uuid;
    ExperimentGroup levelType = ExperimentGroup::Invalidate;
    std::vector<RoundData> roundDatas;
    bool isRemove = false; ///< a round's input was trimmed
    int roundIndex = 0;    ///< last round number given out (memory only)
    bool operator==(const LevelData&) const = default;
};

} // namespace replay

/// The shot recorder and the developer replay. In the early levels (level number below
/// "step_level_max") it records the player's input shot by shot and sends each shot's input as
/// the event "step_1": touch paths, booster and cancel clicks and bullet swaps, packed into bytes,
/// Base64 text cut into 22 pieces. For developers it reads an exported dump of those events
/// ("data.json" in the data folder), rebuilds the recorded levels and drives the shooter through
/// a chosen one, round by round. The play calls it at fixed points through its seams. Main thread
/// only.
///
/// The dump is outside input: every length and point count is checked, and a damaged round fails
/// the import with the reason instead of being read past its end.
class GameReplayManager {
public:
    using CommandType = replay::CommandType;
    using ClickType = replay::ClickType;
    using Vector2 = replay::Vector2;
    using CommandData = replay::CommandData;
    using RoundData = replay::RoundData;
    using LevelData = replay::LevelData;

    static constexpr std::string_view EventName = "step_1";
    static constexpr std::string_view DumpFileName = "data.json";
    static constexpr int PieceCount = 22;
    static constexpr std::size_t PieceLength = 99;
    static constexpr std::size_t MaxPoints = 254;
    static constexpr std::size_t MaxRoundBytes = 1600;
    static constexpr float KeepDistance = 0.3f;

    // Recording.
    static inline bool isHave = false;
    static inline LevelData levelData;
    static inline std::optional<CommandData> touchData;
    static inline Vector2 lastPosition;
    static inline int temptarget = 0;
    static inline int tempnext = 0;

    // The developer replay.
    static inline std::vector<LevelData> levelDatas;
    static inline bool isGameReplay = false;
    static inline LevelData GameReplayData;
    static inline RoundData roundReplayData;
    static inline int replayTarget = 0;
    static inline int replayTargetNext = 0;
    static inline int replayRoundIndex = 0;

    /// Level load, 1-based: records when id < "step_level_max" and no replay has started.
    static void StartLevel(int id);
    static void StartRound();
    static void SetBullet(int target, int next);
    static void SetCommand(CommandType commandType, ClickType clickType, float x, float y, bool isTouchEnd);
    /// Trims, packs and sends the open round.
    static void EndRound();
    /// Trims the open round's commands; whether anything was cut.
    static bool RemoveCommand();
    static void EndLevel() {}

    /// Imports the dump and opens the replay window (developer builds).
    static void OpenUI();
    /// Rebuilds `levelDatas` from "data.json" in the data folder. False, with the reason in
    /// LastError() (the file named), for a missing or unreadable file, bad JSON, a bad "info" or a
    /// damaged payload.
    static bool ImportJson();
    /// The same from a text (the file's content).
    static bool ImportText(std::string_view text);
    static const std::string& LastError() { return s_lastError; }
    /// Base64 text -> commands; none when the text or its bytes are damaged (reason in LastError()).
    static std::optional<std::vector<CommandData>> AnalysisStr(std::string_view text);
    /// Starts the replay of a level; false (nothing started) for a level not in the catalogue.
    static bool PlayGameReplay(const LevelData& data);
    static bool PlayStartRound();
    /// Feeds the round's commands to the current play's shooter (a routine on the play).
    static void StartExcCommand();

    // The byte and text forms.
    static bool Trim(std::vector<CommandData>& commands);
    static std::vector<std::uint8_t> Pack(const std::vector<CommandData>& commands);
    static std::optional<std::vector<CommandData>> Unpack(std::span<const std::uint8_t> bytes, std::string& error);
    static std::array<std::string, PieceCount> Pieces(std::string_view text);
    static std::string Info(const LevelData& level, const RoundData& round, bool trimmed);
    static std::string_view GroupName(ExperimentGroup group);
    static std::optional<ExperimentGroup> ParseGroup(std::string_view name);

    static void ResetAll();

private:
    static engine::Routine ExcCommand(RoundData round);
    static inline std::string s_lastError;
};

} // namespace game
