/*
 * Runs a whole load: it splits the configured units into groups, starts them all and reports one
 * result. Run is the spine. It lets the logic adjust the configuration, builds the groups through
 * the logic's generators, fetches a floor price where the mode needs one, wires the group events
 * and waits until every group has reported. The concrete logics differ mainly in which generators
 * they supply and in what order. LogicExt passes unit events to optional helpers, while
 * LogicProducers picks the logic for a request.
 */
#include "mediation/engine/requests/ControllerLogics.h"

#include "engine/core/ResetRegistry.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/facade/PlatformExtension.h"
#include "mediation/engine/requests/AdFinder.h"
#include "mediation/engine/requests/BiddingWinRateOptimization.h"
#include "mediation/engine/requests/CsRequests.h"
#include "mediation/engine/requests/DataLayer.h"
#include "runtime/async/CallbackOperation.h"
#include "runtime/async/OrvanSyncContext.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace OrvanMediation {

namespace {

bool IsCsV10Code(std::int32_t code) {
    return code == static_cast<std::int32_t>(ConcurrentMode::CsV10) ||
           code == static_cast<std::int32_t>(ConcurrentMode::CsV11);
}

// Null entries are skipped, and an empty list gives false.
bool HasUnitOf(const std::vector<AdParameterPtr>& units, Core::Platform platform) {
    return std::any_of(units.begin(), units.end(), [platform](const AdParameterPtr& unit) {
        return unit && unit->Medium().Platform() == platform;
    });
}

} // namespace

// LogicServices ---------------------------------------------------------------------------------------

LogicServices& LogicServices::Get() {
    static LogicServices services;
    return services;
}

void LogicServices::ResetForTests() {
    Get().Clear();
    Get().PlatformValid = nullptr;
}

namespace {
const engine::ResetOnce resetLogicServices{"OrvanMediation::LogicServices", [] { LogicServices::ResetForTests(); }};
} // namespace

bool LogicServices::Valid(std::int32_t platformId) {
    // An installed PlatformValid hook replaces the status lookup entirely.
    if (const auto& valid = Get().PlatformValid) {
        return valid(platformId);
    }
    try {
        return PlatformExtension::GetStatus(static_cast<Core::Platform>(platformId)) == PlatformStatus::Running;
    } catch (const std::out_of_range&) {
        return false;
    }
}

// LogicExt --------------------------------------------------------------------------------------------

LogicExt::LogicExt(BaseLogic& logic) {
    // Reads the logic's unit list, so Run builds this object only after that list is filled. The
    // windows of the optimization start counting here, after any wait for the floor price and
    // before the first group starts.
    if (IsBiddingWinRateOptimizationOn(logic)) {
        auto optimization = std::make_shared<BiddingWinRateOptimization>(logic);
        optimization->Start();
        _logicExtImpls.push_back(std::move(optimization));
    }
}

// Without a Facebook unit there is no bid to judge, so the helper list stays empty and the
// forwarding methods below do nothing.
bool LogicExt::IsBiddingWinRateOptimizationOn(const BaseLogic& logic) {
    return IsCsV10Code(logic.ReqParam()->Controller.concurrent) &&
           HasUnitOf(logic.GetAdParameterList(), Core::Platform::Facebook);
}

void LogicExt::OnSingleAdRequest(const std::shared_ptr<IRequest>& request) {
    for (const auto& ext : _logicExtImpls) {
        ext->OnSingleAdRequest(request);
    }
}
void LogicExt::OnSingleAdBiddingSuccess(const AdPtr& ad) {
    for (const auto& ext : _logicExtImpls) {
        ext->OnSingleAdBiddingSuccess(ad);
    }
}
void LogicExt::OnSingleAdBiddingFailure(const std::shared_ptr<IRequest>& request, const ErrorPtr& error) {
    for (const auto& ext : _logicExtImpls) {
        ext->OnSingleAdBiddingFailure(request, error);
    }
}
void LogicExt::OnSingleAdLoaded(const AdPtr& ad) {
    for (const auto& ext : _logicExtImpls) {
        ext->OnSingleAdLoaded(ad);
    }
}
void LogicExt::OnSingleAdFailToLoad(const std::shared_ptr<IRequest>& request, const ErrorPtr& error) {
    for (const auto& ext : _logicExtImpls) {
        ext->OnSingleAdFailToLoad(request, error);
    }
}

// AbsControllerLogic, BaseLogic -----------------------------------------------------------------------

AbsControllerLogic::AbsControllerLogic(std::shared_ptr<RequestParameter> reqParam,
                                       std::shared_ptr<IRequestTransformer> reqTransformer)
    : m_cancellation(CancelToken::Create()), m_reqParam(std::move(reqParam)),
      m_reqTransformer(std::move(reqTransformer)) {}

BaseLogic::BaseLogic(std::shared_ptr<RequestParameter> reqParam, std::shared_ptr<IRequestTransformer> reqTransformer)
    : AbsControllerLogic(std::move(reqParam), std::move(reqTransformer)) {
    // The handler can be null, which is why each use tests it first.
    _adsLogEventHandler = hooks::Call(LogicServices::Get().CreateAdsLogEventHandler, m_reqParam);
}

void BaseLogic::Start() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    // The run is detached and answers through OnResultEvent alone. Handlers belong there before
    // Start, since the event is raised once and then cleared.
    engine::Forget(Run());
}

void BaseLogic::Stop() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    // Raises no result itself: Run still waits for its groups and reports the end. Further calls
    // do nothing.
    if (!m_cancellation->IsCancellationRequested()) {
        m_cancellation->Cancel();
    }
}

engine::Task<double> BaseLogic::QueryFloorPrice() {
    return DataLayer::GetInstance().FindHighestValueAdFillRecordFromRecent20Async(m_reqParam->Style);
}

// Deals the units out to the generators in their order. Each unit taken leaves the working list:
// if the first generator matches A and B out of A, B and C, the next one sees only C.
std::vector<std::shared_ptr<BasicGroupRequest>>
BaseLogic::GenerateGroupRequestList(const std::vector<std::shared_ptr<IGroupRequestGenerator>>& generators) {
    std::vector<std::shared_ptr<BasicGroupRequest>> groups;
    if (m_reqParam->Controller.ad.empty()) {
        return groups;
    }
    std::vector<PlatformMedium> working;
    for (const PlatformMedium& unit : m_reqParam->Controller.ad) {
        // Units of platforms that are not running are removed first, so the list can become empty
        // although the configuration is not.
        if (LogicServices::Valid(unit.platform_id)) {
            working.push_back(unit);
        }
    }
    for (const auto& generator : generators) {
        std::vector<PlatformMedium> matched = generator->FindMatchedPlatformMediums(working);
        std::shared_ptr<BasicGroupRequest> group = generator->CreateGroupRequest(matched);
        // Units matched for a null or empty group stay in the working list, and a later generator
        // can still take them.
        if (!group || group->Count() == 0) {
            continue;
        }
        AfterGroupRequestCreated(group);
        groups.push_back(group);
        // Compares by value, so every entry equal to a matched unit is removed, duplicates
        // included.
        std::erase_if(working, [&matched](const PlatformMedium& unit) {
            return std::find(matched.begin(), matched.end(), unit) != matched.end();
        });
    }
    return groups;
}

// Each loaded ad is shown to every serial group of the run, the ad's own group included.
void BaseLogic::TryCheckSequence(const AdPtr& ad) {
    for (const auto& group : _groupRequestList) {
        if (auto* serial = dynamic_cast<SerialRequest*>(group.get())) {
            CheckSequence(*serial, ad);
        }
    }
}

void BaseLogic::CheckSequence(SerialRequest& group, const AdPtr& ad) {
    // An empty or finished group has nothing left to cancel.
    if (group.Count() == 0 || group.IsFinished()) {
        return;
    }
    // The position is looked up in the full configured list and not only among the group's own
    // units, so an ad from another group can be placed too.
    int position = GroupCore::FindTargetPosition(m_reqParam->Controller.ad, group, ad);
    group.CancelWithSequence(position);
}

// Stores the floor that the MAX requests and the bidding decision read later. An error in the
// query is logged and replaced by 0, so the load itself never fails over it.
engine::Task<void> BaseLogic::ApplyFloorPrice() {
    double floor = 0;
    bool failed = false;
    try {
        floor = co_await QueryFloorPrice();
    } catch (const std::exception& e) {
        L::E(std::string("The floor price query failed: ") + e.what());
        failed = true;
    }
    // A failed fill history answers -1; the load then runs without a floor rather than not at all.
    if (!failed && !(floor >= 0)) {
        L::E("The fill history gave no floor price: " + std::to_string(floor));
        failed = true;
    }
    m_reqParam->FloorPrice = failed ? 0 : floor;
}

engine::Task<void> BaseLogic::Run() {
    auto self = shared_from_this(); // the run keeps its logic until the result
    // Comes first because it may replace the unit list that the generators read.
    BeforeGroupRequestListCreated();
    _groupRequestList = GenerateGroupRequestList(ProvideGroupRequestGenerators());
    _adParameters.clear();
    for (const auto& group : _groupRequestList) {
        const auto& units = group->GetRequests();
        _adParameters.insert(_adParameters.end(), units.begin(), units.end());
    }
    // Awaited before any group starts, because a MAX request reads FloorPrice inside its own
    // Start. Other modes, and loads without a MAX unit, skip the wait.
    if (IsCsV10Code(m_reqParam->Controller.concurrent) && HasUnitOf(_adParameters, Core::Platform::Applovin)) {
        co_await ApplyFloorPrice();
    }
    // Must exist before the groups start, since the event handlers below use it without a null
    // test.
    _logicExt = std::make_unique<LogicExt>(*this);
    hooks::Call(LogicServices::Get().CacheBeforeGroupRequestListStart, m_reqParam, _adParameters);
    if (_adsLogEventHandler) {
        _adsLogEventHandler->BeforeGroupRequestListStart(_groupRequestList);
    }

    const std::size_t count = _groupRequestList.size();
    auto counter = std::make_shared<runtime::CountOperation>(static_cast<int>(count));
    // One slot per group, sized in advance, so results may come in any order and still line up
    // with their group. The vector and the counter are shared with the handlers and stay valid for
    // as long as a handler holds them.
    auto results = std::make_shared<std::vector<std::optional<GroupResult>>>(count);
    // The logic owns the groups and the groups own these handlers, so strong pointers would keep
    // all of them alive in a circle.
    std::weak_ptr<BaseLogic> weak = self;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& group = _groupRequestList[i];
        group->OnSingleRequestEvent.Add([weak](const std::shared_ptr<IRequest>& request) {
            if (auto logic = weak.lock()) {
                logic->_logicExt->OnSingleAdRequest(request);
            }
        });
        group->OnSingleBiddingSuccessEvent.Add([weak](const AdPtr& ad) {
            if (auto logic = weak.lock()) {
                logic->_logicExt->OnSingleAdBiddingSuccess(ad);
            }
        });
        group->OnSingleBiddingFailureEvent.Add([weak](const std::shared_ptr<IRequest>& request, const ErrorPtr& error) {
            if (auto logic = weak.lock()) {
                logic->_logicExt->OnSingleAdBiddingFailure(request, error);
            }
        });
        group->OnSingleLoadedEvent.Add([weak](const AdPtr& ad) {
            if (auto logic = weak.lock()) {
                // Outside listeners hear of the ad first, then the helpers, and only then are
                // serial groups cut short, so the ad is recorded before any cancelling it causes.
                logic->OnSingleLoadedEvent.Raise(ad);
                logic->_logicExt->OnSingleAdLoaded(ad);
                logic->TryCheckSequence(ad);
            }
        });
        group->OnSingleFailToLoadEvent.Add([weak](const std::shared_ptr<IRequest>& request, const ErrorPtr& error) {
            if (auto logic = weak.lock()) {
                logic->_logicExt->OnSingleAdFailToLoad(request, error);
            }
        });
        group->OnResultEvent.Add([results, counter, i](const GroupResult& result) {
            (*results)[i] = result;
            // The slot is filled before the count moves, so the run finds the result in place when
            // the last group wakes it.
            counter->Sync();
        });
        // Started only after its handlers are attached, because a group can raise events or even
        // finish inside Start.
        group->Start();
    }
    // With no groups nothing would ever count, so the wait is skipped and the run goes straight to
    // its result.
    if (count > 0) {
        co_await *counter;
    }

    std::vector<GroupResult> reported;
    for (auto& result : *results) {
        if (result) {
            reported.push_back(std::move(*result));
        }
    }
    AdPtr best = AdFinder::FindBestAd(reported);
    // A found ad wins over a stop: if Stop is called after a group has loaded an ad, the session
    // can still end in success.
    if (best) {
        RaiseResult(SessionResult::WithSuccess(std::move(best), m_reqParam));
        co_return;
    }
    // The empty case is tested first, so a stopped load without groups reports ByEmptyAdConfig and
    // not ByStopLoadInvalidated.
    MediationError code = count == 0                                  ? MediationError::ByEmptyAdConfig
                          : m_cancellation->IsCancellationRequested() ? MediationError::ByStopLoadInvalidated
                                                                      : MediationError::ByAllPlatformFailed;
    RaiseResult(SessionResult::WithFailed(code, m_reqParam));
}

// Run's own shared pointer keeps the logic alive here, even if clearing the handlers drops the
// last other owner.
void BaseLogic::RaiseResult(const SessionResult& result) {
    OnResultEvent.Raise(result);
    // The session's handlers hold the session, which holds this logic: let go of both once done.
    OnResultEvent.Clear();
    OnSingleLoadedEvent.Clear();
}

// The logics ------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<IGroupRequestGenerator>> BnbLogic::ProvideGroupRequestGenerators() {
    // Order is priority: the serial generator comes last and is offered only what the parallel one
    // did not take.
    return {std::make_shared<ParallelGroupRequestGenerator>(*this),
            std::make_shared<SerialGroupRequestGenerator>(*this)};
}

std::vector<std::shared_ptr<IGroupRequestGenerator>> BnbCsLogic::ProvideGroupRequestGenerators() {
    // The MAX generator goes first, so it gets its pick before the parallel and serial ones see
    // the list.
    return {std::make_shared<MaxCsGroupRequestGenerator>(*this), std::make_shared<ParallelGroupRequestGenerator>(*this),
            std::make_shared<SerialGroupRequestGenerator>(*this)};
}

std::vector<std::shared_ptr<IGroupRequestGenerator>> CsMaxV5Logic::ProvideGroupRequestGenerators() {
    return {std::make_shared<CsMaxV5GroupRequestGenerator>(*this),
            std::make_shared<ParallelGroupRequestGenerator>(*this),
            std::make_shared<SerialGroupRequestGenerator>(*this)};
}

std::vector<std::shared_ptr<IGroupRequestGenerator>> CsMaxV7Logic::ProvideGroupRequestGenerators() {
    return {std::make_shared<CsMaxV7GroupRequestGenerator>(*this),
            std::make_shared<ParallelGroupRequestGenerator>(*this),
            std::make_shared<SerialGroupRequestGenerator>(*this)};
}

std::vector<std::shared_ptr<IGroupRequestGenerator>> CsV10Logic::ProvideGroupRequestGenerators() {
    // There is no parallel generator in this mode, so what the first two leave goes to the serial
    // one.
    return {std::make_shared<CsV10GroupRequestGenerator>(*this), std::make_shared<CsV10AdxGroupRequestGenerator>(*this),
            std::make_shared<SerialGroupRequestGenerator>(*this)};
}

void CsV10Logic::AfterGroupRequestCreated(const std::shared_ptr<BasicGroupRequest>& group) {
    // Groups of other kinds fail the cast and are passed over, as is every group when no log
    // handler exists.
    auto* cs = dynamic_cast<CsRequest*>(group.get());
    if (cs && AdsLogEventHandler()) {
        AdsLogEventHandler()->SetCsConf(cs->GetCsConf());
    }
}

// Adds a copy made by Clone2Adx for each AdMob unit when the switch is on. The copies go to the
// end, so AdMob 1, MAX, AdMob 2 becomes AdMob 1, MAX, AdMob 2, copy 1, copy 2, and the original
// units keep their positions.
void CsV10Logic::BeforeGroupRequestListCreated() {
    const MediationController& controller = m_reqParam->Controller;
    if (m_reqParam->AdsGlobalConfig.AdxSwitch() != AdxSwitch::ON || controller.ad.empty()) {
        return;
    }
    std::vector<PlatformMedium> copies;
    for (const PlatformMedium& unit : controller.ad) {
        if (unit.Platform() == Core::Platform::Admob) {
            copies.push_back(unit.Clone2Adx());
        }
    }
    // Without an AdMob unit the controller is left as it is.
    if (copies.empty()) {
        return;
    }
    std::vector<PlatformMedium> units = controller.ad;
    units.insert(units.end(), copies.begin(), copies.end());
    // The list is built apart and assigned in one step, because controller refers to the very
    // field being replaced.
    m_reqParam->Controller = controller.OverrideMediums(std::move(units));
}

// Producers -------------------------------------------------------------------------------------------

const std::vector<std::shared_ptr<ILogicProducer>>& LogicProducers::Default() {
    // Built at the first call and shared by all later ones.
    static const std::vector<std::shared_ptr<ILogicProducer>> producers = {
        std::make_shared<BnbLogicProducer>(),     std::make_shared<BnbCsLogicProducer>(),
        std::make_shared<CsMaxV5LogicProducer>(), std::make_shared<CsMaxV7LogicProducer>(),
        std::make_shared<CsV10LogicProducer>(),   std::make_shared<CsV11LogicProducer>(),
    };
    return producers;
}

std::shared_ptr<IControllerLogic>
LogicProducers::ProvideLogic(const std::shared_ptr<RequestParameter>& reqParam,
                             const std::shared_ptr<IRequestTransformer>& transformer) {
    // The first producer that returns a logic decides, so the order of the list matters if two
    // would accept the same request.
    for (const auto& producer : Default()) {
        if (auto logic = producer->ProductLogic(reqParam, transformer)) {
            return logic;
        }
    }
    // A request that no producer accepts still gets a BnbLogic, so callers never receive null.
    return std::make_shared<BnbLogic>(reqParam, transformer);
}

} // namespace OrvanMediation
