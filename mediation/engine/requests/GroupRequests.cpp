/*
 * Runs the ad units of one load as a group, either all of them staggered or one after another, and
 * reduces their outcomes to a single result. A generator picks matching units and turns them into
 * parameters; the group's rule makes a request from each, forwards its events to the group's own
 * and awaits its completion. Results go out through one dispatch point that ignores later calls.
 * The ordering helpers rank units by configured ecpm or a loaded ad's real value, which decides
 * the serial order and locates an ad among its rivals. Handlers must be subscribed before Start,
 * because some failures are raised inside it.
 */
#include "mediation/engine/requests/GroupRequests.h"

#include "mediation/engine/core/L.h"
#include "mediation/engine/core/MediationSwitches.h"
#include "mediation/engine/facade/IPlatformClient.h"
#include "mediation/engine/facade/MediationBehavior.h"
#include "mediation/engine/facade/PlatformExtension.h"
#include "mediation/engine/requests/AdFinder.h"
#include "runtime/async/CallbackOperation.h"
#include "runtime/async/OrvanSyncContext.h"

#include <algorithm>
#include <stdexcept>

namespace OrvanMediation {

// BasicGroupRequest ---------------------------------------------------------------------------------

BasicGroupRequest::BasicGroupRequest(IControllerLogic& logic, std::vector<AdParameterPtr> units,
                                     const std::shared_ptr<CancelToken>& parent)
    : m_reqParam(logic.ReqParam()), _transformer(logic.ReqTransformer()), _requests(std::move(units)) {
    // The group gets a token of its own even under a parent, so Stop acts on the group's token and
    // never calls Cancel on the parent directly.
    auto own = CancelToken::Create();
    _mergedToken = parent ? CancelToken::Create({own, parent}) : own;
}

// The started flag is set before the early exits, so a group that failed at once can't be started
// again either. Emptiness is tested before cancellation: a cancelled group without units reports
// ByEmptyGroup.
void BasicGroupRequest::Start() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    if (_started) {
        throw std::logic_error("Group request already Started!");
    }
    _started = true;
    if (_requests.empty()) {
        DispatchFailedResult(MediationError::ByEmptyGroup);
        return;
    }
    if (_mergedToken->IsCancellationRequested()) {
        DispatchFailedResult(MediationError::ByCancelRequested);
        return;
    }
    engine::Forget(RunGroupRequest());
}

// Turns an exception from the rule into a failed result, so whoever waits for the group still gets
// an answer. If the rule had already dispatched before throwing, the finished flag makes this
// second dispatch do nothing.
engine::Task<void> BasicGroupRequest::RunGroupRequest() {
    std::string error;
    try {
        co_await StartGroupRequest();
        co_return;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown error";
    }
    L::E("Group request failed: " + error);
    DispatchFailedResult(MediationError::ByAllPlatformFailed);
}

// Sends no result itself. A rule that is waiting on a request goes on when that request completes,
// and then reads the cancelled state to choose its result.
void BasicGroupRequest::Stop() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    if (!_mergedToken->IsCancellationRequested()) {
        _mergedToken->Cancel();
    }
    _mergedToken->Dispose();
}

void BasicGroupRequest::Dispatch(GroupResult result) {
    if (_isFinish) {
        return;
    }
    // Taken and cleared first, so the group reports at most once.
    _isFinish = true;
    // The flag is already set here, so a handler that leads back into Dispatch returns at once.
    // Clearing afterwards releases whatever the handlers captured.
    OnResultEvent.Raise(result);
    OnResultEvent.Clear();
    _mergedToken->Dispose();
}

void BasicGroupRequest::DispatchFailedResult(std::int32_t code) { Dispatch(GroupResult::WithFailed(code)); }

void BasicGroupRequest::DispatchLoadResult(AdPtr ad) { Dispatch(GroupResult::WithSuccess(std::move(ad))); }

RequestPtr BasicGroupRequest::ToRequest(const AdParameterPtr& unit) {
    RequestPtr request = _transformer->ToRequest(unit, _mergedToken);
    request->AttachGroupRequest(this);
    // The rules hold a request only in a local variable, which the parallel rule drops while the
    // load is still running; this list keeps the request alive until then.
    m_made.push_back(request);
    // The handlers are stored inside the request, which the group owns, so strong pointers here
    // would form a cycle that is never freed. weak_from_this needs the group to be owned by a
    // shared_ptr already, so this can't be called from a constructor.
    std::weak_ptr<BasicGroupRequest> group = weak_from_this();
    std::weak_ptr<BaseRequest> weak = request;
    request->OnAdRequestEvent.Add([group, weak] {
        auto g = group.lock();
        auto r = weak.lock();
        if (g && r) {
            g->OnSingleRequestEvent.Raise(r);
        }
    });
    request->OnAdBiddingSuccessEvent.Add([group](const AdPtr& ad) {
        if (auto g = group.lock()) {
            g->OnSingleBiddingSuccessEvent.Raise(ad);
        }
    });
    request->OnAdBiddingFailureEvent.Add([group, weak](const ErrorPtr& error) {
        auto g = group.lock();
        auto r = weak.lock();
        if (g && r) {
            g->OnSingleBiddingFailureEvent.Raise(r, error);
        }
    });
    // An ad that arrives after its request has finished is dropped here, and the rules' own
    // handlers apply the same test, so listeners and the group's choice agree on late ads.
    request->OnAdLoadedEvent.Add([group, weak](const AdPtr& ad) {
        auto g = group.lock();
        auto r = weak.lock();
        if (g && r && !r->IsFinished() && ad) {
            g->OnSingleLoadedEvent.Raise(ad);
        }
    });
    request->OnAdFailToLoadEvent.Add([group, weak](const ErrorPtr& error) {
        auto g = group.lock();
        auto r = weak.lock();
        if (g && r) {
            g->OnSingleFailToLoadEvent.Raise(r, error);
        }
    });
    return request;
}

namespace {
// Both parameters are taken by value because the coroutine runs on after the call that made it has
// returned.
engine::Routine SignalAfter(engine::WaitForSecondsRealtime wait, std::shared_ptr<runtime::CallbackOperation<>> done) {
    co_yield wait;
    done->Callback();
}
} // namespace

// Bridges a host coroutine to a task: the coroutine completes the shared operation after its wait,
// and the task resumes from it.
engine::Task<void> BasicGroupRequest::WaitInterval() {
    auto done = std::make_shared<runtime::CallbackOperation<>>(true);
    MediationBehavior::Instance()->StartCoroutine(
        SignalAfter(TaskIntervalConfiguration::Interval4ParallaxRequest().AsInstruction(), done));
    co_await *done;
}

// ParallaxRequest -----------------------------------------------------------------------------------

engine::Task<void> ParallaxRequest::StartGroupRequest() {
    auto self = shared_from_this(); // the rule keeps its group alive
    auto count = std::make_shared<runtime::CountOperation>(static_cast<int>(_requests.size()));
    auto results = std::make_shared<std::vector<AdPtr>>();
    // A copy, because the loop suspends between units and OverriderRequests could replace the
    // member meanwhile, which would invalidate the iteration.
    const std::vector<AdParameterPtr> units = _requests;
    // Cancellation doesn't end this loop. The remaining requests are still made under the
    // cancelled token and started, since the count expects one completion per unit.
    for (const AdParameterPtr& unit : units) {
        RequestPtr request = ToRequest(unit);
        std::weak_ptr<BaseRequest> weak = request;
        // Both handlers are added before Start, so a request that completes inside Start is still
        // counted and its ad kept.
        request->OnAdLoadedEvent.Add([results, weak](const AdPtr& ad) {
            auto r = weak.lock();
            if (r && !r->IsFinished() && ad) {
                results->push_back(ad);
            }
        });
        request->OnCompletedEvent.Add([count] { count->Sync(); });
        co_await WaitInterval();
        request->Start();
    }
    // Waits for the slowest unit, even when a good ad is already there. A request that never
    // raised its completion would hold the group here.
    co_await *count;
    // The requests' handlers keep `results`; ads hold their requests, so the list must not keep the ads.
    std::vector<AdPtr> loaded = std::move(*results);
    results->clear();
    // Cancellation only selects the failure code. If one unit loaded before Stop and the others
    // then failed, that ad still wins.
    if (loaded.empty()) {
        DispatchFailedResult(IsCanceled() ? MediationError::ByStopLoadInvalidated
                                          : MediationError::ByAllPlatformFailed);
        co_return;
    }
    AdPtr best = AdFinder::FindBestAd(loaded);
    if (!best) {
        // Only ads without a usable value (NaN): no winner is no success.
        DispatchFailedResult(IsCanceled() ? MediationError::ByStopLoadInvalidated
                                          : MediationError::ByAllPlatformFailed);
        co_return;
    }
    DispatchLoadResult(std::move(best));
}

// SerialRequest -------------------------------------------------------------------------------------

engine::Task<void> SerialRequest::StartGroupRequest() {
    auto self = shared_from_this();
    const std::vector<AdParameterPtr> units = _requests;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Set before the request starts, so a cut that arrives during the load is compared with
        // the position really in flight.
        _currentSequence = static_cast<int>(i);
        auto done = std::make_shared<runtime::CallbackOperation<>>(true);
        auto kept = std::make_shared<AdPtr>();
        RequestPtr request = ToRequest(units[i]);
        std::weak_ptr<BaseRequest> weak = request;
        request->OnCompletedEvent.Add([done] { done->Callback(); });
        request->OnAdLoadedEvent.Add([kept, weak](const AdPtr& ad) {
            auto r = weak.lock();
            if (r && !r->IsFinished()) {
                *kept = ad;
            }
        });
        request->Start();
        co_await *done;
        // The request's handler keeps `kept`; an ad holds its request, so take the ad out.
        AdPtr ad = std::move(*kept);
        kept->reset();
        // The ad is looked at before the cut and the token, so a unit that did load wins even if
        // either changed during its load.
        if (ad) {
            DispatchLoadResult(std::move(ad));
            co_return;
        }
        // Go on only while the next position is before the cut and nothing cancelled the group.
        int next = static_cast<int>(i) + 1;
        // With four units and a cut at 2, unit 0 gives next = 1 and the loop goes on; unit 1 gives
        // next = 2, so the group fails and units 2 and 3 are never requested. A negative target
        // means no cut.
        bool goOn = (_targetSequence < 0 || next < _targetSequence) && !IsCanceled();
        if (!goOn) {
            DispatchFailedResult(MediationError::ByCancelRequested);
            co_return;
        }
    }
    // Reached when the check above let even the last unit pass, for example after every unit
    // failed with no cut set.
    DispatchFailedResult(IsCanceled() ? MediationError::ByStopLoadInvalidated : MediationError::ByAllPlatformFailed);
}

// With a cut at 3, a call with 3 or 5 changes nothing and a call with 1 moves it. Calls after the
// group finished or was cancelled are ignored.
void SerialRequest::CancelWithSequence(int position) {
    if (position < 0 || IsCanceled() || IsFinished()) {
        return;
    }
    if (_targetSequence >= 0 && position >= _targetSequence) {
        return;
    }
    _targetSequence = position;
    // Stops the group only if the unit in flight is itself at or behind the cut. With unit 1
    // loading, a cut at 3 leaves it running and unit 2 may still follow; a cut at 1 stops it now.
    if (_currentSequence >= position) {
        Stop();
    }
}

// GroupCore -----------------------------------------------------------------------------------------

double AdValueProviderWithTarget::GetAdValue(const PlatformMedium& unit) const {
    // A unit configured at 2.0 whose loaded ad is worth 3.5 ranks as 3.5. Without a target, or
    // with one that has no parameter, each unit falls back to its ecpm.
    if (_target && _target->AdParam() && unit.Platform() == _target->AdParam()->Platform() &&
        unit.placement_id == _target->AdParam()->SdkUnitId()) {
        return _target->GetValue();
    }
    return unit.extra_data.ecpm;
}

namespace {
using Key = std::pair<std::int32_t, std::string>;
// The platform is part of the key because a placement id alone need not be unique across networks.
Key KeyOf(const PlatformMedium& unit) { return {unit.platform_id, unit.placement_id}; }
} // namespace

// For A = 0, B = 1, C = 0, D = 3 the valued units sort to D, B; A then goes back to index 0 and C
// to index 2, giving A, D, C, B.
std::vector<PlatformMedium> GroupCore::SortByPriority(const std::vector<PlatformMedium>& units,
                                                      const IAdValueProvider& provider) {
    std::vector<Key> keys;
    keys.reserve(units.size());
    for (const auto& unit : units) {
        keys.push_back(KeyOf(unit));
    }
    std::vector<PlatformMedium> valued;
    std::vector<PlatformMedium> unvalued;
    // NaN also fails this test and lands among the unvalued units, which keeps it out of the
    // comparison below, where it would break the strict ordering that the sort requires.
    for (const auto& unit : units) {
        (provider.GetAdValue(unit) > 0 ? valued : unvalued).push_back(unit);
    }
    std::stable_sort(valued.begin(), valued.end(), [&](const PlatformMedium& a, const PlatformMedium& b) {
        return provider.GetAdValue(a) > provider.GetAdValue(b);
    });
    std::vector<PlatformMedium> sorted = std::move(valued);
    // Inserting in the given order lets units with distinct keys keep the places they were given,
    // since later inserts land behind them. An unvalued unit with a repeated key goes to the key's
    // first position, ahead of an unvalued twin already there.
    for (const auto& unit : unvalued) {
        // The search always succeeds, because the keys were built from these same units.
        auto first = std::find(keys.begin(), keys.end(), KeyOf(unit));
        auto position = static_cast<std::size_t>(first - keys.begin());
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(std::min(position, sorted.size())), unit);
    }
    return sorted;
}

std::vector<PlatformMedium> GroupCore::SortByPriority4Serial(const std::vector<PlatformMedium>& units) {
    return SortByPriority(units, DefaultAdValueProvider());
}

// Keeps the controller units that belong to the group or to the ad, then ranks them with the ad's
// real value. With group units at 5, 3 and 1 and an ad worth 4 from another listed unit, the order
// is 5, 4, 3, 1 and the result is 1.
int GroupCore::FindTargetPosition(const std::vector<PlatformMedium>& controllerUnits, const IGroupRequest& group,
                                  const AdPtr& ad) {
    if (!ad || !ad->AdParam()) {
        return -1;
    }
    Key adKey{static_cast<std::int32_t>(ad->AdParam()->Platform()), ad->AdParam()->SdkUnitId()};
    std::vector<PlatformMedium> taken;
    for (const auto& unit : controllerUnits) {
        Key key = KeyOf(unit);
        bool inGroup = key == adKey;
        for (const auto& member : group.GetRequests()) {
            inGroup =
                inGroup || (member && key == Key{static_cast<std::int32_t>(member->Platform()), member->SdkUnitId()});
        }
        if (inGroup) {
            taken.push_back(unit);
        }
    }
    auto ordered = SortByPriority(taken, AdValueProviderWithTarget(ad));
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (KeyOf(ordered[i]) == adKey) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Ranks all given units, not just a group's. With A at 5 and B configured at 2 but loaded at 6,
// the order is B, A: nothing before, (A, 5) after. Missing input or an ad whose unit isn't listed
// gives the same empty answer as a lone unit.
std::tuple<std::optional<std::string>, double, std::optional<std::string>, double>
GroupCore::FindFbValueScope(const std::vector<PlatformMedium>& units, const AdPtr& ad) {
    if (units.empty() || !ad || !ad->AdParam()) {
        return {std::nullopt, -1, std::nullopt, -1};
    }
    auto ordered = SortByPriority(units, AdValueProviderWithTarget(ad));
    Key adKey{static_cast<std::int32_t>(ad->AdParam()->Platform()), ad->AdParam()->SdkUnitId()};
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (KeyOf(ordered[i]) != adKey) {
            continue;
        }
        std::optional<std::string> beforeId;
        double beforeValue = -1;
        std::optional<std::string> afterId;
        double afterValue = -1;
        if (i > 0) {
            // Neighbours report their configured ecpm, which may be 0 or less for an unvalued
            // unit, so the id and not the value tells whether a neighbour exists.
            beforeId = ordered[i - 1].placement_id;
            beforeValue = ordered[i - 1].extra_data.ecpm;
        }
        if (i + 1 < ordered.size()) {
            afterId = ordered[i + 1].placement_id;
            afterValue = ordered[i + 1].extra_data.ecpm;
        }
        return {beforeId, beforeValue, afterId, afterValue};
    }
    return {std::nullopt, -1, std::nullopt, -1};
}

// Generators ----------------------------------------------------------------------------------------

AbsGroupRequestGenerator::AbsGroupRequestGenerator(IControllerLogic& logic)
    : _controllerLogic(logic), _reqParam(logic.ReqParam()),
      _controller(logic.ReqParam() ? logic.ReqParam()->Controller : MediationController{}),
      _reqTransformer(logic.ReqTransformer()), _cancelToken(logic.Cancellation()) {}

std::vector<PlatformMedium>
AbsGroupRequestGenerator::FindMatchedPlatformMediums(const std::vector<PlatformMedium>& units) const {
    std::vector<PlatformMedium> matched;
    for (const auto& unit : units) {
        if (IsMatched(unit)) {
            matched.push_back(unit);
        }
    }
    return matched;
}

// Gives one parameter per unit in the same order, so positions in the sorted units remain valid as
// positions in the group.
std::vector<AdParameterPtr>
AbsGroupRequestGenerator::PlatformMediums2AdParameters(const std::vector<PlatformMedium>& units) const {
    std::vector<AdParameterPtr> parameters;
    const bool testMode = MediationSwitches::TestMode();
    const ADStyle style = _reqParam ? _reqParam->Style : ADStyle::Banner;
    for (const auto& unit : units) {
        // The logic keeps only units of networks it can serve, whose clients the registry holds.
        IPlatformClient* client = &PlatformExtension::GetPlatformClient(unit.Platform());
        std::string requested = testMode ? client->GetTestUnitId(style, unit.placement_id) : unit.placement_id;
        // The unit is passed along unchanged, with its own placement id, even when a test id is
        // the one requested.
        parameters.push_back(std::make_shared<AdParameter>(client, std::move(requested), unit));
    }
    return parameters;
}

// A null rule is replaced here because IsMatched calls the rule without a check.
ParallelGroupRequestGenerator::ParallelGroupRequestGenerator(IControllerLogic& logic,
                                                             std::shared_ptr<IGroupMatchRuleProvider> rule)
    : AbsGroupRequestGenerator(logic),
      _matchRuleProvider(rule ? std::move(rule) : std::make_shared<DefaultParallelMatchRuleProvider>()) {}

std::shared_ptr<BasicGroupRequest>
ParallelGroupRequestGenerator::CreateGroupRequest(const std::vector<PlatformMedium>& units) {
    if (units.empty()) {
        return nullptr;
    }
    return std::make_shared<ParallaxRequest>(_controllerLogic, PlatformMediums2AdParameters(units), _cancelToken);
}

std::shared_ptr<BasicGroupRequest>
SerialGroupRequestGenerator::CreateGroupRequest(const std::vector<PlatformMedium>& units) {
    if (units.empty()) {
        return nullptr;
    }
    // Sorting comes before the conversion because the serial rule stops at the first ad, so this
    // order decides which unit gets the first chance.
    return std::make_shared<SerialRequest>(
        _controllerLogic, PlatformMediums2AdParameters(GroupCore::SortByPriority4Serial(units)), _cancelToken);
}

// Builds the same kind of group as the parallel generator; the two differ in which units they
// match. The units stay unsorted, since each of them is requested anyway.
std::shared_ptr<BasicGroupRequest>
CsV10AdxGroupRequestGenerator::CreateGroupRequest(const std::vector<PlatformMedium>& units) {
    if (units.empty()) {
        return nullptr;
    }
    return std::make_shared<ParallaxRequest>(_controllerLogic, PlatformMediums2AdParameters(units), _cancelToken);
}

} // namespace OrvanMediation
