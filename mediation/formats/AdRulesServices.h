#pragma once

#include "runtime/core/Hooks.h"

#include <functional>
#include <string>

namespace game::ads {

/// What the formats library and the game's ad rules ask of the layers above them (the store) and of
/// the executable; docs/seams.md lists each seam. Unfilled: no no-ads purchase, no value rank (-1),
/// nothing printed.
/// The windows and the loading screen are asked through the lower layers' seams
/// (`FoundationServices.OpenWindow`, `CloseWindow`; `PlayServices.IsLoadUIShown`).
struct AdRulesServices final : hooks::SeamSet {
    static AdRulesServices& Get();

    /// `PurchaseManager.Instance.haveFreeAD`.
    hooks::Seam<bool()> HaveFreeAD{*this, "HaveFreeAD"};
    /// `PurchaseManager.Instance.valueRank`; ask it with CallOr and -1.
    hooks::Seam<int()> ValueRank{*this, "ValueRank"};
    /// `PurchaseManager.InitValueRank` from "AdAllValue" and "AdValueCount".
    hooks::Seam<void()> InitValueRank{*this, "InitValueRank"};
    /// One line per decision and outcome of the rules (gate answers with their reason, shows, closes).
    hooks::Seam<void(const std::string& line)> Report{*this, "Report"};
    /// One line per ad step a client takes or hears of (load, show, impression, paid, reward, close),
    /// such as "ad show: Reward Applovin unit-7"; on the main thread.
    hooks::Seam<void(const std::string& line)> OnAdActivity{*this, "OnAdActivity"};

private:
    AdRulesServices() : SeamSet("AdRulesServices") {}
};

} // namespace game::ads
