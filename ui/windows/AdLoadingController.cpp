/*
 * Takes the game from a won level, past an optional interstitial, to the victory event, and later
 * out of the victory window. The ad rule and the ad itself are reached through hooks in
 * UiServices. TriggerVictory either calls OnAdClosing directly or hands it over as the ad's
 * callback.
 */
#include "ui/windows/AdLoadingController.h"

#include "engine/io/PlayerPrefs.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/AdRulesDoor.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/play/session/Session.h"
#include "ui/UiServices.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

namespace game::ui {

void AdLoadingController::TriggerVictory() {
    auto& services = UiServices::Get();
    const bool isFirst = *AdRulesDoor::isFirst;
    // When no ad is wanted, the continuation runs inside this call; otherwise its timing is up to
    // the hook.
    if (!hooks::Ask(services.ShouldInterstitial, isFirst)) {
        OnAdClosing();
        return;
    }
    hooks::Call(services.LoadingTriggerInterstitial, std::string("BeforeSuccess"), std::function<void()>(&OnAdClosing),
                isFirst);
}

void AdLoadingController::OnAdClosing() {
    EventBus::Instance().PostEvent<>(Events::ID_UI_VICTOTY);
    // A coin level leaves the stored count untouched. Otherwise the new count replaces the old
    // one; it is not added to it.
    if (!CoinLevelManager::Ins().isCoinLevel() && hooks::Ask(UiServices::Get().IsShowVictory)) {
        engine::PlayerPrefs::SetInt(KeyPiggyBankVictoryStarCount, GameManager::GameData().Stars);
    }
}

void AdLoadingController::OnAdSuccess() {
    WindowUIManager::Instance().CloseWindow(WindowUIConfig::UiADLoadingDialog);
    OnAdClosing();
}

void AdLoadingController::OnVictoryBack() {
    WindowUIManager::Instance().CloseWindow(WindowUIConfig::UI_VictoryDialog);
    play::Session::HomeBack();
}

void AdLoadingController::OnVictoryRetry() {
    WindowUIManager::Instance().CloseWindow(WindowUIConfig::UI_VictoryDialog);
    EventBus::Instance().PostEvent<bool>(Events::ID_NEXT_LEVEL, false);
}

} // namespace game::ui
