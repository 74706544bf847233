#pragma once

#include <cstdint>
#include <string>

namespace OrvanMediation {

/// One revenue amount.
class AdValue {
public:
    std::int64_t Value = 0;   ///< micros of the currency
    std::string CurrencyCode; ///< such as "USD"

    /// "Value: {value}, CurrencyCode: {code}".
    std::string ToString() const;

    bool operator==(const AdValue&) const = default;
};

} // namespace OrvanMediation
