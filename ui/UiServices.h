#pragma once

#include "game/foundation/Hooks.h"

#include <functional>
#include <optional>
#include <string>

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

/// What the windows ask of the layers above them (the store); docs/seams.md lists each seam.
struct UiServices final : hooks::SeamSet {
    static UiServices& Get();

    /// The product of an id in the player's price tier (`PurchaseManager.GetGoodsById`); nothing
    /// for an id the store does not know.
    hooks::Seam<std::optional<PurchasedGoods>(const std::string& productID)> GetGoodsById{*this, "GetGoodsById"};

    // The game's ad rules (`OrvanAdManager`). Unfilled: no interstitial is ever due, a trigger runs
    // its continuation at once and a rewarded trigger answers false at once.
    /// `OrvanAdManager.isFirst`-aware gate: an interstitial is due now.
    hooks::Seam<bool(bool isFore)> ShouldInterstitial{*this, "ShouldInterstitial"};
    /// Shows the interstitial behind the ad loading window; runs `continuation` exactly once.
    hooks::Seam<void(const std::string& scene, std::function<void()> continuation, bool isFore)>
        LoadingTriggerInterstitial{*this, "LoadingTriggerInterstitial"};
    /// Shows an interstitial when one is due; runs `continuation` exactly once, after it or at once.
    hooks::Seam<void(const std::string& scene, std::function<void()> continuation, bool isFore)> TriggerInterstitial{
        *this, "TriggerInterstitial"};
    /// Tags the rewarded placement's next show ("rid_" + level number, or "outside").
    hooks::Seam<void(const std::string& lid)> RewardWithExtraLocalParams{*this, "RewardWithExtraLocalParams"};
    /// A rewarded button: waits up to `timeout` s for an ad with a progress display; `result` gets
    /// true only when the reward was earned.
    hooks::Seam<void(const std::string& scene, float timeout, std::function<void(float)> progress,
                     std::function<void(bool)> result, int from, int levelId)>
        RewardProgress{*this, "RewardProgress"};
    /// `PiggyBankManager.IsShowVictory`: the piggy bank shows on this victory.
    hooks::Seam<bool()> IsShowVictory{*this, "IsShowVictory"};

private:
    UiServices() : SeamSet("UiServices") {}
};

} // namespace game::ui
