#pragma once

#include <cstdint>
#include <string>

// What the value-tiered groups and the bidding optimisation need of an ad and of a bidding bridge.
// The formats library's ads and bridges implement these; the engine only sees them through a cast.

namespace OrvanMediation {

/// Why the bidding network's creative is loaded.
enum class RequestFacebookCreativeReason : std::int32_t { WinBeforeWaiting = 0, AfterWaiting = 1 };

/// How a MAX ladder run ended for the ad it dispatched.
enum class MaxAdImpressionType4CsMax : std::int32_t {
    NotUpwardBecauseTime = 0,
    NotUpwardBecauseValue = 1,
    Upwarding = 2,
    UpwardFailure = 3,
    UpwardSuccess = 4,
};

/// The bidding network's creative interception, on the bridge.
class IBiddingAdApi {
public:
    virtual ~IBiddingAdApi() = default;
    virtual void SetInterceptAdCreativeRequest(const std::string& unitId, bool intercept) = 0;
    virtual bool IsInterceptAdCreativeRequest(const std::string& unitId) = 0;
    virtual void NotifyLoadAdCreative(const std::string& unitId) = 0;
    virtual void NotifyNotLoadAdCreative(const std::string& unitId) = 0;
};

/// An ad's side of the bidding decision; only ads of the bidding network 50001 act.
class IBiddingAdController {
public:
    virtual ~IBiddingAdController() = default;
    virtual bool IsInterceptAdCreativeRequest() = 0;
    virtual void NotifyLoadAdCreative(RequestFacebookCreativeReason reason) = 0;
    virtual void NotifyNotLoadAdCreative() = 0;
};

/// An ad that carries the MAX ladder's impression tag.
class ICsMaxTaggedAd {
public:
    virtual ~ICsMaxTaggedAd() = default;
    virtual void SetMaxAdImpressionType4CsMax(MaxAdImpressionType4CsMax type) = 0;
    virtual MaxAdImpressionType4CsMax GetMaxAdImpressionType4CsMax() const = 0;
};

} // namespace OrvanMediation
