#pragma once

#include <cstdint>

namespace Kelvra::Purchasing::Service {

/// The billing service's error codes; the values are what analytics report.
enum class ErrorCode : std::int32_t {
    None = 0,
    Unknown = -1,
    ServiceTimeout = 1000,
    FeatureNotSupported = 1001,
    ServiceDisconnected = 1002,
    ServiceUnavailable = 1003,
    UserCancelled = 3000,
    ConfigurationError = 3001,
    NotVerified = 3002,
    BillingUnavailable = 3003,
    ItemUnavailable = 3004,
    ItemAlreadyOwned = 3005,
    ItemNotOwned = 3006,
    UnAuthorizedForPayments = 3007,
};

} // namespace Kelvra::Purchasing::Service
