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

/// What the windows and the in-level bars ask of the layers above them (the store, the rewarded
/// advertisements, the ad mediation, the tutorials); docs/seams.md lists each seam.
struct UiServices final : hooks::SeamSet {
    static UiServices& Get();

    /// The product of an id in the player's price tier (`PurchaseManager.GetGoodsById`); nothing
    /// for an id the store does not know.
    hooks::Seam<std::optional<PurchasedGoods>(const std::string& productID)> GetGoodsById{*this, "GetGoodsById"};
    /// Whether the victory just won feeds the piggy bank (`PiggyBankManager.IsShowVictory`), asked once
    /// per victory at the end of its advertising step.
    hooks::Seam<bool()> IsShowVictory{*this, "IsShowVictory"};

    /// Extra parameters of the next rewarded advertisement ("rid_" + the 1-based level).
    hooks::Seam<void(const std::string& rid)> RewardWithExtraLocalParams{*this, "RewardWithExtraLocalParams"};
    /// A rewarded advertisement for a scene: waits up to `loadSeconds` for it to load, reporting
    /// progress 0 to 1, then its result; `where` and `level` go to the analytics. Unfilled, the
    /// bars take the request as failed at once.
    hooks::Seam<void(const std::string& scene, float loadSeconds, std::function<void(float)> progress,
                     std::function<void(bool)> result, int where, int level)>
        RewardProgress{*this, "RewardProgress"};
    /// A tutorial event block is registered: the top bar then leaves the back key alone.
    hooks::Seam<bool()> HaveBlockEvent{*this, "HaveBlockEvent"};

    /// The consent SDK asks for a privacy-options entry (`SorvelMediation.UmpPrivacyOptionsRequired`);
    /// the level map's settings button then opens the settings window that offers it.
    hooks::Seam<bool()> UmpPrivacyOptionsRequired{*this, "UmpPrivacyOptionsRequired"};

private:
    UiServices() : SeamSet("UiServices") {}
};

} // namespace game::ui
