#pragma once

#include "runtime/core/Hooks.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game::ui {

/// A product's contents as the reward window shows them.
struct PurchasedGoods {
    bool freeAD = false; ///< the product removes advertisements
    int coinCount = 0;
    int bombCount = 0;
    int nectarCount = 0;
    int rocketCount = 0;
    int laserCount = 0;
};

/// What the windows and the in-level bars ask of the layers above them (the store, the
/// advertisements, the consent SDK, the tutorials); docs/seams.md lists each seam. Where an unfilled
/// seam would be wrong for a window, its least form answers instead (ui/windows/WindowNeighbours.h).
struct UiServices final : hooks::SeamSet {
    static UiServices& Get();

    template <typename F>
    using Seam = hooks::Seam<F>;

    /// The product of an id in the player's price tier (`PurchaseManager.GetGoodsById`); nothing
    /// for an id the store does not know.
    hooks::Seam<std::optional<PurchasedGoods>(const std::string& productID)> GetGoodsById{*this, "GetGoodsById"};
    /// Whether the victory just won feeds the piggy bank (`PiggyBankManager.IsShowVictory`), asked once
    /// per victory at the end of its advertising step.
    hooks::Seam<bool()> IsShowVictory{*this, "IsShowVictory"};

    /// `OrvanAdManager.TriggerInterstitial`: an interstitial for the scene when the rules allow
    /// one, then the continuation (which runs in every case).
    Seam<void(const std::string& scene, std::function<void()> continuation, bool isForeground)> TriggerInterstitial{
        *this, "TriggerInterstitial"};
    /// `OrvanAdManager.RewardProgress`: a rewarded advertisement for the scene with a load time-out;
    /// progress 0..1 and the result (earned or not) arrive on the main thread; `from` and `levelId`
    /// go to the analytics. Unfilled, the bars take the request as failed at once.
    Seam<void(const std::string& scene, float timeout, std::function<void(float)> progress,
              std::function<void(bool)> result, int from, int levelId)>
        RewardProgress{*this, "RewardProgress"};
    /// `OrvanAdManager.RewardWithExtraLocalParams`: the next rewarded advertisement's local parameter.
    Seam<void(const std::string& clid)> RewardWithExtraLocalParams{*this, "RewardWithExtraLocalParams"};

    /// `SorvelMediation.ShowUmpPrivacyOptionsForm`: the consent form's privacy options.
    Seam<void()> ShowUmpPrivacyOptionsForm{*this, "ShowUmpPrivacyOptionsForm"};

    /// `GameManager.OpenEmail`, `GoService(isPrivacyDialog)`, `GoPrivacy(isPrivacyDialog)`: the
    /// feedback mail and the framework's agreement pages.
    Seam<void()> OpenEmail{*this, "OpenEmail"};
    Seam<void(bool fromPrivacyDialog)> GoService{*this, "GoService"};
    Seam<void(bool fromPrivacyDialog)> GoPrivacy{*this, "GoPrivacy"};

    /// The daily challenge's failure analytics (`DailyChallengeManager.SendDailyChallenge_failed_pv`
    /// with the challenge's day number and the completion rate, `SendDailyChallenge_failed_done`
    /// with 0 declined, 1 advertisement, 2 coins).
    Seam<void(int day, float completeRate)> SendDailyChallengeFailedPv{*this, "SendDailyChallengeFailedPv"};
    Seam<void(int choice)> SendDailyChallengeFailedDone{*this, "SendDailyChallengeFailedDone"};

    /// The consent SDK asks for a privacy-options entry (`SorvelMediation.UmpPrivacyOptionsRequired`);
    /// the level map's settings button then opens the settings window that offers it.
    hooks::Seam<bool()> UmpPrivacyOptionsRequired{*this, "UmpPrivacyOptionsRequired"};

    // The game's ad rules (`OrvanAdManager`). Unfilled: no interstitial is ever due, a trigger runs
    // its continuation at once and a rewarded trigger answers false at once.
    /// `OrvanAdManager.isFirst`-aware gate: an interstitial is due now.
    hooks::Seam<bool(bool isFore)> ShouldInterstitial{*this, "ShouldInterstitial"};
    /// Shows the interstitial behind the ad loading window; runs `continuation` exactly once.
    hooks::Seam<void(const std::string& scene, std::function<void()> continuation, bool isFore)>
        LoadingTriggerInterstitial{*this, "LoadingTriggerInterstitial"};

    /// Builds or refreshes the daily-task banner under the map's task-banner root, before the map
    /// fires its level-list guides (`TaskBanner`); unfilled, the root stays empty.
    Seam<void(engine::SceneObject* root)> AttachTaskBanner{*this, "AttachTaskBanner"};

private:
    UiServices() : SeamSet("UiServices") {}
};

} // namespace game::ui
