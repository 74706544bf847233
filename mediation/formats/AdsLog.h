#pragma once

#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/requests/ControllerLogics.h"
#include "mediation/engine/requests/CsConfProvider.h"
#include "runtime/services/IAnalysis.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrvanMediation {

enum class AdsErrorType : std::int32_t { LoadError = 0, BiddingError = 1, ImpressionError = 2 };

/// The ads-log events leave one per frame, in the order they were queued.
class AdsLogAnalyticsExecutor {
public:
    /// Queues one deferred send. Any thread; the per-frame routine starts on the main thread.
    static void Execute(std::function<void()> action);
    /// Runs the oldest queued send, if any, outside the queue's lock.
    static void ExecuteOneActionByFrame();
    static std::size_t Pending();
    /// Drops queued sends and forgets the routine (tests).
    static void ResetForTests();

private:
    static void EnsureRunning();
};

/// One load's ads log: hangs a unit handler on every unit request of the groups it starts. Main thread.
class AdsLogEventHandler final : public IAdsLogEventHandler, public std::enable_shared_from_this<AdsLogEventHandler> {
public:
    explicit AdsLogEventHandler(std::shared_ptr<RequestParameter> reqParam) : ReqParam(std::move(reqParam)) {}

    void BeforeGroupRequestListStart(const std::vector<std::shared_ptr<BasicGroupRequest>>& groups) override;
    void SetCsConf(const CsConfProvider::Conf& conf) override { _csConf = conf; }
    const std::optional<CsConfProvider::Conf>& csConf() const noexcept { return _csConf; }

    /// "{group identity}_{step}_{placement id}".
    static std::string GenerateKey(const BasicGroupRequest& group, const AdParameter& unit);

    std::shared_ptr<RequestParameter> ReqParam;

private:
    std::optional<CsConfProvider::Conf> _csConf;
};

/// The ads-log events of one unit request.
class SingleAdLogEventHandler final : public std::enable_shared_from_this<SingleAdLogEventHandler> {
public:
    static constexpr std::string_view AdsLogFilled = "adslog_filled";
    static constexpr std::string_view AdsLogImp = "adslog_imp";

    struct AdLogInfo {
        std::int64_t RequestTime = 0;
        std::int64_t BiddingResponseTime = 0;
        std::int64_t FillTime = 0;
        std::int64_t ImpressionTime = 0;
    };

    explicit SingleAdLogEventHandler(std::shared_ptr<AdsLogEventHandler> owner);

    void OnSingleRequestEvent(const std::shared_ptr<IRequest>& request);
    void OnSingleBiddingSuccessEvent(const AdPtr& ad);
    void OnSingleLoadedEvent(const AdPtr& ad);
    void OnAdsError(AdsErrorType errorType, const ErrorPtr& errorClient);

    /// Adds "filled_value" to fills and impressions of valued MAX and AdMob ads, then queues the send.
    static void SendEvent(std::string eventName, std::vector<Kelvra::EventParameter> parameters, const AdPtr& ad);

    const std::vector<Kelvra::EventParameter>& BaseParameters() const noexcept { return _baseParameters; }

private:
    void OnShown(const std::weak_ptr<IMediationAd>& ad);

    std::shared_ptr<AdsLogEventHandler> _adsLogEventHandler;
    std::vector<Kelvra::EventParameter> _baseParameters;
    AdLogInfo _adLogInfo;
};

} // namespace OrvanMediation
