#pragma once

#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "game/foundation/hub/DailyChallengeToday.h"
#include "progression/rewards/RewardData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {
class IBubbleExplose;
class BackupData;
} // namespace game

namespace game::progression {

/// One month of the challenge: the days won and the days whose replay advertisement was watched.
struct DailyChallengeMonthData {
    std::int32_t Year = 0;
    std::int32_t Month = 0;
    std::vector<std::int32_t> DayList;
    std::vector<std::int32_t> DayAdList;
    bool operator==(const DailyChallengeMonthData&) const = default;
};

/// The stored record ("challenge_info"). The month counters are keyed by the month number alone:
/// a player back after a year in the same month keeps the old counts (the file has no year for them).
struct DailyChallengeCompleteData {
    std::int32_t currentMonth = 0;
    std::int32_t completeMonthCount = 0;
    std::int32_t openBoxCount = 0;
    std::int32_t completeAllCount = 0;
    std::vector<std::int32_t> levels;
    std::vector<DailyChallengeMonthData> dailyChallengeMonthDatas;

    /// The first entry of that month; a new one is appended when there is none.
    DailyChallengeMonthData& GetMonthData(std::int32_t year, std::int32_t month);
    bool operator==(const DailyChallengeCompleteData&) const = default;
};

void to_json(nlohmann::ordered_json& json, const DailyChallengeMonthData& data);
void from_json(const nlohmann::ordered_json& json, DailyChallengeMonthData& data);
void to_json(nlohmann::ordered_json& json, const DailyChallengeCompleteData& data);
void from_json(const nlohmann::ordered_json& json, DailyChallengeCompleteData& data);

/// The daily challenge: the month record, the challenge date of the next play, the level choice,
/// completions and advertisement marks, the month's boxes, the backup fields, the guides' flags and
/// the feature's events. Static, main thread.
class DailyChallengeManager : public DailyChallengeToday {
public:
    static constexpr std::string_view ArchiveName = "challenge_info";
    static constexpr std::string_view KeyCalendarGuide = "need_daily_calendar_guide";
    static constexpr std::string_view KeyShowAdCount = "DailyChallengeShowAdCount";
    static constexpr std::string_view KeyShowCount = "DailyChallengeShowCount";
    /// The top level from which the challenge is offered.
    static constexpr int UnlockTopLevel = 13;
    static constexpr int FirstLevelId = 1000000;

    static inline DailyChallengeCompleteData dailyChallengeCompleteData;
    static inline int Year = 0;
    static inline int Month = 0;
    /// Coin bursts of the current play (the effects go back to their pools by themselves; only
    /// whether there were any is read).
    static inline std::vector<const IBubbleExplose*> bubbleExploseList;
    static inline bool ShouldShowDailyDialog = true;
    static inline bool OpenDailyChallengeDialog = false;
    /// The draw of the level bag: an index in [0, size).
    using DrawIndex = std::function<std::size_t(std::size_t size)>;

    /// The feature is on and the player's top level reached it.
    static bool Unlocked();

    /// Reads "challenge_info"; a missing or unreadable one gives a new record (logged).
    static engine::Task<void> LoadDate();
    /// Stores the record without waiting; a failed write is logged.
    static void SaveDate();
    static DailyChallengeMonthData& GetMonthData(int year, int month);
    static bool IsCompleteToday();
    /// The latest day from today back to the first of the previous month not yet complete.
    static std::optional<engine::LocalDate> GetLatelyDateTime();
    /// Chooses the level, makes it current and posts the load.
    static void StartGame();
    /// The level id the next start plays (draws from the bag, saving it, from the sixth on); the draw
    /// is the game's seeded random unless one is given.
    static int ChooseLevel(const DrawIndex& drawIndex = {});
    static void CompleteDailyChallenge();
    static void CompleteDailyAD();
    static int GetBoxCount();
    static std::vector<RewardData> GetBoxReward(int boxType);
    static void InitMonth();
    static void MonthChange();
    static void BackData(BackupData& backup);
    static void RestoreBackup(const BackupData& backup);
    static void SetShowAdCount();
    static int GetShowAdCount();
    static std::string GetMonth(int month);
    static void ClearCoinExplose();

    /// Today's local date, from the engine's wall clock and zone.
    static engine::LocalDate Today();
    /// Sets the challenge date (and its month's name).
    static void SetChallengeDate(const engine::LocalDate& date);
    /// "a#b" or "a#b#c" of decimal numbers, exactly `count` fields; nothing otherwise.
    static std::optional<std::vector<int>> ParseFields(std::string_view text, std::size_t count);

    static void SendDailyChallenge_info_pv(int frome, int starttab);
    static void SendDailyChallenge_info_done(int frome);
    static void SendDailyChallenge_popup_pv();
    static void SendDailyChallenge_popup_done(int frome);
    static void SendDailyChallenge_home_touch();
    static void SendDailyChallenge_level_pv(int levelid, int levelreplay);
    static void SendDailyChallenge_success_pv(int levelid, int star, int bulletuse);
    static void SendDailyChallenge_failed_pv(int levelid, float completeRate);
    static void SendDailyChallenge_failed_done(int frome);
    static void SendDailyChallenge_reward_get(int which);

    /// Fills the seams of the lower layers and the record's load at start-up.
    static void InstallSeams();
    static void ResetForTests();
};

} // namespace game::progression
