/*
 * Keeps the season's state in two places that must agree: a status in each task object and the
 * record that is written to disk. Loading or starting a season copies the record's statuses into
 * the tasks; banking bubbles and collecting rewards change both sides and then save.
 * LoadSeasonData has to finish before SeasonInfo, SeasonBubbleCompleted or StartNewSeason may be
 * called, since they throw until then. Encoding happens on the calling thread, while file access
 * runs on pool workers under one shared lock. Season numbers and remaining time are derived from
 * the clock and not stored, apart from the record's own season index.
 */
#include "progression/season/SeasonManager.h"

#include "engine/core/Application.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "ui/widgets/GameTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace game::progression {

namespace {

using Rewards::RewardType;
using Rewards::TaskRewards;

constexpr std::int64_t MsPerSecond = 1000;
constexpr std::int64_t MsPerHour = 3600 * MsPerSecond;

// Owns the single instance through a pointer, so the reset can destroy it and Instance can build a
// new one.
std::unique_ptr<SeasonManager>& Slot() {
    static std::unique_ptr<SeasonManager> instance;
    return instance;
}

/// value / divisor rounded to the nearest whole number, halves to even.
std::int64_t RoundHalfEven(std::int64_t value, std::int64_t divisor) {
    // Division truncates toward zero, so a negative value is first brought to floor form: -1500 /
    // 1000 gives q = -1, r = -500, which becomes q = -2, r = 500.
    std::int64_t q = value / divisor;
    std::int64_t r = value % divisor;
    if (r < 0) { // floor division
        --q;
        r += divisor;
    }
    // An exact half moves up only from an odd quotient: 2500 / 1000 stays 2, 3500 / 1000 becomes
    // 4, and the -1500 above stays -2.
    if (2 * r > divisor || (2 * r == divisor && (q % 2) != 0)) {
        ++q;
    }
    return q;
}

/// The whole seconds of (now - SeasonBegin), rounded.
std::int64_t SecondsSinceBegin(std::int64_t utcMs) {
    return RoundHalfEven(utcMs - SeasonManager::SeasonBeginMs, MsPerSecond);
}

std::int64_t NowMs() { return ui::UI::GameTime::GetTimestamps(); }

// Write ordering: each snapshot takes the next number on the main thread; a worker writes only a
// snapshot newer than the one on disk, so overlapping writes end with the latest saved state.
std::atomic<std::uint64_t> g_nextSnapshot{0};
// Numbers are handed out from 1, so 0 means that nothing has been written yet.
std::uint64_t g_landedSnapshot = 0; ///< guarded by FileLock()
std::atomic<int> g_savesInFlight{0};

// Takes bytes and path by value, because the caller does not wait and the worker may run after the
// caller has returned.
engine::Task<void> WriteSnapshot(std::vector<std::uint8_t> bytes, std::uint64_t snapshot, std::filesystem::path path) {
    auto work = [bytes = std::move(bytes), snapshot, path] {
        std::unique_lock lock(SeasonManager::FileLock());
        // If snapshot 2 is written first, snapshot 1 finds 1 < 2 and leaves the file alone. The
        // test and the write share one exclusive lock; otherwise a newer write could slip in
        // between them.
        if (snapshot < g_landedSnapshot) {
            return engine::FileResult::Success(); // a later state is on disk already
        }
        engine::FileSystem& files = engine::FileSystem::Default();
        if (engine::FileResult made = files.CreateDirectories(path.parent_path()); !made) {
            return made;
        }
        engine::FileResult written = engine::WriteFileAtomic(path, std::span<const std::uint8_t>(bytes), files);
        // A failed write does not advance the number, so an older snapshot still waiting may be
        // written after it.
        if (written) {
            g_landedSnapshot = snapshot;
        }
        return written;
    };
    engine::FileResult result = co_await engine::RunOnPool(std::move(work));
    // Balances the increment in SaveSeasonData and runs for success and failure alike.
    --g_savesInFlight;
    if (result) {
        Quenmark::Log::I(std::string("Save seasonData succeed"));
    } else {
        Quenmark::Log::I("Save seasonData failed!=>" + result.error);
    }
}

// Names a reward for PayReward's error text; a value outside the enum is given as its number.
std::string TypeName(RewardType type) {
    switch (type) {
    case RewardType::GOLD: return "GOLD";
    case RewardType::NECTAR: return "NECTAR";
    case RewardType::BOMB: return "BOMB";
    case RewardType::H_LASER: return "H_LASER";
    case RewardType::ROCKET: return "ROCKET";
    }
    return std::to_string(static_cast<int>(type));
}

/// Track: (bubbles, rewards in the order they were appended).
struct TrackRow {
    int bubbles;
    std::vector<TaskRewards> rewards;
};

// The bubbles of a row are that task's own price, not a running total, because ActiveTask
// subtracts them from the pool. The number of rows has to equal TaskCount, which sizes the default
// record. Row 0 costs nothing, matching the default record, where task 0 already waits for
// collection.
std::vector<TrackRow> Track() {
    const auto G = [](int n) { return TaskRewards{RewardType::GOLD, n}; };
    const TaskRewards N{RewardType::NECTAR, 1}, B{RewardType::BOMB, 1}, L{RewardType::H_LASER, 1},
        R{RewardType::ROCKET, 1};
    return {{0, {G(5)}},       {72, {G(5)}},   {142, {G(5)}},  {214, {N}},     {285, {G(5)}},
            {300, {N}},        {315, {G(5)}},  {328, {N}},     {342, {G(10)}}, {358, {B}},
            {372, {G(5), N}},  {385, {G(5)}},  {400, {G(10)}}, {414, {N}},     {428, {G(10)}},
            {442, {G(10), B}}, {458, {G(15)}}, {472, {N}},     {486, {G(15)}}, {500, {B}},
            {514, {G(20), L}}, {528, {N}},     {542, {G(20)}}, {558, {R}},     {572, {G(25), N, B}}};
}

} // namespace

// ---- tasks ---------------------------------------------------------------------------------------

std::string BasicTask::ToString(const SeasonData& /*record*/) { return "Season.BasicTask"; }

BasicTask& BasicTask::AppendReward(TaskRewards reward) {
    Algorithm::NodeExtension::Link(Rewards, reward);
    return *this;
}

// Asks without spending anything, unlike ActiveTask. The index test keeps a record whose season
// has not begun, at -1, from completing even the free first task.
bool BubbleEmitTask::IsTaskCompleted(const SeasonData& record) {
    return record.seasonIndex >= 0 && record.bubbles >= TaskBubbles;
}

float BubbleEmitTask::CalculateProgress(const SeasonData& record) {
    // The second test also avoids a division by zero for the free task. Otherwise 36 bubbles
    // toward 72 give 0.5.
    if (_status != TaskStatus::NotCompleted || TaskBubbles <= 0) {
        return 1.0f;
    }
    return static_cast<float>(record.bubbles) / static_cast<float>(TaskBubbles);
}

// Spends the price when the pool covers it: 100 bubbles against 72 leave 28 for the next task. The
// status is left to the caller, which has to set it in the task and in the record.
bool BubbleEmitTask::ActiveTask(SeasonData& record) {
    if (record.bubbles >= TaskBubbles) {
        record.bubbles -= TaskBubbles;
        return true;
    }
    return false;
}

// Pays without looking at the status, so callers select waiting tasks first. Got is set after the
// loop; if a reward type is not supported, the exception leaves the status as it was.
void BubbleEmitTask::RewardTask() {
    for (const RewardList* node = Rewards.get(); node != nullptr; node = node->Next.get()) {
        PayReward(node->Value, true);
    }
    _status = TaskStatus::Got;
}

std::string BubbleEmitTask::ToString(const SeasonData& record) {
    // The pool has moved on once a task is completed, so its full price is shown instead, such as
    // 72/72.
    return fmt::format("{0}/{1}", _status != TaskStatus::NotCompleted ? TaskBubbles : record.bubbles, TaskBubbles);
}

// Adds one reward to the player's stock. Without a role nothing is credited, though the gold event
// is still posted when asked for. A type outside the cases throws, with the given message if there
// is one and a text naming the type if not.
void PayReward(const TaskRewards& reward, bool goldEvent, const char* message) {
    RoleComponent* role = GameManager::Role();
    const auto unsupported = [&] {
        throw message != nullptr ? NotSupportedError(message)
                                 : NotSupportedError("Not found reward for type " + TypeName(reward.type));
    };
    switch (reward.type) {
    case RewardType::GOLD:
        if (role != nullptr) {
            role->SetGoldAmount(role->GoldAmount() + reward.count);
        }
        if (goldEvent) {
            EventBus::Instance().PostEvent<>(Events::ID_GOLD_CHANGED);
        }
        return;
    case RewardType::NECTAR:
        if (role != nullptr) {
            role->SetPaintCount(role->PaintCount() + reward.count);
        }
        return;
    case RewardType::BOMB:
        if (role != nullptr) {
            role->SetBoomCount(role->BoomCount() + reward.count);
        }
        return;
    case RewardType::H_LASER:
        if (role != nullptr) {
            role->SetHLaserCount(role->HLaserCount() + reward.count);
        }
        return;
    // Rockets are counted in the role's VLaserCount.
    case RewardType::ROCKET:
        if (role != nullptr) {
            role->SetVLaserCount(role->VLaserCount() + reward.count);
        }
        return;
    }
    unsupported();
}

// ---- the manager ---------------------------------------------------------------------------------

SeasonManager& SeasonManager::Instance() {
    // The static registers the reset once, on the first call; later calls only make the instance
    // again if a reset has removed it.
    static const engine::ResetOnce once{"progression::SeasonManager", [] {
                                            Slot().reset();
                                            // Snapshots count from 0 again, so none landed before outranks the next
                                            // save.
                                            std::unique_lock lock(FileLock());
                                            g_landedSnapshot = 0;
                                            g_nextSnapshot = 0;
                                        }};
    if (!Slot()) {
        Slot() = std::make_unique<SeasonManager>();
    }
    return *Slot();
}

// Numbers the tasks in track order, so a task's index equals its position in m_tasks and in the
// record's status array. The record stays absent and m_loaded false until a load finishes.
SeasonManager::SeasonManager() {
    m_tasks.reserve(TaskCount);
    int index = 0;
    for (const TrackRow& row : Track()) {
        auto task = std::make_unique<BubbleEmitTask>(index++, row.bubbles);
        for (const TaskRewards& reward : row.rewards) {
            task->AppendReward(reward);
        }
        m_tasks.push_back(std::move(task));
    }
}

std::shared_mutex& SeasonManager::FileLock() {
    static std::shared_mutex lock;
    return lock;
}

std::filesystem::path SeasonManager::SavePath() { return engine::Application::persistentDataPath() / SeasonSavedName; }

int SeasonManager::SavesInFlight() noexcept { return g_savesInFlight.load(); }

// Whole days since the begin, divided by seven: day 10 falls in season 1. Times before the begin
// give 0 rather than a negative season.
int SeasonManager::SeasonIndexAt(std::int64_t utcMs) {
    const auto days = static_cast<std::int32_t>(SecondsSinceBegin(utcMs) / 86400);
    return std::max(days / SeasonInterval, 0);
}

// Full days left after the present one: day 10 is day 3 of its season, so 6 - 3 = 3 remain.
int SeasonManager::LeastDaysAt(std::int64_t utcMs) {
    const auto days = static_cast<std::int32_t>(SecondsSinceBegin(utcMs) / 86400);
    return 6 - days % SeasonInterval;
}

// The hours to go with LeastDaysAt: at hour 30, 168 - 30 = 138 remain, and 138 % 24 = 18. With the
// 5 days given for day 1 that makes 5 * 24 + 18 = 138 again.
int SeasonManager::LeastHoursAt(std::int64_t utcMs) {
    const auto hours = static_cast<std::int32_t>(SecondsSinceBegin(utcMs) / 3600);
    const int a = 168 - hours % 168;
    return a % 24;
}

int SeasonManager::GetSeasonIndex() { return SeasonIndexAt(NowMs()); }
int SeasonManager::GetLeastDays() { return LeastDaysAt(NowMs()); }
int SeasonManager::GetLeastHours() { return LeastHoursAt(NowMs()); }

bool SeasonManager::IsShownSeasonDialog(int season) {
    // The default of -1 matches no index from GetSeasonIndex, which is at least 0, so a player
    // without the entry has seen no dialog.
    return engine::PlayerPrefs::GetInt(KeyLastShowSeason, -1) == season;
}

void SeasonManager::RecordSeasonDialog(int season) { engine::PlayerPrefs::SetInt(KeyLastShowSeason, season); }

// The first unfinished task, the one the pool counts toward. AllTaskCompleted and
// GetCurrentTaskIndex rely on -1 meaning that none is left.
int SeasonManager::GetFocusIndex() {
    for (const auto& task : m_tasks) {
        if (task->GetStatus() == TaskStatus::NotCompleted) {
            return task->GetIndex();
        }
    }
    return -1;
}

int SeasonManager::GetFirstUnGotIndex() {
    for (const auto& task : m_tasks) {
        if (task->GetStatus() == TaskStatus::CompletedNotGet) {
            return task->GetIndex();
        }
    }
    return -1;
}

int SeasonManager::GetLastUnGotIndex() {
    for (auto it = m_tasks.rbegin(); it != m_tasks.rend(); ++it) {
        if ((*it)->GetStatus() == TaskStatus::CompletedNotGet) {
            return (*it)->GetIndex();
        }
    }
    return -1;
}

int SeasonManager::GetCurrentTaskIndex() {
    const int focus = GetFocusIndex();
    // With the track finished, the last task stays the current one, index 24 of 25.
    return focus >= 0 ? focus : static_cast<int>(m_tasks.size()) - 1;
}

bool SeasonManager::AllTaskCompleted() { return GetFocusIndex() < 0; }

SeasonData& SeasonManager::SeasonInfo() {
    if (!m_loaded) {
        throw std::logic_error("Call get SeasonData Before Loaded");
    }
    if (!m_record) {
        throw std::logic_error("SeasonData is null when loaded!why it happened!");
    }
    return *m_record;
}

int SeasonManager::GetTipsCount() {
    return static_cast<int>(std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& task) {
        return task->GetStatus() == TaskStatus::CompletedNotGet;
    }));
}

// Rounds to the nearest hour, then takes off 168 hours for each earlier season: 400 hours after
// the begin in season 2 gives 400 - 336 = 64. It uses the record's season, not the clock's, so it
// needs a finished load.
int SeasonManager::GetHoursFromSeasonStart() {
    const auto hours = RoundHalfEven(NowMs() - SeasonBeginMs, MsPerHour);
    return static_cast<int>(hours - static_cast<std::int64_t>(SeasonInfo().seasonIndex) * 168);
}

int SeasonManager::GetCompletedTaskCount() {
    return static_cast<int>(std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& task) {
        return task->GetStatus() != TaskStatus::NotCompleted;
    }));
}

// The default record's index of -1 is below any season of the clock, so a player without a file
// gets a new season.
bool SeasonManager::SeasonChanged() { return GetSeasonIndex() > SeasonInfo().seasonIndex; }

// Pours the bubbles into the pool and completes tasks in order until one cannot be paid. With 50
// in the pool, 200 won and task 1 in focus, the results are {1, 50, 72, 72}, {2, 0, 142, 142} and
// {3, 0, 36, 214}: index, start, end, price. A returned list holds at least one entry, since a
// finished track has already left with nullopt.
std::optional<std::vector<TaskResult>> SeasonManager::SeasonBubbleCompleted(int count) {
    if (!m_loaded) {
        throw std::logic_error("Season load failed?");
    }
    if (!UnlockedSeason()) {
        return std::nullopt;
    }
    SeasonData& record = SeasonInfo();
    // Another season than the record's (a new one not started yet, or a clock set back): dropped.
    if (GetSeasonIndex() != record.seasonIndex || AllTaskCompleted()) {
        return std::nullopt;
    }
    // The pool before banking, from which the first task's progress starts; tasks reached after a
    // completion start from 0.
    int start = record.bubbles;
    record.bubbles += count;
    std::vector<TaskResult> results;
    for (const auto& task : m_tasks) {
        if (task->GetStatus() != TaskStatus::NotCompleted) {
            continue;
        }
        const int amount = task->GetTaskAmount();
        if (task->ActiveTask(record)) {
            results.push_back({task->GetIndex(), start, amount, amount});
            // The task and the record each hold the status, so both are set here; a change to the
            // task alone would be gone after the next load.
            task->SetStatus(TaskStatus::CompletedNotGet);
            record.SetItem(task->GetIndex(), static_cast<std::int32_t>(TaskStatus::CompletedNotGet));
            Analytics::Get().OnSeasonTaskCompleted(GetHoursFromSeasonStart(), task->GetIndex());
            start = 0;
            continue;
        }
        results.push_back({task->GetIndex(), start, record.bubbles, amount});
        // The remaining pool belongs to this task, so later ones are neither tested nor reported.
        break;
    }
    Save();
    return results;
}

void SeasonManager::StartNewSeason() {
    if (!m_loaded) {
        throw std::logic_error("Call get SeasonData Before Loaded");
    }
    const int season = GetSeasonIndex();
    // The test is strict: a record of the same season is replaced as well, and its progress goes
    // with it. SeasonChanged tells beforehand whether a new season is due.
    if (m_record && m_record->seasonIndex > season) {
        // The clock went back: a later season's record stays until the clock is back.
        Quenmark::Log::I(fmt::format("[Season]:keep season {} while the clock says {}", m_record->seasonIndex, season));
        return;
    }
    SeasonData fresh = CreateDefaultSeasonData();
    fresh.seasonIndex = season;
    m_record = std::move(fresh);
    // Has to follow the new record, since the statuses are read from it; otherwise the tasks would
    // keep last season's.
    SetStatusesFromRecord();
    Save();
}

void SeasonManager::SetStatusesFromRecord() {
    for (const auto& task : m_tasks) {
        // Item answers 0 for entries the array lacks, so tasks beyond a short array become
        // NotCompleted.
        task->SetStatus(static_cast<TaskStatus>(m_record ? m_record->Item(task->GetIndex()) : 0));
    }
}

engine::Task<void> SeasonManager::LoadSeasonData() {
    // Cleared before the wait, so callers that check Loaded hold back while the file is being
    // read.
    m_loaded = false;
    std::optional<SeasonData> record = co_await LoadSeasonTask();
    // A reset between the start and the end of the load leaves this instance behind.
    SeasonManager& self = Instance();
    // A missing or rejected file leads to the default record, which is not written here; the next
    // save does that.
    if (!record) {
        record = CreateDefaultSeasonData();
    }
    self.m_record = std::move(record);
    self.SetStatusesFromRecord();
    // Set last, so Loaded does not report true before the record and the task statuses are in
    // place.
    self.m_loaded = true;
}

// Finds the path before the work moves to a worker, and the worker uses no member of the manager.
// The result carries both the record and the reason for its absence.
engine::Task<std::optional<SeasonData>> SeasonManager::LoadSeasonTask() {
    const std::filesystem::path path = SavePath();
    struct Read {
        std::optional<SeasonData> record;
        std::string why;
    };
    auto work = [path] {
        Read read;
        std::shared_lock lock(FileLock());
        engine::FileSystem& files = engine::FileSystem::Default();
        // A missing file is the normal first start: why stays empty, and that keeps the log below
        // silent.
        if (!files.Exists(path)) {
            return read;
        }
        // A file far larger than any record is not read whole.
        auto size = files.FileSize(path);
        // The same 65536 bytes that Decode allows, tested before the contents are loaded into
        // memory.
        if (!size || *size > (64u << 10)) {
            read.why = size ? "the file is too large" : "the file is unreadable";
            return read;
        }
        auto bytes = files.ReadAll(path);
        if (!bytes) {
            read.why = "the file is unreadable";
            return read;
        }
        read.record = SeasonData::Decode(*bytes, &read.why);
        return read;
    };
    Read read = co_await engine::RunOnPool(std::move(work));
    if (!read.record && !read.why.empty()) {
        Quenmark::Log::I("load SeasonData failed of path:" + path.string() + " exception=>" + read.why);
    }
    co_return std::move(read.record);
}

// Starts with task 0 waiting for collection, because its price is 0, so the focus begins at task
// 1. The season index of -1 is a placeholder that StartNewSeason overwrites.
SeasonData SeasonManager::CreateDefaultSeasonData() {
    SeasonData data;
    data.seasonIndex = -1;
    data.bubbles = 0;
    data.records.emplace(TaskCount, static_cast<std::int32_t>(TaskStatus::NotCompleted));
    (*data.records)[0] = static_cast<std::int32_t>(TaskStatus::CompletedNotGet);
    return data;
}

void SeasonManager::SaveSeasonData(std::optional<SeasonData> record) {
    // The parameter is a copy of its own, which lets Save pass m_record itself and have it moved
    // back in.
    m_record = std::move(record);
    if (!m_record) {
        return;
    }
    // Encoding before the worker starts means later changes to m_record cannot reach these bytes.
    // It also comes before the counter, so an exception here leaves no save counted as running.
    std::vector<std::uint8_t> bytes = m_record->Encode(); // the snapshot, on the main thread
    ++g_savesInFlight;
    engine::Forget(WriteSnapshot(std::move(bytes), ++g_nextSnapshot, SavePath()));
}

void SeasonManager::Save() { SaveSeasonData(m_record); }

// Pays and lists in one pass. The tasks stay CompletedNotGet, so marking them as Got is left to
// the caller.
std::unique_ptr<RewardList> SeasonManager::GetAllUnGotPrize() {
    std::unique_ptr<RewardList> chain;
    for (const auto& task : m_tasks) {
        if (task->GetStatus() != TaskStatus::CompletedNotGet) {
            continue;
        }
        for (const RewardList* node = task->GetRewards(); node != nullptr; node = node->Next.get()) {
            PayReward(node->Value, false, "Specified method is not supported.");
            Algorithm::NodeExtension::Link(chain, node->Value);
        }
    }
    return chain;
}

// RewardTask sets the task's own status to Got, and SetItem repeats it in the record. Passing save
// as false suits a batch, as in GetAllTasks, where one Save follows the loop instead of a file
// write for each task.
void SeasonManager::Collect(ISeasonTask& task, bool save) {
    Analytics::Get().OnSeasonTaskGotten(task.GetIndex());
    task.RewardTask();
    SeasonInfo().SetItem(task.GetIndex(), static_cast<std::int32_t>(TaskStatus::Got));
    if (save) {
        Save();
    }
}

} // namespace game::progression
