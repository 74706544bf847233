#pragma once

namespace game::ui {

/// The victory road's advertising steps, the least the windows need of them: no interstitial is
/// shown yet, so the victory window opens at once. Main thread only.
class AdLoadingController {
public:
    /// After the play session's victory sequence: posts ID_UI_VICTOTY at once, then keeps the stars
    /// for the piggy bank (StorePiggyBankStars).
    static void TriggerVictory();
    /// The end of the victory's advertising step: outside a coin level, a victory that feeds the piggy
    /// bank (UiServices.IsShowVictory) leaves its stars in "PiggyBankVictoryStarCount".
    static void StorePiggyBankStars();
    /// Closes "UI-VictoryDialog" and goes back to the level map (`Session.HomeBack`).
    static void OnVictoryBack();
    /// Closes "UI-VictoryDialog" and replays the level (ID_NEXT_LEVEL with false).
    static void OnVictoryRetry();
};

} // namespace game::ui
