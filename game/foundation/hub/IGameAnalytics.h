#pragma once

#include "runtime/services/IAnalysis.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Kelvra {
class IProduct;
}

namespace game {

/// The game's analytics: one operation per game moment and per user property, each with its fixed
/// event name and parameter keys. The analytics layer's catalogue (installed at start through
/// Analytics::Install) or a test's recorder overrides them; this base is the null object that
/// Analytics::Get answers before that: every operation does nothing, AppendEvent answers the events
/// unchanged and GetAnalysis nullptr. Level numbers are passed as the catalogue says (mostly the
/// 0-based index + 1; daily levels from 1,000,000). Main thread only.
class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;

    // Generic sends and user properties
    /// The framework analytics the facade sends through (resolved once), or nullptr before the analytics layer is
    /// installed.
    virtual Kelvra::IAnalysis* GetAnalysis() { return nullptr; }
    /// `events` in their order followed by the level block of `levelId`: "activity_name", "activity_id", "levelid",
    /// "rank_lid".
    virtual std::vector<Kelvra::EventParameter> AppendEvent(int /*levelId*/,
                                                            std::vector<Kelvra::EventParameter> events) {
        return events;
    }
    /// "None".
    virtual void SetUserProperty(std::string_view /*key*/, std::string_view /*value*/) {}
    /// `eventName` with the single text parameter `key` = `value`.
    virtual void SendEvent(std::string_view /*eventName*/, std::string_view /*key*/, std::string_view /*value*/) {}
    /// Logs "SendEvent  " + the name at error level, then sends the event without parameters ("lowMemory").
    virtual void SendEvent(std::string_view /*eventName*/) {}
    /// An install-day conversion event, without parameters.
    virtual void PutonEvent(std::string_view /*name*/) {}
    /// User property "userSkill", in decimal.
    virtual void AbilityScoreProperty(int /*score*/) {}
    /// User property "u_power_score", in decimal.
    virtual void AbilityScoreChanged(int /*score*/) {}
    /// User property "u_coin", in decimal.
    virtual void UserGetCoin(int /*coin*/) {}
    /// User property "u_tool_all", in decimal.
    virtual void UserGetTool(int /*all*/) {}
    /// User property "u_tool_bomb", in decimal.
    virtual void UserGetBomb(int /*bomb*/) {}
    /// User property "u_tool_rocket", in decimal.
    virtual void UserGetRocket(int /*rocket*/) {}
    /// User property "u_tool_lighting", in decimal.
    virtual void UserGetLighting(int /*lighting*/) {}
    /// User property "u_tool_rainbow", in decimal.
    virtual void UserGetRainbow(int /*rainbow*/) {}
    /// User property "u_p_times", in decimal.
    virtual void SetUserPurchaseTimes(int /*frequency*/) {}
    /// User property "app_tracking_status", in decimal.
    virtual void SetAppTrackingStatus(int /*status*/) {}
    /// User property "u_p_vol", the float in the current culture.
    virtual void SetUserPurchaseVol(float /*vol*/) {}
    /// User property "u_p_avgv", the float in the current culture.
    virtual void SetUserPurchaseAvgVol(float /*avgVol*/) {}
    /// User property "u_behav_s" (float text), with its log line.
    virtual void SetUserBehavior(float /*v*/) {}
    /// User properties "OpenGLType" (the required OpenGL ES version in hexadecimal, "0" when the query fails) and
    /// "SupportASTC".
    virtual void SendOpenGLType() {}

    // Level play
    /// "game_new_start", then the level block of `level`.
    virtual void SendGameNewStartEvent(std::string_view /*scene*/, int /*level*/) {}
    /// "tutorial_start", then the level block of `level`.
    virtual void StartGuide(int /*level*/, std::string_view /*which*/) {}
    /// "tutorial_end", then the level block of `level`.
    virtual void EndGuide(int /*level*/, std::string_view /*which*/, std::int64_t /*durationInMillions*/) {}
    /// "level_pv", then the level block of `level`.
    virtual void PlaygroundLoaded(int /*level*/, std::string_view /*scene*/, int /*stars*/, int /*scores*/,
                                  int /*coin*/) {}
    /// "level_bullet_outof_pv", then the level block of `level`.
    virtual void BulletLeft(int /*level*/) {}
    /// "level_bomb_charge_pv", then the level block of `level`.
    virtual void CollectedBmob(int /*level*/) {}
    /// "level_bomb_charge_use", then the level block of `level`.
    virtual void UseFreeBmob(int /*level*/) {}
    /// "level_rocket_charge_pv", then the level block of `level`.
    virtual void CollectedRocket(int /*level*/) {}
    /// "level_rocket_charge_use", then the level block of `level`.
    virtual void UseFreeRocket(int /*level*/) {}
    /// "level_switch_click", then the level block of `level`.
    virtual void SwitchBullt(int /*level*/) {}
    /// "flurry_zone_enter", then the level block of `level`.
    virtual void SendFlurryZoneEnter(int /*level*/) {}
    /// "level_ad_bullet_show", then the level block of `level`.
    virtual void RewardBulletShown(int /*level*/) {}
    /// "level_ad_bullet_click", then the level block of `level`.
    virtual void RewardBulletAction(int /*level*/) {}
    /// "success_clear", then the level block of `level`.
    virtual void OnVictoryEvent(int /*level*/, int /*stars*/, int /*scores*/, int /*duration*/, int /*usedBullet*/,
                                int /*propsCount*/, bool /*replay*/) {}
    /// "success_dialog_pv", then the level block of `level`.
    virtual void VictoryDialogShown(int /*level*/, int /*stars*/, int /*scores*/, int /*duration*/, int /*usedBullet*/,
                                    int /*propsCount*/, bool /*replay*/) {}
    /// "level_success_anim_skip".
    virtual void SkipVictory(std::string_view /*level*/) {}
    /// "success_dialog_next_click".
    virtual void VictoryDialogNext(std::string_view /*level*/) {}
    /// "success_dialog_close_click", then the level block of `level`.
    virtual void VictoryDialogClose(int /*level*/) {}
    /// "level_success_retry_click", then the level block of `level`.
    virtual void OnSuccessRetryClick(int /*level*/) {}
    /// "treasure_pv", then the level block of `level`.
    virtual void BoxShown(int /*level*/) {}
    /// "treasure_2x_click", then the level block of `level`.
    virtual void DoublePropClick(int /*level*/) {}
    /// "pause_dialog_pv", then the level block of `level`.
    virtual void PauseDialogShown(int /*level*/) {}
    /// "pause_dialog_switch_music", then the level block of `level`.
    virtual void PauseSwitchMusicToggle(bool /*on*/, int /*level*/) {}
    /// "pause_dialog_switch_sound", then the level block of `level`.
    virtual void PauseSwitchSoundToggle(bool /*on*/, int /*level*/) {}
    /// "pause_dialog_switch_vibration", then the level block of `level`.
    virtual void PauseSwitchVibrationToggle(bool /*on*/, int /*level*/) {}
    /// "pause_dialog_home_click", then the level block of `level`.
    virtual void PauseBackHome(int /*level*/, std::int64_t /*duration_in_sec*/, int /*remainBullet*/,
                               float /*completeRate*/, int /*propsCount*/) {}
    /// "pause_dialog_replay_click", then the level block of `level`.
    virtual void PauseRestar(int /*level*/, std::int64_t /*duration_in_sec*/, int /*remainBullet*/,
                             float /*completeRate*/, int /*propsCount*/) {}
    /// `playOnCount` is not sent.
    virtual void RecoveryDialogShow(int /*level*/, int /*stars*/, int /*scores*/, std::int64_t /*duration*/,
                                    float /*completeRate*/, int /*propsCount*/, int /*playOnCount*/) {}
    /// "failed_dialog_revive_playon_click", then the level block of `level`.
    virtual void PlayOnRecovery(int /*level*/) {}
    /// "failed_dialog_revive_ad_click", then the level block of `level`.
    virtual void RewardVideoRecovery(int /*level*/, bool /*outCoin*/) {}
    /// "failed_dialog_retry_pv", then the level block of `level`.
    virtual void RetryDialogShown(int /*level*/, bool /*outCoin*/) {}
    /// "failed_dialog_retry_click", then the level block of `level`.
    virtual void RetryClick(int /*level*/) {}
    /// "motivate_success", then the level block of `level`.
    virtual void SendMotivateEvent(int /*where*/, int /*level*/) {}
    /// "boss_ready".
    virtual void BossLevelGotten(int /*level*/) {}
    /// "boss_ready_btn_click".
    virtual void BossConfirmClicked(int /*level*/) {}
    /// "boss_tutorial_1_start".
    virtual void BossGuideButton() {}
    /// "boss_tutorial_2_start".
    virtual void BossGuideConfirm() {}
    /// "boss_tutorial_3_start".
    virtual void BossGuideEnergy() {}
    /// "coin_appear_alert_pv".
    virtual void CoinLevelAppeard(int /*levelId*/) {}
    /// "coin_headphones_pv".
    virtual void CoinLevelHeadphonesGuide(int /*levelId*/) {}
    /// "coin_ready_start_pv".
    virtual void CoinLevelStartGuide(int /*levelId*/) {}
    /// "coin_game_play_pv".
    virtual void CoinLevelGamePlay(int /*levelId*/) {}
    /// "coin_end".
    virtual void CoinLevelEnd(int /*levelId*/, int /*isSuccess*/, int /*speed*/, int /*count*/, int /*music*/) {}
    /// "coin_get_rewards_pv".
    virtual void CoinLevelGetRewards(int /*levelId*/, int /*which*/) {}
    /// "coin_revival_click".
    virtual void CoinLevelRevival(int /*levelId*/) {}
    /// "coin_pause_pv".
    virtual void CoinLevelPause(int /*levelId*/) {}
    /// "coin_game_resume_pv".
    virtual void CoinLevelCountDown(int /*levelId*/) {}
    /// "coin_game_congr_pv".
    virtual void CoinLevelWinAnim(int /*levelId*/) {}
    /// "coin_getx2_click".
    virtual void CoinLevelGetDouble(int /*levelId*/) {}
    /// "behavior_done".
    virtual void SendBehaviorDone(int /*id*/) {}
    /// "pop_by_switch".
    virtual void SendPopBySwitch(std::string_view /*s*/) {}
    /// "pop_by_bounce".
    virtual void SendPopByBounce(std::string_view /*s*/, int /*count*/) {}
    /// "drop".
    virtual void SendDrop(std::string_view /*s*/, int /*count*/) {}

    // Economy, boosters and the store
    /// "coin_get"; the level block of the profile's current level + 1.
    virtual void SendCoinGet(std::string_view /*from*/, int /*count*/, int /*allcount*/) {}
    /// "tool_get"; `type` is a LevelProps value, `allcount` that booster's count after the gain.
    virtual void SendToolGet(std::string_view /*from*/, int /*type*/, int /*count*/, int /*allcount*/) {}
    /// "coin_use".
    virtual void SendCoinUse(std::string_view /*from*/, int /*count*/, int /*allcount*/) {}
    /// "level_tool_use": `from` is the booster's name, `allcount` its count after use.
    virtual void SendToolUse(std::string_view /*from*/, int /*count*/, int /*allcount*/) {}
    /// "tool_buy_dialog_pv", then the level block of `level`.
    virtual void BuyPropDialogShown(int /*level*/, std::string_view /*which*/) {}
    /// "tool_buy_dialog_buy", then the level block of `level`.
    virtual void BuyProp(int /*level*/, std::string_view /*which*/, int /*enough*/) {}
    /// "tool_buy_dialog_close", then the level block of `level`.
    virtual void BuyPropDialogClosed(int /*level*/, std::string_view /*which*/, bool /*outofCoin*/) {}
    /// "outof_coin_dialog_pv", then the level block of `level`.
    virtual void OutofCoinDialogShown(int /*level*/, std::string_view /*which*/) {}
    /// "store_pv".
    virtual void OpenStore(int /*rank*/) {}
    /// "pd_show_pv".
    virtual void ShowPurchaseWindow(std::string_view /*id*/) {}
    /// "pd_buy_click".
    virtual void BuyClick(std::string_view /*id*/) {}
    /// "pd_buy_done".
    virtual void BuySuccess(std::string_view /*id*/) {}
    /// "pd_buy_cancled".
    virtual void BuyCancled(std::string_view /*id*/) {}
    /// "pd_buy_failed".
    virtual void BuyFail(std::string_view /*id*/) {}
    /// "on_purchase"; "scene" is `id` + "_store_pv" or "_dialog_pv".
    virtual void PurchaseSuccess(std::string_view /*id*/, std::string_view /*googleId*/, bool /*isStore*/,
                                 const Kelvra::IProduct* /*product*/, int /*purchaseCount*/) {}
    /// "on_purchase_failed".
    virtual void PurchaseFailed(std::string_view /*id*/, std::string_view /*googleId*/, bool /*isStore*/,
                                std::string_view /*error_msg*/) {}
    /// "iap_pay_success".
    virtual void PurchaseSuccess1(std::string_view /*id*/, std::string_view /*productid*/, bool /*isStore*/,
                                  const Kelvra::IProduct* /*product*/) {}
    /// Sends nothing without a product.
    virtual void PurchaseFailed1(std::string_view /*id*/, std::string_view /*productid*/, bool /*isStore*/,
                                 const Kelvra::IProduct* /*product*/) {}

    // Application, screens and features
    /// "app_open": the local "HH:mm", the weekday (Monday 1 to Sunday 7) and "local_push" or "other".
    virtual void AppOpen() {}
    /// "loading_pv".
    virtual void SplashEnter() {}
    /// "loading_end".
    virtual void SplashExit() {}
    /// "app_first_open".
    virtual void AppFirstOpen() {}
    /// "app_daily_active".
    virtual void AppDayActive() {}
    /// "privacy_dialog_show".
    virtual void PrivacyDialogShown() {}
    /// "privacy_dialog_accept".
    virtual void PrivacyDialogAccept() {}
    /// "BugReport".
    virtual void BugReport(std::string_view /*value*/) {}
    /// "levellist_pv".
    virtual void LevelListShown() {}
    /// "levellist_current_level_click".
    virtual void ClickLevel() {}
    /// "levelinfo_dialog_pv", then the level block of `levelIndex + 1`.
    virtual void LevelDialogShown(int /*levelIndex*/) {}
    /// Sets the user property "user_level_id", then sends "max_level_id".
    virtual void ToppestLevelChanged(int /*index*/) {}
    /// "dialog_complete_all_pv".
    virtual void ClearGameDialogShow(std::string_view /*version*/, int /*level*/) {}
    /// "settings_pv".
    virtual void SettingsShown() {}
    /// "settings_switch_music".
    virtual void SwitchMusicToggle(bool /*on*/) {}
    /// "settings_switch_sound".
    virtual void SwitchSoundToggle(bool /*on*/) {}
    /// "settings_switch_vibration".
    virtual void SwitchVibrateToggle(bool /*on*/) {}
    /// "settings_termsofservice_click".
    virtual void TermsofserviceClick() {}
    /// "settings_privacypolicy_click".
    virtual void PrivacyPolicyClick() {}
    /// "settings_feedback_click".
    virtual void FeedbackClick() {}
    /// "quit_dialog_pv".
    virtual void QuitDialogShown() {}
    /// "quit_cancel_click".
    virtual void QuitDialogCancelClick() {}
    /// "rate_us_pv".
    virtual void MarkDialogShown() {}
    /// "rate_us_feedback".
    virtual void UserMarkGame() {}
    /// "feedback_pv".
    virtual void FeedbackDialogShown() {}
    /// "feedback_send".
    virtual void UserSendFeedback() {}
    /// "noti_show".
    virtual void OnNotifyShow(int /*index*/) {}
    /// "noti_click".
    virtual void OnNotifyClick(int /*index*/) {}
    /// "app_open_from_noti".
    virtual void OnOpenFromNotify(int /*index*/) {}
    /// "noti_show".
    virtual void OnNotificationShown() {}
    /// "noti_click".
    virtual void OnNotificationClicked() {}
    /// "save_pv".
    virtual void OnSavePv() {}
    /// "save_done".
    virtual void OnSaveDone(int /*which*/, int /*cloudLV*/, int /*cloudCoin*/, int /*mobileLV*/, int /*mobileCoin*/,
                            int /*buttionID*/) {}
    /// "service_login".
    virtual void OnLoginSuccess() {}
    /// "fetch_core_backup".
    virtual void OnFetchSuccess(bool /*result*/) {}
    /// "save_demand".
    virtual void OnSaveDemand() {}
    /// "save_success".
    virtual void OnSaveSuccess(int /*mobileLv*/, int /*mobileCoin*/) {}
    /// "season_start_dialog_pv".
    virtual void OnNewSeasonDialogShown() {}
    /// "season_start_dialog_enter_click".
    virtual void OnSeasonDialogEnter() {}
    /// "season_pv".
    virtual void OnSeasonPv() {}
    /// "season_progress_done".
    virtual void OnSeasonTaskCompleted(int /*hoursOfSeason*/, int /*taskIndex*/) {}
    /// "season_progress_reward_get_click".
    virtual void OnSeasonTaskGotten(int /*taskIndex*/) {}
    /// "season_end".
    virtual void OnSeasonEnd(int /*completedCount*/) {}
    /// "spin_pv".
    virtual void OnTurnTablePV() {}
    /// "spin_click".
    virtual void OnTurnTableSpine() {}
    /// "spin_reward_click".
    virtual void OnTurnTableSpineMore() {}
    /// "weekly_bonus_pv".
    virtual void WeeklySignPv() {}
    /// "weekly_bonus_click".
    virtual void WeeklySignGet(int /*count*/, int /*dayOfWeek*/) {}
    /// "weekly_bonus_reward_click".
    virtual void WeeklySignGetDouble(int /*count*/, int /*dayOfWeek*/) {}
};

} // namespace game
