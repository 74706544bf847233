#pragma once

#include "mediation/engine/FormatServices.h"

#include <string>
#include <string_view>

namespace OrvanMediation {

/// The facts of one configuration request, gathered from the engine and the device facts.
struct RequestFacts {
    std::string Package;
    AppFacts App;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    std::string AppVersion;
    std::string Region;
    std::string NetStatus;
    bool TestMode = false;

    /// The facts of this device now.
    static RequestFacts Current();
};

/// The query of the configuration request.
class MediationParameter {
public:
    static constexpr std::string_view VersionName = "OM_5.7.0-beta,1";
    static constexpr int VersionCode = 2141;

    MediationParameter(std::string appId, std::string appLanguage)
        : _appId(std::move(appId)), _appLanguage(std::move(appLanguage)) {}

    /// The 22 pairs in their fixed order, every value percent-encoded.
    std::string ToGetParameters() const { return ToGetParameters(RequestFacts::Current()); }
    std::string ToGetParameters(const RequestFacts& facts) const;

    /// The query (or address) with the values of the device and analytics ids hidden, for logs.
    static std::string HideIdentifiers(std::string_view address);

private:
    std::string _appId;
    std::string _appLanguage;
};

} // namespace OrvanMediation
