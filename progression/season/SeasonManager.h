#pragma once

#include "engine/core/Task.h"
#include "game/foundation/hub/SeasonGate.h"
#include "progression/rewards/RewardData.h"
#include "progression/season/SeasonData.h"
#include "progression/season/SeasonTasks.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace game::progression {

/// The seven-day season: the fixed track of 25 bubble tasks, the season clock (seven-day steps of
/// universal time from 2021-07-27 00:00), the banking of won levels' bubbles, the record with its
/// file "season.save" and the stored integer "LastShowSeason". Extends the foundation's unlock gate.
/// Main thread only, except the file work, which runs on workers under FileLock().
class SeasonManager : public SeasonGate {
public:
    static constexpr int PASS_LEVEL = 29;
    static constexpr int SeasonInterval = 7;
    static constexpr const char* SeasonSavedName = "season.save";
    static constexpr const char* KeyLastShowSeason = "LastShowSeason";
    static constexpr int TaskCount = 25;
    /// 2021-07-27 00:00:00 UTC, in milliseconds from 1970.
    static constexpr std::int64_t SeasonBeginMs = 1627344000000;
    static_assert(PASS_LEVEL + 1 == UnlockLevel);

    static SeasonManager& Instance();
    /// Guards "season.save": a read under the shared lock, each write under the exclusive one.
    static std::shared_mutex& FileLock();
    static std::filesystem::path SavePath();

    std::vector<std::unique_ptr<ISeasonTask>>& Tasks() noexcept { return m_tasks; }
    ISeasonTask& Task(int index) { return *m_tasks.at(static_cast<std::size_t>(index)); }

    // The clock, from the engine's wall clock (UTC).
    static int GetSeasonIndex();
    static int GetLeastDays();
    static int GetLeastHours();
    /// The same at a given time (milliseconds from 1970, UTC).
    static int SeasonIndexAt(std::int64_t utcMs);
    static int LeastDaysAt(std::int64_t utcMs);
    static int LeastHoursAt(std::int64_t utcMs);
    static bool IsShownSeasonDialog(int season);
    static void RecordSeasonDialog(int season);

    int GetFocusIndex();
    int GetFirstUnGotIndex();
    int GetLastUnGotIndex();
    int GetCurrentTaskIndex();
    bool AllTaskCompleted();
    /// The record; throws std::logic_error "Call get SeasonData Before Loaded" before a load has
    /// finished, "SeasonData is null when loaded!why it happened!" when loaded without one.
    SeasonData& SeasonInfo();
    int GetTipsCount();
    int GetHoursFromSeasonStart();
    int GetCompletedTaskCount();
    /// The clock has passed the record's season. A clock set back before it is no new season.
    bool SeasonChanged();
    /// Banks a won level's bubbles; nothing while locked, in another season than the record's, or
    /// when every task is done. Throws "Season load failed?" before a load has finished.
    std::optional<std::vector<TaskResult>> SeasonBubbleCompleted(int count);
    /// A fresh record for the current season, saved. Never moves the record back to an earlier season.
    void StartNewSeason();
    /// The start-up load.
    engine::Task<void> LoadSeasonData();
    /// Reads "season.save" on a worker; nothing when it is missing or not exactly a record.
    engine::Task<std::optional<SeasonData>> LoadSeasonTask();
    static SeasonData CreateDefaultSeasonData();
    /// Makes `record` the current one and writes a copy taken now on a worker; nothing is written
    /// for none. The copy taken last lands last, whatever order the workers finish in.
    void SaveSeasonData(std::optional<SeasonData> record);
    void Save();
    /// Pays every waiting task's rewards once (coins without ID_GOLD_CHANGED) and answers them as
    /// one chain; nullptr when none waits. Statuses and record are left as they are.
    std::unique_ptr<RewardList> GetAllUnGotPrize();
    /// The four steps of collecting one task (analytics, pay, Got into the record, save when asked).
    void Collect(ISeasonTask& task, bool save = true);

    bool Loaded() const noexcept { return m_loaded; }
    /// Writes started and not yet back on the main thread.
    static int SavesInFlight() noexcept;

    SeasonManager();

private:
    void SetStatusesFromRecord();

    std::vector<std::unique_ptr<ISeasonTask>> m_tasks;
    std::optional<SeasonData> m_record;
    bool m_loaded = false;
};

} // namespace game::progression
