/*
 * Keeps the daily challenge's record: the days won per month, the month's and overall counts, and
 * the bag of levels still to draw. LoadDate fills the static record at start-up, the other methods
 * change it in memory, and SaveDate writes it in the background. A round runs from
 * SetChallengeDate through StartGame, which picks a level, to CompleteDailyChallenge, which books
 * the win under the chosen date. InstallSeams connects these methods to the lower layers, and the
 * Send methods report the same state to analytics.
 */
#include "progression/challenge/DailyChallengeManager.h"

#include "engine/core/Calendar.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/TimeZone.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "game/field/FieldServices.h"
#include "game/field/board/FieldRandom.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/backup/BackupData.h"
#include "game/foundation/backup/BackupManager.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/play/PlayServices.h"
#include "runtime/archives/Archives.h"
#include "store/game/StoreServices.h"
#include "ui/UiServices.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace game::progression {

// These keys are the ones from_json looks up; a key renamed on one side alone would make the
// stored value read as absent.
void to_json(nlohmann::ordered_json& json, const DailyChallengeMonthData& data) {
    json = nlohmann::ordered_json{
        {"Year", data.Year}, {"Month", data.Month}, {"DayList", data.DayList}, {"DayAdList", data.DayAdList}};
}

namespace {

// An absent key leaves the field as it was, so a record without it still reads with the default. A
// value of the wrong type throws, which ends the read of the whole record.
void Number(const nlohmann::ordered_json& json, const char* key, std::int32_t& field) {
    if (const auto it = json.find(key); it != json.end()) {
        if (!it->is_number_integer()) {
            throw std::invalid_argument(std::string(key) + " is not an integer");
        }
        field = it->get<std::int32_t>();
    }
}

void Numbers(const nlohmann::ordered_json& json, const char* key, std::vector<std::int32_t>& field) {
    if (const auto it = json.find(key); it != json.end()) {
        if (!it->is_array()) {
            throw std::invalid_argument(std::string(key) + " is not a list");
        }
        // Cleared only once the key is known to hold a list, so an absent key keeps the old
        // content and a present one replaces it.
        field.clear();
        for (const auto& value : *it) {
            if (!value.is_number_integer()) {
                throw std::invalid_argument(std::string(key) + " holds a value that is not an integer");
            }
            field.push_back(value.get<std::int32_t>());
        }
    }
}

} // namespace

void from_json(const nlohmann::ordered_json& json, DailyChallengeMonthData& data) {
    if (!json.is_object()) {
        throw std::invalid_argument("a month entry is not an object");
    }
    Number(json, "Year", data.Year);
    Number(json, "Month", data.Month);
    Numbers(json, "DayList", data.DayList);
    Numbers(json, "DayAdList", data.DayAdList);
}

void to_json(nlohmann::ordered_json& json, const DailyChallengeCompleteData& data) {
    json = nlohmann::ordered_json{{"currentMonth", data.currentMonth},
                                  {"completeMonthCount", data.completeMonthCount},
                                  {"openBoxCount", data.openBoxCount},
                                  {"completeAllCount", data.completeAllCount},
                                  {"levels", data.levels},
                                  {"dailyChallengeMonthDatas", data.dailyChallengeMonthDatas}};
}

void from_json(const nlohmann::ordered_json& json, DailyChallengeCompleteData& data) {
    if (!json.is_object()) {
        throw std::invalid_argument("the challenge record is not an object");
    }
    Number(json, "currentMonth", data.currentMonth);
    Number(json, "completeMonthCount", data.completeMonthCount);
    Number(json, "openBoxCount", data.openBoxCount);
    Number(json, "completeAllCount", data.completeAllCount);
    Numbers(json, "levels", data.levels);
    if (const auto it = json.find("dailyChallengeMonthDatas"); it != json.end()) {
        if (!it->is_array()) {
            throw std::invalid_argument("dailyChallengeMonthDatas is not a list");
        }
        data.dailyChallengeMonthDatas.clear();
        for (const auto& month : *it) {
            // Runs the month's own from_json, so one bad month entry makes the whole record fail.
            data.dailyChallengeMonthDatas.push_back(month.get<DailyChallengeMonthData>());
        }
    }
}

// Finds the month or appends an empty one, so even a plain query can grow the record. The returned
// reference points into the vector: a later call that appends another month may move the storage
// and leave it dangling.
DailyChallengeMonthData& DailyChallengeCompleteData::GetMonthData(std::int32_t year, std::int32_t month) {
    for (DailyChallengeMonthData& entry : dailyChallengeMonthDatas) {
        if (entry.Year == year && entry.Month == month) {
            return entry;
        }
    }
    dailyChallengeMonthDatas.push_back(DailyChallengeMonthData{year, month, {}, {}});
    return dailyChallengeMonthDatas.back();
}

namespace {

using Archive = runtime::IJsonArchive<DailyChallengeCompleteData>;
using Manager = DailyChallengeManager;
using Rewards::RewardType;

// An empty handle means that no archive was read, or that the read failed; SaveDate takes that as
// the sign to fetch it again and merge.
std::shared_ptr<Archive>& ArchiveHandle() {
    static std::shared_ptr<Archive> archive;
    return archive;
}

const engine::ResetOnce resetChallenge{"progression::DailyChallengeManager", [] { Manager::ResetForTests(); }};

bool Contains(const std::vector<std::int32_t>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Numbers are not padded: 3 May 2024 becomes "2024_5_3".
std::string DateText(int year, int month, int day) { return fmt::format("{0}_{1}_{2}", year, month, day); }

// Days 1, 2 and 15 become "1#2#15", and an empty list gives an empty text.
std::string DayListText(const std::vector<std::int32_t>& days) {
    std::string text;
    for (std::size_t i = 0; i < days.size(); ++i) {
        text += (i == 0 ? "" : "#") + std::to_string(days[i]);
    }
    return text;
}

// Without an analysis service the event is dropped silently, so callers need no check of their
// own.
void Send(std::string name, std::vector<Kelvra::EventParameter> parameters) {
    if (Kelvra::IAnalysis* analysis = Analytics::Get().GetAnalysis(); analysis != nullptr) {
        Kelvra::AnalysisExtension::SendEvent(*analysis, std::move(name), std::move(parameters));
    }
}

// The date being played, which differs from When() while a missed day is made up.
std::string Which() { return DateText(Manager::Year, Manager::Month, Manager::Day); }

std::string When() {
    const engine::LocalDate today = Manager::Today();
    return DateText(today.year, today.month, today.day);
}

/// Days 1 to the month's length, each once, in their order; anything else is dropped.
std::vector<std::int32_t> ValidDays(std::vector<std::int32_t>::const_iterator from,
                                    std::vector<std::int32_t>::const_iterator to, int year, int month) {
    // The length depends on the year because of February. For April, the list 30, 31, 30, 5 comes
    // out as 30, 5.
    const int last = engine::Calendar::DaysInMonth(year, month);
    std::vector<std::int32_t> days;
    for (auto it = from; it != to; ++it) {
        if (*it >= 1 && *it <= last && !Contains(days, *it)) {
            days.push_back(*it);
        }
    }
    return days;
}

bool HasCatalogueEntry(int number) {
    return number >= 0 && static_cast<std::size_t>(number) < CoinLevelManager::Ins().Assets.size();
}

/// A "day#count" counter of today: the stored count when it is today's, else nothing.
std::optional<int> TodaysCount(std::string_view key) {
    // With "14#3" stored, the 14th reads 3 and the 15th reads nothing, so the counter needs no
    // reset at midnight. A text that is not two numbers also counts as nothing.
    const auto fields = Manager::ParseFields(engine::PlayerPrefs::GetString(key), 2);
    if (!fields || (*fields)[0] != Manager::Today().day) {
        return std::nullopt;
    }
    return (*fields)[1];
}

// A stale or unreadable counter starts over: "14#3" bumped on the 15th becomes "15#1", bumped on
// the 14th "14#4".
int BumpTodaysCount(std::string_view key) {
    const int count = TodaysCount(key).value_or(0) + 1;
    engine::PlayerPrefs::SetString(key, fmt::format("{0}#{1}", Manager::Today().day, count));
    return count;
}

/// The stored record with what a record started anew (after its read failed) gained since: the
/// days it won, its completions, and its month when it moved on to a later one.
DailyChallengeCompleteData Merge(DailyChallengeCompleteData stored, const DailyChallengeCompleteData& since) {
    for (const DailyChallengeMonthData& month : since.dailyChallengeMonthDatas) {
        DailyChallengeMonthData& into = stored.GetMonthData(month.Year, month.Month);
        for (const std::int32_t day : month.DayList) {
            if (!Contains(into.DayList, day)) {
                into.DayList.push_back(day);
            }
        }
        for (const std::int32_t day : month.DayAdList) {
            if (!Contains(into.DayAdList, day)) {
                into.DayAdList.push_back(day);
            }
        }
    }
    // Summed, since the new record counted from zero: 12 stored and 1 won since make 13. Merging
    // twice would count the new wins twice.
    stored.completeAllCount += since.completeAllCount;
    if (since.currentMonth == stored.currentMonth) {
        stored.completeMonthCount += since.completeMonthCount;
        stored.openBoxCount += since.openBoxCount;
    } else if (since.currentMonth != 0) {
        // The new record's month replaces the stored one along with its counts: April with 9 wins
        // stored and May with 1 since give May with 1. A month of 0 means the new record never
        // entered a month, so the stored values stay.
        stored.currentMonth = since.currentMonth;
        stored.completeMonthCount = since.completeMonthCount;
        stored.openBoxCount = since.openBoxCount;
    }
    // The stored bag wins when it still has levels, as it knows which ones were already drawn.
    if (stored.levels.empty()) {
        stored.levels = since.levels;
    }
    return stored;
}

// Restarts the month's counts alone; the day lists, completeAllCount and the level bag carry over.
// It does not save, which is left to the caller.
void StartNewMonth(int month) {
    DailyChallengeCompleteData& r = Manager::dailyChallengeCompleteData;
    r.currentMonth = month;
    r.completeMonthCount = 0;
    r.openBoxCount = 0;
}

} // namespace

bool DailyChallengeManager::Unlocked() {
    const RoleComponent* role = GameManager::Role();
    return ExperimentModule::isDailyChallenge && role != nullptr && role->TopestLevel() >= UnlockTopLevel;
}

// Taken from the engine's clock and zone, so the day turns at the player's local midnight and not
// at UTC's.
engine::LocalDate DailyChallengeManager::Today() {
    engine::Engine& engine = engine::Engine::Current();
    return engine::Calendar::DateOfLocalMs(engine.Zone().ToLocalMs(engine.Wall().UtcNowMs()));
}

// Completion, the ad record and the analytics' "challenge_which" all read this date, so it has to
// be set before the level starts.
void DailyChallengeManager::SetChallengeDate(const engine::LocalDate& date) {
    Year = date.year;
    Month = date.month;
    Day = date.day;
    MonthStr = GetMonth(date.month);
}

// Reads whole numbers parted by '#', and gives a result only if there are exactly count of them.
// "5#4#30" with 3 gives 5, 4, 30, while "5##30", "5#4" and "5#4#x" give nothing.
std::optional<std::vector<int>> DailyChallengeManager::ParseFields(std::string_view text, std::size_t count) {
    std::vector<int> fields;
    std::size_t from = 0;
    while (true) {
        const std::size_t hash = text.find('#', from);
        const std::string_view part =
            text.substr(from, hash == std::string_view::npos ? std::string_view::npos : hash - from);
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character that does not fit, so the end is compared too;
        // otherwise "12x" would pass as 12. A number too large for int is refused through the
        // error code.
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
            return std::nullopt;
        }
        fields.push_back(value);
        if (hash == std::string_view::npos) {
            break;
        }
        // A trailing '#' leads to one more round with an empty part, which is refused above.
        from = hash + 1;
    }
    if (fields.size() != count) {
        return std::nullopt;
    }
    return fields;
}

engine::Task<void> DailyChallengeManager::LoadDate() {
    std::shared_ptr<Archive> archive;
    try {
        archive = co_await runtime::Archives::GetArchiveAsync<Archive>(std::string(ArchiveName));
    } catch (const std::exception& error) {
        // The start-up goes on with a new record; the archive reads again at the first save.
        engine::Console::LogError(std::string("[DailyChallengeManager] challenge_info did not read: ") + error.what());
    }
    // An archive without a value has two meanings. With no file it is a new player, and the
    // archive is kept for saving; with a file present the read failed, and keeping the archive
    // would let the next save overwrite that file with an empty record.
    if (archive && !archive->Value() && engine::FileSystem::Default().Exists(archive->FilePath())) {
        // The file is there but did not read: like a failed load, it is read again at the first save.
        runtime::Archives::ReleaseArchive<Archive>(ArchiveName);
        archive = nullptr;
    }
    // Stored even when null, since SaveDate tells a failed start-up read by the empty handle.
    ArchiveHandle() = archive;
    dailyChallengeCompleteData =
        archive ? archive->Value().value_or(DailyChallengeCompleteData{}) : DailyChallengeCompleteData{};
}

// Returns before the data is written; a failed save is only logged. The lambda must capture
// nothing: it is a temporary that dies at the end of this statement, while its coroutine may still
// be waiting, and captures would die with it.
void DailyChallengeManager::SaveDate() {
    engine::Forget([]() -> engine::Task<void> {
        std::shared_ptr<Archive> archive = ArchiveHandle();
        if (!archive) {
            archive = co_await runtime::Archives::GetArchiveAsync<Archive>(std::string(ArchiveName));
            // The start-up's read failed and the record began anew: a record this read finds is the
            // player's, and the new one only adds to it (once, whichever save gets here first).
            if (!ArchiveHandle()) {
                // Set before the merge and with no wait in between, so another save that was
                // waiting for the same archive finds the handle filled and skips the merge.
                ArchiveHandle() = archive;
                if (const std::optional<DailyChallengeCompleteData> stored = archive->Value()) {
                    dailyChallengeCompleteData = Merge(*stored, dailyChallengeCompleteData);
                }
            }
        }
        // The record as it stands when the archive is at hand: a later change has its own save.
        archive->SetValue(dailyChallengeCompleteData);
        if (!co_await archive->Save()) {
            engine::Console::LogError("[DailyChallengeManager] challenge_info was not saved: " +
                                      archive->LastSaveError().value_or("unknown error"));
        }
    }());
}

DailyChallengeMonthData& DailyChallengeManager::GetMonthData(int year, int month) {
    return dailyChallengeCompleteData.GetMonthData(year, month);
}

// Asks about the calendar's today, not about the chosen challenge date.
bool DailyChallengeManager::IsCompleteToday() {
    const engine::LocalDate today = Today();
    return Contains(GetMonthData(today.year, today.month).DayList, today.day);
}

// Finds the latest day not yet won, walking back from today to the first of the previous month. On
// 2 May, with May 1 and 2 and April 30 won, it gives April 29. Nothing is returned when both
// months are complete up to today.
std::optional<engine::LocalDate> DailyChallengeManager::GetLatelyDateTime() {
    const engine::LocalDate today = Today();
    const engine::LocalDate before = engine::Calendar::PreviousMonth(today);
    engine::LocalDate at = today;
    while (true) {
        if (at.day != 0) {
            if (!Contains(GetMonthData(at.year, at.month).DayList, at.day)) {
                return at;
            }
            // Day 0 is the mark that this month is used up; the next round then changes month or
            // stops.
            --at.day;
            continue;
        }
        if (at.year == before.year && at.month == before.month) {
            return std::nullopt;
        }
        // The day is 0 here, which is no date, so the first of the month is passed instead. In
        // January this leads to December of the year before.
        at = engine::Calendar::PreviousMonth(engine::LocalDate{at.year, at.month, 1});
        at.day = engine::Calendar::DaysInMonth(at.year, at.month);
    }
}

// The first five wins follow a fixed order, and after that levels are drawn from a bag without
// repeats until it is empty. The fixed part moves on with wins and not with tries, so a lost level
// comes up again.
int DailyChallengeManager::ChooseLevel(const DrawIndex& drawIndex) {
    DailyChallengeCompleteData& r = dailyChallengeCompleteData;
    if (r.completeAllCount < 5) {
        // With 3 wins so far this is FirstLevelId + 3. A negative count, which a restored record
        // could carry, is taken as 0.
        return FirstLevelId + std::max(r.completeAllCount, 0);
    }
    // A number the catalogue lacks would load nothing: it is never drawn.
    const auto missing = [](std::int32_t n) { return !HasCatalogueEntry(n); };
    if (std::any_of(r.levels.begin(), r.levels.end(), missing)) {
        engine::Console::LogError(
            "[DailyChallengeManager] the level bag names levels the coin catalogue lacks; they are left out");
        r.levels.erase(std::remove_if(r.levels.begin(), r.levels.end(), missing), r.levels.end());
    }
    if (r.levels.empty()) {
        // Refills with entries 5 to 24, at most 20 levels; entries 0 to 4 belong to the fixed
        // start.
        for (int n = 5; n <= 24; ++n) {
            if (HasCatalogueEntry(n)) {
                r.levels.push_back(n);
            }
        }
    }
    if (r.levels.empty()) {
        engine::Console::LogError(
            "[DailyChallengeManager] the coin catalogue has no level from entry 5 on; entry 0 is played");
        return FirstLevelId;
    }
    std::size_t index = 0;
    if (drawIndex) {
        // The remainder keeps a caller's draw inside the bag: 7 with five levels left becomes
        // index 2.
        index = drawIndex(r.levels.size()) % r.levels.size();
    } else {
        // The game's one seeded source, so a run with the same --seed draws the same day.
        index = static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(r.levels.size())));
    }
    // The level is read before its entry is erased, because the erase shifts the later entries.
    // The bag is then saved, so a restart does not bring the drawn level back.
    const int level = FirstLevelId + r.levels[index];
    r.levels.erase(r.levels.begin() + static_cast<std::ptrdiff_t>(index));
    SaveDate();
    return level;
}

// The level goes into the role before the event is posted, so a listener that reads CurrentLevel
// during the event finds the new one. Drawing from the bag uses a level up, so each call may
// choose another.
void DailyChallengeManager::StartGame() {
    const int level = ChooseLevel();
    if (RoleComponent* role = GameManager::Role(); role != nullptr) {
        role->CurrentLevel = level;
    }
    EventBus::Instance().PostEvent<>(Events::ID_LOAD_GAME);
}

void DailyChallengeManager::CompleteDailyChallenge() {
    if (Year <= 0 || Month < 1 || Month > 12 || Day < 1 || Day > engine::Calendar::DaysInMonth(Year, Month)) {
        // A coin level played without a chosen date (a replayed record, say) completes nothing.
        engine::Console::LogError(
            fmt::format("[DailyChallengeManager] a completion without a challenge date ({0}-{1}-{2}) is ignored", Year,
                        Month, Day));
        return;
    }
    DailyChallengeMonthData& entry = GetMonthData(Year, Month);
    engine::Console::Log(fmt::format("DailyChallenge 挑战完成 完成日期：年 {0}  月 {1} 日 {2}", Year, Month, Day));
    // A day counts once: winning it again leaves the counts, the calendar note and the save
    // untouched.
    if (Contains(entry.DayList, Day)) {
        return;
    }
    DailyChallengeCompleteData& r = dailyChallengeCompleteData;
    // The counts belong to the month in which the win happens, not to the month of the day played.
    // The check is made here as well because the month may have turned since InitMonth ran.
    const int month = Today().month;
    if (month != r.currentMonth) {
        StartNewMonth(month);
    }
    ++r.completeAllCount;
    ++r.completeMonthCount;
    // Written after the month check, so the first field is today's month, which the calendar step
    // compares with its own. April 30 won in May is stored as "5#4#30".
    engine::PlayerPrefs::SetString(KeyCalendarGuide, fmt::format("{0}#{1}#{2}", r.currentMonth, Month, Day));
    entry.DayList.push_back(Day);
    SaveDate();
    BackupManager::BackupCoreData();
}

// Notes the chosen day in the ad list, apart from the won days and without touching any count. It
// relies on SetChallengeDate having been called; a day already noted is not saved again.
void DailyChallengeManager::CompleteDailyAD() {
    DailyChallengeMonthData& entry = GetMonthData(Year, Month);
    if (Contains(entry.DayAdList, Day)) {
        return;
    }
    entry.DayAdList.push_back(Day);
    SaveDate();
    BackupManager::BackupCoreData();
}

// Turns the month's wins into a number of boxes: 1 to 6 wins give 1, 7 to 13 give 2, 14 and more
// give 3, and as many as the month has days give 4.
int DailyChallengeManager::GetBoxCount() {
    const engine::LocalDate today = Today();
    const int c = dailyChallengeCompleteData.completeMonthCount;
    // Tested first, since a full month would also pass the test for 3. The goal follows the month,
    // so 30 wins are enough in April but not in May.
    if (c >= engine::Calendar::DaysInMonth(today.year, today.month)) {
        return 4;
    }
    return c > 13 ? 3 : c > 6 ? 2 : c > 0 ? 1 : 0;
}

// Types count from 0 to 3, each adding 100 gold and one more item to the one before. Any other
// number gives an empty list, so callers must expect no rewards.
std::vector<RewardData> DailyChallengeManager::GetBoxReward(int boxType) {
    using T = RewardType;
    switch (boxType) {
    case 0: return {{T::GOLD, 100}, {T::BOMB, 1}};
    case 1: return {{T::GOLD, 200}, {T::BOMB, 1}, {T::ROCKET, 1}};
    case 2: return {{T::GOLD, 300}, {T::BOMB, 1}, {T::ROCKET, 1}, {T::H_LASER, 1}};
    case 3: return {{T::GOLD, 400}, {T::BOMB, 1}, {T::ROCKET, 1}, {T::H_LASER, 1}, {T::NECTAR, 1}};
    default: return {};
    }
}

// Changes the record in memory only; the new month reaches the file with the next SaveDate. Within
// the same month it does nothing, so it can be called repeatedly.
void DailyChallengeManager::InitMonth() {
    const int month = Today().month;
    if (month != dailyChallengeCompleteData.currentMonth) {
        StartNewMonth(month);
    }
}

// Does not compare months first: each call sets the month's counts back to 0, even within the same
// month, and saves at once.
void DailyChallengeManager::MonthChange() {
    StartNewMonth(Today().month);
    SaveDate();
}

// Copies the counts and the lists of this month and the previous one into the backup; older months
// are left out.
void DailyChallengeManager::BackData(BackupData& backup) {
    const DailyChallengeCompleteData& r = dailyChallengeCompleteData;
    backup.dailyChallenge_CurrentMonth = r.currentMonth;
    backup.dailyChallenge_CompleteMonthCount = r.completeMonthCount;
    backup.dailyChallenge_OpenBoxCount = r.openBoxCount;
    backup.dailyChallenge_CompleteAllCount = r.completeAllCount;
    const engine::LocalDate today = Today();
    const engine::LocalDate before = engine::Calendar::PreviousMonth(today);
    // Puts year and month in front of the days: May 2024 with days 1 and 3 won becomes 2024, 5, 1,
    // 3. RestoreBackup reads the same layout. The ad lists carry no date and belong to the day
    // list beside them.
    const auto dated = [](int year, int month, const std::vector<std::int32_t>& days) {
        std::vector<std::int32_t> list{year, month};
        list.insert(list.end(), days.begin(), days.end());
        return list;
    };
    // Copies, not references: the second GetMonthData may append a month and move the vector,
    // which would leave a reference to the first dangling.
    const DailyChallengeMonthData current = GetMonthData(today.year, today.month);
    const DailyChallengeMonthData last = GetMonthData(before.year, before.month);
    backup.dailyChallenge_CurrentMonthDay = dated(today.year, today.month, current.DayList);
    backup.dailyChallenge_CurrentMonthDayAD = current.DayAdList;
    backup.dailyChallenge_LastMonthDay = dated(before.year, before.month, last.DayList);
    backup.dailyChallenge_LastMonthDayAD = last.DayAdList;
}

void DailyChallengeManager::RestoreBackup(const BackupData& backup) {
    // A backup without this list carries no challenge data, and the present record stays as it is.
    // BackData writes at least year and month, so its lists are not empty.
    if (!backup.dailyChallenge_CurrentMonthDay || backup.dailyChallenge_CurrentMonthDay->empty()) {
        return;
    }
    DailyChallengeCompleteData& r = dailyChallengeCompleteData;
    r.currentMonth = backup.dailyChallenge_CurrentMonth;
    r.completeMonthCount = backup.dailyChallenge_CompleteMonthCount;
    r.openBoxCount = backup.dailyChallenge_OpenBoxCount;
    r.completeAllCount = backup.dailyChallenge_CompleteAllCount;
    const auto restore = [](const std::optional<std::vector<std::int32_t>>& days,
                            const std::optional<std::vector<std::int32_t>>& ads, const char* which) {
        // A month array needs its year and a month of 1 to 12; a shorter or other one is skipped.
        if (!days || days->size() < 2 || (*days)[1] < 1 || (*days)[1] > 12) {
            engine::Console::LogError(fmt::format(
                "[DailyChallengeManager] the backup's {0} has no year and month; it is not restored", which));
            return;
        }
        const int year = (*days)[0];
        const int month = (*days)[1];
        // The month comes from the backup's own header and not from today's date, so an older
        // backup still lands in the right entry.
        DailyChallengeMonthData& entry = GetMonthData(year, month);
        // Replaces the entry's days instead of adding to them. The first two values are the year
        // and month, so the days start at the third.
        entry.DayList = ValidDays(days->begin() + 2, days->end(), year, month);
        const std::vector<std::int32_t> none;
        const std::vector<std::int32_t>& adDays = ads ? *ads : none;
        // A missing ad list empties the entry's ad days. The days are checked against the month of
        // the header, as the ad list has none.
        entry.DayAdList = ValidDays(adDays.begin(), adDays.end(), year, month);
    };
    // Each month is restored on its own, so a malformed header in one does not keep the other from
    // being restored; one save then covers both.
    restore(backup.dailyChallenge_CurrentMonthDay, backup.dailyChallenge_CurrentMonthDayAD, "current month");
    restore(backup.dailyChallenge_LastMonthDay, backup.dailyChallenge_LastMonthDayAD, "last month");
    SaveDate();
}

// Adds one to today's count rather than setting a value.
void DailyChallengeManager::SetShowAdCount() { BumpTodaysCount(KeyShowAdCount); }

int DailyChallengeManager::GetShowAdCount() { return TodaysCount(KeyShowAdCount).value_or(0); }

// Months count from 1, so 1 gives "JAN" and 12 gives "DEC"; a number outside that range gives an
// empty text instead of reading past the table.
std::string DailyChallengeManager::GetMonth(int month) {
    static constexpr const char* names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

// Forgets the pointers without destroying the effects, which this class does not own.
void DailyChallengeManager::ClearCoinExplose() {
    if (bubbleExploseList.empty()) {
        return;
    }
    // The effects are the play's pool objects: they go with the session that made them.
    bubbleExploseList.clear();
}

void DailyChallengeManager::SendDailyChallenge_info_pv(int frome, int starttab) {
    const engine::LocalDate today = Today();
    const engine::LocalDate before = engine::Calendar::PreviousMonth(today);
    // Turned into text at once, so the next GetMonthData, which may move the entries, cannot
    // affect it.
    const std::string current = DayListText(GetMonthData(today.year, today.month).DayList);
    const std::string last = DayListText(GetMonthData(before.year, before.month).DayList);
    Send("daily_challenge_info_pv", {{"challenge_times", dailyChallengeCompleteData.completeMonthCount},
                                     {"challenge_when", When()},
                                     {"challenge_currentmonth_day", current},
                                     {"challenge_lastmonth_day", last},
                                     {"how", frome},
                                     {"start_tab", starttab},
                                     {"ad_times", GetShowAdCount()}});
}

void DailyChallengeManager::SendDailyChallenge_info_done(int frome) {
    Send("daily_challenge_info_done", {{"how", frome}});
}

// Reporting is also what counts the popup: the first one of the day sends 1, the next 2. The
// counter rises even when there is no analysis service, because it is bumped before Send looks for
// one.
void DailyChallengeManager::SendDailyChallenge_popup_pv() {
    Send("daily_challenge_popup_pv", {{"popup_times", BumpTodaysCount(KeyShowCount)}});
}

void DailyChallengeManager::SendDailyChallenge_popup_done(int frome) {
    Send("daily_challenge_popup_done", {{"how", frome}});
}

void DailyChallengeManager::SendDailyChallenge_home_touch() { Send("daily_challenge_home_touch", {}); }

void DailyChallengeManager::SendDailyChallenge_level_pv(int levelid, int levelreplay) {
    Send("daily_challenge_level_pv",
         Analytics::Get().AppendEvent(
             levelid, {{"level_replay", levelreplay}, {"challenge_which", Which()}, {"challenge_when", When()}}));
}

// The month's count includes this win only if CompleteDailyChallenge ran before.
void DailyChallengeManager::SendDailyChallenge_success_pv(int levelid, int star, int bulletuse) {
    // Six tenths of the coins, with the fraction cut off: 27 coins are reported as 16.
    const int rewardCoin = static_cast<int>(CoinLevelManager::Ins().coinCount * 0.6);
    Send("daily_challenge_success_pv",
         Analytics::Get().AppendEvent(levelid, {{"star", star},
                                                {"bullet_use", bulletuse},
                                                {"reward_coin", rewardCoin},
                                                {"challenge_which", Which()},
                                                {"challenge_when", When()},
                                                {"challenge_times", dailyChallengeCompleteData.completeMonthCount}}));
}

void DailyChallengeManager::SendDailyChallenge_failed_pv(int levelid, float completeRate) {
    Send("daily_challenge_failed_pv",
         Analytics::Get().AppendEvent(
             levelid, {{"complete_rate", completeRate}, {"challenge_which", Which()}, {"challenge_when", When()}}));
}

void DailyChallengeManager::SendDailyChallenge_failed_done(int frome) {
    Send("daily_challenge_failed_done", {{"how", frome}});
}

void DailyChallengeManager::SendDailyChallenge_reward_get(int which) {
    Send("daily_challenge_reward_get",
         {{"challenge_times", dailyChallengeCompleteData.completeMonthCount}, {"which", which}});
}

// Each hook forwards to a static method or shared state and captures nothing, so the hooks depend
// on no object's lifetime. Arguments are adapted on the way where the types differ, as with the
// replay flag sent as 1 or 0.
void DailyChallengeManager::InstallSeams() {
    auto& foundation = FoundationServices::Get();
    foundation.LoadDate = [] { return LoadDate(); };
    foundation.BackUpDailyChallenge = [](BackupData& backup) { BackData(backup); };
    foundation.RestoreDailyChallenge = [](const BackupData& backup) { RestoreBackup(backup); };
    // Keeps the bare address of the effect, so the list must be cleared before the effects are
    // destroyed; the ClearCoinExplose hook below does that.
    FieldServices::Get().OnCoinExplose = [](IBubbleExplose& effect) { bubbleExploseList.push_back(&effect); };
    auto& play = play::PlayServices::Get();
    play.ClearCoinExplose = [] { ClearCoinExplose(); };
    play.SendDailyChallengeLevelPv = [](int level, bool replay) { SendDailyChallenge_level_pv(level, replay ? 1 : 0); };
    play.ResetCoinCount = [] { CoinLevelManager::Ins().coinCount = 0; };
    play.CompleteDailyChallenge = [] { CompleteDailyChallenge(); };
    play.SendDailyChallengeSuccessPv = [](int level, int stars, int bullets) {
        SendDailyChallenge_success_pv(level, stars, bullets);
    };
    auto& ui = ui::UiServices::Get();
    ui.SendDailyChallengeFailedPv = [](int level, float rate) { SendDailyChallenge_failed_pv(level, rate); };
    ui.SendDailyChallengeFailedDone = [](int choice) { SendDailyChallenge_failed_done(choice); };
    auto& store = StoreServices::Get();
    store.IsCompleteToday = [] { return IsCompleteToday(); };
    store.SendDailyChallenge_home_touch = [] { SendDailyChallenge_home_touch(); };
}

// Touches memory only, not the file or the stored preferences. With the handle empty, the next
// SaveDate fetches the archive again and merges what it finds into the record.
void DailyChallengeManager::ResetForTests() {
    dailyChallengeCompleteData = {};
    ArchiveHandle().reset();
    Year = Month = 0;
    bubbleExploseList.clear();
    ShouldShowDailyDialog = true;
    OpenDailyChallengeDialog = false;
    OpenLevelDialogGuide = false;
}

} // namespace game::progression
