#pragma once

#include "engine/core/Task.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/CancelToken.h"
#include "mediation/engine/requests/BaseRequest.h"
#include "mediation/engine/requests/CsConfProvider.h"
#include "mediation/engine/requests/GroupRequests.h"
#include "mediation/engine/requests/LoadInterfaces.h"
#include "mediation/engine/requests/Results.h"
#include "runtime/async/HandlerList.h"
#include "runtime/core/Hooks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace OrvanMediation {

class BaseLogic;

/// What a load's extensions hear of its units.
class ILogicExt {
public:
    virtual ~ILogicExt() = default;
    virtual void OnSingleAdRequest(const std::shared_ptr<IRequest>& request) = 0;
    virtual void OnSingleAdBiddingSuccess(const AdPtr& ad) = 0;
    virtual void OnSingleAdBiddingFailure(const std::shared_ptr<IRequest>& request, const ErrorPtr& error) = 0;
    virtual void OnSingleAdLoaded(const AdPtr& ad) = 0;
    virtual void OnSingleAdFailToLoad(const std::shared_ptr<IRequest>& request, const ErrorPtr& error) = 0;
};

/// The extensions of one load, each called in list order.
class LogicExt final : public ILogicExt {
public:
    explicit LogicExt(BaseLogic& logic);
    /// Codes 1026 and 1028 with a Facebook bidding unit.
    static bool IsBiddingWinRateOptimizationOn(const BaseLogic& logic);

    void OnSingleAdRequest(const std::shared_ptr<IRequest>& request) override;
    void OnSingleAdBiddingSuccess(const AdPtr& ad) override;
    void OnSingleAdBiddingFailure(const std::shared_ptr<IRequest>& request, const ErrorPtr& error) override;
    void OnSingleAdLoaded(const AdPtr& ad) override;
    void OnSingleAdFailToLoad(const std::shared_ptr<IRequest>& request, const ErrorPtr& error) override;

    const std::vector<std::shared_ptr<ILogicExt>>& Members() const noexcept { return _logicExtImpls; }

private:
    std::vector<std::shared_ptr<ILogicExt>> _logicExtImpls;
};

/// The ads log's view of one load.
class IAdsLogEventHandler {
public:
    virtual ~IAdsLogEventHandler() = default;
    virtual void BeforeGroupRequestListStart(const std::vector<std::shared_ptr<BasicGroupRequest>>& groups) = 0;
    /// The CS level configuration of the load's value-tiered group.
    virtual void SetCsConf(const CsConfProvider::Conf&) {}
};

/// What a logic asks of the formats library above: the loaded-ad cache and the ads log (its seams;
/// docs/seams.md lists each). An unfilled seam does nothing and answers 0 or nothing. Main thread.
struct LogicServices final : hooks::SeamSet {
    static LogicServices& Get();
    /// Empty services again, PlatformValid too (tests).
    static void ResetForTests();
    /// PlatformValid's answer; without one, a network whose registry status is Running is valid.
    static bool Valid(std::int32_t platformId);

    template <typename F>
    using Seam = hooks::Seam<F>;

    /// The loaded-ad cache of the request's format hears of the units about to load.
    Seam<void(const std::shared_ptr<RequestParameter>&, const std::vector<AdParameterPtr>&)>
        CacheBeforeGroupRequestListStart{*this, "CacheBeforeGroupRequestListStart"};
    /// The ads-log handler of a load.
    Seam<std::shared_ptr<IAdsLogEventHandler>(const std::shared_ptr<RequestParameter>&)> CreateAdsLogEventHandler{
        *this, "CreateAdsLogEventHandler"};
    /// Ready first-level ads in the loaded-ad cache of the format.
    Seam<int(ADStyle)> L1CachedCount{*this, "L1CachedCount"};
    /// The configured unit ids of the network's cached ads of the format.
    Seam<std::vector<std::string>(ADStyle, Core::Platform)> CachedUnitIds{*this, "CachedUnitIds"};

    /// The facade can serve the network now: inside this library, not a seam (the facade sets it at
    /// its start, BaseMediation::StartUp; the logics' tests choose their networks with it).
    std::function<bool(std::int32_t platformId)> PlatformValid;

private:
    LogicServices() : SeamSet("LogicServices") {}
};

class AbsControllerLogic : public IControllerLogic {
public:
    AbsControllerLogic(std::shared_ptr<RequestParameter> reqParam, std::shared_ptr<IRequestTransformer> reqTransformer);
    const std::shared_ptr<RequestParameter>& ReqParam() const override { return m_reqParam; }
    const std::shared_ptr<IRequestTransformer>& ReqTransformer() const override { return m_reqTransformer; }
    const std::shared_ptr<CancelToken>& Cancellation() const override { return m_cancellation; }

protected:
    std::shared_ptr<CancelToken> m_cancellation;
    std::shared_ptr<RequestParameter> m_reqParam;
    std::shared_ptr<IRequestTransformer> m_reqTransformer;
};

/// Splits the controller's units into groups, runs them all at once, cuts the waterfalls an early ad
/// already beats and reports the best ad once. Main thread; made with std::make_shared.
class BaseLogic : public AbsControllerLogic, public std::enable_shared_from_this<BaseLogic> {
public:
    BaseLogic(std::shared_ptr<RequestParameter> reqParam, std::shared_ptr<IRequestTransformer> reqTransformer);

    runtime::HandlerList<const AdPtr&> OnSingleLoadedEvent;
    runtime::HandlerList<const SessionResult&> OnResultEvent; ///< once; both lists are cleared after it

    int AddOnSingleLoadedEvent(std::function<void(const AdPtr&)> handler) override {
        return OnSingleLoadedEvent.Add(std::move(handler));
    }
    void RemoveOnSingleLoadedEvent(int id) override { OnSingleLoadedEvent.Remove(id); }
    int AddOnResultEvent(std::function<void(const SessionResult&)> handler) override {
        return OnResultEvent.Add(std::move(handler));
    }
    void RemoveOnResultEvent(int id) override { OnResultEvent.Remove(id); }

    /// Throws "Current Execute Not On Orvan Thread!" off the main thread; returns at the first wait.
    void Start() override;
    void Stop() override;

    const std::vector<std::shared_ptr<BasicGroupRequest>>& GetGroupRequestList() const noexcept {
        return _groupRequestList;
    }
    const std::vector<AdParameterPtr>& GetAdParameterList() const noexcept { return _adParameters; }

protected:
    virtual std::vector<std::shared_ptr<IGroupRequestGenerator>> ProvideGroupRequestGenerators() = 0;
    virtual void BeforeGroupRequestListCreated() {}
    virtual void AfterGroupRequestCreated(const std::shared_ptr<BasicGroupRequest>&) {}
    /// The dynamic floor of the request's format from the fill history.
    virtual engine::Task<double> QueryFloorPrice();

    std::vector<std::shared_ptr<BasicGroupRequest>>
    GenerateGroupRequestList(const std::vector<std::shared_ptr<IGroupRequestGenerator>>& generators);
    void TryCheckSequence(const AdPtr& ad);
    void CheckSequence(SerialRequest& group, const AdPtr& ad);
    const std::shared_ptr<IAdsLogEventHandler>& AdsLogEventHandler() const noexcept { return _adsLogEventHandler; }

private:
    engine::Task<void> Run();
    engine::Task<void> ApplyFloorPrice();
    void RaiseResult(const SessionResult& result);

    std::vector<std::shared_ptr<BasicGroupRequest>> _groupRequestList;
    std::vector<AdParameterPtr> _adParameters;
    std::unique_ptr<LogicExt> _logicExt;
    std::shared_ptr<IAdsLogEventHandler> _adsLogEventHandler;
};

/// 1024 and every code without a logic of its own: Facebook bidding in parallel, the rest as a waterfall.
class BnbLogic : public BaseLogic {
public:
    using BaseLogic::BaseLogic;

protected:
    std::vector<std::shared_ptr<IGroupRequestGenerator>> ProvideGroupRequestGenerators() override;
};

/// 1025: the MAX ladder, Facebook bidding in parallel, the rest as a waterfall.
class BnbCsLogic : public BaseLogic {
public:
    using BaseLogic::BaseLogic;

protected:
    std::vector<std::shared_ptr<IGroupRequestGenerator>> ProvideGroupRequestGenerators() override;
};

/// 1030: the MAX ladder from the fill history once the format has climbed, bidding, waterfall.
class CsMaxV5Logic : public BaseLogic {
public:
    using BaseLogic::BaseLogic;

protected:
    std::vector<std::shared_ptr<IGroupRequestGenerator>> ProvideGroupRequestGenerators() override;
};

/// 1032: the unlimited MAX ladder from the fill history, bidding, waterfall.
class CsMaxV7Logic : public BaseLogic {
public:
    using BaseLogic::BaseLogic;

protected:
    std::vector<std::shared_ptr<IGroupRequestGenerator>> ProvideGroupRequestGenerators() override;
};

/// 1026: AdMob (three units by the stored CS level), Facebook and MAX in one parallel group, AdX copies
/// of the AdMob units in parallel, the rest as a waterfall.
class CsV10Logic : public BaseLogic {
public:
    using BaseLogic::BaseLogic;

protected:
    std::vector<std::shared_ptr<IGroupRequestGenerator>> ProvideGroupRequestGenerators() override;
    /// With the global AdX switch "on", adds an AdX copy (step 0) of every AdMob unit.
    void BeforeGroupRequestListCreated() override;
    /// Hands the value-tiered group's CS configuration to the ads log.
    void AfterGroupRequestCreated(const std::shared_ptr<BasicGroupRequest>& group) override;
};

/// 1028: as 1026.
class CsV11Logic final : public CsV10Logic {
public:
    using CsV10Logic::CsV10Logic;
};

class ILogicProducer {
public:
    virtual ~ILogicProducer() = default;
    /// The producer's logic for the request, or null when its concurrency code is another.
    virtual std::shared_ptr<IControllerLogic> ProductLogic(const std::shared_ptr<RequestParameter>& reqParam,
                                                           const std::shared_ptr<IRequestTransformer>& transformer) = 0;
};

/// A producer of one code and one logic kind.
template <typename Logic, std::int32_t Code>
class CodeLogicProducer final : public ILogicProducer {
public:
    std::shared_ptr<IControllerLogic> ProductLogic(const std::shared_ptr<RequestParameter>& reqParam,
                                                   const std::shared_ptr<IRequestTransformer>& transformer) override {
        if (reqParam->Controller.concurrent != Code) {
            return nullptr;
        }
        return std::make_shared<Logic>(reqParam, transformer);
    }
};

using BnbLogicProducer = CodeLogicProducer<BnbLogic, 1024>;
using BnbCsLogicProducer = CodeLogicProducer<BnbCsLogic, 1025>;
using CsMaxV5LogicProducer = CodeLogicProducer<CsMaxV5Logic, 1030>;
using CsMaxV7LogicProducer = CodeLogicProducer<CsMaxV7Logic, 1032>;
using CsV10LogicProducer = CodeLogicProducer<CsV10Logic, 1026>;
using CsV11LogicProducer = CodeLogicProducer<CsV11Logic, 1028>;

class LogicProducers {
public:
    /// 1024, 1025, 1030, 1032, 1026, 1028, in that order.
    static const std::vector<std::shared_ptr<ILogicProducer>>& Default();
    /// The first producer's logic, or a new BnbLogic when none answers.
    static std::shared_ptr<IControllerLogic> ProvideLogic(const std::shared_ptr<RequestParameter>& reqParam,
                                                          const std::shared_ptr<IRequestTransformer>& transformer);
};

} // namespace OrvanMediation
