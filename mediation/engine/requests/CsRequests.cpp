/*
 * Runs groups of ad units as coroutines and ends each run with one load or failure result. Two
 * ladders ask units one after another: they wire handlers to a request, start it, await its end,
 * then compare the ad's value with preset values to choose the next unit. Presets share their
 * indices with the unit list, so a position found in one is used in the other. The parallel
 * variant instead narrows its unit list up front and reports each single result to a level
 * updater. Small generators at the end build these groups, and a per-format flag outlives the
 * single runs.
 */
#include "mediation/engine/requests/CsRequests.h"

#include "engine/core/ResetRegistry.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/requests/DatabaseHandler.h"
#include "runtime/async/CallbackOperation.h"

#include <algorithm>
#include <map>

namespace OrvanMediation {

// A null ad or one without the tag interface passes through untouched, since dynamic_cast then
// gives null.
void TagMaxCsAd(const AdPtr& ad, MaxAdImpressionType4CsMax type) {
    if (auto* tagged = dynamic_cast<ICsMaxTaggedAd*>(ad.get())) {
        tagged->SetMaxAdImpressionType4CsMax(type);
    }
}

namespace {

/// The preset values of the global configuration by unit id; the first entry of an id holds.
std::map<std::string, double> PresetValues(const RequestParameter* reqParam) {
    // A null reqParam gives an empty map, so each unit then counts as worth 0. Because emplace
    // doesn't overwrite, a repeated id keeps its first value.
    std::map<std::string, double> values;
    if (reqParam) {
        for (const auto& entry : reqParam->AdsGlobalConfig.CsIdValues()) {
            values.emplace(entry.Id(), entry.Value());
        }
    }
    return values;
}

// A null unit and an id without a preset both give 0, which can't exceed a loaded ad's value
// unless that value is negative.
double PresetOf(const std::map<std::string, double>& values, const AdParameterPtr& unit) {
    if (!unit) {
        return 0;
    }
    auto found = values.find(unit->SdkUnitId());
    return found == values.end() ? 0 : found->second;
}

/// One unit request run to its end, remembering the ad it loaded while still running.
struct Asked {
    // Both members are shared pointers because the request's handlers hold copies that must stay
    // valid apart from the coroutine's own Asked.
    std::shared_ptr<runtime::CallbackOperation<>> done = std::make_shared<runtime::CallbackOperation<>>(true);
    std::shared_ptr<AdPtr> kept = std::make_shared<AdPtr>();
};

// Call this before Start, or a request that ends inside Start would complete with nobody listening
// and the awaiting coroutine would not resume.
Asked Wire(const RequestPtr& request) {
    Asked asked;
    // The handler sits on the request itself, so a strong pointer here would make the request own
    // itself. The lock also lets it ignore an ad that arrives after the request has finished.
    std::weak_ptr<BaseRequest> weak = request;
    auto kept = asked.kept;
    request->OnAdLoadedEvent.Add([kept, weak](const AdPtr& ad) {
        auto r = weak.lock();
        if (r && !r->IsFinished() && ad) {
            *kept = ad;
        }
    });
    auto done = asked.done;
    request->OnCompletedEvent.Add([done] { done->Callback(); });
    return asked;
}

AdPtr TakeAd(Asked& asked) {
    // The request's handler keeps `kept`; an ad holds its request, so take the ad out.
    AdPtr ad = std::move(*asked.kept);
    asked.kept->reset();
    return ad;
}

} // namespace

// MaxCsRequest --------------------------------------------------------------------------------------

MaxCsRequest::MaxCsRequest(IControllerLogic& logic, std::vector<AdParameterPtr> units,
                           const std::shared_ptr<CancelToken>& parent)
    : BasicGroupRequest(logic, std::move(units), parent) {
    auto values = PresetValues(m_reqParam.get());
    // The last unit gets no preset: four units give three values, for indices 0 to 2. Writing i +
    // 1 < size keeps an empty list from wrapping the unsigned subtraction.
    for (std::size_t i = 0; i + 1 < _requests.size(); ++i) {
        _prefabValues.push_back(PresetOf(values, _requests[i]));
    }
}

engine::Task<AdPtr> MaxCsRequest::Ask(AdParameterPtr unit) {
    RequestPtr request = ToRequest(unit);
    Asked asked = Wire(request);
    request->Start();
    co_await *asked.done;
    co_return TakeAd(asked);
}

engine::Task<void> MaxCsRequest::StartGroupRequest() {
    // Holds the group alive across the awaits below, even if its other owners let go of it
    // meanwhile.
    auto self = shared_from_this();
    // The base is the last unit that isn't null, so trailing null entries are stepped over. A list
    // with no usable unit fails here.
    int base = -1;
    for (int i = static_cast<int>(_requests.size()) - 1; i >= 0; --i) {
        if (_requests[static_cast<std::size_t>(i)]) {
            base = i;
            break;
        }
    }
    if (base < 0) {
        DispatchFailedResult(MediationError::ByEmptyGroup);
        co_return;
    }
    AdPtr first = co_await Ask(_requests[static_cast<std::size_t>(base)]);
    if (!first) {
        DispatchFailedResult(MediationError::ByPlatformLoadFailed);
        co_return;
    }
    // Cancelling doesn't throw away an ad that has already loaded; it is delivered, and just the
    // upward try is skipped.
    if (IsCanceled()) {
        TagMaxCsAd(first, MaxAdImpressionType4CsMax::NotUpwardBecauseTime);
        DispatchLoadResult(std::move(first));
        co_return;
    }
    // Scanning from the bottom finds the nearest preset above the real value, not the highest.
    // With presets 5, 3, 2 and a first ad worth 2.5, index 2 is passed over and index 1 is chosen.
    // The test against base matters when trailing units are null, because the base then has a
    // preset of its own.
    int upward = -1;
    for (int i = static_cast<int>(_prefabValues.size()) - 1; i >= 0; --i) {
        if (i != base && _requests[static_cast<std::size_t>(i)] &&
            _prefabValues[static_cast<std::size_t>(i)] > first->GetValue()) {
            upward = i;
            break;
        }
    }
    if (upward < 0) {
        TagMaxCsAd(first, MaxAdImpressionType4CsMax::NotUpwardBecauseValue);
        DispatchLoadResult(std::move(first));
        co_return;
    }
    TagMaxCsAd(first, MaxAdImpressionType4CsMax::Upwarding);
    AdPtr better = co_await Ask(_requests[static_cast<std::size_t>(upward)]);
    AdPtr result = first;
    // A second ad is tagged as a success whatever its value, but replaces the first only when
    // worth strictly more, so a tie keeps the first. If the second try ends empty after a cancel,
    // the first ad keeps its Upwarding tag.
    if (better) {
        TagMaxCsAd(better, MaxAdImpressionType4CsMax::UpwardSuccess);
        if (better->GetValue() > first->GetValue()) {
            result = better;
        }
    } else if (!IsCanceled()) {
        TagMaxCsAd(first, MaxAdImpressionType4CsMax::UpwardFailure);
    }
    DispatchLoadResult(std::move(result));
}

// BaseCsMaxV5PlusRequest ----------------------------------------------------------------------------

BaseCsMaxV5PlusRequest::BaseCsMaxV5PlusRequest(IControllerLogic& logic, std::vector<AdParameterPtr> units,
                                               const std::shared_ptr<CancelToken>& parent, int maxUpwardTimes)
    : BasicGroupRequest(logic, std::move(units), parent), _maxUpwardTimes(maxUpwardTimes),
      _defaultAdParameter(_requests.empty() ? nullptr : _requests.back()),
      ConcurrentMode(m_reqParam ? m_reqParam->Controller.concurrent : 0) {
    auto values = PresetValues(m_reqParam.get());
    // Null units get an entry too, with an empty id and value 0, so that an index into
    // _prefabValues is also valid for _requests.
    for (const auto& unit : _requests) {
        _prefabValues.emplace_back(unit ? unit->SdkUnitId() : std::string(), PresetOf(values, unit));
    }
}

engine::Task<void> BaseCsMaxV5PlusRequest::StartGroupRequest() {
    auto self = shared_from_this();
    AdParameterPtr first = co_await FindFirstRequestAdParameter();
    // The default unit stands in when no first unit was found, and gets one more chance below when
    // a different first unit fails to load. It isn't asked twice: SendRequest would return null
    // for it at once.
    if (!first) {
        first = _defaultAdParameter;
    }
    AdPtr ad = co_await SendRequest(first);
    if (!ad) {
        if (first == _defaultAdParameter) {
            DispatchFailedResult(MediationError::ByPlatformLoadFailed);
            co_return;
        }
        ad = co_await SendRequest(_defaultAdParameter);
        if (!ad) {
            DispatchFailedResult(MediationError::ByPlatformLoadFailed);
            co_return;
        }
    }
    if (IsCanceled()) {
        DispatchLoadResult(std::move(ad));
        co_return;
    }
    // Upward has to come first, because the downward pass looks at how many ads have loaded so far
    // and does nothing once there are two.
    ad = co_await StartUpwardTask(std::move(ad));
    ad = co_await StartDownwardTask(std::move(ad));
    // The run is over: the group no longer needs the loaded ads it kept.
    _loadedAd.clear();
    DispatchLoadResult(std::move(ad));
}

// The prefix tells the route: 3 for a downward step, 0 when the default unit was asked first, 2
// when it was asked second, 1 otherwise. The current unit is already in the list, hence the
// subtraction: a default unit asked first gives "0_0", and the next one upward "0_1".
// DownwardTimes must be set before SendRequest for the 3 to apply.
std::string BaseCsMaxV5PlusRequest::RequestTypeOf(const AdParameter& unit) const {
    const int asked = static_cast<int>(_requestedAdParams.size());
    if (unit.DownwardTimes > 0) {
        return "3_" + std::to_string(unit.DownwardTimes);
    }
    if (!_requestedAdParams.empty() && _requestedAdParams[0] == _defaultAdParameter) {
        return "0_" + std::to_string(asked - 1);
    }
    if (_requestedAdParams.size() > 1 && _requestedAdParams[1] == _defaultAdParameter) {
        return "2_" + std::to_string(asked - 2);
    }
    return "1_" + std::to_string(asked - 1);
}

engine::Task<AdPtr> BaseCsMaxV5PlusRequest::SendRequest(AdParameterPtr unit) {
    // Units are compared by pointer, not by id. This check keeps the ladder from asking the same
    // unit again and so bounds the upward loop even with a limit of INT_MAX.
    if (!unit || std::find(_requestedAdParams.begin(), _requestedAdParams.end(), unit) != _requestedAdParams.end()) {
        co_return nullptr;
    }
    // The unit is recorded before its type is worked out, because RequestTypeOf counts it, and the
    // type is set before ToRequest receives the unit.
    _requestedAdParams.push_back(unit);
    unit->RequestType = RequestTypeOf(*unit);
    RequestPtr request = ToRequest(unit);
    Asked asked = Wire(request);
    request->Start();
    co_await *asked.done;
    AdPtr ad = TakeAd(asked);
    if (ad) {
        _loadedAd.push_back(ad);
    }
    co_return ad;
}

// Walks from the bottom to the ad's own unit, then on to the first preset above the ad's real
// value. With presets 5, 4, 3 and an ad of the last unit worth 4.5, it skips 4 and returns index
// 0. An ad whose id isn't in the group gives -1.
int BaseCsMaxV5PlusRequest::FindUpwardIndex(const AdPtr& ad) const {
    if (!ad || !ad->AdParam()) {
        return -1;
    }
    const std::string& own = ad->AdParam()->SdkUnitId();
    bool passed = false;
    for (int i = static_cast<int>(_prefabValues.size()) - 1; i >= 0; --i) {
        const auto& [id, value] = _prefabValues[static_cast<std::size_t>(i)];
        if (!passed) {
            passed = id == own;
            continue;
        }
        if (value > ad->GetValue()) {
            return i;
        }
    }
    return -1;
}

engine::Task<AdPtr> BaseCsMaxV5PlusRequest::StartUpwardTask(AdPtr ad) {
    int steps = 0;
    while (true) {
        int index = FindUpwardIndex(ad);
        if (index < 0) {
            co_return ad;
        }
        ++steps;
        AdPtr next = co_await SendRequest(_requests[static_cast<std::size_t>(index)]);
        // A failed load, a unit asked before and an ad that isn't strictly better all end the
        // climb with the current ad kept.
        if (!next || !(next->GetValue() > ad->GetValue())) {
            co_return ad;
        }
        ad = std::move(next);
        // Raised for each improvement, before the limit is checked, so the one step allowed by a
        // limit of 1 still reports its success.
        OnUpwardSuccessEvent.Raise();
        if (steps >= _maxUpwardTimes || IsCanceled()) {
            co_return ad;
        }
    }
}

engine::Task<AdPtr> BaseCsMaxV5PlusRequest::StartDownwardTask(AdPtr ad) {
    // A second loaded ad counts here even if it was worth less than the first and wasn't kept.
    if (!m_reqParam || m_reqParam->Style != ADStyle::Reward || _loadedAd.size() > 1) {
        co_return ad;
    }
    // Below the highest unit asked so far (the one with the smallest step).
    int start = 0;
    std::int32_t smallest = INT_MAX;
    for (const auto& asked : _requestedAdParams) {
        if (asked->AdStep < smallest) {
            auto found = std::find(_requests.begin(), _requests.end(), asked);
            if (found != _requests.end()) {
                smallest = asked->AdStep;
                start = static_cast<int>(found - _requests.begin()) + 1;
            }
        }
    }
    // If the unit with the smallest step asked so far is at index 1 of four, the pass asks indices
    // 2 and 3 with DownwardTimes 1 and 2. It stops as soon as a second ad has loaded; failed or
    // already asked units are skipped.
    for (int i = start; i < static_cast<int>(_requests.size()); ++i) {
        const AdParameterPtr& unit = _requests[static_cast<std::size_t>(i)];
        unit->DownwardTimes = i - start + 1;
        AdPtr next = co_await SendRequest(unit);
        if (!next) {
            continue;
        }
        if (next->GetValue() > ad->GetValue()) {
            ad = std::move(next);
        }
        if (_loadedAd.size() > 1) {
            co_return ad;
        }
    }
    co_return ad;
}

engine::Task<std::vector<AdFillRecord>> BaseCsMaxV5PlusRequest::QueryLatestMaxFills() {
    return DatabaseHandler::GetInstance().QueryLatestNFillRecordWithPlatformDescAsync(
        m_reqParam ? m_reqParam->Style : ADStyle::Interstitial, 3, static_cast<int>(Core::Platform::Applovin));
}

engine::Task<AdParameterPtr> BaseCsMaxV5PlusRequest::FindOptimizedAdParameter() {
    std::vector<AdFillRecord> records;
    try {
        // This only logs. The query still runs and comes back empty when the database is unusable,
        // which leads to the default unit.
        if (DatabaseHandler::GetInstance().IsException()) {
            L::E("The fill history is not available; the ladder starts from its default unit");
        }
        records = co_await QueryLatestMaxFills();
    } catch (const std::exception& e) {
        // A broken history must not keep the load from ending: start from the default unit.
        L::E(std::string("The fill history query failed: ") + e.what());
        records.clear();
    }
    // Record order decides before unit order: a match for an earlier record wins wherever its unit
    // stands. Within one record the scan runs from the bottom, so of units sharing an id the last
    // is taken.
    for (const auto& record : records) {
        for (auto unit = _requests.rbegin(); unit != _requests.rend(); ++unit) {
            if (*unit && (*unit)->SdkUnitId() == record.UnitId) {
                co_return *unit;
            }
        }
    }
    co_return _defaultAdParameter;
}

// CsMaxV5Request ------------------------------------------------------------------------------------

std::map<ADStyle, bool>& CsMaxV5Request::FirstRequest4AdStyleDict() {
    // One map serves all requests of the process, so a success in one group changes where later
    // groups of the same format start.
    static std::map<ADStyle, bool> dict;
    return dict;
}

void CsMaxV5Request::ResetForTests() { FirstRequest4AdStyleDict().clear(); }

namespace {
const engine::ResetOnce resetCsMaxV5Request{"OrvanMediation::CsMaxV5Request", [] { CsMaxV5Request::ResetForTests(); }};
} // namespace

CsMaxV5Request::CsMaxV5Request(IControllerLogic& logic, std::vector<AdParameterPtr> units,
                               const std::shared_ptr<CancelToken>& parent)
    : BaseCsMaxV5PlusRequest(logic, std::move(units), parent, 1) {
    // The handler is needed only while the format's flag is still set; later requests have nothing
    // left to clear.
    if (FirstRequest4AdStyle()) {
        _upwardSubscription = OnUpwardSuccessEvent.Add([this] { OnUpwardSuccess(); });
    }
}

bool CsMaxV5Request::FirstRequest4AdStyle() const {
    auto& dict = FirstRequest4AdStyleDict();
    auto found = dict.find(m_reqParam ? m_reqParam->Style : ADStyle::Interstitial);
    // A format without an entry counts as a first request, so the map needs no filling beforehand.
    return found == dict.end() || found->second;
}

void CsMaxV5Request::SetFirstRequest4AdStyle(bool value) {
    FirstRequest4AdStyleDict()[m_reqParam ? m_reqParam->Style : ADStyle::Interstitial] = value;
}

engine::Task<AdParameterPtr> CsMaxV5Request::FindFirstRequestAdParameterImpl() {
    if (FirstRequest4AdStyle()) {
        co_return _defaultAdParameter;
    }
    co_return co_await FindOptimizedAdParameter();
}

void CsMaxV5Request::OnUpwardSuccess() {
    SetFirstRequest4AdStyle(false);
    OnUpwardSuccessEvent.Remove(_upwardSubscription);
}

// CsRequest -----------------------------------------------------------------------------------------

CsRequest::CsRequest(IControllerLogic& logic, std::vector<AdParameterPtr> units, Core::Platform csPlatform,
                     const std::shared_ptr<CancelToken>& parent)
    : ParallaxRequest(logic, std::move(units), parent) {
    // The order matters: the configuration is worked out from the full unit list, and only then is
    // that list replaced by the selected units.
    _csConf = CsConfProvider::GenerateCsConf(m_reqParam, _requests, csPlatform);
    OverriderRequests(_csConf.SelectedRequests);
    _updater = AbsCsLevelUpdateCore::Create(_csConf);
    // The handlers capture their own shared copy of the updater rather than this, so they don't
    // depend on the group's lifetime.
    auto updater = _updater;
    OnSingleLoadedEvent.Add([updater](const AdPtr& ad) { updater->NotifyAdLoadSuccess(ad); });
    OnSingleFailToLoadEvent.Add([updater](const std::shared_ptr<IRequest>& request, const ErrorPtr& error) {
        updater->NotifyAdLoadFailure(request->ReqParam(), request->AdParam(), error);
    });
}

// Generators ----------------------------------------------------------------------------------------

std::shared_ptr<BasicGroupRequest>
MaxCsGroupRequestGenerator::CreateGroupRequest(const std::vector<PlatformMedium>& units) {
    if (units.empty()) {
        return nullptr;
    }
    return std::make_shared<MaxCsRequest>(_controllerLogic, PlatformMediums2AdParameters(units), _cancelToken);
}

std::shared_ptr<BasicGroupRequest>
CsMaxV5GroupRequestGenerator::CreateGroupRequest(const std::vector<PlatformMedium>& units) {
    // An empty list yields null instead of a group, so callers must check the result; the other
    // generators do the same.
    if (units.empty()) {
        return nullptr;
    }
    return std::make_shared<CsMaxV5Request>(_controllerLogic, PlatformMediums2AdParameters(units), _cancelToken);
}

std::shared_ptr<BasicGroupRequest>
CsMaxV7GroupRequestGenerator::CreateGroupRequest(const std::vector<PlatformMedium>& units) {
    if (units.empty()) {
        return nullptr;
    }
    return std::make_shared<CsMaxV7Request>(_controllerLogic, PlatformMediums2AdParameters(units), _cancelToken);
}

std::shared_ptr<BasicGroupRequest>
CsV10GroupRequestGenerator::CreateGroupRequest(const std::vector<PlatformMedium>& units) {
    if (units.empty()) {
        return nullptr;
    }
    // Admob is passed as the CS platform, although this generator's IsMatched also accepts
    // Facebook and Applovin units.
    return std::make_shared<CsRequest>(_controllerLogic, PlatformMediums2AdParameters(units), Core::Platform::Admob,
                                       _cancelToken);
}

} // namespace OrvanMediation
