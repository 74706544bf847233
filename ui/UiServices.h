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

/// What the windows ask of the layers above them (the store); docs/seams.md lists each seam.
struct UiServices final : hooks::SeamSet {
    static UiServices& Get();

    /// The product of an id in the player's price tier (`PurchaseManager.GetGoodsById`); nothing
    /// for an id the store does not know.
    hooks::Seam<std::optional<PurchasedGoods>(const std::string& productID)> GetGoodsById{*this, "GetGoodsById"};
    /// Whether the victory just won feeds the piggy bank (`PiggyBankManager.IsShowVictory`), asked once
    /// per victory at the end of its advertising step.
    hooks::Seam<bool()> IsShowVictory{*this, "IsShowVictory"};

private:
    UiServices() : SeamSet("UiServices") {}
};

} // namespace game::ui
