/*
 * Chooses a level's bullet count from configured tables and keeps the first count saved for each
 * level. All calls share one static state: SaveSettings fills the tables, LoadDDAConfig fills the
 * record and its archive, and the two may arrive in either order. AbilityBullets answers from the
 * record first and from the tables only for a level with no entry; it stores nothing itself, so a
 * count is kept only once SaveDDAConfig is called with it.
 */
#include "game/play/difficulty/DDA1Point0Manager.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/backup/BackupDialogLogic.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/SettingsCheck.h"
#include "game/foundation/startup/GameStartup.h"
#include "runtime/archives/Archives.h"
#include "runtime/archives/SaveFailure.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

namespace game::play {

namespace {

using Archive = runtime::IJsonArchive<LevelDDAInfo>;

// `record` and `archive` are filled together when the load ends, so a set but empty record means
// loaded with nothing saved, while nullopt means not loaded yet.
struct State {
    std::optional<DDAConfig10Settings> tables;
    std::optional<LevelDDAInfo> record;
    std::shared_ptr<Archive> archive;
    int pendingSaves = 0;
    /// Bumped by Reset, so a load or save that ends after it leaves the new state alone.
    int generation = 0;
};

// The first use also registers Reset with the reset registry, once per process.
State& S() {
    static State state;
    static const engine::ResetOnce once{"DDA1Point0Manager", [] { DDA1Point0Manager::Reset(); }};
    return state;
}

void Log(const std::string& line) { engine::Console::Log(line); }

/// The element at `index`, or nullptr outside the list.
template <typename T>
const T* At(const std::optional<std::vector<T>>& list, int index) {
    // The pointer leads into the list itself, so it holds only until the tables are replaced or
    // reset.
    if (!list || index < 0 || index >= static_cast<int>(list->size())) {
        return nullptr;
    }
    return &(*list)[static_cast<std::size_t>(index)];
}

// The archive pointer is taken by value so that the coroutine keeps the archive alive even if
// Reset drops the state's own pointer during the save.
engine::Task<void> SaveRecord(std::shared_ptr<Archive> archive, int generation) {
    if (const std::optional<std::string> why = co_await runtime::SaveFailure(archive)) {
        engine::Console::LogError("1.0DDA 存档保存失败: " + *why);
    }
    // Reset has already set the counter to 0, so a save from an earlier generation must not lower
    // it, or it would fall to -1.
    if (generation == S().generation) {
        --S().pendingSaves;
    }
}

} // namespace

void DDA1Point0Manager::SaveSettings(const GameSettings* settings) {
    const GameSettings& gs = detail::RequireSettings(settings);
    // Parsed into a local first: when the piece is rejected, the throw comes before the assignment
    // and the earlier tables stay in place.
    auto tables = DDAConfig10Settings::FromJson(gs.ddaConfig10Settings);
    S().tables = std::move(detail::Require(tables, "DDAConfig10Settings"));
}

void DDA1Point0Manager::LoadDDAConfig() { engine::Forget(LoadDDAConfigAsync()); }

engine::Task<void> DDA1Point0Manager::LoadDDAConfigAsync() {
    // Taken before the first suspension, to be compared once the archive arrives.
    const int generation = S().generation;
    std::shared_ptr<Archive> archive =
        co_await runtime::Archives::GetArchiveAsync<Archive>(std::string(LevelDDAInfo::ArchiveName));
    if (generation != S().generation) {
        co_return;
    }
    S().archive = archive;
    S().record = archive->Value().value_or(LevelDDAInfo{});
}

// AbilityBullets and SaveDDAConfig do not check this themselves, so the decision to use the tables
// lies with their caller.
bool DDA1Point0Manager::OpenDDAExperiment() {
    return ExperimentModule::NewLevelGroup == ExperimentGroup::B &&
           VersionHandler::GetInstallVersion() >= MinInstallVersion &&
           engine::PlayerPrefs::GetInt(BackupDialogLogic::KeyRestoredFromCloud, 0) == 0;
}

int DDA1Point0Manager::AbilityBullets(int levelId, int abilityScore) {
    const int version = VersionHandler::GetInstallVersion();
    if (levelId < 0 || (version <= 108 && levelId >= 10000) || (version > 108 && levelId >= 20027)) {
        return -1;
    }
    State& s = S();
    // Before the record is loaded nothing can be remembered, so the tables are not consulted.
    if (!s.record) {
        return -1;
    }
    // A remembered count wins whatever the score is now, and needs no tables.
    for (const LevelDDAInfo::BulletsInfo& info : s.record->data) {
        if (info.level == levelId) {
            Log(fmt::format("1.0DDA 当前关卡 : {0} 有存档，返回存档子弹数 : {1}", levelId + 1, info.bullets));
            return info.bullets;
        }
    }
    if (!s.tables) {
        return -1;
    }
    const DDALevelConfig* entry = nullptr;
    const std::vector<std::int32_t>* brackets = nullptr;
    // The upper table starts at level 1000, so level 1000 reads its index 0; lower levels index
    // their list directly.
    if (levelId >= 1000) {
        entry = At(s.tables->ddaCongfigList_10000, levelId - 1000);
        brackets = s.tables->abilityScore_10000 ? &*s.tables->abilityScore_10000 : nullptr;
    } else {
        entry =
            At(ExperimentModule::isNewDDABulletCount ? s.tables->ddaCongfigListB : s.tables->ddaCongfigListA, levelId);
        // Bound by reference because `brackets` points into the chosen table and is used after
        // this block ends.
        const auto& list = levelId <= 199   ? s.tables->abilityScore_200
                           : levelId <= 499 ? s.tables->abilityScore_500
                                            : s.tables->abilityScore_1000;
        brackets = list ? &*list : nullptr;
    }
    if (entry == nullptr || entry->bullets.empty()) {
        return -1;
    }
    // The first bound not below the score wins, so bounds must ascend: with 10, 20, 30 a score of
    // 15 or 20 gives bracket 1, and 31 gives none.
    int bracket = -1;
    if (brackets != nullptr) {
        for (std::size_t i = 0; i < brackets->size(); ++i) {
            if ((*brackets)[i] >= abilityScore) {
                bracket = static_cast<int>(i);
                break;
            }
        }
    }
    const int fallback = entry->bullets.back();
    // Tested before the bracket is used, since a score of 0 would otherwise fall into the first
    // bracket with a bound of 0 or more.
    if (abilityScore == 0) {
        Log(fmt::format("1.0DDA 当前关卡 : {0} 当前能力值 : {1} ，默认使用D组子弹 : {2}", levelId + 1, abilityScore,
                        fallback));
        return fallback;
    }
    if (bracket < 0) {
        Log(fmt::format("1.0DDA 当前关卡 : {0} 当前能力值 : {1} 未找到对应能力值的分档，使用D组子弹 : {2}", levelId + 1,
                        abilityScore, fallback));
        return fallback;
    }
    if (bracket >= static_cast<int>(entry->bullets.size())) {
        return -1; // a bracket the level has no count for: the level keeps its own
    }
    const int bullets = entry->bullets[static_cast<std::size_t>(bracket)];
    Log(fmt::format("1.0DDA 当前关卡 : {0} 无存档，当前能力值 : {1} 子弹数 : {2}", levelId + 1, abilityScore, bullets));
    return bullets;
}

void DDA1Point0Manager::SaveDDAConfig(int level, int bulletsCount) {
    State& s = S();
    if (!s.record || !s.archive) {
        return;
    }
    // The first count stays: a second call for the same level changes nothing and starts no save.
    for (const LevelDDAInfo::BulletsInfo& info : s.record->data) {
        if (info.level == level) {
            Log(fmt::format("1.0DDA 已经有关卡 {0} 存档子弹数 : {1}", level + 1, info.bullets));
            return;
        }
    }
    Log(fmt::format("1.0DDA 进行关卡存档 : {0} 子弹数 : {1}", level + 1, bulletsCount));
    s.record->data.push_back({level, bulletsCount});
    s.archive->SetValue(*s.record);
    // Counted before the task starts, so the decrement in SaveRecord has its match even if the
    // save ends at once.
    ++s.pendingSaves;
    engine::Forget(SaveRecord(s.archive, s.generation));
}

const std::optional<LevelDDAInfo>& DDA1Point0Manager::Record() { return S().record; }

int DDA1Point0Manager::PendingSaves() { return S().pendingSaves; }

void DDA1Point0Manager::Reset() {
    State& s = S();
    s.tables.reset();
    s.record.reset();
    s.archive.reset();
    s.pendingSaves = 0;
    // Raised rather than set back to 0, so that a task begun before the reset cannot match the new
    // state.
    ++s.generation;
}

} // namespace game::play
