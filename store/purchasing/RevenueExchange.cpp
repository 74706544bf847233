/*
 * Loads currency rates from remote configuration and divides store prices by them to get US
 * dollars. The first FetchExchangeRateAsync call starts the fetch and later calls share its
 * operation. Failures are logged and the operation still completes, so callers learn whether a
 * price could be converted from the flag that Exchange returns.
 */
#include "store/purchasing/RevenueExchange.h"

#include "engine/core/Console.h"
#include "runtime/core/K.h"
#include "runtime/services/IRemoteConfig.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Kelvra::Purchasing {

engine::Task<void> RevenueExchange::FetchExchangeRateAsync() {
    // A finished operation returns at once even if its fetch failed, so this object does not try
    // again.
    if (_fetchTcs) {
        if (!_fetchTcs->IsCompleted()) {
            auto waiting = _fetchTcs;
            co_await *waiting;
        }
        co_return;
    }
    // Stored before the first suspension, so a call arriving during the fetch finds it and waits
    // instead of starting another.
    _fetchTcs = std::make_shared<runtime::CallbackOperation<bool>>();
    auto done = _fetchTcs;
    co_await Fetch(done);
}

engine::Task<void> RevenueExchange::Fetch(std::shared_ptr<runtime::CallbackOperation<bool>> done) {
    std::string failure;
    try {
        auto* remote = K::Resolve<RemoteConfig::IRemoteConfig>();
        if (remote == nullptr) {
            throw std::runtime_error("no remote configuration");
        }
        auto fetch = remote->GetFetchResultAsync(RemoteConfig::RemoteSource::Remote);
        static_cast<void>(co_await *fetch);
        const auto value = remote->GetValue("exchange_rate_config", RemoteConfig::RemoteSource::Remote);
        const std::string text = value ? value->StringValue() : std::string();
        if (!text.empty()) {
            SetExchangeRate(text);
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        engine::Console::LogError(failure);
    }
    // Reached after success and after a caught failure alike; without it, waiting callers would
    // stay suspended. The value true means finished, not loaded.
    done->NotifyCompleted(true);
}

void RevenueExchange::SetExchangeRate(std::string_view json) {
    try {
        // Checked before parsing, so oversized text costs no parsing work.
        if (json.size() > MaxConfigBytes) {
            throw std::length_error("exchange_rate_config is longer than " + std::to_string(MaxConfigBytes) + " bytes");
        }
        // Throws to stop the whole parse; returning false would only discard the current value and
        // carry on.
        const auto limit = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > MaxConfigDepth) {
                throw std::length_error("exchange_rate_config nests too deep");
            }
            return true;
        };
        const auto rates = nlohmann::json::parse(json, limit);
        if (!rates.is_array()) {
            throw std::invalid_argument("exchange_rate_config is not a list");
        }
        for (const auto& element : rates) {
            if (!element.is_object() || !element.contains("currency") || !element.contains("rate") ||
                !element["currency"].is_string()) {
                throw std::invalid_argument("an exchange rate needs a \"currency\" and a \"rate\": " + element.dump());
            }
            const auto& rate = element["rate"];
            // Accepts both "0.92" and 0.92: a number is turned back into text so that one decimal
            // parser handles both.
            const std::string rateText = rate.is_string() ? rate.get<std::string>() : rate.dump();
            const auto parsed = engine::Decimal::Parse(rateText);
            // A rate of zero or less would fail or flip the conversion: such a currency stays without one.
            if (!parsed || *parsed <= engine::Decimal{}) {
                engine::Console::LogWarning("exchange rate skipped: " + element.dump());
                continue;
            }
            // If a currency appears twice, the later rate wins.
            _rateDict.insert_or_assign(element["currency"].get<std::string>(), *parsed);
        }
    } catch (const std::exception& e) {
        engine::Console::LogError(e.what());
    }
}

std::pair<bool, engine::Decimal> RevenueExchange::Exchange(std::string_view currency,
                                                           const engine::Decimal& value) const {
    // Answered before the lookup, so dollars convert even with no rates loaded, and a listed USD
    // rate has no effect.
    if (currency == "USD") {
        return {true, value};
    }
    if (auto it = _rateDict.find(currency); it != _rateDict.end()) {
        try {
            // Rates are units per dollar: 9.20 at a rate of 0.92 gives 10. The divisor cannot be
            // zero, because SetExchangeRate stores only rates above zero.
            return {true, value / it->second};
        } catch (const std::overflow_error&) {
            return {false, engine::Decimal{}}; // kept for a later start rather than raised wrong
        }
    }
    return {false, engine::Decimal{}};
}

} // namespace Kelvra::Purchasing
