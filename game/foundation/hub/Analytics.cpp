#include "game/foundation/hub/Analytics.h"

#include <utility>

namespace game {

namespace {

std::unique_ptr<IGameAnalytics>& Implementation() {
    static std::unique_ptr<IGameAnalytics> implementation;
    return implementation;
}

} // namespace

void Analytics::Install(std::unique_ptr<IGameAnalytics> implementation) {
    Implementation() = std::move(implementation);
}

IGameAnalytics* Analytics::Current() noexcept { return Implementation().get(); }

// Generic sends and user properties

Kelvra::IAnalysis* Analytics::GetAnalysis() {
    auto* impl = Current();
    return impl != nullptr ? impl->GetAnalysis() : nullptr;
}

std::vector<Kelvra::EventParameter> Analytics::AppendEvent(int levelId, std::vector<Kelvra::EventParameter> events) {
    auto* impl = Current();
    return impl != nullptr ? impl->AppendEvent(levelId, std::move(events)) : std::move(events);
}

void Analytics::SetUserProperty(std::string_view key, std::string_view value) {
    if (auto* impl = Current()) {
        impl->SetUserProperty(key, value);
    }
}

void Analytics::SendEvent(std::string_view eventName, std::string_view key, std::string_view value) {
    if (auto* impl = Current()) {
        impl->SendEvent(eventName, key, value);
    }
}

void Analytics::SendEvent(std::string_view eventName) {
    if (auto* impl = Current()) {
        impl->SendEvent(eventName);
    }
}

void Analytics::PutonEvent(std::string_view name) {
    if (auto* impl = Current()) {
        impl->PutonEvent(name);
    }
}

void Analytics::AbilityScoreProperty(int score) {
    if (auto* impl = Current()) {
        impl->AbilityScoreProperty(score);
    }
}

void Analytics::AbilityScoreChanged(int score) {
    if (auto* impl = Current()) {
        impl->AbilityScoreChanged(score);
    }
}

void Analytics::UserGetCoin(int coin) {
    if (auto* impl = Current()) {
        impl->UserGetCoin(coin);
    }
}

void Analytics::UserGetTool(int all) {
    if (auto* impl = Current()) {
        impl->UserGetTool(all);
    }
}

void Analytics::UserGetBomb(int bomb) {
    if (auto* impl = Current()) {
        impl->UserGetBomb(bomb);
    }
}

void Analytics::UserGetRocket(int rocket) {
    if (auto* impl = Current()) {
        impl->UserGetRocket(rocket);
    }
}

void Analytics::UserGetLighting(int lighting) {
    if (auto* impl = Current()) {
        impl->UserGetLighting(lighting);
    }
}

void Analytics::UserGetRainbow(int rainbow) {
    if (auto* impl = Current()) {
        impl->UserGetRainbow(rainbow);
    }
}

void Analytics::SetUserPurchaseTimes(int frequency) {
    if (auto* impl = Current()) {
        impl->SetUserPurchaseTimes(frequency);
    }
}

void Analytics::SetAppTrackingStatus(int status) {
    if (auto* impl = Current()) {
        impl->SetAppTrackingStatus(status);
    }
}

void Analytics::SetUserPurchaseVol(float vol) {
    if (auto* impl = Current()) {
        impl->SetUserPurchaseVol(vol);
    }
}

void Analytics::SetUserPurchaseAvgVol(float avgVol) {
    if (auto* impl = Current()) {
        impl->SetUserPurchaseAvgVol(avgVol);
    }
}

void Analytics::SetUserBehavior(float v) {
    if (auto* impl = Current()) {
        impl->SetUserBehavior(v);
    }
}

void Analytics::SendOpenGLType() {
    if (auto* impl = Current()) {
        impl->SendOpenGLType();
    }
}

// Level play

void Analytics::SendGameNewStartEvent(std::string_view scene, int level) {
    if (auto* impl = Current()) {
        impl->SendGameNewStartEvent(scene, level);
    }
}

void Analytics::StartGuide(int level, std::string_view which) {
    if (auto* impl = Current()) {
        impl->StartGuide(level, which);
    }
}

void Analytics::EndGuide(int level, std::string_view which, std::int64_t durationInMillions) {
    if (auto* impl = Current()) {
        impl->EndGuide(level, which, durationInMillions);
    }
}

void Analytics::PlaygroundLoaded(int level, std::string_view scene, int stars, int scores, int coin) {
    if (auto* impl = Current()) {
        impl->PlaygroundLoaded(level, scene, stars, scores, coin);
    }
}

void Analytics::BulletLeft(int level) {
    if (auto* impl = Current()) {
        impl->BulletLeft(level);
    }
}

void Analytics::CollectedBmob(int level) {
    if (auto* impl = Current()) {
        impl->CollectedBmob(level);
    }
}

void Analytics::UseFreeBmob(int level) {
    if (auto* impl = Current()) {
        impl->UseFreeBmob(level);
    }
}

void Analytics::CollectedRocket(int level) {
    if (auto* impl = Current()) {
        impl->CollectedRocket(level);
    }
}

void Analytics::UseFreeRocket(int level) {
    if (auto* impl = Current()) {
        impl->UseFreeRocket(level);
    }
}

void Analytics::SwitchBullt(int level) {
    if (auto* impl = Current()) {
        impl->SwitchBullt(level);
    }
}

void Analytics::SendFlurryZoneEnter(int level) {
    if (auto* impl = Current()) {
        impl->SendFlurryZoneEnter(level);
    }
}

void Analytics::RewardBulletShown(int level) {
    if (auto* impl = Current()) {
        impl->RewardBulletShown(level);
    }
}

void Analytics::RewardBulletAction(int level) {
    if (auto* impl = Current()) {
        impl->RewardBulletAction(level);
    }
}

void Analytics::OnVictoryEvent(int level, int stars, int scores, int duration, int usedBullet, int propsCount,
                               bool replay) {
    if (auto* impl = Current()) {
        impl->OnVictoryEvent(level, stars, scores, duration, usedBullet, propsCount, replay);
    }
}

void Analytics::VictoryDialogShown(int level, int stars, int scores, int duration, int usedBullet, int propsCount,
                                   bool replay) {
    if (auto* impl = Current()) {
        impl->VictoryDialogShown(level, stars, scores, duration, usedBullet, propsCount, replay);
    }
}

void Analytics::SkipVictory(std::string_view level) {
    if (auto* impl = Current()) {
        impl->SkipVictory(level);
    }
}

void Analytics::VictoryDialogNext(std::string_view level) {
    if (auto* impl = Current()) {
        impl->VictoryDialogNext(level);
    }
}

void Analytics::VictoryDialogClose(int level) {
    if (auto* impl = Current()) {
        impl->VictoryDialogClose(level);
    }
}

void Analytics::OnSuccessRetryClick(int level) {
    if (auto* impl = Current()) {
        impl->OnSuccessRetryClick(level);
    }
}

void Analytics::BoxShown(int level) {
    if (auto* impl = Current()) {
        impl->BoxShown(level);
    }
}

void Analytics::DoublePropClick(int level) {
    if (auto* impl = Current()) {
        impl->DoublePropClick(level);
    }
}

void Analytics::PauseDialogShown(int level) {
    if (auto* impl = Current()) {
        impl->PauseDialogShown(level);
    }
}

void Analytics::PauseSwitchMusicToggle(bool on, int level) {
    if (auto* impl = Current()) {
        impl->PauseSwitchMusicToggle(on, level);
    }
}

void Analytics::PauseSwitchSoundToggle(bool on, int level) {
    if (auto* impl = Current()) {
        impl->PauseSwitchSoundToggle(on, level);
    }
}

void Analytics::PauseSwitchVibrationToggle(bool on, int level) {
    if (auto* impl = Current()) {
        impl->PauseSwitchVibrationToggle(on, level);
    }
}

void Analytics::PauseBackHome(int level, std::int64_t duration_in_sec, int remainBullet, float completeRate,
                              int propsCount) {
    if (auto* impl = Current()) {
        impl->PauseBackHome(level, duration_in_sec, remainBullet, completeRate, propsCount);
    }
}

void Analytics::PauseRestar(int level, std::int64_t duration_in_sec, int remainBullet, float completeRate,
                            int propsCount) {
    if (auto* impl = Current()) {
        impl->PauseRestar(level, duration_in_sec, remainBullet, completeRate, propsCount);
    }
}

void Analytics::RecoveryDialogShow(int level, int stars, int scores, std::int64_t duration, float completeRate,
                                   int propsCount, int playOnCount) {
    if (auto* impl = Current()) {
        impl->RecoveryDialogShow(level, stars, scores, duration, completeRate, propsCount, playOnCount);
    }
}

void Analytics::PlayOnRecovery(int level) {
    if (auto* impl = Current()) {
        impl->PlayOnRecovery(level);
    }
}

void Analytics::RewardVideoRecovery(int level, bool outCoin) {
    if (auto* impl = Current()) {
        impl->RewardVideoRecovery(level, outCoin);
    }
}

void Analytics::RetryDialogShown(int level, bool outCoin) {
    if (auto* impl = Current()) {
        impl->RetryDialogShown(level, outCoin);
    }
}

void Analytics::RetryClick(int level) {
    if (auto* impl = Current()) {
        impl->RetryClick(level);
    }
}

void Analytics::SendMotivateEvent(int where, int level) {
    if (auto* impl = Current()) {
        impl->SendMotivateEvent(where, level);
    }
}

void Analytics::BossLevelGotten(int level) {
    if (auto* impl = Current()) {
        impl->BossLevelGotten(level);
    }
}

void Analytics::BossConfirmClicked(int level) {
    if (auto* impl = Current()) {
        impl->BossConfirmClicked(level);
    }
}

void Analytics::BossGuideButton() {
    if (auto* impl = Current()) {
        impl->BossGuideButton();
    }
}

void Analytics::BossGuideConfirm() {
    if (auto* impl = Current()) {
        impl->BossGuideConfirm();
    }
}

void Analytics::BossGuideEnergy() {
    if (auto* impl = Current()) {
        impl->BossGuideEnergy();
    }
}

void Analytics::CoinLevelAppeard(int levelId) {
    if (auto* impl = Current()) {
        impl->CoinLevelAppeard(levelId);
    }
}

void Analytics::CoinLevelHeadphonesGuide(int levelId) {
    if (auto* impl = Current()) {
        impl->CoinLevelHeadphonesGuide(levelId);
    }
}

void Analytics::CoinLevelStartGuide(int levelId) {
    if (auto* impl = Current()) {
        impl->CoinLevelStartGuide(levelId);
    }
}

void Analytics::CoinLevelGamePlay(int levelId) {
    if (auto* impl = Current()) {
        impl->CoinLevelGamePlay(levelId);
    }
}

void Analytics::CoinLevelEnd(int levelId, int isSuccess, int speed, int count, int music) {
    if (auto* impl = Current()) {
        impl->CoinLevelEnd(levelId, isSuccess, speed, count, music);
    }
}

void Analytics::CoinLevelGetRewards(int levelId, int which) {
    if (auto* impl = Current()) {
        impl->CoinLevelGetRewards(levelId, which);
    }
}

void Analytics::CoinLevelRevival(int levelId) {
    if (auto* impl = Current()) {
        impl->CoinLevelRevival(levelId);
    }
}

void Analytics::CoinLevelPause(int levelId) {
    if (auto* impl = Current()) {
        impl->CoinLevelPause(levelId);
    }
}

void Analytics::CoinLevelCountDown(int levelId) {
    if (auto* impl = Current()) {
        impl->CoinLevelCountDown(levelId);
    }
}

void Analytics::CoinLevelWinAnim(int levelId) {
    if (auto* impl = Current()) {
        impl->CoinLevelWinAnim(levelId);
    }
}

void Analytics::CoinLevelGetDouble(int levelId) {
    if (auto* impl = Current()) {
        impl->CoinLevelGetDouble(levelId);
    }
}

void Analytics::SendBehaviorDone(int id) {
    if (auto* impl = Current()) {
        impl->SendBehaviorDone(id);
    }
}

void Analytics::SendPopBySwitch(std::string_view s) {
    if (auto* impl = Current()) {
        impl->SendPopBySwitch(s);
    }
}

void Analytics::SendPopByBounce(std::string_view s, int count) {
    if (auto* impl = Current()) {
        impl->SendPopByBounce(s, count);
    }
}

void Analytics::SendDrop(std::string_view s, int count) {
    if (auto* impl = Current()) {
        impl->SendDrop(s, count);
    }
}

// Economy, boosters and the store

void Analytics::SendCoinGet(std::string_view from, int count, int allcount) {
    if (auto* impl = Current()) {
        impl->SendCoinGet(from, count, allcount);
    }
}

void Analytics::SendToolGet(std::string_view from, int type, int count, int allcount) {
    if (auto* impl = Current()) {
        impl->SendToolGet(from, type, count, allcount);
    }
}

void Analytics::SendCoinUse(std::string_view from, int count, int allcount) {
    if (auto* impl = Current()) {
        impl->SendCoinUse(from, count, allcount);
    }
}

void Analytics::SendToolUse(std::string_view from, int count, int allcount) {
    if (auto* impl = Current()) {
        impl->SendToolUse(from, count, allcount);
    }
}

void Analytics::BuyPropDialogShown(int level, std::string_view which) {
    if (auto* impl = Current()) {
        impl->BuyPropDialogShown(level, which);
    }
}

void Analytics::BuyProp(int level, std::string_view which, int enough) {
    if (auto* impl = Current()) {
        impl->BuyProp(level, which, enough);
    }
}

void Analytics::BuyPropDialogClosed(int level, std::string_view which, bool outofCoin) {
    if (auto* impl = Current()) {
        impl->BuyPropDialogClosed(level, which, outofCoin);
    }
}

void Analytics::OutofCoinDialogShown(int level, std::string_view which) {
    if (auto* impl = Current()) {
        impl->OutofCoinDialogShown(level, which);
    }
}

void Analytics::OpenStore(int rank) {
    if (auto* impl = Current()) {
        impl->OpenStore(rank);
    }
}

void Analytics::ShowPurchaseWindow(std::string_view id) {
    if (auto* impl = Current()) {
        impl->ShowPurchaseWindow(id);
    }
}

void Analytics::BuyClick(std::string_view id) {
    if (auto* impl = Current()) {
        impl->BuyClick(id);
    }
}

void Analytics::BuySuccess(std::string_view id) {
    if (auto* impl = Current()) {
        impl->BuySuccess(id);
    }
}

void Analytics::BuyCancled(std::string_view id) {
    if (auto* impl = Current()) {
        impl->BuyCancled(id);
    }
}

void Analytics::BuyFail(std::string_view id) {
    if (auto* impl = Current()) {
        impl->BuyFail(id);
    }
}

void Analytics::PurchaseSuccess(std::string_view id, std::string_view googleId, bool isStore,
                                const Kelvra::IProduct* product, int purchaseCount) {
    if (auto* impl = Current()) {
        impl->PurchaseSuccess(id, googleId, isStore, product, purchaseCount);
    }
}

void Analytics::PurchaseFailed(std::string_view id, std::string_view googleId, bool isStore,
                               std::string_view error_msg) {
    if (auto* impl = Current()) {
        impl->PurchaseFailed(id, googleId, isStore, error_msg);
    }
}

void Analytics::PurchaseSuccess1(std::string_view id, std::string_view productid, bool isStore,
                                 const Kelvra::IProduct* product) {
    if (auto* impl = Current()) {
        impl->PurchaseSuccess1(id, productid, isStore, product);
    }
}

void Analytics::PurchaseFailed1(std::string_view id, std::string_view productid, bool isStore,
                                const Kelvra::IProduct* product) {
    if (auto* impl = Current()) {
        impl->PurchaseFailed1(id, productid, isStore, product);
    }
}

// Application, screens and features

void Analytics::AppOpen() {
    if (auto* impl = Current()) {
        impl->AppOpen();
    }
}

void Analytics::SplashEnter() {
    if (auto* impl = Current()) {
        impl->SplashEnter();
    }
}

void Analytics::SplashExit() {
    if (auto* impl = Current()) {
        impl->SplashExit();
    }
}

void Analytics::AppFirstOpen() {
    if (auto* impl = Current()) {
        impl->AppFirstOpen();
    }
}

void Analytics::AppDayActive() {
    if (auto* impl = Current()) {
        impl->AppDayActive();
    }
}

void Analytics::PrivacyDialogShown() {
    if (auto* impl = Current()) {
        impl->PrivacyDialogShown();
    }
}

void Analytics::PrivacyDialogAccept() {
    if (auto* impl = Current()) {
        impl->PrivacyDialogAccept();
    }
}

void Analytics::BugReport(std::string_view value) {
    if (auto* impl = Current()) {
        impl->BugReport(value);
    }
}

void Analytics::LevelListShown() {
    if (auto* impl = Current()) {
        impl->LevelListShown();
    }
}

void Analytics::ClickLevel() {
    if (auto* impl = Current()) {
        impl->ClickLevel();
    }
}

void Analytics::LevelDialogShown(int levelIndex) {
    if (auto* impl = Current()) {
        impl->LevelDialogShown(levelIndex);
    }
}

void Analytics::ToppestLevelChanged(int index) {
    if (auto* impl = Current()) {
        impl->ToppestLevelChanged(index);
    }
}

void Analytics::ClearGameDialogShow(std::string_view version, int level) {
    if (auto* impl = Current()) {
        impl->ClearGameDialogShow(version, level);
    }
}

void Analytics::SettingsShown() {
    if (auto* impl = Current()) {
        impl->SettingsShown();
    }
}

void Analytics::SwitchMusicToggle(bool on) {
    if (auto* impl = Current()) {
        impl->SwitchMusicToggle(on);
    }
}

void Analytics::SwitchSoundToggle(bool on) {
    if (auto* impl = Current()) {
        impl->SwitchSoundToggle(on);
    }
}

void Analytics::SwitchVibrateToggle(bool on) {
    if (auto* impl = Current()) {
        impl->SwitchVibrateToggle(on);
    }
}

void Analytics::TermsofserviceClick() {
    if (auto* impl = Current()) {
        impl->TermsofserviceClick();
    }
}

void Analytics::PrivacyPolicyClick() {
    if (auto* impl = Current()) {
        impl->PrivacyPolicyClick();
    }
}

void Analytics::FeedbackClick() {
    if (auto* impl = Current()) {
        impl->FeedbackClick();
    }
}

void Analytics::QuitDialogShown() {
    if (auto* impl = Current()) {
        impl->QuitDialogShown();
    }
}

void Analytics::QuitDialogCancelClick() {
    if (auto* impl = Current()) {
        impl->QuitDialogCancelClick();
    }
}

void Analytics::MarkDialogShown() {
    if (auto* impl = Current()) {
        impl->MarkDialogShown();
    }
}

void Analytics::UserMarkGame() {
    if (auto* impl = Current()) {
        impl->UserMarkGame();
    }
}

void Analytics::FeedbackDialogShown() {
    if (auto* impl = Current()) {
        impl->FeedbackDialogShown();
    }
}

void Analytics::UserSendFeedback() {
    if (auto* impl = Current()) {
        impl->UserSendFeedback();
    }
}

void Analytics::OnNotifyShow(int index) {
    if (auto* impl = Current()) {
        impl->OnNotifyShow(index);
    }
}

void Analytics::OnNotifyClick(int index) {
    if (auto* impl = Current()) {
        impl->OnNotifyClick(index);
    }
}

void Analytics::OnOpenFromNotify(int index) {
    if (auto* impl = Current()) {
        impl->OnOpenFromNotify(index);
    }
}

void Analytics::OnNotificationShown() {
    if (auto* impl = Current()) {
        impl->OnNotificationShown();
    }
}

void Analytics::OnNotificationClicked() {
    if (auto* impl = Current()) {
        impl->OnNotificationClicked();
    }
}

void Analytics::OnSavePv() {
    if (auto* impl = Current()) {
        impl->OnSavePv();
    }
}

void Analytics::OnSaveDone(int which, int cloudLV, int cloudCoin, int mobileLV, int mobileCoin, int buttionID) {
    if (auto* impl = Current()) {
        impl->OnSaveDone(which, cloudLV, cloudCoin, mobileLV, mobileCoin, buttionID);
    }
}

void Analytics::OnLoginSuccess() {
    if (auto* impl = Current()) {
        impl->OnLoginSuccess();
    }
}

void Analytics::OnFetchSuccess(bool result) {
    if (auto* impl = Current()) {
        impl->OnFetchSuccess(result);
    }
}

void Analytics::OnSaveDemand() {
    if (auto* impl = Current()) {
        impl->OnSaveDemand();
    }
}

void Analytics::OnSaveSuccess(int mobileLv, int mobileCoin) {
    if (auto* impl = Current()) {
        impl->OnSaveSuccess(mobileLv, mobileCoin);
    }
}

void Analytics::OnNewSeasonDialogShown() {
    if (auto* impl = Current()) {
        impl->OnNewSeasonDialogShown();
    }
}

void Analytics::OnSeasonDialogEnter() {
    if (auto* impl = Current()) {
        impl->OnSeasonDialogEnter();
    }
}

void Analytics::OnSeasonPv() {
    if (auto* impl = Current()) {
        impl->OnSeasonPv();
    }
}

void Analytics::OnSeasonTaskCompleted(int hoursOfSeason, int taskIndex) {
    if (auto* impl = Current()) {
        impl->OnSeasonTaskCompleted(hoursOfSeason, taskIndex);
    }
}

void Analytics::OnSeasonTaskGotten(int taskIndex) {
    if (auto* impl = Current()) {
        impl->OnSeasonTaskGotten(taskIndex);
    }
}

void Analytics::OnSeasonEnd(int completedCount) {
    if (auto* impl = Current()) {
        impl->OnSeasonEnd(completedCount);
    }
}

void Analytics::OnTurnTablePV() {
    if (auto* impl = Current()) {
        impl->OnTurnTablePV();
    }
}

void Analytics::OnTurnTableSpine() {
    if (auto* impl = Current()) {
        impl->OnTurnTableSpine();
    }
}

void Analytics::OnTurnTableSpineMore() {
    if (auto* impl = Current()) {
        impl->OnTurnTableSpineMore();
    }
}

void Analytics::WeeklySignPv() {
    if (auto* impl = Current()) {
        impl->WeeklySignPv();
    }
}

void Analytics::WeeklySignGet(int count, int dayOfWeek) {
    if (auto* impl = Current()) {
        impl->WeeklySignGet(count, dayOfWeek);
    }
}

void Analytics::WeeklySignGetDouble(int count, int dayOfWeek) {
    if (auto* impl = Current()) {
        impl->WeeklySignGetDouble(count, dayOfWeek);
    }
}

} // namespace game
