/*
 * Declares the analytics catalogue that game code reaches through the IGameAnalytics interface,
 * grouped into generic sends, level play, economy and store, and application screens. Three
 * private helpers carry the sending: Send for plain events, SendLevel for events with the level
 * block, and Property for user properties. The class declares no data members of its own.
 * Signatures must stay in step with IGameAnalytics, since override makes a mismatch fail to
 * compile.
 */
#pragma once

#include "game/foundation/hub/IGameAnalytics.h"
#include "runtime/services/IAnalysis.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The game's analytics catalogue behind the facade `Analytics`: each operation builds its event
/// with the fixed name and keys, appends the level block where the catalogue says, and sends it not
/// sensitive and unfiltered through the framework's analytics, looked up at each send (so a
/// replaced container is never reached through a stale pointer).
/// The player profile is read at the moment of each call. Main thread only.
class GameAnalytics final : public IGameAnalytics {
public:
    /// Installs the catalogue behind the facade, the conversion events' start-up and pause hooks,
    /// and the level play's analytics seams.
    static void Install();

    /// The booster name "tool_get" sends for a LevelProps value ("" for any other value).
    static std::string_view ToolName(int type);
    /// "HH:mm" of a local time in the invariant culture, and the weekday with Monday 1 to Sunday 7.
    static std::string ClockText(int hour, int minute);
    static int WeekdayNumber(int daysSinceSunday);

    // Generic sends and user properties
    Kelvra::IAnalysis* GetAnalysis() override;
    // Takes the list by value and returns it with four parameters added: activity_name,
    // activity_id, levelid and rank_lid. Pass the list with std::move to avoid a copy, and use the
    // returned one. For level 1000007 the block reads "daily", "1", 7 and the player's rank value
    // plus one.
    std::vector<Kelvra::EventParameter> AppendEvent(int levelId, std::vector<Kelvra::EventParameter> events) override;
    // Key and value are copied into strings before they reach the service, so the views need to
    // live only for the call.
    void SetUserProperty(std::string_view key, std::string_view value) override;
    void SendEvent(std::string_view eventName, std::string_view key, std::string_view value) override;
    // Sends the event with no parameters and also writes its name to the console, which PutonEvent
    // does not.
    void SendEvent(std::string_view eventName) override;
    void PutonEvent(std::string_view name) override;
    void AbilityScoreProperty(int score) override;
    // Goes to the property u_power_score, while AbilityScoreProperty writes userSkill; neither
    // updates the other.
    void AbilityScoreChanged(int score) override;
    void UserGetCoin(int coin) override;
    // Writes u_tool_all from the total the caller passes; it is not summed from the per-booster
    // properties below.
    void UserGetTool(int all) override;
    void UserGetBomb(int bomb) override;
    void UserGetRocket(int rocket) override;
    void UserGetLighting(int lighting) override;
    void UserGetRainbow(int rainbow) override;
    void SetUserPurchaseTimes(int frequency) override;
    void SetAppTrackingStatus(int status) override;
    void SetUserPurchaseVol(float vol) override;
    void SetUserPurchaseAvgVol(float avgVol) override;
    void SetUserBehavior(float v) override;
    // Sends two properties, OpenGLType and SupportASTC. A standard exception from the Java calls
    // is caught inside; the first is then "0" and the second is still sent.
    void SendOpenGLType() override;

    // Level play
    void SendGameNewStartEvent(std::string_view scene, int level) override;
    void StartGuide(int level, std::string_view which) override;
    void EndGuide(int level, std::string_view which, std::int64_t durationInMillions) override;
    void PlaygroundLoaded(int level, std::string_view scene, int stars, int scores, int coin) override;
    void BulletLeft(int level) override;
    void CollectedBmob(int level) override;
    void UseFreeBmob(int level) override;
    void CollectedRocket(int level) override;
    void UseFreeRocket(int level) override;
    void SwitchBullt(int level) override;
    void SendFlurryZoneEnter(int level) override;
    void RewardBulletShown(int level) override;
    void RewardBulletAction(int level) override;
    // The level and five counts are all int, so two swapped arguments still compile and only the
    // sent data shows it. Keep the order stars, scores, duration, usedBullet, propsCount.
    void OnVictoryEvent(int level, int stars, int scores, int duration, int usedBullet, int propsCount,
                        bool replay) override;
    void VictoryDialogShown(int level, int stars, int scores, int duration, int usedBullet, int propsCount,
                            bool replay) override;
    // The level is text here and in VictoryDialogNext, unlike the int of the neighbouring events,
    // so it cannot go to SendLevel or AppendEvent without being parsed to a number.
    void SkipVictory(std::string_view level) override;
    void VictoryDialogNext(std::string_view level) override;
    void VictoryDialogClose(int level) override;
    void OnSuccessRetryClick(int level) override;
    void BoxShown(int level) override;
    void DoublePropClick(int level) override;
    void PauseDialogShown(int level) override;
    // The switch state comes before the level. bool and int convert to each other silently, so a
    // call with (12, true) would compile and mean "on" at level 1.
    void PauseSwitchMusicToggle(bool on, int level) override;
    void PauseSwitchSoundToggle(bool on, int level) override;
    void PauseSwitchVibrationToggle(bool on, int level) override;
    void PauseBackHome(int level, std::int64_t duration_in_sec, int remainBullet, float completeRate,
                       int propsCount) override;
    void PauseRestar(int level, std::int64_t duration_in_sec, int remainBullet, float completeRate,
                     int propsCount) override;
    // An argument list copied from OnVictoryEvent also has seven values and would compile here,
    // with usedBullet converted to completeRate and replay to playOnCount.
    void RecoveryDialogShow(int level, int stars, int scores, std::int64_t duration, float completeRate, int propsCount,
                            int playOnCount) override;
    void PlayOnRecovery(int level) override;
    // Here the level comes first and the flag second, the reverse of the pause toggles.
    void RewardVideoRecovery(int level, bool outCoin) override;
    void RetryDialogShown(int level, bool outCoin) override;
    void RetryClick(int level) override;
    void SendMotivateEvent(int where, int level) override;
    void BossLevelGotten(int level) override;
    void BossConfirmClicked(int level) override;
    void BossGuideButton() override;
    void BossGuideConfirm() override;
    void BossGuideEnergy() override;
    void CoinLevelAppeard(int levelId) override;
    void CoinLevelHeadphonesGuide(int levelId) override;
    void CoinLevelStartGuide(int levelId) override;
    void CoinLevelGamePlay(int levelId) override;
    void CoinLevelEnd(int levelId, int isSuccess, int speed, int count, int music) override;
    void CoinLevelGetRewards(int levelId, int which) override;
    void CoinLevelRevival(int levelId) override;
    void CoinLevelPause(int levelId) override;
    void CoinLevelCountDown(int levelId) override;
    void CoinLevelWinAnim(int levelId) override;
    void CoinLevelGetDouble(int levelId) override;
    void SendBehaviorDone(int id) override;
    void SendPopBySwitch(std::string_view s) override;
    void SendPopByBounce(std::string_view s, int count) override;
    void SendDrop(std::string_view s, int count) override;

    // Economy, boosters and the store
    void SendCoinGet(std::string_view from, int count, int allcount) override;
    // The type is a LevelProps value passed as int, for which ToolName gives the name to send; a
    // value it does not know has an empty name.
    void SendToolGet(std::string_view from, int type, int count, int allcount) override;
    void SendCoinUse(std::string_view from, int count, int allcount) override;
    void SendToolUse(std::string_view from, int count, int allcount) override;
    void BuyPropDialogShown(int level, std::string_view which) override;
    void BuyProp(int level, std::string_view which, int enough) override;
    void BuyPropDialogClosed(int level, std::string_view which, bool outofCoin) override;
    void OutofCoinDialogShown(int level, std::string_view which) override;
    void OpenStore(int rank) override;
    void ShowPurchaseWindow(std::string_view id) override;
    void BuyClick(std::string_view id) override;
    void BuySuccess(std::string_view id) override;
    void BuyCancled(std::string_view id) override;
    void BuyFail(std::string_view id) override;
    void PurchaseSuccess(std::string_view id, std::string_view googleId, bool isStore, const Kelvra::IProduct* product,
                         int purchaseCount) override;
    // Takes an error text and no product, while PurchaseFailed1 takes the product and no error
    // text, so the two carry different details of a failure.
    void PurchaseFailed(std::string_view id, std::string_view googleId, bool isStore,
                        std::string_view error_msg) override;
    void PurchaseSuccess1(std::string_view id, std::string_view productid, bool isStore,
                          const Kelvra::IProduct* product) override;
    void PurchaseFailed1(std::string_view id, std::string_view productid, bool isStore,
                         const Kelvra::IProduct* product) override;

    // Application, screens and features
    void AppOpen() override;
    void SplashEnter() override;
    void SplashExit() override;
    void AppFirstOpen() override;
    void AppDayActive() override;
    void PrivacyDialogShown() override;
    void PrivacyDialogAccept() override;
    void BugReport(std::string_view value) override;
    void LevelListShown() override;
    void ClickLevel() override;
    void LevelDialogShown(int levelIndex) override;
    void ToppestLevelChanged(int index) override;
    void ClearGameDialogShow(std::string_view version, int level) override;
    void SettingsShown() override;
    void SwitchMusicToggle(bool on) override;
    void SwitchSoundToggle(bool on) override;
    void SwitchVibrateToggle(bool on) override;
    void TermsofserviceClick() override;
    void PrivacyPolicyClick() override;
    void FeedbackClick() override;
    void QuitDialogShown() override;
    void QuitDialogCancelClick() override;
    void MarkDialogShown() override;
    void UserMarkGame() override;
    void FeedbackDialogShown() override;
    void UserSendFeedback() override;
    void OnNotifyShow(int index) override;
    void OnNotifyClick(int index) override;
    void OnOpenFromNotify(int index) override;
    void OnNotificationShown() override;
    void OnNotificationClicked() override;
    void OnSavePv() override;
    // All six arguments are int, with the cloud pair before the mobile pair; swapping the pairs
    // would compile and report the two saves the wrong way round.
    void OnSaveDone(int which, int cloudLV, int cloudCoin, int mobileLV, int mobileCoin, int buttionID) override;
    void OnLoginSuccess() override;
    void OnFetchSuccess(bool result) override;
    void OnSaveDemand() override;
    void OnSaveSuccess(int mobileLv, int mobileCoin) override;
    void OnNewSeasonDialogShown() override;
    void OnSeasonDialogEnter() override;
    void OnSeasonPv() override;
    void OnSeasonTaskCompleted(int hoursOfSeason, int taskIndex) override;
    void OnSeasonTaskGotten(int taskIndex) override;
    void OnSeasonEnd(int completedCount) override;
    void OnTurnTablePV() override;
    void OnTurnTableSpine() override;
    void OnTurnTableSpineMore() override;
    void WeeklySignPv() override;
    void WeeklySignGet(int count, int dayOfWeek) override;
    void WeeklySignGetDouble(int count, int dayOfWeek) override;

private:
    // May return null, which Send and Property take as nothing to do. GetAnalysis hands out the
    // same pointer, so its users must test it too.
    static Kelvra::IAnalysis* Analysis();
    void Send(std::string_view name, std::vector<Kelvra::EventParameter> parameters);
    // The level block is appended after the event's own parameters, so those keep their place at
    // the front of the list.
    void SendLevel(std::string_view name, std::vector<Kelvra::EventParameter> parameters, int level);
    void Property(std::string_view key, std::string value);
    /// "scene" of the purchase events: the goods id and "_store_pv" or "_dialog_pv".
    static std::string PurchaseScene(std::string_view id, bool isStore);
    /// "order_id", "price", "currency" of a product, "" for what it lacks.
    static std::vector<Kelvra::EventParameter> ProductParameters(const Kelvra::IProduct* product);
    // Turns a bool into the 64-bit integer that numeric parameters such as levelid use.
    static std::int64_t Flag(bool value) { return value ? 1 : 0; }
};

} // namespace game
