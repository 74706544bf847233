#pragma once

#include "mediation/engine/requests/ControllerLogics.h"
#include "mediation/engine/requests/ValueTiers.h"

#include <memory>
#include <string>
#include <vector>

namespace OrvanMediation {

/// Decides per load run whether the best Facebook bid loads its creative, against the AdMob and MAX
/// ads loaded or still possible, over the windows 0-3 s, 3-7 s and from 7 s on. Main thread; made
/// with std::make_shared, then Start.
class BiddingWinRateOptimization final : public ILogicExt,
                                         public std::enable_shared_from_this<BiddingWinRateOptimization> {
public:
    enum class TimeSpan : std::int32_t { TIME_SPAN_0_3 = 0, TIME_SPAN_3_7 = 1, TIME_SPAN_7_MAX = 2 };

    /// One successful bid and whether it was decided.
    class BiddingAdDelegate {
    public:
        explicit BiddingAdDelegate(AdPtr ad) : MediationAd(std::move(ad)) {}
        AdPtr MediationAd;
        bool IsInterceptAdCreativeRequest() const;
        bool IsNotified() const noexcept { return _isNotified; }
        /// Throws std::invalid_argument("Unknown reason: {reason}") for a reason other than 0 or 1.
        void TryNotifyLoadAdCreative(RequestFacebookCreativeReason reason);
        void TryNotifyNotLoadAdCreative(const std::string& message);

    private:
        bool _isNotified = false;
    };

    explicit BiddingWinRateOptimization(const BaseLogic& logic);
    /// The load's request and every unit of its groups.
    BiddingWinRateOptimization(std::shared_ptr<RequestParameter> reqParam, const std::vector<AdParameterPtr>& units);
    /// Starts the real-time window routine on the mediation's host.
    void Start();

    void OnSingleAdRequest(const std::shared_ptr<IRequest>& request) override;
    void OnSingleAdBiddingSuccess(const AdPtr& ad) override;
    void OnSingleAdBiddingFailure(const std::shared_ptr<IRequest>& request, const ErrorPtr& error) override;
    void OnSingleAdLoaded(const AdPtr& ad) override;
    void OnSingleAdFailToLoad(const std::shared_ptr<IRequest>& request, const ErrorPtr& error) override;

    TimeSpan CurrentTimeSpan() const noexcept { return _timeSpan; }
    void SetTimeSpan(TimeSpan span);

private:
    void TryNotifyWhetherToLoadAdCreative();
    void RemoveRequesting(const std::shared_ptr<AdParameter>& unit);

    std::shared_ptr<RequestParameter> _reqParam;
    TimeSpan _timeSpan = TimeSpan::TIME_SPAN_0_3;
    std::vector<std::shared_ptr<BiddingAdDelegate>> _successBiddingAds;
    int _biddingCount = 0;
    std::vector<AdPtr> _successComparedAdList;
    std::vector<std::shared_ptr<AdParameter>> _requestingComparedAdParameterList;
};

} // namespace OrvanMediation
