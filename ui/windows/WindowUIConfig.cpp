/*
 * Holds the two lookup tables that WindowUIManager consults when it shows or closes a window:
 * sorting order and silence. Both are built on first call and never change afterwards.
 */
#include "ui/windows/WindowUIConfig.h"

namespace game::ui {

const std::map<std::string, int, std::less<>>& WindowUIConfig::UIOrder() {
    // UI_WaitingPay at 1000 sorts above every other entry. UI_StarterPackWindow, for instance, has
    // no entry, so its canvas order stays untouched.
    static const std::map<std::string, int, std::less<>> orders{
        {UI_Shop, 101},          {UI_WaitingPay, 1000},       {UI_PaySuccess, 200},         {UI_PayFail, 200},
        {UI_ConfirmDialog, 100}, {UI_ConfirmDialogBoss, 100}, {UI_WeeklySignInDialog, 101}, {UI_SeasonPanel, 11},
        {UI_SeasonDialog, 100},  {UI_BigTurnTable, 100},      {UI_FailedDialog, 100},       {UI_DefeatDialog, 100},
        {UI_PauseDialog, 100},   {UI_VictoryDialog, 100},     {UI_BossVictory, 10},         {UI_SettingsDialog, 100},
    };
    return orders;
}

const std::set<std::string, std::less<>>& WindowUIConfig::ignoreAudio() {
    static const std::set<std::string, std::less<>> silent{UI_VictoryDialog, UI_BossVictory, UISpecialGuideNew,
                                                           UiADLoadingDialog};
    return silent;
}

} // namespace game::ui
