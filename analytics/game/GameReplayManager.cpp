/*
 * Records rounds as compact commands and sends them as analytics events, and in developer builds
 * plays such events back from a dump. Recording runs StartLevel, then StartRound, SetBullet and
 * SetCommand for a round, then EndRound, which trims, packs, Base64-encodes and cuts it into
 * parameters. Replay runs the other way: ImportText rebuilds levels from events, PlayGameReplay
 * loads one, PlayStartRound picks the next round and ExcCommand drives the shooter with it. Both
 * halves live in static state; isGameReplay keeps a replay from being recorded, and ResetAll
 * clears both.
 */
#include "analytics/game/GameReplayManager.h"

#include "analytics/game/ReplayDump.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/formats/Base64.h"
#include "engine/formats/Guid.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletComponent.h"
#include "runtime/services/IAnalysis.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>

namespace game {

namespace {

const engine::ResetOnce reset{"GameReplayManager", [] { GameReplayManager::ResetAll(); }};

using CommandType = GameReplayManager::CommandType;
using ClickType = GameReplayManager::ClickType;
using CommandData = GameReplayManager::CommandData;

// Indexed by the numeric value of ExperimentGroup, so the order must follow that enum. The names
// are written into events and matched again on import, so renaming one makes recorded dumps that
// use it unreadable.
constexpr std::string_view GroupNames[] = {"Invalidate", "A", "B", "C", "D", "E", "F", "G", "H",
                                           "I",          "J", "K", "L", "M", "N", "O", "P", "Q",
                                           "R",          "S", "T", "U", "V", "W", "X", "Y", "Z"};

// Must agree with what Pack writes, because Trim bases its cuts on it: a click is 1 byte, a touch
// is 2 bytes of head plus 8 per point, so a touch of 3 points counts 26.
std::size_t Size(const std::vector<CommandData>& commands) {
    std::size_t size = 0;
    for (const CommandData& command : commands) {
        size += command.commandType == CommandType::InputTouch ? 2 + 8 * command.positions.size() : 1;
    }
    return size;
}

void PutFloat(std::vector<std::uint8_t>& bytes, float value) {
    // Writes the float's bits low byte first whatever the machine's byte order, so that GetFloat
    // reads the same value back: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

// Reads four bytes from the given offset without a check; Unpack makes sure beforehand that the
// whole touch is present.
float GetFloat(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= std::uint32_t{bytes[at + static_cast<std::size_t>(i)]} << (8 * i);
    }
    return std::bit_cast<float>(bits);
}

// Accepts only a whole decimal number: "12" gives 12, while "", "12x", " 12", "+12" and values
// beyond int give nullopt.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Keeps empty fields, so positions stay fixed: "a##b" gives three fields and an empty text gives
// one. The views point into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        fields.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return fields;
        }
        start = at + 1;
    }
}

play::Session* CurrentSession() { return dynamic_cast<play::Session*>(GameManager::Session()); }

/// The replay's pointer calls; a fault ends the round's driving and is logged.
template <typename F>
bool Drive(F&& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        engine::Console::LogError(std::string("[GameReplayManager] the replay's round stopped: ") + error.what());
        return false;
    }
}

void ShowHand(play::Session& session, bool show, engine::Vector3 at) {
    if (engine::SceneObject* hand = session.gameReplayHand.Get(); hand != nullptr) {
        hand->SetPosition({at.x, at.y, 0});
        hand->SetActive(show);
    }
}

// Accepts null, as the session can end during the wait before the hand is hidden.
void HideHand(play::Session* session) {
    if (session != nullptr) {
        if (engine::SceneObject* hand = session->gameReplayHand.Get(); hand != nullptr) {
            hand->SetActive(false);
        }
    }
}

/// The round's recorded bullets take the place of the shooter's own draw.
void LoadRecordedBullets(const GameReplayManager::RoundData& round) {
    if (play::Session* session = CurrentSession(); session != nullptr && session->Shooter() != nullptr) {
        BubbleShooter& shooter = *session->Shooter();
        // Zero or below counts as no recorded bullet; the shooter then keeps its own draw for that
        // slot.
        if (round.targetBullet > 0) {
            shooter.SetCurrentBullet(round.targetBullet);
        }
        if (BulletComponent* next = shooter.NextBullet(); next != nullptr && round.nextBullet > 0) {
            next->SetData(round.nextBullet);
        }
    }
}

/// Point `i` of a recorded touch: the finger down on the first, moved on the next, lifted on the last.
bool TouchAt(play::Session& session, BubbleShooter& shooter, const std::vector<replay::Vector2>& positions,
             std::size_t i) {
    const std::size_t count = positions.size();
    const replay::Vector2 point = positions[i];
    // The input calls below take no arguments, so the point reaches the shooter through this field
    // and has to be set before them.
    shooter.position = {point.x, point.y, -10};
    return Drive([&] {
        if (engine::SceneObject* hand = session.gameReplayHand.Get(); hand != nullptr) {
            hand->SetPosition({point.x, point.y, 0});
        }
        if (i == 0) {
            ShowHand(session, true, {point.x, point.y, 0});
            shooter.InputDown();
        }
        if (i + 1 == count) {
            // A single-point touch is released too, so the shooter does not stay aiming.
            HideHand(&session);
            // Moving to the last point before the release brings the aim up to it. With one point
            // the calls are just InputDown and InputUp; with three they are down, move, then move
            // and up.
            if (i > 0) {
                shooter.InputMove();
            }
            shooter.InputUp();
        } else if (i > 0) {
            shooter.InputMove();
        }
    });
}

/// A recorded tap on a booster's button, the cancel button or the bullet switch, with the hand over it.
bool PressButton(GameReplayManager::ClickType type, play::Session& session, BubbleShooter& shooter) {
    using ClickType = GameReplayManager::ClickType;
    EventBus& bus = EventBus::Instance();
    switch (type) {
    case ClickType::Cancel:
        return Drive([&] {
            ShowHand(session, true, bus.PostCall<engine::Vector3>(Events::GetCancelButton));
            shooter.InitializeShootMode();
        });
    case ClickType::Switch:
        return Drive([&] {
            ShowHand(session, true, shooter.TargetPosition());
            shooter.ShootModeSwitch();
        });
    default: {
        // The click's numeric value indexes Props and is also cast to ShooterMode, so the three
        // orders must agree for the boosters. The index is not checked, so only Bomb, Nectar,
        // Laser and Rocket may come here; the switch in ExcCommand sees to that.
        static constexpr LevelProps Props[] = {LevelProps::None, LevelProps::Bomb, LevelProps::Nectar,
                                               LevelProps::Laser, LevelProps::Rocket};
        const auto index = static_cast<std::size_t>(type);
        return Drive([&] {
            const engine::Vector3 at = bus.PostCall<engine::Vector3, LevelProps>(Events::GetPropPosition, Props[index]);
            ShowHand(session, true, at);
            bus.PostEvent<ShooterMode>(Events::ID_SKILL_EVENT, static_cast<ShooterMode>(index));
        });
    }
    }
}

/// How long the replay waits after a recorded tap on a button before it hides the hand.
float ButtonSeconds(GameReplayManager::ClickType type) {
    using ClickType = GameReplayManager::ClickType;
    return type == ClickType::Cancel ? 0.25f : type == ClickType::Switch ? 0.5f : 1.2f;
}

} // namespace

// ---- Recording ----------------------------------------------------------------------------------

void GameReplayManager::StartLevel(int id) {
    // Drops a touch left unfinished by the previous level, so its points cannot start the first
    // touch of this one.
    touchData.reset();
    // Only levels below stepLevelMax are recorded, and not during a replay. The other recording
    // methods test isHave, so this one decision switches them off for the level.
    if (id < ExperimentModule::stepLevelMax && !isGameReplay) {
        isHave = true;
        levelData = LevelData{};
        levelData.levelID = id;
        // One id for the whole level play; ImportText uses it to gather the separate round events
        // into one level again.
        levelData.uuid = engine::Guid::NewN();
        levelData.levelType = ExperimentModule::NewLevelGroup;
    } else {
        isHave = false;
    }
}

void GameReplayManager::StartRound() {
    if (!isHave) {
        return;
    }
    RoundData& round = levelData.roundDatas.emplace_back();
    // Counted up before use, so with a counter starting at 0 the rounds are numbered from 1, as
    // ImportText demands.
    round.roundID = ++levelData.roundIndex;
    // SetBullet may have run before the round existed; its last values are taken over here.
    round.targetBullet = temptarget;
    round.nextBullet = tempnext;
    touchData.reset();
}

void GameReplayManager::SetBullet(int target, int next) {
    if (!isHave) {
        return;
    }
    temptarget = target;
    tempnext = next;
    if (!levelData.roundDatas.empty()) {
        levelData.roundDatas.back().targetBullet = target;
        levelData.roundDatas.back().nextBullet = next;
    }
}

void GameReplayManager::SetCommand(CommandType commandType, ClickType clickType, float x, float y, bool isTouchEnd) {
    if (!isHave || isGameReplay || levelData.roundDatas.empty()) {
        return;
    }
    std::vector<CommandData>& commands = levelData.roundDatas.back().commands;
    if (commandType == CommandType::InputClick) {
        commands.push_back({CommandType::InputClick, clickType, {}});
        return;
    }
    if (commandType != CommandType::InputTouch) {
        return;
    }
    if (!touchData) {
        touchData = CommandData{CommandType::InputTouch, ClickType::Null, {}};
    }
    const Vector2 point{x, y};
    const float dx = x - lastPosition.x;
    const float dy = y - lastPosition.y;
    // Points within KeepDistance of the last kept one are skipped to save bytes. The first point
    // is kept because lastPosition still belongs to an earlier touch, and the last because it is
    // where the finger lifts.
    if (touchData->positions.empty() || isTouchEnd || std::sqrt(dx * dx + dy * dy) > KeepDistance) {
        touchData->positions.push_back(point);
        lastPosition = point;
    }
    if (isTouchEnd) {
        // A touch joins the round only when it ends; one that is not lifted is dropped by the next
        // StartRound or StartLevel.
        commands.push_back(std::move(*touchData));
        touchData.reset();
    }
}

// Works in two passes: first it cuts the middle out of touches with more than MaxPoints points,
// then, if the round is still too large, it thins touches from the oldest on. Returns whether
// points were removed, which becomes the last field of Info.
bool GameReplayManager::Trim(std::vector<CommandData>& commands) {
    bool trimmed = false;
    for (CommandData& command : commands) {
        auto& points = command.positions;
        // With 300 points, indices 100 to 145 go, which is 46 points, and 254 are left, a count
        // that fits the single byte in Pack.
        if (command.commandType == CommandType::InputTouch && points.size() > MaxPoints) {
            // The first 100 and the last 154 points stay.
            points.erase(points.begin() + 100,
                         points.begin() + static_cast<std::ptrdiff_t>(points.size() - (MaxPoints - 100)));
            trimmed = true;
        }
    }
    const std::size_t size = Size(commands);
    if (size > MaxRoundBytes) {
        // The number of 8-byte points to remove, taken so that it passes the limit: 20 bytes too
        // many give k = 3, which frees 24 bytes.
        std::size_t k = (size - MaxRoundBytes) / 8 + 1;
        for (CommandData& command : commands) {
            auto& points = command.positions;
            if (command.commandType != CommandType::InputTouch || points.size() <= 3) {
                continue;
            }
            trimmed = true;
            // Leaves at least the first point and the last two, so the start of the touch and its
            // release stay. With 10 points and k = 9, cut is 7 and 2 remain to be taken from later
            // touches.
            const std::size_t cut = std::min(k, points.size() - 3);
            points.erase(points.begin() + 1, points.begin() + 1 + static_cast<std::ptrdiff_t>(cut));
            k -= cut;
        }
    }
    return trimmed;
}

bool GameReplayManager::RemoveCommand() {
    return !levelData.roundDatas.empty() && Trim(levelData.roundDatas.back().commands);
}

// Writes the commands back to back with no separators. A click is its code in one byte; a touch is
// 0, the point count, then x and y for each point. Since 0 marks a touch, a recorded click must
// have a code other than 0.
std::vector<std::uint8_t> GameReplayManager::Pack(const std::vector<CommandData>& commands) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(Size(commands));
    for (const CommandData& command : commands) {
        if (command.commandType == CommandType::InputClick) {
            bytes.push_back(static_cast<std::uint8_t>(command.clickType));
            continue;
        }
        // Trim keeps a touch within one byte's count.
        const std::size_t count = std::min(command.positions.size(), MaxPoints);
        bytes.push_back(0);
        bytes.push_back(static_cast<std::uint8_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            PutFloat(bytes, command.positions[i].x);
            PutFloat(bytes, command.positions[i].y);
        }
    }
    return bytes;
}

// Reverses Pack and stops at the first malformed command, returning nullopt with the error filled
// in and no partial list. Empty input gives an empty list.
std::optional<std::vector<CommandData>> GameReplayManager::Unpack(std::span<const std::uint8_t> bytes,
                                                                  std::string& error) {
    std::vector<CommandData> commands;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t kind = bytes[at++];
        if (kind != 0) {
            if (kind > static_cast<std::uint8_t>(ClickType::Kill)) {
                error = "unknown click " + std::to_string(kind) + " at byte " + std::to_string(at - 1);
                return std::nullopt;
            }
            commands.push_back({CommandType::InputClick, static_cast<ClickType>(kind), {}});
            continue;
        }
        if (at >= bytes.size()) {
            error = "a touch without its point count at byte " + std::to_string(at - 1);
            return std::nullopt;
        }
        const std::size_t count = bytes[at++];
        // The offset cannot exceed the size here, so the subtraction does not wrap. A touch of 2
        // points needs 16 more bytes.
        if (bytes.size() - at < 8 * count) {
            error = "a touch of " + std::to_string(count) + " points is cut off after " +
                    std::to_string(bytes.size() - at) + " bytes";
            return std::nullopt;
        }
        CommandData touch{CommandType::InputTouch, ClickType::Null, {}};
        for (std::size_t i = 0; i < count; ++i, at += 8) {
            const Vector2 point{GetFloat(bytes, at), GetFloat(bytes, at + 4)};
            // Four arbitrary bytes can decode to infinity or NaN, so these are stopped here before
            // they can become positions in the scene.
            if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
                error = "a touch point is not a finite number";
                return std::nullopt;
            }
            touch.positions.push_back(point);
        }
        commands.push_back(std::move(touch));
    }
    return commands;
}

// Cuts the text into PieceCount parts of at most PieceLength characters, leaving unused parts
// empty. Text past PieceCount * PieceLength is not returned, so that product must cover the Base64
// form of a round, four characters for every three bytes.
std::array<std::string, GameReplayManager::PieceCount> GameReplayManager::Pieces(std::string_view text) {
    std::array<std::string, PieceCount> pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t from = i * PieceLength;
        if (from < text.size()) {
            pieces[i] = std::string(text.substr(from, PieceLength));
        }
    }
    return pieces;
}

std::string_view GameReplayManager::GroupName(ExperimentGroup group) {
    const auto index = static_cast<std::size_t>(group);
    return index < std::size(GroupNames) ? GroupNames[index] : std::string_view("Invalidate");
}

std::optional<ExperimentGroup> GameReplayManager::ParseGroup(std::string_view name) {
    for (std::size_t i = 0; i < std::size(GroupNames); ++i) {
        if (GroupNames[i] == name) {
            return static_cast<ExperimentGroup>(i);
        }
    }
    return std::nullopt;
}

// The field order is a contract with ImportText, which reads by position: level 12, group B, round
// 3, bullets 5 and 2, untrimmed gives "12#B#uuid#3#5#2#0", with the level's own uuid in third
// place. A '#' inside a field would shift the ones after it.
std::string GameReplayManager::Info(const LevelData& level, const RoundData& round, bool trimmed) {
    return std::to_string(level.levelID) + "#" + std::string(GroupName(level.levelType)) + "#" + level.uuid + "#" +
           std::to_string(round.roundID) + "#" + std::to_string(round.targetBullet) + "#" +
           std::to_string(round.nextBullet) + "#" + (trimmed ? "1" : "0");
}

void GameReplayManager::EndRound() {
    if (!isHave || levelData.roundDatas.empty()) {
        return;
    }
    // Trimming comes before packing, since it changes the commands in place and its result goes
    // into Info.
    const bool trimmed = RemoveCommand();
    const RoundData& round = levelData.roundDatas.back();
    const std::string text = engine::Base64::Encode(Pack(round.commands));
    std::vector<Kelvra::EventParameter> parameters;
    parameters.emplace_back("info", Info(levelData, round, trimmed));
    const auto pieces = Pieces(text);
    // Empty pieces are sent too, so the event has the same set of parameters whatever the round's
    // length.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        parameters.emplace_back("Command_" + std::to_string(i), pieces[i]);
    }
    if (Kelvra::IAnalysis* analysis = Analytics::Get().GetAnalysis(); analysis != nullptr) {
        analysis->SendEvent(std::string(EventName), false, std::move(parameters));
    }
}

// ---- The developer replay -----------------------------------------------------------------------

void GameReplayManager::OpenUI() {
    if (!ImportJson()) {
        engine::Console::LogError("[GameReplayManager] " + s_lastError);
        return;
    }
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_GameReplay);
}

bool GameReplayManager::ImportJson() {
#if BUBBLE_DEVELOPER_TOOLS
    const std::filesystem::path file = engine::Application::persistentDataPath() / DumpFileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        s_lastError = file.string() + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!ImportText(text.str())) {
        s_lastError = file.string() + ": " + s_lastError;
        return false;
    }
    return true;
#else
    s_lastError = "the replay is not in this build";
    return false;
#endif
}

// Rebuilds levelDatas from the events of a dump. Events without "info" are skipped, but a
// malformed one fails the whole import with s_lastError set; the old levelDatas then stays,
// because it is replaced only after the loop.
bool GameReplayManager::ImportText(std::string_view text) {
    std::string error;
    // The dump holds just the list of events; this makes it the event_list member of one object,
    // the form ImportData parses.
    const std::string wrapped = "{\n\"event_list\" : " + std::string(text) + "}";
    const std::optional<ImportData> data = ImportData::Parse(wrapped, error);
    if (!data) {
        s_lastError = error;
        return false;
    }
    struct Group {
        LevelData level;
        std::map<int, std::string> pieces;
    };
    std::vector<LevelData> levels;
    std::map<std::string, std::size_t> byUuid;
    int eventNumber = 0;
    for (const EventData& event : data->event_list) {
        ++eventNumber;
        const auto info = std::find_if(event.event_params.begin(), event.event_params.end(),
                                       [](const EventParams& p) { return p.key == "info"; });
        if (info == event.event_params.end()) {
            continue;
        }
        const auto fields = Split(info->value.string_value, '#');
        const std::string where = "event " + std::to_string(eventNumber) + ": ";
        if (fields.size() < 7) {
            s_lastError = where + "\"info\" has " + std::to_string(fields.size()) + " fields, not 7";
            return false;
        }
        const std::optional<int> levelID = ParseInt(fields[0]);
        const std::optional<ExperimentGroup> group = ParseGroup(fields[1]);
        const std::optional<int> roundID = ParseInt(fields[3]);
        const std::optional<int> target = ParseInt(fields[4]);
        const std::optional<int> next = ParseInt(fields[5]);
        if (!levelID || !group || !roundID || !target || !next) {
            s_lastError = where + "\"info\" \"" + info->value.string_value + "\" has a bad number or group";
            return false;
        }
        const std::string uuid(fields[2]);
        // Maps the uuid to an index, not a pointer, because levels can reallocate as it grows.
        // emplace leaves an existing entry alone, so later rounds join the level their uuid first
        // opened.
        auto [it, added] = byUuid.emplace(uuid, levels.size());
        if (added) {
            LevelData& level = levels.emplace_back();
            level.levelID = *levelID;
            level.levelType = *group;
            level.uuid = uuid;
        }
        LevelData& level = levels[it->second];
        if (fields[6] == "1") {
            level.isRemove = true;
        }
        std::map<int, std::string_view> pieces;
        for (const EventParams& parameter : event.event_params) {
            const std::size_t at = parameter.key.find("Command_");
            if (at == std::string::npos) {
                continue;
            }
            // 8 is the length of "Command_", so "Command_10" gives 10. Keying by number makes the
            // order of the parameters in the event irrelevant.
            const std::optional<int> index = ParseInt(std::string_view(parameter.key).substr(at + 8));
            if (index && *index >= 0) {
                pieces[*index] = parameter.value.string_value;
            }
        }
        std::string payload;
        // Joins pieces from 0 up and stops at the first missing or empty one, which fits the way
        // Pieces leaves its tail empty.
        for (int i = 0;; ++i) {
            const auto piece = pieces.find(i);
            if (piece == pieces.end() || piece->second.empty()) {
                break;
            }
            payload += piece->second;
        }
        std::optional<std::vector<CommandData>> commands = AnalysisStr(payload);
        if (!commands) {
            s_lastError = where + "round " + std::to_string(*roundID) + " of " + uuid + ": " + s_lastError;
            return false;
        }
        level.roundDatas.push_back({*target, *next, *roundID, std::move(*commands)});
    }
    levelDatas.clear();
    for (LevelData& level : levels) {
        std::stable_sort(level.roundDatas.begin(), level.roundDatas.end(),
                         [](const RoundData& a, const RoundData& b) { return a.roundID < b.roundID; });
        bool numbered = true;
        for (std::size_t i = 0; i < level.roundDatas.size(); ++i) {
            // Round ids must run 1, 2, 3 without a gap or repeat: 1, 2, 4 or 1, 2, 2 drops that
            // level alone, and the import still succeeds.
            numbered = numbered && level.roundDatas[i].roundID == static_cast<int>(i + 1);
        }
        if (!numbered) {
            engine::Console::LogError("wwwwwwwwww");
            continue;
        }
        levelDatas.push_back(std::move(level));
    }
    return true;
}

std::optional<std::vector<CommandData>> GameReplayManager::AnalysisStr(std::string_view text) {
    const std::optional<std::vector<std::uint8_t>> bytes = engine::Base64::Decode(text);
    if (!bytes) {
        s_lastError = "the commands are not Base64";
        return std::nullopt;
    }
    std::string error;
    std::optional<std::vector<CommandData>> commands = Unpack(*bytes, error);
    if (!commands) {
        s_lastError = error;
    }
    return commands;
}

bool GameReplayManager::PlayGameReplay(const LevelData& data) {
#if BUBBLE_DEVELOPER_TOOLS
    // The dump is outside input: only a level of the catalogue is loaded.
    if (data.levelID < 1 || data.levelID > LevelResources::LevelCount()) {
        s_lastError = "level " + std::to_string(data.levelID) + " is not in the catalogue (1 to " +
                      std::to_string(LevelResources::LevelCount()) + ")";
        return false;
    }
    RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        s_lastError = "no player profile";
        return false;
    }
    // Set before the game loads, because StartLevel checks it to keep the replay from being
    // recorded.
    isGameReplay = true;
    GameReplayData = data;
    // levelID counts from 1 and CurrentLevel from 0, so level 12 is stored as 11.
    role->CurrentLevel = data.levelID - 1;
    EventBus::Instance().PostEvent<>(Events::ID_LOAD_GAME);
    replayRoundIndex = 0;
    PlayStartRound();
    return true;
#else
    (void)data;
    s_lastError = "the replay is not in this build";
    return false;
#endif
}

// Copies the round at the cursor and moves on, so replayRoundIndex points to the round after the
// current one. At the end it returns false and leaves the last round's data in place.
bool GameReplayManager::PlayStartRound() {
    if (replayRoundIndex >= static_cast<int>(GameReplayData.roundDatas.size())) {
        return false;
    }
    roundReplayData = GameReplayData.roundDatas[static_cast<std::size_t>(replayRoundIndex)];
    replayTarget = roundReplayData.targetBullet;
    replayTargetNext = roundReplayData.nextBullet;
    ++replayRoundIndex;
    return true;
}

void GameReplayManager::StartExcCommand() {
    if (play::Session* session = CurrentSession(); session != nullptr) {
        session->StartCoroutine(ExcCommand(roundReplayData));
    }
}

// Takes the round by value, because the coroutine outlives the call and PlayStartRound can
// overwrite roundReplayData meanwhile. The session or shooter can vanish during a wait, so both
// are looked up again before they are used, and the routine ends when they are gone.
engine::Routine GameReplayManager::ExcCommand(RoundData round) {
    using State = BubbleShooter::ShooterState;
    for (;;) {
        play::Session* session = CurrentSession();
        BubbleShooter* shooter = session != nullptr ? session->Shooter() : nullptr;
        if (shooter == nullptr) {
            co_return;
        }
        if (shooter->State == State::PREPARED) {
            break;
        }
        co_yield nullptr;
    }
    co_yield engine::WaitForSeconds{0.5f};
    LoadRecordedBullets(round);
    for (const CommandData& command : round.commands) {
        play::Session* session = CurrentSession();
        BubbleShooter* shooter = session != nullptr ? session->Shooter() : nullptr;
        if (shooter == nullptr) {
            co_return;
        }
        if (command.commandType == CommandType::InputTouch) {
            const std::size_t count = command.positions.size();
            for (std::size_t i = 0; i < count; ++i) {
                session = CurrentSession();
                shooter = session != nullptr ? session->Shooter() : nullptr;
                if (shooter == nullptr) {
                    co_return;
                }
                if (!TouchAt(*session, *shooter, command.positions, i)) {
                    co_return;
                }
                // Paces the points, so a touch of 20 takes about two seconds.
                co_yield engine::WaitForSeconds{0.1f};
            }
            continue;
        }
        switch (command.clickType) {
        case ClickType::Bomb:
        case ClickType::Nectar:
        case ClickType::Laser:
        case ClickType::Rocket:
        case ClickType::Cancel:
        case ClickType::Switch:
            if (!PressButton(command.clickType, *session, *shooter)) {
                co_return;
            }
            co_yield engine::WaitForSeconds{ButtonSeconds(command.clickType)};
            HideHand(CurrentSession());
            break;
        case ClickType::Kill: co_yield engine::WaitForSeconds{1.2f}; break;
        case ClickType::Null: break;
        }
    }
}

// Clears the recording and the replay together, so neither a half-recorded level nor an imported
// one carries over. The bullets return to 0, which LoadRecordedBullets treats as not recorded.
void GameReplayManager::ResetAll() {
    isHave = false;
    levelData = LevelData{};
    touchData.reset();
    lastPosition = {};
    temptarget = tempnext = 0;
    levelDatas.clear();
    isGameReplay = false;
    GameReplayData = LevelData{};
    roundReplayData = RoundData{};
    replayTarget = replayTargetNext = replayRoundIndex = 0;
    s_lastError.clear();
}

} // namespace game
