/*
 * Gives each window template its one spelling, shared by the code that opens, closes, sorts and
 * silences windows. The string, not the constant's identifier, is what the manager uses as its
 * key, as the name to instantiate and in its console lines. Several identifiers differ from their
 * strings, so search for both when tracing a window.
 */
#pragma once

#include <map>
#include <set>
#include <string>

namespace game::ui {

/// The window template names, their sort orders and the windows that open and close silently.
/// Names are compared exactly: "UI-" and "UI_" are different names.
struct WindowUIConfig {
    static constexpr const char* UI_Shop = "UI-Shop";
    static constexpr const char* UI_WaitingPay = "UI-WaitingPay";
    // Differs from its identifier: the console reports this window as "UI_CommonGet". Any code
    // that passes that same string means this very window, with the same order of 200.
    static constexpr const char* UI_PaySuccess = "UI_CommonGet";
    static constexpr const char* UI_PayFail = "UI-PayFail";
    static constexpr const char* UI_StarterPackWindow = "UI-NewStarterPackWindow";
    static constexpr const char* UI_SpecialOfferWindow = "UI-SpecialOfferWindow";
    static constexpr const char* UI_NoAdsWindow = "UI-NoAdsWindow";
    static constexpr const char* UI_DontGiveUpWindow = "UI_OutBubblesBuy";
    static constexpr const char* UI_WeekendSaleWindow = "UI-WeekendSaleWindow";
    static constexpr const char* UI_PiggyBank = "UI-PiggyBank";
    // The boss variant below is a separate template with its own key, so both can be open
    // together; they share order 100.
    static constexpr const char* UI_ConfirmDialog = "UI_Start";
    static constexpr const char* UI_ConfirmDialogBoss = "UI-ConfirmDialogBoss";
    static constexpr const char* UI_WeeklySignInDialog = "UI_SevenDayLogin";
    static constexpr const char* UI_SeasonPanel = "UI-SeasonPanel";
    static constexpr const char* UI_SeasonDialog = "UI-SeasonDialog";
    static constexpr const char* UI_TaskDialog = "UI-TaskDialog";
    static constexpr const char* UI_BigTurnTable = "UI_BigTurnTable";
    static constexpr const char* UI_FeedbackDialog = "UI-FeedbackDialog";
    static constexpr const char* UI_MarkGameDialog = "UI-MarkGameDialog";
    static constexpr const char* UI_FailedDialog = "UI-FailedDialog";
    // Not interchangeable with UI_DontGiveUpWindow, whose string begins with the same
    // "UI_OutBubbles" but goes on. Lookups need the whole string to match.
    static constexpr const char* UI_DefeatDialog = "UI_OutBubbles";
    static constexpr const char* UI_PauseDialog = "UI-PauseDialog";
    static constexpr const char* UI_VictoryDialog = "UI-VictoryDialog";
    static constexpr const char* UI_CoinVictoryDialog = "UI-CoinVictoryDialog";
    // Listed with order 10, the lowest in UIOrder, so the other listed windows sort above it.
    static constexpr const char* UI_BossVictory = "UI-GetBox";
    static constexpr const char* UI_SettingsDialog = "UI-SettingsDialog";
    static constexpr const char* UI_UMPSettingsDialog = "UI-UMPSettingsDialog";
    static constexpr const char* UI_QuitDialog = "UI-QuitDialog";
    static constexpr const char* UI_PrivacyDialog = "UI-PrivacyDialog";
    static constexpr const char* UI_BuySkillDialog = "UI_BuyProp";
    static constexpr const char* UISpecialGuideNew = "UI_SpecialGuideNew";
    static constexpr const char* UI_ClearGameDialog = "UI-ClearGameDialog";
    // In ignoreAudio but not in UIOrder: it opens silently and keeps the order of its template.
    static constexpr const char* UiADLoadingDialog = "UI-AD-Loading";
    static constexpr const char* UI_GetReward = "UI-GetReward";
    static constexpr const char* UI_GetRewardTask = "UI-GetRewardTask";
    static constexpr const char* UI_GetBoxTask = "UI-GetBoxTask";
    static constexpr const char* UI_BackupDialog = "UI-BackupDialog";
    static constexpr const char* UI_GameReplay = "UI-GameReplay";
    static constexpr const char* UI_DailyChallenge = "UI-DailyChallengeDialog";
    static constexpr const char* UI_DailyChallengeStart = "UI-DailyChallengeStartDialog";

    /// The manager's own overlays; they have no constant in the game.
    static constexpr const char* Lock = "UI-Lock";
    // Instantiated at the first ShowToast and reused while alive, unlike the loading screen, which
    // is made together with the manager. Neither goes through OpenWindow, so neither appears in
    // the list of open windows.
    static constexpr const char* Toast = "UI-Toast";
    static constexpr const char* Load = "UI-Load";

    /// The sort order of a name; a name without one keeps its template's.
    static const std::map<std::string, int, std::less<>>& UIOrder();
    /// The windows that open and close without the "dialog" sound.
    static const std::set<std::string, std::less<>>& ignoreAudio();
};

} // namespace game::ui
