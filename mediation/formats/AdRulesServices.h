#pragma once

#include "game/foundation/Hooks.h"

#include <functional>
#include <string>

namespace game::ads {

/// What the game's ad rules ask of the layers above them (the store, the window manager) and of the
/// executable; docs/seams.md lists each seam. Unfilled: no no-ads purchase, no value rank (-1), no
/// offer after an interstitial, no window, no loading screen, nothing printed.
struct AdRulesServices final : hooks::SeamSet {
    static AdRulesServices& Get();

    /// `PurchaseManager.Instance.haveFreeAD`.
    hooks::Seam<bool()> HaveFreeAD{*this, "HaveFreeAD"};
    /// `PurchaseManager.Instance.valueRank`; ask it with CallOr and -1.
    hooks::Seam<int()> ValueRank{*this, "ValueRank"};
    /// `PurchaseManager.InitValueRank` from "AdAllValue" and "AdValueCount".
    hooks::Seam<void()> InitValueRank{*this, "InitValueRank"};
    /// `WindowUIManager.OpenWindow` without data, and `CloseWindow`.
    hooks::Seam<void(const std::string& name)> OpenWindow{*this, "OpenWindow"};
    hooks::Seam<void(const std::string& name)> CloseWindow{*this, "CloseWindow"};
    /// `WindowUIManager.Instance.isLoad`: the full-screen loading screen is up.
    hooks::Seam<bool()> IsLoadUIShown{*this, "IsLoadUIShown"};
    /// One line per decision and outcome of the rules (gate answers with their reason, shows, closes).
    hooks::Seam<void(const std::string& line)> Report{*this, "Report"};

private:
    AdRulesServices() : SeamSet("AdRulesServices") {}
};

} // namespace game::ads
