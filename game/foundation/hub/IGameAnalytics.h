#pragma once

#include "runtime/services/IAnalysis.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Kelvra {
class IProduct;
}

namespace game {

/// What the analytics facade hands its calls to: the analytics layer's catalogue (installed at
/// start), or a test's recorder. Every operation does nothing unless overridden; AppendEvent then
/// answers the events unchanged and GetAnalysis nullptr. Main thread only.
class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;

    // Generic sends and user properties
    virtual Kelvra::IAnalysis* GetAnalysis() { return nullptr; }
    virtual std::vector<Kelvra::EventParameter> AppendEvent(int /*levelId*/,
                                                            std::vector<Kelvra::EventParameter> events) {
        return events;
    }
    virtual void SetUserProperty(std::string_view /*key*/, std::string_view /*value*/) {}
    virtual void SendEvent(std::string_view /*eventName*/, std::string_view /*key*/, std::string_view /*value*/) {}
    virtual void SendEvent(std::string_view /*eventName*/) {}
    virtual void PutonEvent(std::string_view /*name*/) {}
    virtual void AbilityScoreProperty(int /*score*/) {}
    virtual void AbilityScoreChanged(int /*score*/) {}
    virtual void UserGetCoin(int /*coin*/) {}
    virtual void UserGetTool(int /*all*/) {}
    virtual void UserGetBomb(int /*bomb*/) {}
    virtual void UserGetRocket(int /*rocket*/) {}
    virtual void UserGetLighting(int /*lighting*/) {}
    virtual void UserGetRainbow(int /*rainbow*/) {}
    virtual void SetUserPurchaseTimes(int /*frequency*/) {}
    virtual void SetAppTrackingStatus(int /*status*/) {}
    virtual void SetUserPurchaseVol(float /*vol*/) {}
    virtual void SetUserPurchaseAvgVol(float /*avgVol*/) {}
    virtual void SetUserBehavior(float /*v*/) {}
    virtual void SendOpenGLType() {}

    // Level play
    virtual void SendGameNewStartEvent(std::string_view /*scene*/, int /*level*/) {}
    virtual void StartGuide(int /*level*/, std::string_view /*which*/) {}
    virtual void EndGuide(int /*level*/, std::string_view /*which*/, std::int64_t /*durationInMillions*/) {}
    virtual void PlaygroundLoaded(int /*level*/, std::string_view /*scene*/, int /*stars*/, int /*scores*/,
                                  int /*coin*/) {}
    virtual void BulletLeft(int /*level*/) {}
    virtual void CollectedBmob(int /*level*/) {}
    virtual void UseFreeBmob(int /*level*/) {}
    virtual void CollectedRocket(int /*level*/) {}
    virtual void UseFreeRocket(int /*level*/) {}
    virtual void SwitchBullt(int /*level*/) {}
    virtual void SendFlurryZoneEnter(int /*level*/) {}
    virtual void RewardBulletShown(int /*level*/) {}
    virtual void RewardBulletAction(int /*level*/) {}
    virtual void OnVictoryEvent(int /*level*/, int /*stars*/, int /*scores*/, int /*duration*/, int /*usedBullet*/,
                                int /*propsCount*/, bool /*replay*/) {}
    virtual void VictoryDialogShown(int /*level*/, int /*stars*/, int /*scores*/, int /*duration*/, int /*usedBullet*/,
                                    int /*propsCount*/, bool /*replay*/) {}
    virtual void SkipVictory(std::string_view /*level*/) {}
    virtual void VictoryDialogNext(std::string_view /*level*/) {}
    virtual void VictoryDialogClose(int /*level*/) {}
    virtual void OnSuccessRetryClick(int /*level*/) {}
    virtual void BoxShown(int /*level*/) {}
    virtual void DoublePropClick(int /*level*/) {}
    virtual void PauseDialogShown(int /*level*/) {}
    virtual void PauseSwitchMusicToggle(bool /*on*/, int /*level*/) {}
    virtual void PauseSwitchSoundToggle(bool /*on*/, int /*level*/) {}
    virtual void PauseSwitchVibrationToggle(bool /*on*/, int /*level*/) {}
    virtual void PauseBackHome(int /*level*/, std::int64_t /*duration_in_sec*/, int /*remainBullet*/,
                               float /*completeRate*/, int /*propsCount*/) {}
    virtual void PauseRestar(int /*level*/, std::int64_t /*duration_in_sec*/, int /*remainBullet*/,
                             float /*completeRate*/, int /*propsCount*/) {}
    virtual void RecoveryDialogShow(int /*level*/, int /*stars*/, int /*scores*/, std::int64_t /*duration*/,
                                    float /*completeRate*/, int /*propsCount*/, int /*playOnCount*/) {}
    virtual void PlayOnRecovery(int /*level*/) {}
    virtual void RewardVideoRecovery(int /*level*/, bool /*outCoin*/) {}
    virtual void RetryDialogShown(int /*level*/, bool /*outCoin*/) {}
    virtual void RetryClick(int /*level*/) {}
    virtual void SendMotivateEvent(int /*where*/, int /*level*/) {}
    virtual void BossLevelGotten(int /*level*/) {}
    virtual void BossConfirmClicked(int /*level*/) {}
    virtual void BossGuideButton() {}
    virtual void BossGuideConfirm() {}
    virtual void BossGuideEnergy() {}
    virtual void CoinLevelAppeard(int /*levelId*/) {}
    virtual void CoinLevelHeadphonesGuide(int /*levelId*/) {}
    virtual void CoinLevelStartGuide(int /*levelId*/) {}
    virtual void CoinLevelGamePlay(int /*levelId*/) {}
    virtual void CoinLevelEnd(int /*levelId*/, int /*isSuccess*/, int /*speed*/, int /*count*/, int /*music*/) {}
    virtual void CoinLevelGetRewards(int /*levelId*/, int /*which*/) {}
    virtual void CoinLevelRevival(int /*levelId*/) {}
    virtual void CoinLevelPause(int /*levelId*/) {}
    virtual void CoinLevelCountDown(int /*levelId*/) {}
    virtual void CoinLevelWinAnim(int /*levelId*/) {}
    virtual void CoinLevelGetDouble(int /*levelId*/) {}
    virtual void SendBehaviorDone(int /*id*/) {}
    virtual void SendPopBySwitch(std::string_view /*s*/) {}
    virtual void SendPopByBounce(std::string_view /*s*/, int /*count*/) {}
    virtual void SendDrop(std::string_view /*s*/, int /*count*/) {}

    // Economy, boosters and the store
    virtual void SendCoinGet(std::string_view /*from*/, int /*count*/, int /*allcount*/) {}
    virtual void SendToolGet(std::string_view /*from*/, int /*type*/, int /*count*/, int /*allcount*/) {}
    virtual void SendCoinUse(std::string_view /*from*/, int /*count*/, int /*allcount*/) {}
    virtual void SendToolUse(std::string_view /*from*/, int /*count*/, int /*allcount*/) {}
    virtual void BuyPropDialogShown(int /*level*/, std::string_view /*which*/) {}
    virtual void BuyProp(int /*level*/, std::string_view /*which*/, int /*enough*/) {}
    virtual void BuyPropDialogClosed(int /*level*/, std::string_view /*which*/, bool /*outofCoin*/) {}
    virtual void OutofCoinDialogShown(int /*level*/, std::string_view /*which*/) {}
    virtual void OpenStore(int /*rank*/) {}
    virtual void ShowPurchaseWindow(std::string_view /*id*/) {}
    virtual void BuyClick(std::string_view /*id*/) {}
    virtual void BuySuccess(std::string_view /*id*/) {}
    virtual void BuyCancled(std::string_view /*id*/) {}
    virtual void BuyFail(std::string_view /*id*/) {}
    virtual void PurchaseSuccess(std::string_view /*id*/, std::string_view /*googleId*/, bool /*isStore*/,
                                 const Kelvra::IProduct* /*product*/, int /*purchaseCount*/) {}
    virtual void PurchaseFailed(std::string_view /*id*/, std::string_view /*googleId*/, bool /*isStore*/,
                                std::string_view /*error_msg*/) {}
    virtual void PurchaseSuccess1(std::string_view /*id*/, std::string_view /*productid*/, bool /*isStore*/,
                                  const Kelvra::IProduct* /*product*/) {}
    virtual void PurchaseFailed1(std::string_view /*id*/, std::string_view /*productid*/, bool /*isStore*/,
                                 const Kelvra::IProduct* /*product*/) {}

    // Application, screens and features
    virtual void AppOpen() {}
    virtual void SplashEnter() {}
    virtual void SplashExit() {}
    virtual void AppFirstOpen() {}
    virtual void AppDayActive() {}
    virtual void PrivacyDialogShown() {}
    virtual void PrivacyDialogAccept() {}
    virtual void BugReport(std::string_view /*value*/) {}
    virtual void LevelListShown() {}
    virtual void ClickLevel() {}
    virtual void LevelDialogShown(int /*levelIndex*/) {}
    virtual void ToppestLevelChanged(int /*index*/) {}
    virtual void ClearGameDialogShow(std::string_view /*version*/, int /*level*/) {}
    virtual void SettingsShown() {}
    virtual void SwitchMusicToggle(bool /*on*/) {}
    virtual void SwitchSoundToggle(bool /*on*/) {}
    virtual void SwitchVibrateToggle(bool /*on*/) {}
    virtual void TermsofserviceClick() {}
    virtual void PrivacyPolicyClick() {}
    virtual void FeedbackClick() {}
    virtual void QuitDialogShown() {}
    virtual void QuitDialogCancelClick() {}
    virtual void MarkDialogShown() {}
    virtual void UserMarkGame() {}
    virtual void FeedbackDialogShown() {}
    virtual void UserSendFeedback() {}
    virtual void OnNotifyShow(int /*index*/) {}
    virtual void OnNotifyClick(int /*index*/) {}
    virtual void OnOpenFromNotify(int /*index*/) {}
    virtual void OnNotificationShown() {}
    virtual void OnNotificationClicked() {}
    virtual void OnSavePv() {}
    virtual void OnSaveDone(int /*which*/, int /*cloudLV*/, int /*cloudCoin*/, int /*mobileLV*/, int /*mobileCoin*/,
                            int /*buttionID*/) {}
    virtual void OnLoginSuccess() {}
    virtual void OnFetchSuccess(bool /*result*/) {}
    virtual void OnSaveDemand() {}
    virtual void OnSaveSuccess(int /*mobileLv*/, int /*mobileCoin*/) {}
    virtual void OnNewSeasonDialogShown() {}
    virtual void OnSeasonDialogEnter() {}
    virtual void OnSeasonPv() {}
    virtual void OnSeasonTaskCompleted(int /*hoursOfSeason*/, int /*taskIndex*/) {}
    virtual void OnSeasonTaskGotten(int /*taskIndex*/) {}
    virtual void OnSeasonEnd(int /*completedCount*/) {}
    virtual void OnTurnTablePV() {}
    virtual void OnTurnTableSpine() {}
    virtual void OnTurnTableSpineMore() {}
    virtual void WeeklySignPv() {}
    virtual void WeeklySignGet(int /*count*/, int /*dayOfWeek*/) {}
    virtual void WeeklySignGetDouble(int /*count*/, int /*dayOfWeek*/) {}
};

} // namespace game
