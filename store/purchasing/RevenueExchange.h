#pragma once

#include "engine/core/Task.h"
#include "engine/formats/Decimal.h"
#include "runtime/async/CallbackOperation.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Kelvra::Purchasing {

/// Converts store prices to US dollars with the rates of "exchange_rate_config", read once per object.
/// Main thread.
class RevenueExchange {
public:
    /// Completes when the rates are loaded or their loading failed; later calls wait on the same fetch.
    engine::Task<void> FetchExchangeRateAsync();

    /// (true, value) for "USD"; (true, value / rate) with a known rate; (false, 0) otherwise.
    std::pair<bool, engine::Decimal> Exchange(std::string_view currency, const engine::Decimal& value) const;

    /// Loads rates from a JSON array of {"currency", "rate"}; stops at the first malformed element,
    /// keeping the rates before it. A rate that is not a number above zero is skipped and logged.
    void SetExchangeRate(std::string_view json);

    /// The longest "exchange_rate_config" text read, and how deep it may nest.
    static constexpr std::size_t MaxConfigBytes = 64 * 1024;
    static constexpr int MaxConfigDepth = 4;

private:
    engine::Task<void> Fetch(std::shared_ptr<runtime::CallbackOperation<bool>> done);

    std::map<std::string, engine::Decimal, std::less<>> _rateDict;
    std::shared_ptr<runtime::CallbackOperation<bool>> _fetchTcs;
};

} // namespace Kelvra::Purchasing
