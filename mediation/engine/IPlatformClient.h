#pragma once

#include "mediation/engine/MediationTypes.h"

#include <string>
#include <string_view>

namespace OrvanMediation {

/// One ad network's client, as the engine library sees it; the formats library implements it per
/// network and registers the factory through FormatServices.
class IPlatformClient {
public:
    virtual ~IPlatformClient() = default;
    virtual Core::Platform Platform() const = 0;
    /// The network's test unit id for the format, used in place of the configured one in test mode.
    virtual std::string GetTestUnitId(ADStyle style, std::string_view unitId) const = 0;
    /// The Android ad-client class name for the format.
    virtual std::string RetrieveAdClientClassName(ADStyle style) const = 0;
    /// The client's text form, for logs.
    virtual std::string ToString() const = 0;
};

} // namespace OrvanMediation
