/*
 * Keeps a running ability score for the player and bends levels to it. Initialize picks the tuning
 * and loads the per-level record; from then on OnNewLevel recolours a copy of the level to add or
 * remove same-colour groups, while OnVictory and OnFailed move the score, the extra count and the
 * record that the next OnNewLevel reads. `_topLevel` ties them together by telling the first start
 * of the newest level from a retry. Level file work runs on the thread pool under one lock.
 * Calculate and GetValidColor are a separate part that searches the field for a bullet colour.
 */
#include "game/play/difficulty/DynamicDifficultyManager.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/RemoteConfigSdk.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/RoundResult.h"
#include "game/field/board/TableAlgorithm.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleFlags.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "runtime/core/Hooks.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <set>
#include <string>

namespace game::play {

namespace {

std::unique_ptr<DynamicDifficultyManager>& Slot() {
    static std::unique_ptr<DynamicDifficultyManager> instance;
    return instance;
}

const RoleComponent* Role() { return GameManager::Role(); }
// Zero stands in while there is no role, so callers can compare levels without a null check.
int CurrentLevel() { return Role() != nullptr ? Role()->CurrentLevel : 0; }
int TopestLevel() { return Role() != nullptr ? Role()->TopestLevel() : 0; }

/// The shipped or stored tuning text of a source, or nothing.
std::optional<DynamicDifficultyConfig> ParseFrom(const std::string& text) {
    return text.empty() ? std::nullopt : DynamicDifficultyConfig::Parse(text);
}

// The pointer leads into the record's vector and goes stale when the record is replaced or Supply
// makes it grow. Null covers both a missing record and an index outside it.
DynamicDifficultyLevel* Entry(std::optional<DynamicData>& record, int index) {
    if (!record || index < 0 || index >= record->Count()) {
        return nullptr;
    }
    return &record->levels[static_cast<std::size_t>(index)];
}

} // namespace

DynamicDifficultyManager::DynamicDifficultyManager() = default;
DynamicDifficultyManager::~DynamicDifficultyManager() = default;

DynamicDifficultyManager& DynamicDifficultyManager::Instance() {
    static const engine::ResetOnce once{"DynamicDifficultyManager", [] { DynamicDifficultyManager::Reset(); }};
    // Called for its side effect: the static lock is constructed before the manager and therefore
    // destroyed after it at exit.
    LockSlim();
    if (!Slot()) {
        Slot() = std::make_unique<DynamicDifficultyManager>();
    }
    return *Slot();
}

// Guards the level file, not `ddaLevels`: the pool task that reads takes it shared, the one that
// writes takes it exclusively.
std::shared_mutex& DynamicDifficultyManager::LockSlim() {
    static std::shared_mutex lock;
    return lock;
}

// Destroys the old manager, so a reference obtained from Instance before this call is no longer
// valid.
void DynamicDifficultyManager::Reset() { Slot() = std::make_unique<DynamicDifficultyManager>(); }

std::filesystem::path DynamicDifficultyManager::LevelPath() {
    return engine::Application::persistentDataPath() / (std::string(dda_level_name) + std::string(extension_name));
}

std::filesystem::path DynamicDifficultyManager::ConfigPath() {
    return engine::Application::persistentDataPath() / (std::string(config_name) + std::string(extension_name));
}

// Properties: a change is stored at once, so it survives a restart. A failed save stays pending and
// in SaveFailures, which the run's end reports.

void DynamicDifficultyManager::SetAbilityScore(int value) {
    // An unchanged value returns early, which avoids both a repeated analytics event and a
    // needless save.
    if (value == _abilityScore) {
        return;
    }
    _abilityScore = value;
    Analytics::Get().AbilityScoreChanged(value);
    engine::PlayerPrefs::SetInt(KeyAbilityScore, value);
    (void)engine::PlayerPrefs::Save();
}

void DynamicDifficultyManager::SetTopLevel(int value) {
    if (value == _topLevel) {
        return;
    }
    _topLevel = value;
    engine::PlayerPrefs::SetInt(KeyTopLevel, value);
    (void)engine::PlayerPrefs::Save();
}

void DynamicDifficultyManager::SetAbilityExtra(int value) {
    if (value == _abilityExtra) {
        return;
    }
    _abilityExtra = value;
    engine::PlayerPrefs::SetInt(KeyAbilityExtra, value);
    (void)engine::PlayerPrefs::Save();
}

// Stores the last score step. CalculateScoreInc reads its sign to tell a streak that goes on from
// one that turns.
void DynamicDifficultyManager::SetWinOrLose(int value) {
    if (value == scoreInc) {
        return;
    }
    scoreInc = value;
    engine::PlayerPrefs::SetInt(KeyScoreInc, value);
    (void)engine::PlayerPrefs::Save();
}

// Sets the fields directly and not through the setters, so loading sends no analytics and writes
// nothing back; a rejected value is replaced in memory only. The score's range is tested later, in
// Initialize, because its bounds come from the tuning.
void DynamicDifficultyManager::ReadPreferences() {
    _abilityScore = engine::PlayerPrefs::GetInt(KeyAbilityScore, 0);
    _topLevel = engine::PlayerPrefs::GetInt(KeyTopLevel, DefaultTopLevel);
    _abilityExtra = engine::PlayerPrefs::GetInt(KeyAbilityExtra, 0);
    if (_topLevel < 0) {
        engine::Console::LogWarning("[v1.2.1Dynamic]DynamicTopLevel " + std::to_string(_topLevel) + " rejected");
        _topLevel = DefaultTopLevel;
    }
    if (_abilityExtra < 0) {
        engine::Console::LogWarning("[v1.2.1Dynamic]AbilityExtra " + std::to_string(_abilityExtra) + " rejected");
        _abilityExtra = 0;
    }
    Quenmark::Log::I_WithVersion("Dynamic Data", "Current Ability Score is " + std::to_string(_abilityScore));
    Quenmark::Log::I_WithVersion("Dynamic Data", "Current Ability Extra is " + std::to_string(_abilityExtra));
}

// Tries the remote tuning, then the stored copy, then the shipped text, and takes the first that
// Parse accepts. If none does, Active goes back to false and the callback still runs, so whoever
// waits for it can go on. On success the callback is handed over and runs at the end of
// LoadLevelData.
engine::Task<void> DynamicDifficultyManager::Initialize(std::function<void()> callback) {
    auto done = [&callback] {
        if (callback) {
            callback();
        }
    };
    ShouldLimit = true;
    Active = true;
    ReadPreferences();

    Quenmark::Log::I_WithVersion("Dynamic Initialize", "Try to read remote config file.");
    const engine::RemoteConfigSdk::Value remote = engine::RemoteConfigSdk::GetValue(std::string(config_name));
    std::optional<DynamicDifficultyConfig> parsed;
    if (remote.source == engine::RemoteConfigSdk::ValueSource::RemoteValue) {
        parsed = ParseFrom(remote.data);
        if (parsed) {
            // Only tuning that passed the checks is kept for the next starts.
            Quenmark::Log::I("[v1.2.1Dynamic]Try to save config file.");
            const std::vector<std::uint8_t> bytes = DynamicData::EncodeText(remote.data);
            engine::FileResult saved = engine::WriteFileAtomic(ConfigPath(), std::span<const std::uint8_t>(bytes));
            // A failed write is only logged, as the tuning just parsed still serves this run.
            if (!saved) {
                engine::Console::LogError("[v1.2.1Dynamic]Save config failed, and exception is " + saved.error);
            }
        }
    }
    // Also reached when a remote value arrived but was rejected, so the last accepted copy takes
    // over.
    if (!parsed && engine::FileSystem::Default().Exists(ConfigPath())) {
        Quenmark::Log::I_WithVersion("Dynamic Initialize", "Try to load local config file.");
        std::optional<std::string> text;
        auto size = engine::FileSystem::Default().FileSize(ConfigPath());
        // The size is tested before reading, so an oversized file is not pulled into memory.
        if (size && *size <= MaxLevelFileBytes) {
            if (auto bytes = engine::FileSystem::Default().ReadAll(ConfigPath())) {
                text = DynamicData::DecodeText(*bytes);
            }
        }
        if (!text) {
            // A damaged copy is as good as none: the shipped tuning serves.
            engine::Console::LogWarning(
                "Load local dynamic config failed, and exception is the file is not a stored text");
        } else {
            parsed = ParseFrom(*text);
        }
    }
    // Reached as well when the stored text decoded but did not pass Parse.
    if (!parsed) {
        Quenmark::Log::I("[v1.2.1Dynamic]Try to load default config file.");
        const std::optional<std::string> shipped = engine::Resources::LoadText(config_name);
        if (!shipped || shipped->empty()) {
            Active = false;
            engine::Console::LogError("[v1.2.1Dynamic]Dda_config loaded failed!");
            done();
            co_return;
        }
        parsed = ParseFrom(*shipped);
    }
    if (!parsed) {
        Active = false;
        engine::Console::LogError("[v1.2.1Dynamic]dynamic difficulty adjust config load failed!");
        done();
        co_return;
    }
    config = std::move(parsed);
    // A score stored under other bounds goes to 0 and not to the nearest bound: with a maximum of
    // 5, a stored 8 becomes 0. Only the field changes here, not the preference.
    if (_abilityScore < config->min_score || _abilityScore > config->max_score) {
        engine::Console::LogWarning("[v1.2.1Dynamic]AbilityScore " + std::to_string(_abilityScore) + " rejected");
        _abilityScore = 0;
    }
    co_await LoadLevelData(std::move(callback));
}

// Makes the record cover at least the catalogue's levels. A missing or undecodable file gives a
// fresh record, a short one is extended with zero entries, and one that is long enough is taken
// whole, even if it has more entries than levels. The first three cases are written back before
// the callback runs.
engine::Task<void> DynamicDifficultyManager::LoadLevelData(std::function<void()> callback) {
    const std::filesystem::path path = LevelPath();
    const int count = LevelResources::LevelCount();
    DynamicDifficultyManager& self = Instance();
    bool save = false;
    if (!engine::FileSystem::Default().Exists(path)) {
        GenerateLevelData(count);
        save = true;
    } else {
        struct Read {
            std::optional<DynamicData> data;
            std::string why;
        };
        // Named, not a temporary in the await: the lambda's captures must outlive the suspension.
        auto work = [path] {
            Read r;
            std::shared_lock lock(LockSlim());
            engine::FileSystem& files = engine::FileSystem::Default();
            auto size = files.FileSize(path);
            if (!size || *size > MaxLevelFileBytes) {
                r.why = "the file is too large or unreadable";
                return r;
            }
            auto bytes = files.ReadAll(path);
            if (!bytes) {
                r.why = "the file is unreadable";
                return r;
            }
            // The reason is filled in here on the pool, but logged after the await together with
            // the path.
            r.data = DynamicData::Decode(*bytes, &r.why);
            return r;
        };
        Read read = co_await engine::RunOnPool(std::move(work));
        if (!read.data) {
            engine::Console::LogWarning("[v1.2.1Dynamic]load dynamic level data failed at " + path.string() +
                                        " and exception is " + read.why);
            engine::Console::Log("dda_levels is null, try to generate.");
            GenerateLevelData(count);
            save = true;
        } else if (read.data->Count() < count) {
            Quenmark::Log::I_WithVersion("Dynamic", "dda_levels' length less than levels, try to supply.");
            // The old count is taken before the move empties `read.data`. With 100 levels and 80
            // stored entries, 20 are supplied.
            const int had = read.data->Count();
            self.ddaLevels = std::move(read.data);
            SupplyLevelData(count - had);
            save = true;
        } else {
            self.ddaLevels = std::move(read.data);
        }
    }
    if (save) {
        co_await SaveLevelData();
    }
    if (callback) {
        callback();
    }
}

// Writes the whole record, not just the changed entry. A failure is logged and not returned, so
// awaiting this says that the attempt is over, not that the file was written.
engine::Task<void> DynamicDifficultyManager::SaveLevelData() {
    Quenmark::Log::I("[v1.2.1Dynamic]Level data will be saved");
    const std::optional<DynamicData>& live = Instance().ddaLevels;
    if (!live) {
        co_return;
    }
    // The worker writes a copy: the live record may change on the main thread meanwhile.
    DynamicData copy = *live;
    const std::filesystem::path path = LevelPath();
    auto work = [copy = std::move(copy), path] {
        std::unique_lock lock(LockSlim());
        engine::FileSystem& files = engine::FileSystem::Default();
        engine::FileResult made = files.CreateDirectories(path.parent_path());
        if (!made) {
            return made;
        }
        const std::vector<std::uint8_t> bytes = copy.Encode();
        // Returning before the write leaves the existing file as it was when encoding fails.
        if (bytes.empty()) {
            return engine::FileResult::Failure("the record did not encode");
        }
        return engine::WriteFileAtomic(path, std::span<const std::uint8_t>(bytes), files);
    };
    engine::FileResult result = co_await engine::RunOnPool(std::move(work));
    if (!result) {
        engine::Console::LogError("[v1.2.1Dynamic]save dynamic level data failed, and exception is " + result.error);
    }
}

void DynamicDifficultyManager::GenerateLevelData(int size) {
    Quenmark::Log::I("[v1.2.1Dynamic]重新生成关卡记录");
    Instance().ddaLevels = DynamicData::Generate(size);
}

// Without a record it starts from an empty one, so `size` then becomes the total number of
// entries.
void DynamicDifficultyManager::SupplyLevelData(int size) {
    DynamicDifficultyManager& self = Instance();
    if (!self.ddaLevels) {
        self.ddaLevels = DynamicData::Generate(0);
    }
    self.ddaLevels->Supply(size);
}

// The table is kept as a plain pointer, which is why GetValidColor compares it with the current
// table before using it. The algorithm object is built on this table and has to be replaced along
// with it.
void DynamicDifficultyManager::RefreshData(BubbleTable& table, BubbleShooter* shooter) {
    if (!IsActive) {
        return;
    }
    _table = &table;
    _shooter = engine::Handle<BubbleShooter>(shooter);
    _tableAlgorithm = std::make_unique<Algorithm::TableAlgorithm>(table);
}

// Works out the next step from the last one, stores it, and then adds it to the score. A step
// against the streak restarts at the base; a step along it, or from 0, grows by the delta. With
// win_base 2 and win_score_inc_delta 1, a win after a step of -3 gives 2 and the next win gives 3.
void DynamicDifficultyManager::CalculateScoreInc(bool win) {
    if (!config) {
        return;
    }
    const int s = scoreInc;
    const int inc = win ? (s < 0 ? config->win_base : s + config->win_score_inc_delta)
                        : (s > 0 ? config->fail_base : s - config->fail_score_dec_delta);
    SetWinOrLose(inc);
    // Added in 64 bits so the sum cannot overflow before the clamp. A score of 4 with a step of 3
    // and a maximum of 5 ends at 5.
    const long long next = static_cast<long long>(_abilityScore) + inc;
    SetAbilityScore(static_cast<int>(std::clamp<long long>(next, config->min_score, config->max_score)));
}

// A missing session, or one of another type, counts as not a boss play.
bool DynamicDifficultyManager::BossPlay() {
    const auto* session = dynamic_cast<const play::Session*>(GameManager::Session());
    return session != nullptr && session->SessionType == LevelMode::BEAT_BOSS;
}

void DynamicDifficultyManager::OnVictory(int /*index*/) {
    // The role's top level must be one past the level played, so wins on levels further back
    // change nothing. Boss plays are left out altogether.
    if (!IsActive || !config || TopestLevel() != CurrentLevel() + 1 || BossPlay()) {
        return;
    }
    SetTopLevel(TopestLevel());
    // A guide level still moves `_topLevel` but leaves the score and the extra count alone.
    if (guideLevel) {
        return;
    }
    // Tested before the score moves, so the win that reaches the maximum adds no extra yet. With a
    // maximum of 5, a win at 4 only raises the score; the next win raises the extra count.
    if (_abilityScore == config->max_score) {
        SetAbilityExtra(_abilityExtra + config->map_adj_extra_inc);
        Quenmark::Log::I_WithVersion("Dynamic Data", "user ability extra add inc to " + std::to_string(_abilityExtra));
    }
    CalculateScoreInc(true);
}

void DynamicDifficultyManager::OnFailed(int /*index*/) {
    // Only a loss on the top level itself counts, so replays of earlier levels cannot lower the
    // score.
    if (!IsActive || !config || CurrentLevel() != TopestLevel() || BossPlay()) {
        return;
    }
    // One past the level just lost, so the retry does not match `_topLevel` and OnNewLevel treats
    // it as a repeat.
    SetTopLevel(TopestLevel() + 1);
    if (guideLevel) {
        return;
    }
    // Zero means no difficult level is being tracked. Tracking starts at 1, so the number of
    // losses is this value minus one.
    if (difficultFailed > 0) {
        ++difficultFailed;
    }
    // Reset first, so that a loss without a current table does not reuse the groups of an earlier
    // one.
    lastConnections.Reset();
    if (const BubbleTable* table = FieldContext::CurrentTable(); table != nullptr) {
        lastConnections.CensusOfTable(*table);
    }
    SetAbilityExtra(config->map_adj_extra_reset);
    Quenmark::Log::I_WithVersion("Dynamic Data", "user ability extra reset to " + std::to_string(_abilityExtra));
    if (DynamicDifficultyLevel* entry = Entry(ddaLevels, CurrentLevel()); entry != nullptr) {
        // The groups left on the field, up to the cap, are added to what later starts of this
        // level remove. With 9 groups left, a cap of 4 and an entry of 2, the entry becomes 6. It
        // changes in memory here; OnNewLevel starts the save.
        entry->failed_conn += std::min(lastConnections.Cn(), config->map_adj_conn_max);
    }
    CalculateScoreInc(false);
}

ConnectionController DynamicDifficultyManager::CalculateConnection(const Level& level) {
    ConnectionController census;
    census.CensusOfLevelData(level.bubbles);
    return census;
}

// Returns the level to play, either as given or as a recoloured clone. The order of steps matters:
// the record must cover the catalogue before an entry is looked up, and `_topLevel` is moved last
// because the steps before it compare the current level with it.
Level DynamicDifficultyManager::OnNewLevel(int index, const Level& data) {
    if (!IsActive || !config) {
        return data;
    }
    // Started before the next check, so a save is also made when a level that is not adjusted
    // begins. Nothing here waits for it.
    engine::Forget(SaveLevelData());
    // `index` counts from 0 and dda_start from 1: with dda_start 10, index 9 is the first level
    // adjusted.
    if (!config->map_adj_open || index < config->dda_start - 1) {
        return data;
    }
    Level result = data.Clone();
    connections = CalculateConnection(result);
    const int levels = LevelResources::LevelCount();
    if (!ddaLevels) {
        GenerateLevelData(levels);
    } else if (ddaLevels->Count() < levels) {
        // Appended, so the failures stored for the levels before stay.
        SupplyLevelData(levels - ddaLevels->Count());
    }

    // True on the first start of the newest level only, since a loss or the end of this method
    // moves `_topLevel` past it. Difficult-level tracking therefore carries over retries instead
    // of starting again.
    if (CurrentLevel() == _topLevel) {
        if (onDifficultCallback) {
            // The callback is taken out and cleared before it runs, because a moved-from function
            // has no specified state. It must also run before difficultFailed is zeroed below, as
            // it reads that count.
            auto pending = std::move(onDifficultCallback);
            onDifficultCallback = nullptr;
            pending();
        }
        difficultFailed = 0;
        guideLevel = false;
        if (result.isDifficultLevel) {
            difficultFailed = 1;
            Quenmark::Log::I("[v1.2.1Dynamic]当前关卡为困难关，开启困难关标记[" + std::to_string(index) + "]");
            // Runs at the first start of the next new level, not at the end of this one. With
            // score_reset_times 3, three losses take difficultFailed from 1 to 4, and 4 - 1 >= 3
            // resets the score to 0.
            onDifficultCallback = [this] {
                Quenmark::Log::I("[v1.2.1Dynamic]到达困难关的下一个普通关，困难关失败计数为：[" +
                                 std::to_string(difficultFailed) + "]");
                if (config && difficultFailed - 1 >= config->score_reset_times) {
                    Quenmark::Log::I("[v1.2.1Dynamic]触发能力重置");
                    SetAbilityScore(0);
                    difficultFailed = 0;
                }
            };
        }
    }
    // Asked after the block above has cleared guideLevel, so the flag set here lasts through this
    // level's win or loss. The clone goes back with its colours unchanged.
    if (hooks::Ask(PlayServices::Get().LevelGuideAttachFlags, data)) {
        guideLevel = true;
        Quenmark::Log::I("[v1.2.1Dynamic]In Guide Level!");
        return result;
    }
    Quenmark::Log::I("[v1.2.1Dynamic]Current Ability Score is " + std::to_string(_abilityScore));
    Quenmark::Log::I("[v1.2.1Dynamic]Dynamic Toppest Level is " + std::to_string(_topLevel));
    Quenmark::Log::I("[v1.2.1Dynamic]Current Connection Extra is " + std::to_string(_abilityExtra));
    Quenmark::Log::I("[v1.2.1Dynamic]当前关卡初始连接数为：" + std::to_string(connections.Cn()));

    // ChangeConnection gets this copy, so `result.bubbles` still holds the original colours that
    // the loop below compares and logs.
    std::vector<BubbleData> working = result.bubbles;
    std::vector<ConnectionController::Change> changes;
    DynamicDifficultyLevel* entry = Entry(ddaLevels, index);
    // A positive amount asks for more groups, a negative one for fewer. At the maximum score the
    // extra count is passed, held to the level's bullets while ShouldLimit is set: an extra of 35
    // with 30 bullets passes 30.
    if (_abilityScore == config->max_score) {
        const int limit = ShouldLimit ? result.bulletCount : _abilityExtra;
        changes = connections.ChangeConnection(working, std::min(_abilityExtra, limit));
        // Done on the first start only, so retries do not subtract again. An entry of 0 with an
        // extra of 3 becomes -3, and a retry below the maximum score then passes 3 to
        // ChangeConnection, less whatever losses have added.
        if (CurrentLevel() == _topLevel && entry != nullptr) {
            entry->failed_conn -= _abilityExtra;
        }
    } else {
        // An entry of 4 passes -4. A level without an entry passes 0.
        changes = connections.ChangeConnection(working, entry != nullptr ? -entry->failed_conn : 0);
    }
    Quenmark::Log::I("[v1.2.1Dynamic]Current Connection Extra is " + std::to_string(_abilityExtra));
    for (const auto& [cell, colour] : changes) {
        if (cell < 0 || cell >= static_cast<int>(result.bubbles.size())) {
            continue;
        }
        const int before = result.bubbles[static_cast<std::size_t>(cell)].colors;
        // The low byte holds the first colour and the three bits above it the second. For 0x0203
        // these are 3 and 2, so a change to 2 is skipped, as both halves would end up the same,
        // while a change to 5 is applied.
        const int second = (before >> 8) & 0x7;
        if (second == colour) {
            continue;
        }
        BubbleExtension::SetColor(result.bubbles, cell, colour);
        Quenmark::Log::I_WithVersion("Dynamic", "bubble " + std::to_string(cell) + " changed from " +
                                                    std::to_string(before & 0xFF) + " to " + std::to_string(colour) +
                                                    ", and compose color is " + std::to_string(second));
    }
    Quenmark::Log::I("[v1.2.1Dynamic]调整后的关卡实际连接数为：" + std::to_string(connections.Cn()));
    // Marks this level as started, so the next start of it counts as a retry.
    SetTopLevel(TopestLevel() + 1);
    return result;
}

// Spreads outwards from `id` ring by ring and collects into `result` what a bullet of
// `targetColor` would affect. The start cell itself is not examined, so it may be an empty seat.
// The caller opens the first ring; this method opens the later ones.
void DynamicDifficultyManager::Calculate(const BubbleTable& table, Algorithm::RoundResult& result, int id,
                                         int targetColor, bool testHit) {
    // One row more than the field: a landing seat may lie just below its last row.
    const int len = table.Count() * CellExtension::Columns + CellExtension::Columns;
    // With 11 columns and 20 rows, ids 0 to 230 are accepted, which includes the extra row.
    // Anything else leaves the result untouched.
    if (id < 0 || id >= len) {
        return;
    }
    // Buffers kept between calls, each thread's own: the search runs many times per bullet and
    // assigns them first. Not re-entrant.
    thread_local std::vector<char> visited;
    thread_local std::vector<int> current;
    thread_local std::vector<int> next;
    visited.assign(static_cast<std::size_t>(len), 0);
    visited[static_cast<std::size_t>(id)] = 1;
    current.assign(1, id);
    next.clear();
    const BubbleColor target = BubbleColorExtension::ToBubble(targetColor);
    for (;;) {
        for (int cell : current) {
            for (int n : BubbleExtension::GetNeighbors(CellExtension::Row(cell), CellExtension::Column(cell))) {
                if (n < 0 || n >= len || visited[static_cast<std::size_t>(n)] != 0) {
                    continue;
                }
                // Marked before the bubble is looked at, so a cell that touches several matching
                // bubbles is still handled once per call.
                visited[static_cast<std::size_t>(n)] = 1;
                BubbleComponent* bubble = table.LiveBubble(n);
                if (bubble == nullptr) {
                    continue;
                }
                // Snow and membrane are collected ahead of the metal test, so they count even on a
                // metal bubble that is itself passed over.
                if (bubble->ContainsAttachment(BubbleAttachment::SNOW)) {
                    result.AddHittable(bubble->FindHittable(BubbleAttachment::SNOW));
                }
                if (bubble->ContainsAttachment(BubbleAttachment::MEMBRANE)) {
                    result.AddHittable(bubble->FindHittable(BubbleAttachment::MEMBRANE));
                }
                if (bubble->HasFlag(BubbleFlags::MetalState)) {
                    continue;
                }
                // The order decides which list a bubble joins. Only a colour match is queued for
                // the next ring; hit-broken and paint bubbles are recorded, but the search does
                // not pass through them.
                if (testHit && BubbleColorExtension::HitBroken(bubble->ColorType)) {
                    result.AddHitBroken(bubble);
                } else if (bubble->ColorType == BubbleColor::PAINT) {
                    result.AddDyeingBubble(targetColor, bubble);
                } else if (bubble->CompareColorValue(target)) {
                    result.AddColorBubble(targetColor, bubble);
                    next.push_back(n);
                }
            }
        }
        // Leaving before StartRing keeps an empty last ring out of the result.
        if (next.empty()) {
            break;
        }
        result.StartRing();
        testHit = false; // hit-broken bubbles count only next to the start cell
        current.swap(next);
        next.clear();
    }
}

// Rates each landing seat on the shooter's track for each of the seven colours and returns the
// best colour over all seats. It gives -1 without a shooter, a current table or a usable seat.
int DynamicDifficultyManager::GetValidColor() {
    BubbleShooter* shooter = _shooter.Get();
    // Only the field of the current play is read: a kept one of an ended play is not.
    const BubbleTable* table = _table != nullptr && _table == FieldContext::CurrentTable() ? _table : nullptr;
    if (shooter == nullptr || table == nullptr) {
        return -1;
    }
    const IntSet& seats = shooter->DrawVirtualTrack();
    if (seats.Count() == 0) {
        return -1;
    }
    // Restricts the search to the lower end of the field: with 40 rows, rows below index 25 are
    // skipped, for seats and neighbours alike.
    const int firstRow = std::max(0, table->Count() - 15);
    int bestValue = std::numeric_limits<int>::min();
    int bestColor = -1;
    for (int seat : seats) {
        if (seat < 0 || CellExtension::Row(seat) < firstRow) {
            continue;
        }
        // Slot 0 counts hit-broken neighbours, which add to every colour's value at this seat;
        // slots 1 to 7 belong to the colours.
        std::array<int, 8> counters{};
        std::set<int> colours;
        for (int n : BubbleExtension::GetNeighbors(CellExtension::Row(seat), CellExtension::Column(seat))) {
            if (CellExtension::Row(n) < firstRow) {
                continue;
            }
            const BubbleComponent* bubble = table->GetBubble(n);
            if (bubble == nullptr || bubble->HasFlag(BubbleFlags::MetalState)) {
                continue;
            }
            if (BubbleColorExtension::HitBroken(bubble->ColorType)) {
                ++counters[0];
            }
            const int colour = static_cast<int>(bubble->ColorType);
            if (colour >= 1 && colour <= 7) {
                colours.insert(colour);
                const int second = static_cast<int>(bubble->ComposeColor);
                if (second >= 1 && second <= 7) {
                    // A two-coloured bubble can match either colour, so both are tried.
                    colours.insert(second);
                }
            }
        }
        for (int c : colours) {
            std::unique_ptr<Algorithm::RoundResult> result = Algorithm::RoundResult::Retrieve();
            result->StartRing();
            // testHit is false because hit-broken neighbours are already in slot 0 and would
            // otherwise count twice.
            Calculate(*table, *result, seat, c, false);
            counters[static_cast<std::size_t>(c)] += result->GetBubbleCount();
            // The count has to be read before the result is handed back, since the move gives up
            // ownership.
            Algorithm::RoundResult::Recycle(std::move(result));
        }
        std::string line = "In Get Valid Bullet Func, color value is :\n";
        for (int c = 1; c <= 7; ++c) {
            line += "color " + std::to_string(c) + " value is " +
                    std::to_string(counters[static_cast<std::size_t>(c)]) + "\n";
            const int value = counters[0] + counters[static_cast<std::size_t>(c)];
            // Only a strictly greater value wins, so ties go to the earlier seat and then to the
            // lower colour. With slot 0 at 2 and colour 3 at 4, colour 3 is worth 6 and a colour
            // not next to the seat is worth 2. If everything is 0, the first usable seat still
            // yields colour 1.
            if (value > bestValue) {
                bestValue = value;
                bestColor = c;
            }
        }
        Quenmark::Log::I(line);
    }
    Quenmark::Log::I("at last, max valid color is " + std::to_string(bestColor));
    return bestColor;
}

} // namespace game::play
