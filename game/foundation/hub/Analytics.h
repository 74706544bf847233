#pragma once

#include "game/foundation/hub/IGameAnalytics.h"
#include "runtime/services/IAnalysis.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace game {

/// The game's analytics facade: one operation per game moment and per user property, each with its
/// fixed event name and parameter keys. The analytics layer installs the catalogue that builds and
/// sends the events at start; until then (and in tests that install nothing) every call does
/// nothing. Level numbers are passed as the catalogue says (mostly the 0-based index + 1; daily
/// levels from 1,000,000). Main thread only.
class Analytics {
public:
    /// Replaces what the calls go to; nullptr drops it.
    static void Install(std::unique_ptr<IGameAnalytics> implementation);
    /// What the calls go to now, or nullptr.
    static IGameAnalytics* Current() noexcept;

    // Generic sends and user properties
    /// The framework analytics the facade sends through (resolved once), or nullptr before the analytics layer is
    /// installed.
    static Kelvra::IAnalysis* GetAnalysis();
    /// `events` in their order followed by the level block of `levelId`: "activity_name", "activity_id", "levelid",
    /// "rank_lid".
    static std::vector<Kelvra::EventParameter> AppendEvent(int levelId, std::vector<Kelvra::EventParameter> events);
    /// "None".
    static void SetUserProperty(std::string_view key, std::string_view value);
    /// `eventName` with the single text parameter `key` = `value`.
    static void SendEvent(std::string_view eventName, std::string_view key, std::string_view value);
    /// Logs "SendEvent  " + the name at error level, then sends the event without parameters ("lowMemory").
    static void SendEvent(std::string_view eventName);
    /// An install-day conversion event, without parameters.
    static void PutonEvent(std::string_view name);
    /// User property "userSkill", in decimal.
    static void AbilityScoreProperty(int score);
    /// User property "u_power_score", in decimal.
    static void AbilityScoreChanged(int score);
    /// User property "u_coin", in decimal.
    static void UserGetCoin(int coin);
    /// User property "u_tool_all", in decimal.
    static void UserGetTool(int all);
    /// User property "u_tool_bomb", in decimal.
    static void UserGetBomb(int bomb);
    /// User property "u_tool_rocket", in decimal.
    static void UserGetRocket(int rocket);
    /// User property "u_tool_lighting", in decimal.
    static void UserGetLighting(int lighting);
    /// User property "u_tool_rainbow", in decimal.
    static void UserGetRainbow(int rainbow);
    /// User property "u_p_times", in decimal.
    static void SetUserPurchaseTimes(int frequency);
    /// User property "app_tracking_status", in decimal.
    static void SetAppTrackingStatus(int status);
    /// User property "u_p_vol", the float in the current culture.
    static void SetUserPurchaseVol(float vol);
    /// User property "u_p_avgv", the float in the current culture.
    static void SetUserPurchaseAvgVol(float avgVol);
    /// User property "u_behav_s" (float text), with its log line.
    static void SetUserBehavior(float v);
    /// User properties "OpenGLType" (the required OpenGL ES version in hexadecimal, "0" when the query fails) and
    /// "SupportASTC".
    static void SendOpenGLType();

    // Level play
    /// "game_new_start", then the level block of `level`.
    static void SendGameNewStartEvent(std::string_view scene, int level);
    /// "tutorial_start", then the level block of `level`.
    static void StartGuide(int level, std::string_view which);
    /// "tutorial_end", then the level block of `level`.
    static void EndGuide(int level, std::string_view which, std::int64_t durationInMillions);
    /// "level_pv", then the level block of `level`.
    static void PlaygroundLoaded(int level, std::string_view scene, int stars, int scores, int coin);
    /// "level_bullet_outof_pv", then the level block of `level`.
    static void BulletLeft(int level);
    /// "level_bomb_charge_pv", then the level block of `level`.
    static void CollectedBmob(int level);
    /// "level_bomb_charge_use", then the level block of `level`.
    static void UseFreeBmob(int level);
    /// "level_rocket_charge_pv", then the level block of `level`.
    static void CollectedRocket(int level);
    /// "level_rocket_charge_use", then the level block of `level`.
    static void UseFreeRocket(int level);
    /// "level_switch_click", then the level block of `level`.
    static void SwitchBullt(int level);
    /// "flurry_zone_enter", then the level block of `level`.
    static void SendFlurryZoneEnter(int level);
    /// "level_ad_bullet_show", then the level block of `level`.
    static void RewardBulletShown(int level);
    /// "level_ad_bullet_click", then the level block of `level`.
    static void RewardBulletAction(int level);
    /// "success_clear", then the level block of `level`.
    static void OnVictoryEvent(int level, int stars, int scores, int duration, int usedBullet, int propsCount,
                               bool replay);
    /// "success_dialog_pv", then the level block of `level`.
    static void VictoryDialogShown(int level, int stars, int scores, int duration, int usedBullet, int propsCount,
                                   bool replay);
    /// "level_success_anim_skip".
    static void SkipVictory(std::string_view level);
    /// "success_dialog_next_click".
    static void VictoryDialogNext(std::string_view level);
    /// "success_dialog_close_click", then the level block of `level`.
    static void VictoryDialogClose(int level);
    /// "level_success_retry_click", then the level block of `level`.
    static void OnSuccessRetryClick(int level);
    /// "treasure_pv", then the level block of `level`.
    static void BoxShown(int level);
    /// "treasure_2x_click", then the level block of `level`.
    static void DoublePropClick(int level);
    /// "pause_dialog_pv", then the level block of `level`.
    static void PauseDialogShown(int level);
    /// "pause_dialog_switch_music", then the level block of `level`.
    static void PauseSwitchMusicToggle(bool on, int level);
    /// "pause_dialog_switch_sound", then the level block of `level`.
    static void PauseSwitchSoundToggle(bool on, int level);
    /// "pause_dialog_switch_vibration", then the level block of `level`.
    static void PauseSwitchVibrationToggle(bool on, int level);
    /// "pause_dialog_home_click", then the level block of `level`.
    static void PauseBackHome(int level, std::int64_t duration_in_sec, int remainBullet, float completeRate,
                              int propsCount);
    /// "pause_dialog_replay_click", then the level block of `level`.
    static void PauseRestar(int level, std::int64_t duration_in_sec, int remainBullet, float completeRate,
                            int propsCount);
    /// `playOnCount` is not sent.
    static void RecoveryDialogShow(int level, int stars, int scores, std::int64_t duration, float completeRate,
                                   int propsCount, int playOnCount);
    /// "failed_dialog_revive_playon_click", then the level block of `level`.
    static void PlayOnRecovery(int level);
    /// "failed_dialog_revive_ad_click", then the level block of `level`.
    static void RewardVideoRecovery(int level, bool outCoin);
    /// "failed_dialog_retry_pv", then the level block of `level`.
    static void RetryDialogShown(int level, bool outCoin);
    /// "failed_dialog_retry_click", then the level block of `level`.
    static void RetryClick(int level);
    /// "motivate_success", then the level block of `level`.
    static void SendMotivateEvent(int where, int level);
    /// "boss_ready".
    static void BossLevelGotten(int level);
    /// "boss_ready_btn_click".
    static void BossConfirmClicked(int level);
    /// "boss_tutorial_1_start".
    static void BossGuideButton();
    /// "boss_tutorial_2_start".
    static void BossGuideConfirm();
    /// "boss_tutorial_3_start".
    static void BossGuideEnergy();
    /// "coin_appear_alert_pv".
    static void CoinLevelAppeard(int levelId);
    /// "coin_headphones_pv".
    static void CoinLevelHeadphonesGuide(int levelId);
    /// "coin_ready_start_pv".
    static void CoinLevelStartGuide(int levelId);
    /// "coin_game_play_pv".
    static void CoinLevelGamePlay(int levelId);
    /// "coin_end".
    static void CoinLevelEnd(int levelId, int isSuccess, int speed, int count, int music);
    /// "coin_get_rewards_pv".
    static void CoinLevelGetRewards(int levelId, int which);
    /// "coin_revival_click".
    static void CoinLevelRevival(int levelId);
    /// "coin_pause_pv".
    static void CoinLevelPause(int levelId);
    /// "coin_game_resume_pv".
    static void CoinLevelCountDown(int levelId);
    /// "coin_game_congr_pv".
    static void CoinLevelWinAnim(int levelId);
    /// "coin_getx2_click".
    static void CoinLevelGetDouble(int levelId);
    /// "behavior_done".
    static void SendBehaviorDone(int id);
    /// "pop_by_switch".
    static void SendPopBySwitch(std::string_view s);
    /// "pop_by_bounce".
    static void SendPopByBounce(std::string_view s, int count);
    /// "drop".
    static void SendDrop(std::string_view s, int count);

    // Economy, boosters and the store
    /// "coin_get"; the level block of the profile's current level + 1.
    static void SendCoinGet(std::string_view from, int count, int allcount);
    /// "tool_get"; `type` is a LevelProps value, `allcount` that booster's count after the gain.
    static void SendToolGet(std::string_view from, int type, int count, int allcount);
    /// "coin_use".
    static void SendCoinUse(std::string_view from, int count, int allcount);
    /// "level_tool_use": `from` is the booster's name, `allcount` its count after use.
    static void SendToolUse(std::string_view from, int count, int allcount);
    /// "tool_buy_dialog_pv", then the level block of `level`.
    static void BuyPropDialogShown(int level, std::string_view which);
    /// "tool_buy_dialog_buy", then the level block of `level`.
    static void BuyProp(int level, std::string_view which, int enough);
    /// "tool_buy_dialog_close", then the level block of `level`.
    static void BuyPropDialogClosed(int level, std::string_view which, bool outofCoin);
    /// "outof_coin_dialog_pv", then the level block of `level`.
    static void OutofCoinDialogShown(int level, std::string_view which);
    /// "store_pv".
    static void OpenStore(int rank);
    /// "pd_show_pv".
    static void ShowPurchaseWindow(std::string_view id);
    /// "pd_buy_click".
    static void BuyClick(std::string_view id);
    /// "pd_buy_done".
    static void BuySuccess(std::string_view id);
    /// "pd_buy_cancled".
    static void BuyCancled(std::string_view id);
    /// "pd_buy_failed".
    static void BuyFail(std::string_view id);
    /// "on_purchase"; "scene" is `id` + "_store_pv" or "_dialog_pv".
    static void PurchaseSuccess(std::string_view id, std::string_view googleId, bool isStore,
                                const Kelvra::IProduct* product, int purchaseCount);
    /// "on_purchase_failed".
    static void PurchaseFailed(std::string_view id, std::string_view googleId, bool isStore,
                               std::string_view error_msg);
    /// "iap_pay_success".
    static void PurchaseSuccess1(std::string_view id, std::string_view productid, bool isStore,
                                 const Kelvra::IProduct* product);
    /// Sends nothing without a product.
    static void PurchaseFailed1(std::string_view id, std::string_view productid, bool isStore,
                                const Kelvra::IProduct* product);

    // Application, screens and features
    /// "app_open": the local "HH:mm", the weekday (Monday 1 to Sunday 7) and "local_push" or "other".
    static void AppOpen();
    /// "loading_pv".
    static void SplashEnter();
    /// "loading_end".
    static void SplashExit();
    /// "app_first_open".
    static void AppFirstOpen();
    /// "app_daily_active".
    static void AppDayActive();
    /// "privacy_dialog_show".
    static void PrivacyDialogShown();
    /// "privacy_dialog_accept".
    static void PrivacyDialogAccept();
    /// "BugReport".
    static void BugReport(std::string_view value);
    /// "levellist_pv".
    static void LevelListShown();
    /// "levellist_current_level_click".
    static void ClickLevel();
    /// "levelinfo_dialog_pv", then the level block of `levelIndex + 1`.
    static void LevelDialogShown(int levelIndex);
    /// Sets the user property "user_level_id", then sends "max_level_id".
    static void ToppestLevelChanged(int index);
    /// "dialog_complete_all_pv".
    static void ClearGameDialogShow(std::string_view version, int level);
    /// "settings_pv".
    static void SettingsShown();
    /// "settings_switch_music".
    static void SwitchMusicToggle(bool on);
    /// "settings_switch_sound".
    static void SwitchSoundToggle(bool on);
    /// "settings_switch_vibration".
    static void SwitchVibrateToggle(bool on);
    /// "settings_termsofservice_click".
    static void TermsofserviceClick();
    /// "settings_privacypolicy_click".
    static void PrivacyPolicyClick();
    /// "settings_feedback_click".
    static void FeedbackClick();
    /// "quit_dialog_pv".
    static void QuitDialogShown();
    /// "quit_cancel_click".
    static void QuitDialogCancelClick();
    /// "rate_us_pv".
    static void MarkDialogShown();
    /// "rate_us_feedback".
    static void UserMarkGame();
    /// "feedback_pv".
    static void FeedbackDialogShown();
    /// "feedback_send".
    static void UserSendFeedback();
    /// "noti_show".
    static void OnNotifyShow(int index);
    /// "noti_click".
    static void OnNotifyClick(int index);
    /// "app_open_from_noti".
    static void OnOpenFromNotify(int index);
    /// "noti_show".
    static void OnNotificationShown();
    /// "noti_click".
    static void OnNotificationClicked();
    /// "save_pv".
    static void OnSavePv();
    /// "save_done".
    static void OnSaveDone(int which, int cloudLV, int cloudCoin, int mobileLV, int mobileCoin, int buttionID);
    /// "service_login".
    static void OnLoginSuccess();
    /// "fetch_core_backup".
    static void OnFetchSuccess(bool result);
    /// "save_demand".
    static void OnSaveDemand();
    /// "save_success".
    static void OnSaveSuccess(int mobileLv, int mobileCoin);
    /// "season_start_dialog_pv".
    static void OnNewSeasonDialogShown();
    /// "season_start_dialog_enter_click".
    static void OnSeasonDialogEnter();
    /// "season_pv".
    static void OnSeasonPv();
    /// "season_progress_done".
    static void OnSeasonTaskCompleted(int hoursOfSeason, int taskIndex);
    /// "season_progress_reward_get_click".
    static void OnSeasonTaskGotten(int taskIndex);
    /// "season_end".
    static void OnSeasonEnd(int completedCount);
    /// "spin_pv".
    static void OnTurnTablePV();
    /// "spin_click".
    static void OnTurnTableSpine();
    /// "spin_reward_click".
    static void OnTurnTableSpineMore();
    /// "weekly_bonus_pv".
    static void WeeklySignPv();
    /// "weekly_bonus_click".
    static void WeeklySignGet(int count, int dayOfWeek);
    /// "weekly_bonus_reward_click".
    static void WeeklySignGetDouble(int count, int dayOfWeek);
};

} // namespace game
