/*
 * Turns the bullets spent on an evaluation level into a score and keeps a small window of such
 * scores in a JSON archive. SaveSettings supplies the tables and LoadAbilityData the record; until
 * both are there, SaveData returns without effect. Everything lives in one static State. Its
 * generation number goes up with each Reset, which lets a load or save that was suspended across
 * the reset notice that its result no longer counts.
 */
#include "game/play/difficulty/AbilityEvaluation1Point0Manager.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/SettingsCheck.h"
#include "runtime/archives/Archives.h"
#include "runtime/archives/SaveFailure.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <utility>

namespace game::play {

namespace {

using Archive = runtime::IJsonArchive<LevelAbilityInfo>;

// pendingSaves counts the saves begun in the current generation that have not ended yet.
struct State {
    std::optional<AbilityEvaluation10Settings> settings;
    std::optional<LevelAbilityInfo> record;
    std::shared_ptr<Archive> archive;
    int pendingSaves = 0;
    int generation = 0;
};

State& S() {
    static State state;
    static const engine::ResetOnce once{"AbilityEvaluation1Point0Manager",
                                        [] { AbilityEvaluation1Point0Manager::Reset(); }};
    return state;
}

// Takes the archive by shared pointer and the generation by value, so both outlive a Reset that
// happens during the wait.
engine::Task<void> SaveRecord(std::shared_ptr<Archive> archive, int generation) {
    if (const std::optional<std::string> why = co_await runtime::SaveFailure(archive)) {
        engine::Console::LogError("1.0能力评估 : 存档保存失败 " + *why);
    }
    // A save begun in generation 3 may end after Reset has moved to 4 and set the counter to 0;
    // without this test the counter would drop to -1.
    if (generation == S().generation) {
        --S().pendingSaves;
    }
}

/// The level's bounds, or nullptr when its table lacks the entry.
const AbilityLevelConfig* EntryOf(const AbilityEvaluation10Settings& s, int level) {
    const std::optional<std::vector<AbilityLevelConfig>>* table = nullptr;
    int offset = 0;
    // Each band is looked up from its own start: level 223 uses abilityConfig_250 with offset 200,
    // which is index 23.
    if (level >= 0 && level < 50) {
        table = &s.abilityConfig_50;
    } else if (level >= 200 && level < 250) {
        table = &s.abilityConfig_250;
        offset = 200;
    } else if (level >= 500 && level < 550) {
        table = &s.abilityConfig_550;
        offset = 500;
    } else if (level >= 1000 && level < 1050) {
        table = &s.abilityConfig_1050;
        offset = 1000;
    }
    // Covers three cases: a level outside the bands, a table that is not set, and a table too
    // short for the level.
    if (table == nullptr || !*table || level - offset >= static_cast<int>((*table)->size())) {
        return nullptr;
    }
    // Points into the stored settings, so it is valid until the next SaveSettings or Reset.
    return &(**table)[static_cast<std::size_t>(level - offset)];
}

} // namespace

void AbilityEvaluation1Point0Manager::SaveSettings(const GameSettings* settings) {
    const GameSettings& gs = detail::RequireSettings(settings);
    auto read = AbilityEvaluation10Settings::FromJson(gs.abilityEvaluation10Settings);
    // Require throws before the assignment, so a failed read leaves the earlier tables in place.
    S().settings = std::move(detail::Require(read, "AbilityEvaluation10Settings"));
}

void AbilityEvaluation1Point0Manager::LoadAbilityData() { engine::Forget(LoadAbilityDataAsync()); }

engine::Task<void> AbilityEvaluation1Point0Manager::LoadAbilityDataAsync() {
    const int generation = S().generation;
    std::shared_ptr<Archive> archive =
        co_await runtime::Archives::GetArchiveAsync<Archive>(std::string(LevelAbilityInfo::ArchiveName));
    // After a Reset during the wait, storing the result would bring back the state that was just
    // cleared.
    if (generation != S().generation) {
        co_return;
    }
    // An archive without a value gives an empty record, so that the first evaluated level can be
    // saved.
    LevelAbilityInfo info = archive->Value().value_or(LevelAbilityInfo{});
    if (info.data.size() > MaxEntries) {
        // More than the window holds is damage: the newest entries are the ones kept.
        engine::Console::LogWarning(fmt::format("1.0能力评估 : {0} entries in {1}, the newest {2} kept",
                                                info.data.size(), LevelAbilityInfo::ArchiveName, MaxEntries));
        // The oldest entries stand first: of 13 entries the first 3 go. The archive itself keeps
        // them until the next SaveData writes.
        info.data.erase(info.data.begin(), info.data.end() - static_cast<std::ptrdiff_t>(MaxEntries));
    }
    S().archive = archive;
    S().record = std::move(info);
}

bool AbilityEvaluation1Point0Manager::IsAbilityEvaluationLevel(int index) {
    // These bands must match those in EntryOf; a band added here alone finds no table there and
    // its levels are not scored.
    return (index >= 0 && index < 50) || (index >= 200 && index < 250) || (index >= 500 && index < 550) ||
           (index >= 1000 && index < 1050);
}

void AbilityEvaluation1Point0Manager::SaveData(int level, int used) {
    State& s = S();
    // All four tables must be set, although one level reads just one of them.
    if (ExperimentModule::NewLevelGroup != ExperimentGroup::B || !IsAbilityEvaluationLevel(level) || used == 0 ||
        !s.settings || !s.settings->score || s.settings->score->empty() || !s.settings->abilityConfig_50 ||
        !s.settings->abilityConfig_250 || !s.settings->abilityConfig_550 || !s.settings->abilityConfig_1050) {
        return;
    }
    // Without a loaded record there is nothing to add to, and nothing to save over.
    if (!s.record || !s.archive) {
        return;
    }
    const AbilityLevelConfig* entry = EntryOf(*s.settings, level);
    if (entry == nullptr) {
        return;
    }
    const std::vector<std::int32_t>& scores = *s.settings->score;
    // The bracket is the first bound that is not below `used`; past every bound the last score
    // applies. With bounds 10, 20, 30 and four scores, 20 bullets give bracket 1 and 31 give
    // bracket 3. The bounds have to ascend for the first hit to be the tightest.
    std::size_t bracket = scores.size() - 1;
    for (std::size_t i = 0; i < entry->bullets.size(); ++i) {
        if (entry->bullets[i] >= used) {
            bracket = i;
            break;
        }
    }
    if (bracket >= scores.size()) {
        return; // a bracket beyond the score list is outside the tables
    }
    const int score = scores[bracket];

    auto& data = s.record->data;
    bool replaced = false;
    // A level evaluated again keeps its place in the list, so it does not count as newer.
    for (LevelAbilityInfo::Info& info : data) {
        if (info.level == level) {
            info.score = score;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        if (data.size() >= MaxEntries) {
            data.erase(data.begin());
        }
        data.push_back({level, score});
    }
    engine::Console::Log(fmt::format("1.0能力评估 : 消耗子弹数 ： {0} , 对应的能力值 {1}", used, score));
    // Called for its side effect: the new average goes to analytics.
    CalculateAverage();
    s.archive->SetValue(*s.record);
    // Counted before the save starts, because it could finish at once and count down.
    ++s.pendingSaves;
    engine::Forget(SaveRecord(s.archive, s.generation));
}

// Not a plain getter: with at least one score, each call also logs the average and sends it to
// analytics.
int AbilityEvaluation1Point0Manager::CalculateAverage() {
    const State& s = S();
    if (!s.record || s.record->data.empty()) {
        return 0;
    }
    double sum = 0;
    for (const LevelAbilityInfo::Info& info : s.record->data) {
        sum += info.score;
    }
    // nearbyint in the default rounding mode sends halves to the even integer.
    const int average = static_cast<int>(std::nearbyint(sum / static_cast<double>(s.record->data.size())));
    engine::Console::Log(fmt::format("1.0能力评估 : 能力平均值{0}", average));
    Analytics::Get().AbilityScoreProperty(average);
    return average;
}

const std::optional<LevelAbilityInfo>& AbilityEvaluation1Point0Manager::Record() { return S().record; }

int AbilityEvaluation1Point0Manager::PendingSaves() { return S().pendingSaves; }

void AbilityEvaluation1Point0Manager::Reset() {
    State& s = S();
    s.settings.reset();
    s.record.reset();
    s.archive.reset();
    s.pendingSaves = 0;
    // Raised, never set back to 0, since a suspended load or save could otherwise match again.
    ++s.generation;
}

} // namespace game::play
