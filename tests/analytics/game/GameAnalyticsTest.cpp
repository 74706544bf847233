/*
 * Checks the game's analytics facade from the call to what the backend receives. A call on
 * Analytics::Get() ends up in main->events, which Sent() copies without the two standard
 * parameters, or, for a user property, in the journal that Properties() filters. Signature reduces
 * an event to keys and value kinds for the big table, while Value fetches single values for the
 * tests of computed fields. Events pile up within a test, so the checks look at the last one, and
 * a check that nothing was sent needs the list cleared first.
 */
#include "GameAnalyticsFixture.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidPlayerStandIn.h"
#include "engine/platform/SdkCallLog.h"
#include "engine/platform/SdkStandIns.h"
#include "runtime/services/IProduct.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>

namespace analytics_test {
namespace {

using game::Analytics;
using Kelvra::EventParameter;

/// "key:kind,..." with i (64-bit integer), d (double) or s (text).
std::string Signature(const std::vector<EventParameter>& parameters) {
    // index() is the position of the held type in the parameter's variant: 0 for the 64-bit
    // integer, 1 for the double, 2 for the text. It picks the letter straight out of "ids", so a
    // change to the order of the variant's types must change that literal too. The parameters
    // {"a", 1} and {"b", 2.0} give "a:i,b:d".
    std::string text;
    for (const auto& parameter : parameters) {
        if (!text.empty()) {
            text += ",";
        }
        text += parameter.Key + ":" + "ids"[parameter.Value.index()];
    }
    return text;
}

// The parameters the facade puts behind an operation's own when the event concerns a level. Their
// order is checked as well, and rank_lid has to stay last because a later test reads it with
// back().
const std::string LevelBlock = "activity_name:s,activity_id:s,levelid:i,rank_lid:i";

// One row of the table. The call is stored and run only in the loop, so that the event list can be
// cleared right before it.
struct Case {
    const char* event;
    std::function<void()> call;
    std::string signature; ///< the operation's own parameters
    // True when the four level parameters follow the operation's own.
    bool levelBlock;
};

// The comma goes only between two filled parts: "mode:i" becomes "mode:i,activity_name:s,...",
// while an operation without parameters of its own expects the block alone, with no comma in
// front.
std::string Expected(const Case& c) {
    if (!c.levelBlock) {
        return c.signature;
    }
    return c.signature.empty() ? LevelBlock : c.signature + "," + LevelBlock;
}

TEST_F(GameAnalyticsTest, EveryOperationSendsItsNameKeysAndKindsInOrder) {
    // A row holds the event name, a call with sample arguments, the operation's own keys in
    // sending order and the level flag. The level argument is often not among the own keys:
    // PlaygroundLoaded(1, "start", 2, 30, 4) lists scene, star, score and coin, and nothing for
    // the 1. Flags are expected as integers, as in mode:i.
    const std::vector<Case> cases = {
        // Level start, tutorials and actions in a level.
        {"game_new_start", [] { Analytics::Get().SendGameNewStartEvent("start", 3); }, "scene:s", true},
        {"tutorial_start", [] { Analytics::Get().StartGuide(2, "core_switch"); }, "which:s", true},
        {"tutorial_end", [] { Analytics::Get().EndGuide(2, "core_switch", 1500); }, "which:s,duration_in_milli:i",
         true},
        {"level_pv", [] { Analytics::Get().PlaygroundLoaded(1, "start", 2, 30, 4); }, "scene:s,star:i,score:i,coin:i",
         true},
        {"level_bullet_outof_pv", [] { Analytics::Get().BulletLeft(3); }, "", true},
        {"level_bomb_charge_pv", [] { Analytics::Get().CollectedBmob(3); }, "", true},
        {"level_bomb_charge_use", [] { Analytics::Get().UseFreeBmob(3); }, "", true},
        {"level_rocket_charge_pv", [] { Analytics::Get().CollectedRocket(3); }, "", true},
        {"level_rocket_charge_use", [] { Analytics::Get().UseFreeRocket(3); }, "", true},
        {"level_switch_click", [] { Analytics::Get().SwitchBullt(3); }, "", true},
        {"flurry_zone_enter", [] { Analytics::Get().SendFlurryZoneEnter(3); }, "", true},
        {"level_ad_bullet_show", [] { Analytics::Get().RewardBulletShown(3); }, "", true},
        {"level_ad_bullet_click", [] { Analytics::Get().RewardBulletAction(3); }, "", true},
        // Victory.
        {"success_clear", [] { Analytics::Get().OnVictoryEvent(3, 2, 100, 40, 12, 1, false); },
         "star:i,score:i,duration_in_sec:i,bullet_use:i,tool_use:i,scene:s", true},
        {"success_dialog_pv", [] { Analytics::Get().VictoryDialogShown(3, 2, 100, 40, 12, 1, true); },
         "star:i,score:i,duration_in_sec:i,bullet_use:i,tool_use:i,scene:s", true},
        {"level_success_anim_skip", [] { Analytics::Get().SkipVictory("3"); }, "level_id:s", false},
        {"success_dialog_next_click", [] { Analytics::Get().VictoryDialogNext("3"); }, "level_id:s", false},
        {"success_dialog_close_click", [] { Analytics::Get().VictoryDialogClose(3); }, "", true},
        {"level_success_retry_click", [] { Analytics::Get().OnSuccessRetryClick(3); }, "", true},
        {"treasure_pv", [] { Analytics::Get().BoxShown(3); }, "", true},
        {"treasure_2x_click", [] { Analytics::Get().DoublePropClick(3); }, "", true},
        // Pause.
        {"pause_dialog_pv", [] { Analytics::Get().PauseDialogShown(3); }, "", true},
        {"pause_dialog_switch_music", [] { Analytics::Get().PauseSwitchMusicToggle(true, 3); }, "mode:i", true},
        {"pause_dialog_switch_sound", [] { Analytics::Get().PauseSwitchSoundToggle(false, 3); }, "mode:i", true},
        {"pause_dialog_switch_vibration", [] { Analytics::Get().PauseSwitchVibrationToggle(true, 3); }, "mode:i", true},
        {"pause_dialog_home_click", [] { Analytics::Get().PauseBackHome(3, 9, 4, 0.25f, 1); },
         "duration_in_sec:i,remainBullet:i,complete_rate:d,tool_use:i", true},
        {"pause_dialog_replay_click", [] { Analytics::Get().PauseRestar(3, 9, 4, 0.25f, 1); },
         "duration_in_sec:i,remainBullet:i,complete_rate:d,tool_use:i", true},
        // Defeat: the revive window leaves its play-on count out.
        {"failed_dialog_revive_pv", [] { Analytics::Get().RecoveryDialogShow(3, 1, 50, 30, 0.5f, 2, 7); },
         "star:i,score:i,duration_in_sec:i,complete_rate:d,tool_use:i", true},
        {"failed_dialog_revive_playon_click", [] { Analytics::Get().PlayOnRecovery(3); }, "", true},
        {"failed_dialog_revive_ad_click", [] { Analytics::Get().RewardVideoRecovery(3, true); }, "outof_coin:i", true},
        {"failed_dialog_retry_pv", [] { Analytics::Get().RetryDialogShown(3, false); }, "outof_coin:i", true},
        {"failed_dialog_retry_click", [] { Analytics::Get().RetryClick(3); }, "", true},
        {"motivate_success", [] { Analytics::Get().SendMotivateEvent(2, 3); }, "where:i", true},
        // Boss and coin levels: no level block.
        {"boss_ready", [] { Analytics::Get().BossLevelGotten(7); }, "level_id:s", false},
        {"boss_ready_btn_click", [] { Analytics::Get().BossConfirmClicked(7); }, "level_id:s", false},
        {"boss_tutorial_1_start", [] { Analytics::Get().BossGuideButton(); }, "", false},
        {"boss_tutorial_2_start", [] { Analytics::Get().BossGuideConfirm(); }, "", false},
        {"boss_tutorial_3_start", [] { Analytics::Get().BossGuideEnergy(); }, "", false},
        {"coin_appear_alert_pv", [] { Analytics::Get().CoinLevelAppeard(5); }, "coin_level_id:i", false},
        {"coin_headphones_pv", [] { Analytics::Get().CoinLevelHeadphonesGuide(5); }, "coin_level_id:i", false},
        {"coin_ready_start_pv", [] { Analytics::Get().CoinLevelStartGuide(5); }, "coin_level_id:i", false},
        {"coin_game_play_pv", [] { Analytics::Get().CoinLevelGamePlay(5); }, "coin_level_id:i", false},
        {"coin_end", [] { Analytics::Get().CoinLevelEnd(5, 1, 2, 3, 1); },
         "coin_level_id:i,is_success:i,speed:i,collect_num:i,music_open:i", false},
        {"coin_get_rewards_pv", [] { Analytics::Get().CoinLevelGetRewards(5, 2); }, "coin_level_id:i,which:i", false},
        {"coin_revival_click", [] { Analytics::Get().CoinLevelRevival(5); }, "coin_level_id:i", false},
        {"coin_pause_pv", [] { Analytics::Get().CoinLevelPause(5); }, "coin_level_id:i", false},
        {"coin_game_resume_pv", [] { Analytics::Get().CoinLevelCountDown(5); }, "coin_level_id:i", false},
        {"coin_game_congr_pv", [] { Analytics::Get().CoinLevelWinAnim(5); }, "coin_level_id:i", false},
        {"coin_getx2_click", [] { Analytics::Get().CoinLevelGetDouble(5); }, "coin_level_id:i", false},
        {"behavior_done", [] { Analytics::Get().SendBehaviorDone(4); }, "which:i", false},
        {"pop_by_switch", [] { Analytics::Get().SendPopBySwitch("12_7"); }, "shoot_id:s", false},
        {"pop_by_bounce", [] { Analytics::Get().SendPopByBounce("12_7", 2); }, "shoot_id:s,count:i", false},
        {"drop", [] { Analytics::Get().SendDrop("12_7", 5); }, "shoot_id:s,count:i", false},
        // Economy: the level block of the profile's current level.
        {"coin_get", [] { Analytics::Get().SendCoinGet("spin_1", 50, 150); },
         "scene:s,amount:i,current:i,max_level_id:i", true},
        {"tool_get", [] { Analytics::Get().SendToolGet("unlock", 4, 1, 1); },
         "scene:s,which:s,amount:i,current:i,current_all:i,max_level_id:i", true},
        {"coin_use", [] { Analytics::Get().SendCoinUse("revive", 100, 50); },
         "scene:s,amount:i,current:i,max_level_id:i", true},
        {"level_tool_use", [] { Analytics::Get().SendToolUse("tool_bomb", 1, 0); },
         "which:s,amount:i,current:i,current_all:i,scene:s,max_level_id:i", true},
        {"tool_buy_dialog_pv", [] { Analytics::Get().BuyPropDialogShown(3, "tool_lightning"); }, "which:s", true},
        {"tool_buy_dialog_buy", [] { Analytics::Get().BuyProp(3, "tool_bomb", 1); }, "which:s,enough:i", true},
        {"tool_buy_dialog_close", [] { Analytics::Get().BuyPropDialogClosed(3, "tool_bomb", true); },
         "which:s,out_of_coin:i", true},
        {"outof_coin_dialog_pv", [] { Analytics::Get().OutofCoinDialogShown(3, "revive_playon"); }, "which:s", true},
        {"store_pv", [] { Analytics::Get().OpenStore(0); }, "configGroup:i", false},
        {"pd_show_pv", [] { Analytics::Get().ShowPurchaseWindow("starterpack"); }, "p_id:s", false},
        {"pd_buy_click", [] { Analytics::Get().BuyClick("com.x.pack"); }, "p_id:s", false},
        {"pd_buy_done", [] { Analytics::Get().BuySuccess("com.x.pack"); }, "p_id:s", false},
        {"pd_buy_cancled", [] { Analytics::Get().BuyCancled("com.x.pack"); }, "p_id:s", false},
        {"pd_buy_failed", [] { Analytics::Get().BuyFail("com.x.pack"); }, "p_id:s", false},
        {"on_purchase_failed", [] { Analytics::Get().PurchaseFailed("starterpack", "com.x.pack", true, "Cancelled"); },
         "p_id:s,error_msg:s,scene:s", true},
        // Application, screens and features.
        {"app_open", [] { Analytics::Get().AppOpen(); }, "time:s,week:i,from:s", false},
        {"loading_pv", [] { Analytics::Get().SplashEnter(); }, "", false},
        {"loading_end", [] { Analytics::Get().SplashExit(); }, "", false},
        {"app_first_open", [] { Analytics::Get().AppFirstOpen(); }, "", false},
        {"app_daily_active", [] { Analytics::Get().AppDayActive(); }, "", false},
        {"privacy_dialog_show", [] { Analytics::Get().PrivacyDialogShown(); }, "", false},
        {"privacy_dialog_accept", [] { Analytics::Get().PrivacyDialogAccept(); }, "", false},
        {"BugReport", [] { Analytics::Get().BugReport("TurnTableComponent#SpineMoreReward#this"); }, "arg:s", false},
        {"lowMemory", [] { Analytics::Get().SendEvent("lowMemory"); }, "", false},
        {"RewardTwice", [] { Analytics::Get().SendEvent("RewardTwice", "arg", "trigger"); }, "arg:s", false},
        {"levellist_pv", [] { Analytics::Get().LevelListShown(); }, "", false},
        {"levellist_current_level_click", [] { Analytics::Get().ClickLevel(); }, "", false},
        {"levelinfo_dialog_pv", [] { Analytics::Get().LevelDialogShown(0); }, "", true},
        {"max_level_id", [] { Analytics::Get().ToppestLevelChanged(4); }, "level_id:i", false},
        {"dialog_complete_all_pv", [] { Analytics::Get().ClearGameDialogShow("1.0.3", 500); }, "version:s,level_id:i",
         false},
        {"settings_pv", [] { Analytics::Get().SettingsShown(); }, "", false},
        {"settings_switch_music", [] { Analytics::Get().SwitchMusicToggle(true); }, "mode:i", false},
        {"settings_switch_sound", [] { Analytics::Get().SwitchSoundToggle(true); }, "mode:i", false},
        {"settings_switch_vibration", [] { Analytics::Get().SwitchVibrateToggle(false); }, "mode:i", false},
        {"settings_termsofservice_click", [] { Analytics::Get().TermsofserviceClick(); }, "", false},
        {"settings_privacypolicy_click", [] { Analytics::Get().PrivacyPolicyClick(); }, "", false},
        {"settings_feedback_click", [] { Analytics::Get().FeedbackClick(); }, "", false},
        {"quit_dialog_pv", [] { Analytics::Get().QuitDialogShown(); }, "", false},
        {"quit_cancel_click", [] { Analytics::Get().QuitDialogCancelClick(); }, "", false},
        {"rate_us_pv", [] { Analytics::Get().MarkDialogShown(); }, "", false},
        {"rate_us_feedback", [] { Analytics::Get().UserMarkGame(); }, "", false},
        {"feedback_pv", [] { Analytics::Get().FeedbackDialogShown(); }, "", false},
        {"feedback_send", [] { Analytics::Get().UserSendFeedback(); }, "", false},
        {"noti_show", [] { Analytics::Get().OnNotifyShow(4); }, "type:s,item:s", false},
        {"noti_click", [] { Analytics::Get().OnNotifyClick(0); }, "type:s,item:s", false},
        {"app_open_from_noti", [] { Analytics::Get().OnOpenFromNotify(0); }, "type:s,item:s", false},
        {"noti_show", [] { Analytics::Get().OnNotificationShown(); }, "", false},
        {"noti_click", [] { Analytics::Get().OnNotificationClicked(); }, "", false},
        {"save_pv", [] { Analytics::Get().OnSavePv(); }, "", false},
        {"save_done", [] { Analytics::Get().OnSaveDone(1, 20, 300, 10, 200, 1); },
         "which:i,cloud_level_id:i,cloud_coin:i,mobile_level_id:i,mobile_coin:i,button:i", false},
        {"service_login", [] { Analytics::Get().OnLoginSuccess(); }, "", false},
        {"fetch_core_backup", [] { Analytics::Get().OnFetchSuccess(true); }, "result:i", false},
        {"save_demand", [] { Analytics::Get().OnSaveDemand(); }, "", false},
        {"save_success", [] { Analytics::Get().OnSaveSuccess(10, 200); }, "mobile_level_id:i,mobile_coin:i", false},
        {"season_start_dialog_pv", [] { Analytics::Get().OnNewSeasonDialogShown(); }, "", false},
        {"season_start_dialog_enter_click", [] { Analytics::Get().OnSeasonDialogEnter(); }, "", false},
        {"season_pv", [] { Analytics::Get().OnSeasonPv(); }, "", false},
        {"season_progress_done", [] { Analytics::Get().OnSeasonTaskCompleted(30, 2); }, "duration_in_hour:i,progress:i",
         false},
        {"season_progress_reward_get_click", [] { Analytics::Get().OnSeasonTaskGotten(3); }, "progress:i", false},
        {"season_end", [] { Analytics::Get().OnSeasonEnd(3); }, "progress:i", false},
        {"spin_pv", [] { Analytics::Get().OnTurnTablePV(); }, "", false},
        {"spin_click", [] { Analytics::Get().OnTurnTableSpine(); }, "", false},
        {"spin_reward_click", [] { Analytics::Get().OnTurnTableSpineMore(); }, "", false},
        {"weekly_bonus_pv", [] { Analytics::Get().WeeklySignPv(); }, "", false},
        {"weekly_bonus_click", [] { Analytics::Get().WeeklySignGet(2, 7); }, "count:i,dayOfWeek:i", false},
        {"weekly_bonus_reward_click", [] { Analytics::Get().WeeklySignGetDouble(2, 7); }, "count:i,dayOfWeek:i", false},
        {"puton_level_start_3", [] { Analytics::Get().PutonEvent("puton_level_start_3"); }, "", false},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message. noti_show and noti_click stand in two rows each;
        // there the expected signature, with or without type and item, tells the rows apart.
        SCOPED_TRACE(c.event);
        // Without this, a call that sends nothing would be judged by the event of the row before.
        main->events.clear();
        c.call();
        const auto sent = Sent();
        // This one must be fatal, since back() on an empty vector is undefined. It ends the whole
        // test, so the rows after it are not run.
        ASSERT_FALSE(sent.empty());
        // Only the last event is compared, so an operation may send others ahead of it.
        EXPECT_EQ(sent.back().EventName, c.event);
        EXPECT_FALSE(sent.back().IsSensitivity);
        // One text compares keys, kinds and order together. Values are left to the tests further
        // down.
        EXPECT_EQ(Signature(sent.back().Parameters), Expected(c));
    }
}

/// The value of a parameter of the last event sent.
template <typename T>
T Value(const Kelvra::EventInfo& event, const std::string& key) {
    // The first parameter with the key wins. T has to be the type the variant holds: asking for
    // std::int64_t where a text is stored makes std::get throw std::bad_variant_access.
    for (const auto& parameter : event.Parameters) {
        if (parameter.Key == key) {
            return std::get<T>(parameter.Value);
        }
    }
    // A function that returns a value cannot use ASSERT, so the failure is recorded and the test
    // goes on. The T{} returned next may equal what the caller expects, such as 0 or an empty
    // text, but the recorded failure still fails the test.
    ADD_FAILURE() << "no parameter " << key << " in " << event.EventName;
    return T{};
}

TEST_F(GameAnalyticsTest, TheLevelBlockSplitsClassicAndDailyAtOneMillion) {
    // The first field goes into the call; the other three are what the level block must carry for
    // it.
    struct Level {
        int level;
        const char* name;
        const char* id;
        std::int64_t levelid;
    };
    // The field is sent plus one, so 0 here is the rank_lid of 1 expected in each row.
    role->CurrentLevelRankLib = 0;
    // The rows lie on both sides of 1000000. From there on the level is daily and a million is
    // taken off: 1000005 gives 5 and 1000000 itself gives 0. Below it the number is sent as it is,
    // without a lower bound, so 0 and -3 stay 0 and -3.
    for (const Level& c : std::vector<Level>{{999999, "classic", "0", 999999},
                                             {1000000, "daily", "1", 0},
                                             {1000001, "daily", "1", 1},
                                             {1000005, "daily", "1", 5},
                                             {0, "classic", "0", 0},
                                             {-3, "classic", "0", -3}}) {
        SCOPED_TRACE(c.level);
        main->events.clear();
        Analytics::Get().BulletLeft(c.level);
        // This has to be a copy. Sent() returns a temporary vector that is gone after the
        // statement, and a reference into it would dangle.
        const auto event = Sent().back();
        EXPECT_EQ(Value<std::string>(event, "activity_name"), c.name);
        EXPECT_EQ(Value<std::string>(event, "activity_id"), c.id);
        EXPECT_EQ(Value<std::int64_t>(event, "levelid"), c.levelid);
        EXPECT_EQ(Value<std::int64_t>(event, "rank_lid"), 1);
    }
    // AppendEvent copies the caller's parameters first.
    EXPECT_EQ(Signature(Analytics::Get().AppendEvent(3, {})), LevelBlock);
    // One parameter of each kind: the caller's three keep their order and the block follows. The
    // empty list above gives the block alone.
    EXPECT_EQ(Signature(Analytics::Get().AppendEvent(3, {{"a", 1}, {"b", 2.0}, {"c", "x"}})),
              "a:i,b:d,c:s," + LevelBlock);
    role->CurrentLevelRankLib = 6;
    // rank_lid is last in the block, and 6 is sent as 7.
    EXPECT_EQ(std::get<std::int64_t>(Analytics::Get().AppendEvent(3, {}).back().Value), 7);
}

TEST_F(GameAnalyticsTest, ComputedValuesFollowTheirRules) {
    // Only the last argument differs between the two calls: true is sent as scene "retry", false
    // as "start".
    Analytics::Get().OnVictoryEvent(3, 2, 100, 40, 12, 1, true);
    EXPECT_EQ(Value<std::string>(Sent().back(), "scene"), "retry");
    Analytics::Get().OnVictoryEvent(3, 2, 100, 40, 12, 1, false);
    EXPECT_EQ(Value<std::string>(Sent().back(), "scene"), "start");
    // Floats are widened unchanged.
    Analytics::Get().PauseBackHome(3, 9, 4, 0.25f, 1);
    // 0.25 has an exact binary form, so it cannot show a rounding; the values after it can.
    EXPECT_EQ(Value<double>(Sent().back(), "complete_rate"), 0.25);
    Analytics::Get().PauseBackHome(3, 9, 4, 0.1f, 1);
    // 0.1f is the float nearest to 0.1 and reads 0.10000000149011612 as a double. Going through
    // text or rounding to 0.1 on the way would break this.
    EXPECT_EQ(Value<double>(Sent().back(), "complete_rate"), 0.10000000149011612);
    Analytics::Get().RecoveryDialogShow(3, 1, 50, 30, 0.3f, 2, 7);
    EXPECT_EQ(Value<double>(Sent().back(), "complete_rate"), 0.30000001192092896);
    // A tutorial carries the index, a level action the number.
    Analytics::Get().StartGuide(2, "tool_bomb");
    // StartGuide sends its 2 without a shift, whereas LevelDialogShown at the end of this test
    // turns 0 into 1.
    EXPECT_EQ(Value<std::int64_t>(Sent().back(), "levelid"), 2);
    Analytics::Get().BossLevelGotten(7);
    // The number gets a prefix, so this level_id is a text and has to be read as one.
    EXPECT_EQ(Value<std::string>(Sent().back(), "level_id"), "boss_7");
    Analytics::Get().RewardVideoRecovery(3, true);
    EXPECT_EQ(Value<std::int64_t>(Sent().back(), "outof_coin"), 1);
    Analytics::Get().OpenStore(3);
    // The argument counts from 0 and the value sent from 1, so 3 becomes 4.
    EXPECT_EQ(Value<std::int64_t>(Sent().back(), "configGroup"), 4);
    Analytics::Get().OnNotifyShow(4);
    // The same shift inside a text: 4 gives item_5, and 0 below gives item_1.
    EXPECT_EQ(Value<std::string>(Sent().back(), "item"), "item_5");
    Analytics::Get().OnNotifyClick(0);
    EXPECT_EQ(Value<std::string>(Sent().back(), "item"), "item_1");
    EXPECT_EQ(Value<std::string>(Sent().back(), "type"), "local_push");
    Analytics::Get().OnSeasonEnd(3);
    // The season's end sends the progress as passed, while a collected task sends it plus one. The
    // same 3 is therefore 3 here and 4 below, and the two calls cannot share one rule.
    EXPECT_EQ(Value<std::int64_t>(Sent().back(), "progress"), 3);
    Analytics::Get().OnSeasonTaskGotten(3);
    EXPECT_EQ(Value<std::int64_t>(Sent().back(), "progress"), 4);
    Analytics::Get().LevelDialogShown(0);
    EXPECT_EQ(Value<std::int64_t>(Sent().back(), "levelid"), 1);
}

TEST_F(GameAnalyticsTest, AWidenedFloatReachesTheCallLogExactly) {
    Analytics::Get().PauseBackHome(3, 9, 4, 0.3f, 1);
    engine::SdkParameters parameters;
    // Read from main->events and not through Sent(), so the two standard parameters are handed on
    // as well.
    for (const auto& parameter : main->events.back().Parameters) {
        // visit passes on the held value in its own type, so the double reaches the log as a
        // double and is not turned into text here.
        std::visit([&](const auto& value) { parameters.emplace_back(parameter.Key, value); }, parameter.Value);
    }
    engine::AnalyticsSdk::LogEvent(main->events.back().EventName, parameters); // as the analytics backend hands it
    // The file is read once, without a retry, so pending entries must be written before it is
    // opened.
    engine::SdkCallLog::WaitIdle();
    std::ifstream file(engine::SdkCallLog::CurrentFile());
    // The parentheses around the first iterator are needed; without them this line would declare a
    // function named text.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Key and number are searched as one pair, so the same digits under another key do not count.
    // A failure prints the whole log.
    EXPECT_NE(text.find(R"(["complete_rate",0.30000001192092896])"), std::string::npos) << text;
}

TEST_F(GameAnalyticsTest, EconomyEventsReadTheProfile) {
    role->SetTopestLevel(8);
    // The four counts add up to 1 + 2 + 3 + 4 = 10, the current_all expected below. As they all
    // differ from 0, leaving out one of them changes the sum.
    role->SetBoomCount(1);
    role->SetPaintCount(2);
    role->SetHLaserCount(3);
    role->SetVLaserCount(4);
    // The profile's level counts from 0, so 4 is sent as levelid 5.
    role->CurrentLevel = 4;
    // Only the single values 1, 2, 4 and 8 have a name here. 3, which is 1 and 2 together, gives
    // an empty text, as do 0 and 16; a type is compared as a whole, not bit by bit.
    for (const auto& [type, which] : std::vector<std::pair<int, std::string>>{{1, "tool_lighting"},
                                                                              {2, "tool_rocket"},
                                                                              {4, "tool_bomb"},
                                                                              {8, "tool_rainbow"},
                                                                              {3, ""},
                                                                              {16, ""},
                                                                              {0, ""}}) {
        SCOPED_TRACE(type);
        main->events.clear();
        // The 7 passed here plays no part in current_all, which comes from the profile's four
        // counts.
        Analytics::Get().SendToolGet("coin_buy", type, 3, 7);
        const auto event = Sent().back();
        EXPECT_EQ(Value<std::string>(event, "which"), which);
        EXPECT_EQ(Value<std::int64_t>(event, "current_all"), 10);
        EXPECT_EQ(Value<std::int64_t>(event, "max_level_id"), 8);
        EXPECT_EQ(Value<std::int64_t>(event, "levelid"), 5);
    }
    // The scene is chosen by the level after one is added: 999998 becomes 999999 and is still
    // classic, 999999 becomes 1000000 and is daily. The scene then says daily_challenge where the
    // level block says daily, so the two texts are not interchangeable.
    role->CurrentLevel = 999998;
    Analytics::Get().SendToolUse("tool_bomb", 1, 0);
    EXPECT_EQ(Value<std::string>(Sent().back(), "scene"), "classic");
    role->CurrentLevel = 999999;
    Analytics::Get().SendToolUse("tool_bomb", 1, 0);
    EXPECT_EQ(Value<std::string>(Sent().back(), "scene"), "daily_challenge");
    EXPECT_EQ(Value<std::string>(Sent().back(), "activity_name"), "daily");
}

// A product whose fields a test can change between two calls. The accessors return references, so
// each optional has to be a member that lives as long as the product; the texts no test fills
// share one empty member.
class FakeProduct final : public Kelvra::IProduct {
public:
    std::optional<std::string> id = "com.x.pack";
    std::optional<std::string> none;
    // This and the order id start without a value, which lets the first purchase show that a
    // missing text is sent as an empty one.
    std::optional<std::string> currency;
    std::optional<std::string> orderId;
    // The result of Parse is dereferenced unchecked, so the literal must be a valid number. The
    // trailing zero matters: the decimal keeps it, and the event has to say 1.990, not 1.99.
    Kelvra::Decimal price = *Kelvra::Decimal::Parse("1.990");

    const std::optional<std::string>& Id() const override { return id; }
    Kelvra::ProductType ProductType() const override { return Kelvra::ProductType::Consumable; }
    const std::optional<std::string>& LocalizedPriceString() const override { return none; }
    const std::optional<std::string>& LocalizedTitle() const override { return none; }
    const std::optional<std::string>& LocalizedDescription() const override { return none; }
    const std::optional<std::string>& IsoCurrencyCode() const override { return currency; }
    Kelvra::Decimal LocalizedPrice() const override { return price; }
    const std::optional<std::string>& TransactionID() const override { return none; }
    const std::optional<std::string>& OrderId() const override { return orderId; }
};

TEST_F(GameAnalyticsTest, PurchaseEventsNameTheirSceneAndProduct) {
    FakeProduct product;
    // The third argument chooses the end of the scene: false gives starterpack_dialog_pv here,
    // true gives starterpack_store_pv below.
    Analytics::Get().PurchaseSuccess("starterpack", "com.x.pack", false, &product, 2);
    auto event = Sent().back();
    EXPECT_EQ(event.EventName, "on_purchase");
    // The two success events are close but not equal: this one starts with p_id and carries index,
    // while iap_pay_success starts with product_id and has no index.
    EXPECT_EQ(Signature(event.Parameters), "p_id:s,order_id:s,price:s,currency:s,index:i,scene:s," + LevelBlock);
    EXPECT_EQ(Value<std::string>(event, "scene"), "starterpack_dialog_pv");
    EXPECT_EQ(Value<std::string>(event, "order_id"), ""); // none: empty, not "null"
    EXPECT_EQ(Value<std::string>(event, "currency"), "");
    EXPECT_EQ(Value<std::string>(event, "price"), "1.990");
    product.orderId = "GPA.1";
    product.currency = "EUR";
    // The price text follows the device's culture, as the backends have it.
    engine::CultureInfo::SetCurrentCulture({"de-DE", ","});
    Analytics::Get().PurchaseSuccess1("starterpack", "com.x.pack", true, &product);
    event = Sent().back();
    EXPECT_EQ(event.EventName, "iap_pay_success");
    EXPECT_EQ(Signature(event.Parameters), "product_id:s,order_id:s,price:s,currency:s,scene:s," + LevelBlock);
    EXPECT_EQ(Value<std::string>(event, "scene"), "starterpack_store_pv");
    EXPECT_EQ(Value<std::string>(event, "order_id"), "GPA.1");
    // The same decimal with the comma of de-DE, still with all three decimals.
    EXPECT_EQ(Value<std::string>(event, "price"), "1,990");
    Analytics::Get().PurchaseFailed1("starterpack", "com.x.pack", true, &product);
    EXPECT_EQ(Sent().back().EventName, "iap_pay_failed");
    // Without a product the purchase never started: nothing is sent.
    main->events.clear();
    // The check depends on the list having just been cleared, as the purchases above would
    // otherwise still be in it.
    Analytics::Get().PurchaseFailed1("starterpack", "com.x.pack", true, nullptr);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GameAnalyticsTest, UserPropertiesAreTexts) {
    // A negative amount keeps its sign and is not cut to 0.
    Analytics::Get().UserGetCoin(-20);
    Analytics::Get().ToppestLevelChanged(4);
    // Has to run before the culture changes, so that the same 2.5f is 2.5 here and 2,5 afterwards.
    // The expected list follows the order of the calls.
    Analytics::Get().SetUserPurchaseVol(2.5f);
    engine::CultureInfo::SetCurrentCulture({"de-DE", ","});
    Analytics::Get().SetUserPurchaseVol(2.5f);
    // A property holds the float's short text, 0,3, whereas an event parameter made from 0.3f
    // holds the widened 0.30000001192092896.
    Analytics::Get().SetUserPurchaseAvgVol(0.3f);
    // 1e7f is written in exponent form as 1E+07. It has no fraction, so the comma does not show.
    Analytics::Get().SetUserBehavior(1e7f);
    Analytics::Get().AbilityScoreProperty(12);
    EXPECT_EQ(Properties(), (std::vector<std::string>{"u_coin=-20", "user_level_id=4", "u_p_vol=2.5", "u_p_vol=2,5",
                                                      "u_p_avgv=0,3", "u_behav_s=1E+07", "userSkill=12"}));
    // The level property is set before its event is sent.
    EXPECT_EQ(Sent().back().EventName, "max_level_id");
    EXPECT_TRUE(console.Contains("UserActionAnalytics  u_behav_s:1E+07"));
}

TEST_F(GameAnalyticsTest, OpenGLTypeIsTheHexVersionOrZero) {
    // The version is written as hexadecimal digits without a prefix: 0x30002 gives 30002, not the
    // decimal 196610.
    engine::AndroidPlayerStandIn::Register(0x30002);
    Analytics::Get().SendOpenGLType();
    engine::AndroidPlayerStandIn::Register(0x20000);
    // Version and format list both differ from the first call, which reported True; with this
    // version and these five block sizes the answer is False.
    engine::SystemInfo::SetSupportedTextureFormats({engine::TextureFormat::ASTC_4x4, engine::TextureFormat::ASTC_5x5,
                                                    engine::TextureFormat::ASTC_6x6, engine::TextureFormat::ASTC_8x8,
                                                    engine::TextureFormat::ASTC_10x10});
    Analytics::Get().SendOpenGLType();
    // With the class gone the query throws. The exception is logged, the version falls back to 0
    // and both properties are still sent, so three calls give six lines.
    engine::JavaRuntime::UnregisterClass(engine::AndroidPlayerStandIn::kClass);
    Analytics::Get().SendOpenGLType();
    EXPECT_EQ(Properties(), (std::vector<std::string>{"OpenGLType=30002", "SupportASTC=True", "OpenGLType=20000",
                                                      "SupportASTC=False", "OpenGLType=0", "SupportASTC=False"}));
    EXPECT_TRUE(console.Contains("GetOpenGL Exception: "));
}

TEST_F(GameAnalyticsTest, AppOpenTellsTheLocalTimeAndWeekday) {
    // Sunday, day 0, moves to the end of the week as 7; the others checked here keep their number.
    EXPECT_EQ(game::GameAnalytics::WeekdayNumber(0), 7);
    EXPECT_EQ(game::GameAnalytics::WeekdayNumber(1), 1);
    EXPECT_EQ(game::GameAnalytics::WeekdayNumber(6), 6);
    // Sunday 2026-01-04 21:05 on the fixture's clock (local time is UTC there), then Monday 00:05.
    constexpr std::int64_t sunday = 1767560700000;
    // The fixture's clock starts at a midnight. This time is 335100000 ms later: three days
    // (259200000) plus 21 hours and 5 minutes (75900000), hence 21:05.
    engine.ManualWall()->Set(sunday);
    Analytics::Get().AppOpen();
    EXPECT_EQ(Value<std::string>(Sent().back(), "time"), "21:05");
    EXPECT_EQ(Value<std::int64_t>(Sent().back(), "week"), 7);
    EXPECT_EQ(Value<std::string>(Sent().back(), "from"), "other");
    // Until this is set, the event says other, as checked above. The callback is set between two
    // calls of the same run and the second one already follows it. The fixture's destructor clears
    // the services afterwards.
    game::FoundationServices::Get().OpenedFromNotification = [] { return true; };
    // Three hours on, the clock has passed midnight: the hour is written with two digits as 00,
    // and the week goes from 7 to 1.
    engine.ManualWall()->Set(sunday + 3 * 3600000);
    Analytics::Get().AppOpen();
    EXPECT_EQ(Value<std::string>(Sent().back(), "time"), "00:05");
    EXPECT_EQ(Value<std::int64_t>(Sent().back(), "week"), 1);
    EXPECT_EQ(Value<std::string>(Sent().back(), "from"), "local_push");
}

TEST_F(GameAnalyticsTest, LowMemoryIsLoggedAsAnErrorFirst) {
    // The event goes out in addition to the console line, so the logging must not replace the
    // sending.
    Analytics::Get().SendEvent("lowMemory");
    EXPECT_TRUE(console.Contains("SendEvent  lowMemory"));
    EXPECT_EQ(Sent().back().EventName, "lowMemory");
}

} // namespace
} // namespace analytics_test
