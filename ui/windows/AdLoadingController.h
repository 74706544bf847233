#pragma once

#include <functional>
#include <string>

namespace game::ui {

/// The victory road's advertising steps: the interstitial between a won level and its victory
/// window (through the ad rules' seams), the victory window's next and back. Main thread only.
class AdLoadingController {
public:
    /// The stars of the last victory that feeds the piggy bank, kept until its level-list guide
    /// (store/game/PiggyBankManager.h) takes them.
    static constexpr const char* KeyPiggyBankVictoryStarCount = "PiggyBankVictoryStarCount";

    /// After the play session's victory sequence: the victory interstitial when one is due, then
    /// (or at once) OnAdClosing.
    static void TriggerVictory();
    /// The victory continuation: posts ID_UI_VICTOTY; keeps the stars for the piggy bank's display.
    static void OnAdClosing();
    /// Closes "UI-AD-Loading", then OnAdClosing.
    static void OnAdSuccess();
    /// Closes "UI-VictoryDialog" and goes back to the level map (`Session.HomeBack`).
    static void OnVictoryBack();
    /// Closes "UI-VictoryDialog" and replays the level (ID_NEXT_LEVEL with false).
    static void OnVictoryRetry();
};

} // namespace game::ui
