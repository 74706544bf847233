#pragma once

#include "game/foundation/Hooks.h"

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

/// What the windows ask of the layers above them (the store, the ad mediation); docs/seams.md lists each seam.
struct UiServices final : hooks::SeamSet {
    static UiServices& Get();

    /// The product of an id in the player's price tier (`PurchaseManager.GetGoodsById`); nothing
    /// for an id the store does not know.
    hooks::Seam<std::optional<PurchasedGoods>(const std::string& productID)> GetGoodsById{*this, "GetGoodsById"};

    /// The consent SDK asks for a privacy-options entry (`SorvelMediation.UmpPrivacyOptionsRequired`);
    /// the level map's settings button then opens the settings window that offers it.
    hooks::Seam<bool()> UmpPrivacyOptionsRequired{*this, "UmpPrivacyOptionsRequired"};

private:
    UiServices() : SeamSet("UiServices") {}
};

} // namespace game::ui
