/*
 * Turns application, screen, notification, save, season and bonus moments into named analytics
 * events. The methods keep no state of their own: they convert their arguments to 64-bit integers
 * or text and hand them to Send, or to SendLevel where a level belongs to the event. Some
 * arguments are zero-based and are raised by one here, others go out unchanged, so callers must
 * know which form a method takes. AppOpen is the one with real work, deriving local time and
 * weekday from the wall clock.
 */
#include "analytics/game/GameAnalytics.h"
#include "engine/core/Engine.h"
#include "game/foundation/FoundationServices.h"

#include <string>

// The events outside the play of a level: the application, screens and progression features.

namespace game {

namespace {

constexpr std::int64_t MsPerMinute = 60000;
constexpr std::int64_t MinutesPerDay = 1440;

/// Floor division, so times before 1970 still give a minute of the day in 0..1439.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

// Gives a fixed five-character text: 7 and 5 become "07:05".
std::string GameAnalytics::ClockText(int hour, int minute) {
    // Digits by hand: the invariant culture's form whatever the process locale.
    const auto two = [](int value) {
        // Keeps both characters digits for odd input: -3 becomes 00 and 123 becomes 23.
        value = value < 0 ? 0 : value % 100;
        return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
    };
    return two(hour) + ":" + two(minute);
}

// Monday to Saturday keep 1 to 6 and Sunday moves from 0 to 7, so the week ends with it. Expects
// 0..6.
int GameAnalytics::WeekdayNumber(int daysSinceSunday) { return daysSinceSunday == 0 ? 7 : daysSinceSunday; }

// The zone offset is added before the split into day and minute, so clock text and weekday both
// follow local time. At 23:30 UTC with an offset of 60 minutes, the event says "00:30" and the
// next day's weekday.
void GameAnalytics::AppOpen() {
    engine::WallClock& wall = engine::Engine::Current().Wall();
    const std::int64_t localMinutes = FloorDiv(wall.UtcNowMs(), MsPerMinute) + wall.LocalOffsetMinutes();
    // For 1470 local minutes this is day 1, with minute 30 left over: "00:30", and (1 + 4) % 7 =
    // 5, a Friday.
    const std::int64_t day = FloorDiv(localMinutes, MinutesPerDay);
    // Rounding down keeps the rest in 0..1439 even before 1970: -30 gives day -1 and minute 1410,
    // which is 23:30 on a Wednesday. The cast to int therefore cannot overflow.
    const int minuteOfDay = static_cast<int>(localMinutes - day * MinutesPerDay);
    // 1970-01-01 was a Thursday (4 days after a Sunday).
    const int daysSinceSunday = static_cast<int>(((day + 4) % 7 + 7) % 7);
    const bool fromNotification = hooks::Ask(FoundationServices::Get().OpenedFromNotification);
    Send("app_open", {{"time", ClockText(minuteOfDay / 60, minuteOfDay % 60)},
                      {"week", static_cast<std::int64_t>(WeekdayNumber(daysSinceSunday))},
                      {"from", std::string(fromNotification ? "local_push" : "other")}});
}

// The index goes out as it came, without the +1 that LevelDialogShown applies. The user property
// carries it as text, the event as a number.
void GameAnalytics::ToppestLevelChanged(int index) {
    Property("user_level_id", std::to_string(index));
    Send("max_level_id", {{"level_id", static_cast<std::int64_t>(index)}});
}

void GameAnalytics::SplashEnter() { Send("loading_pv", {}); }

void GameAnalytics::SplashExit() { Send("loading_end", {}); }

void GameAnalytics::AppFirstOpen() { Send("app_first_open", {}); }

void GameAnalytics::AppDayActive() { Send("app_daily_active", {}); }

void GameAnalytics::PrivacyDialogShown() { Send("privacy_dialog_show", {}); }

void GameAnalytics::PrivacyDialogAccept() { Send("privacy_dialog_accept", {}); }

void GameAnalytics::BugReport(std::string_view value) { Send("BugReport", {{"arg", std::string(value)}}); }

void GameAnalytics::LevelListShown() { Send("levellist_pv", {}); }

void GameAnalytics::ClickLevel() { Send("levellist_current_level_click", {}); }

// Takes a zero-based index: 0 is sent as level 1.
void GameAnalytics::LevelDialogShown(int levelIndex) { SendLevel("levelinfo_dialog_pv", {}, levelIndex + 1); }

// The level becomes an ordinary parameter through Send and is not raised by one.
void GameAnalytics::ClearGameDialogShow(std::string_view version, int level) {
    Send("dialog_complete_all_pv", {{"version", std::string(version)}, {"level_id", static_cast<std::int64_t>(level)}});
}

void GameAnalytics::SettingsShown() { Send("settings_pv", {}); }

// The three switch events share the "mode" parameter; the event name alone tells which setting it
// belongs to.
void GameAnalytics::SwitchMusicToggle(bool on) { Send("settings_switch_music", {{"mode", Flag(on)}}); }

void GameAnalytics::SwitchSoundToggle(bool on) { Send("settings_switch_sound", {{"mode", Flag(on)}}); }

void GameAnalytics::SwitchVibrateToggle(bool on) { Send("settings_switch_vibration", {{"mode", Flag(on)}}); }

void GameAnalytics::TermsofserviceClick() { Send("settings_termsofservice_click", {}); }

void GameAnalytics::PrivacyPolicyClick() { Send("settings_privacypolicy_click", {}); }

void GameAnalytics::FeedbackClick() { Send("settings_feedback_click", {}); }

void GameAnalytics::QuitDialogShown() { Send("quit_dialog_pv", {}); }

void GameAnalytics::QuitDialogCancelClick() { Send("quit_cancel_click", {}); }

void GameAnalytics::MarkDialogShown() { Send("rate_us_pv", {}); }

void GameAnalytics::UserMarkGame() { Send("rate_us_feedback", {}); }

void GameAnalytics::FeedbackDialogShown() { Send("feedback_pv", {}); }

void GameAnalytics::UserSendFeedback() { Send("feedback_send", {}); }

// Index 0 is sent as "item_1". The click and open events number their items the same way, so one
// notification keeps one name through all three.
void GameAnalytics::OnNotifyShow(int index) {
    Send("noti_show",
         {{"type", std::string("local_push")}, {"item", std::string("item_" + std::to_string(index + 1))}});
}

void GameAnalytics::OnNotifyClick(int index) {
    Send("noti_click",
         {{"type", std::string("local_push")}, {"item", std::string("item_" + std::to_string(index + 1))}});
}

void GameAnalytics::OnOpenFromNotify(int index) {
    Send("app_open_from_noti",
         {{"type", std::string("local_push")}, {"item", std::string("item_" + std::to_string(index + 1))}});
}

// Uses the same event name as OnNotifyShow but without "type" and "item", so readers of
// "noti_show" must allow for both forms; "noti_click" below has the same two forms.
void GameAnalytics::OnNotificationShown() { Send("noti_show", {}); }

void GameAnalytics::OnNotificationClicked() { Send("noti_click", {}); }

void GameAnalytics::OnSavePv() { Send("save_pv", {}); }

// Six plain ints in a row: the compiler will not notice swapped arguments, so callers must keep
// the order of cloud level and coins, then mobile level and coins.
void GameAnalytics::OnSaveDone(int which, int cloudLV, int cloudCoin, int mobileLV, int mobileCoin, int buttionID) {
    Send("save_done", {{"which", static_cast<std::int64_t>(which)},
                       {"cloud_level_id", static_cast<std::int64_t>(cloudLV)},
                       {"cloud_coin", static_cast<std::int64_t>(cloudCoin)},
                       {"mobile_level_id", static_cast<std::int64_t>(mobileLV)},
                       {"mobile_coin", static_cast<std::int64_t>(mobileCoin)},
                       {"button", static_cast<std::int64_t>(buttionID)}});
}

void GameAnalytics::OnLoginSuccess() { Send("service_login", {}); }

// Reports both outcomes in spite of its name; result false is sent as well.
void GameAnalytics::OnFetchSuccess(bool result) { Send("fetch_core_backup", {{"result", Flag(result)}}); }

void GameAnalytics::OnSaveDemand() { Send("save_demand", {}); }

void GameAnalytics::OnSaveSuccess(int mobileLv, int mobileCoin) {
    Send("save_success", {{"mobile_level_id", static_cast<std::int64_t>(mobileLv)},
                          {"mobile_coin", static_cast<std::int64_t>(mobileCoin)}});
}

void GameAnalytics::OnNewSeasonDialogShown() { Send("season_start_dialog_pv", {}); }

void GameAnalytics::OnSeasonDialogEnter() { Send("season_start_dialog_enter_click", {}); }

void GameAnalytics::OnSeasonPv() { Send("season_pv", {}); }

// Task index 0 is sent as progress 1; the hours go out unchanged.
void GameAnalytics::OnSeasonTaskCompleted(int hoursOfSeason, int taskIndex) {
    Send("season_progress_done", {{"duration_in_hour", static_cast<std::int64_t>(hoursOfSeason)},
                                  {"progress", static_cast<std::int64_t>(taskIndex + 1)}});
}

// Numbered like the completion event, so both carry the same progress for one task.
void GameAnalytics::OnSeasonTaskGotten(int taskIndex) {
    Send("season_progress_reward_get_click", {{"progress", static_cast<std::int64_t>(taskIndex + 1)}});
}

// Takes a count, not an index, so nothing is added: three finished tasks give 3, the same number
// the task with index 2 reported.
void GameAnalytics::OnSeasonEnd(int completedCount) {
    Send("season_end", {{"progress", static_cast<std::int64_t>(completedCount)}});
}

void GameAnalytics::OnTurnTablePV() { Send("spin_pv", {}); }

void GameAnalytics::OnTurnTableSpine() { Send("spin_click", {}); }

void GameAnalytics::OnTurnTableSpineMore() { Send("spin_reward_click", {}); }

void GameAnalytics::WeeklySignPv() { Send("weekly_bonus_pv", {}); }

// Both numbers go out as given; dayOfWeek does not pass through WeekdayNumber, so its numbering is
// up to the caller.
void GameAnalytics::WeeklySignGet(int count, int dayOfWeek) {
    Send("weekly_bonus_click",
         {{"count", static_cast<std::int64_t>(count)}, {"dayOfWeek", static_cast<std::int64_t>(dayOfWeek)}});
}

// Carries the same parameters as WeeklySignGet and differs only in the event name.
void GameAnalytics::WeeklySignGetDouble(int count, int dayOfWeek) {
    Send("weekly_bonus_reward_click",
         {{"count", static_cast<std::int64_t>(count)}, {"dayOfWeek", static_cast<std::int64_t>(dayOfWeek)}});
}

} // namespace game
