#pragma once

#include "mediation/engine/core/MediationTypes.h"

#include <functional>
#include <string>
#include <string_view>

namespace OrvanMediation {

struct PlatformInfo;

/// One ad network's client, as the engine library sees it; the formats library implements it per
/// network and registers the factory through FormatServices.
class IPlatformClient {
public:
    virtual ~IPlatformClient() = default;
    virtual Core::Platform Platform() const = 0;
    /// Starts the network's SDK; `initCompletedAction` (may be empty) runs once the SDK reports, on
    /// the thread it reports from.
    virtual void Initialize(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) = 0;
    /// The network's test unit id for the format, used in place of the configured one in test mode.
    virtual std::string GetTestUnitId(ADStyle style, std::string_view unitId) const = 0;
    /// The Android ad-client class name for the format.
    virtual std::string RetrieveAdClientClassName(ADStyle style) const = 0;
    /// The client's text form, for logs.
    virtual std::string ToString() const = 0;
};

} // namespace OrvanMediation
