#pragma once

#include "engine/formats/Decimal.h"
#include "runtime/core/Hooks.h"

#include <functional>
#include <string>

namespace Kelvra {

/// What the derived-event reporters ask of the layers above analytics: the purchasing module's
/// confirmed revenue lives in the store, which stands above this layer. Filled by the composition
/// root; docs/seams.md lists caller, filler and state. Main thread only.
struct ExtensionServices final : hooks::SeamSet {
    static ExtensionServices& Get();

    template <typename F>
    using Seam = hooks::Seam<F>;

    /// One confirmed purchase's revenue: its currency code and amount (US dollars).
    using RevenueHandler = std::function<void(const std::string& isoCurrencyCode, const engine::Decimal& revenue)>;

    /// Subscribes to the purchasing module's RevenuePaid for the life of the process; false when there
    /// is no purchasing module. The handler guards its own lifetime.
    Seam<bool(RevenueHandler handler)> SubscribeRevenuePaid{*this, "SubscribeRevenuePaid"};

private:
    ExtensionServices() : SeamSet("ExtensionServices") {}
};

} // namespace Kelvra
