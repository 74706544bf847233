/*
 * Turns what happens to ads into analytics events, from load request to close. A decorator in
 * front of the request API reports each request and wraps its session callback to report a fill or
 * a failure. A full-screen trigger or a banner's first show subscribes to the ad, whose later
 * callbacks feed the same handler. The handler's events go through SendEvent, which adds request,
 * ad and library parameters; the one sent when consent is missing skips it. A static map holds the
 * last load, trigger and impression time per format: those moments write it and the next trigger
 * reports it. Subscribing must come before the ad raises its show event, or that show and what
 * follows go unreported.
 */
#include "mediation/formats/MediationAnalytics.h"

#include "engine/core/ResetRegistry.h"
#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/core/Trace.h"
#include "mediation/engine/core/Utils.h"
#include "mediation/engine/facade/AnalysisModule.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "mediation/engine/requests/BaseRequest.h"
#include "mediation/engine/requests/GroupRequests.h"
#include "mediation/formats/AdCacheHolder.h"
#include "mediation/formats/PluginAds.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <stdexcept>
#include <utility>

namespace OrvanMediation {

namespace {

using Kelvra::EventParameter;
using Params = std::vector<EventParameter>;

const engine::ResetOnce resetOnce{"OrvanMediation::AnalyticsEventHandler",
                                  [] { AnalyticsEventHandler::ResetForTests(); }};

std::int64_t Now() { return Utils::GameTime::GetTimestamps(); }

// The size test comes first because the subtraction is unsigned: a text shorter than the tail
// would wrap round and make substr throw.
bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool AfterTrigger(const std::string& eventName) {
    // Compiled once, as building a regex is costly. It lists both "display_faile" and
    // "display_failed" because GenerateEventName yields the first for rewarded ads and the second
    // for the other formats. "bi_ad_impression" and "bi_ad_click" match as well, while request,
    // fill and failed events do not.
    static const std::regex pattern(
        "^.*_ad_(trigger|show|display_faile|display_failed|paid|impression|click|over|closed)$");
    return std::regex_match(eventName, pattern);
}

// One filled field out of the three is enough. A controller left at its defaults adds nothing to
// an event that passes its request.
bool HasController(const MediationController& controller) {
    return !controller.app_placement_id.empty() || controller.concurrent != 0 || !controller.ad.empty();
}

// load_method is added even when it is 0; conf_id only when there is one.
void AddController(Params& parameters, const MediationController& controller) {
    parameters.emplace_back("load_method", static_cast<long long>(controller.concurrent));
    if (!controller.conf_id.empty()) {
        parameters.emplace_back("conf_id", controller.conf_id);
    }
}

// Adds the network behind an AppLovin full-screen ad. Paid events are left out because
// OnAdPaidImpl adds the same three keys from the callback's extras, and merging here too would
// send them twice.
void MergeApplovinParams(const IMediationAd& ad, const std::string& eventName, Params& parameters) {
    const auto* mediationAd = dynamic_cast<const MediationAd*>(&ad);
    if (mediationAd == nullptr || ad.AdParam()->Platform() != Core::Platform::Applovin ||
        ad.ReqParam()->Style == ADStyle::Banner || EndsWith(eventName, "_ad_paid")) {
        return;
    }
    // The const_cast is there to reach ExtraData() from a const ad; the values are only read. The
    // table below holds pointers into this object, so no optional is copied.
    auto& extra = const_cast<MediationAd*>(mediationAd)->ExtraData();
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"network_id", &extra.NetworkId()},
        {"network_name", &extra.NetworkName()},
        {"network_placement", &extra.NetworkPlacement()}};
    for (const auto& [key, value] : fields) {
        // An unset value and an empty string are treated alike: the key is left out.
        if (*value && !(*value)->empty()) {
            parameters.emplace_back(key, **value);
        }
    }
}

void MergeExtraLocalParams(const std::shared_ptr<ExtraLocalParams>& extraLocalParams, Params& parameters) {
    if (extraLocalParams && extraLocalParams->GetCurrentLid() && !extraLocalParams->GetCurrentLid()->empty()) {
        parameters.emplace_back("current_lid", *extraLocalParams->GetCurrentLid());
    }
}

// The key is sent even without a scene, then with a null value, so events built with it have the
// same shape.
EventParameter Scene(const MediationAd& ad) {
    const auto& scene = ad.GetImpressionScene();
    return scene ? EventParameter("impression_scene", *scene) : EventParameter("impression_scene", nullptr);
}

// Never destroyed in the game: subscribers that outlive static destruction stay safe.
MediationAnalyticApi*& AnalyticApiSlot() {
    // The static is a bare pointer, so leaving the program runs no destructor on the object.
    // Returning it by reference lets the creator fill the slot and the reset empty it.
    static MediationAnalyticApi* api = nullptr;
    return api;
}

MediationAnalyticApi& AdAnalyticApi() {
    // Made on first use (the start-up, main thread), in front of the request API: the origin is the
    // API in force then.
    MediationAnalyticApi*& api = AnalyticApiSlot();
    // The origin is read only when the object is made. A request API put in place later is not
    // picked up until the slot has been emptied.
    if (api == nullptr) {
        api = new MediationAnalyticApi(SorvelMediation::Instance().ApiImpl());
    }
    return *api;
}

// The facade's reset makes a new request API: the decorator over the old one goes with it, and the
// next start-up puts a new one in front.
const engine::ResetOnce resetAnalyticApi{"OrvanMediation::MediationAnalyticApi",
                                         [] { delete std::exchange(AnalyticApiSlot(), nullptr); }};

} // namespace

// ---- AnalyticsEventHandler ----

std::map<ADStyle, AdLastActionTime>& AnalyticsEventHandler::AdLastActionTimeDict() {
    // The three formats are seeded with zero times, and zero means "not yet" to the trigger event.
    static std::map<ADStyle, AdLastActionTime> times{
        {ADStyle::Banner, {}}, {ADStyle::Interstitial, {}}, {ADStyle::Reward, {}}};
    return times;
}

// Overwrites the values in place and keeps the keys, so references into the map stay valid.
void AnalyticsEventHandler::ResetForTests() {
    for (auto& [style, times] : AdLastActionTimeDict()) {
        times = AdLastActionTime{};
    }
}

// Examples: Interstitial with "display_failed" gives "interstitial_ad_display_failed", Reward with
// the same action gives "reward_ad_display_faile". AfterTrigger and the suffix tests in SendEvent
// depend on these endings, so a new action may need adding there.
std::string AnalyticsEventHandler::GenerateEventName(ADStyle adStyle, std::string_view action) {
    switch (adStyle) {
    case ADStyle::Banner: return "banner_ad_" + std::string(action);
    case ADStyle::Interstitial: return "interstitial_ad_" + std::string(action);
    case ADStyle::Reward:
        return "reward_ad_" + std::string(action == "display_failed" ? std::string_view("display_faile") : action);
    }
    // A style outside the three cases ends here, so handlers that build their name from it throw
    // before anything is sent.
    throw std::invalid_argument("The style [" + ToString(adStyle) + "] is not support.");
}

// A missing error becomes the text "null", so the parameter is present either way. Code 3 with
// message "No fill" gives "3_No fill".
std::string AnalyticsEventHandler::ConcatErrorMessage(const IAdErrorClient* errorClient) {
    if (errorClient == nullptr) {
        return "null";
    }
    std::string text = std::to_string(errorClient->GetCode()) + "_" + errorClient->GetMessage();
    // The limit covers the code and the underscore too, and counts bytes of the string.
    if (text.size() > 100) {
        text.resize(100);
    }
    return text;
}

// The parameters are taken by value because the method appends to them; callers move theirs in.
// Either pointer may be null, and its group of parameters is then left out. Keys are not checked
// for duplicates, so a caller must not add one that is appended here for the same arguments.
void AnalyticsEventHandler::SendEvent(const std::string& eventName, const RequestParameter* reqParam,
                                      const IMediationAd* ad, Params parameters) {
    if (reqParam != nullptr) {
        parameters.emplace_back("request_key", reqParam->RequestKey);
        parameters.emplace_back("placement_id", reqParam->PlacementId);
        if (HasController(reqParam->Controller)) {
            AddController(parameters, reqParam->Controller);
        }
    }
    if (ad != nullptr) {
        const PlatformMedium& unit = ad->AdParam()->Medium();
        parameters.emplace_back("unit_id", unit.placement_id);
        parameters.emplace_back("platform", static_cast<long long>(unit.platform_id));
        parameters.emplace_back("step", static_cast<long long>(ad->AdParam()->AdStep));
        // A trigger event arrives without a request, so the block above has not added the
        // controller; it is taken from the ad's own request instead. Here load_method is sent even
        // for a controller at its defaults.
        const bool trigger = EndsWith(eventName, "_ad_trigger");
        if (trigger && ad->ReqParam()) {
            AddController(parameters, ad->ReqParam()->Controller);
        }
        if (AfterTrigger(eventName)) {
            MergeApplovinParams(*ad, eventName, parameters);
            // Triggers are excluded because OnFullScreenTrigger has already merged the local
            // parameters handed to it; a second merge could repeat current_lid.
            if (!trigger && ad->ReqParam()) {
                MergeExtraLocalParams(ad->ReqParam()->ExtraLocalParams, parameters);
            }
        }
    }
    parameters.emplace_back("app_id", SorvelMediation::Instance().AppId());
    parameters.emplace_back("sdk_vcode", SorvelMediation::VersionCode);
    parameters.emplace_back("sdk_vname", SorvelMediation::VersionName);
    Analytics::AnalysisModule::SendEvent(eventName, std::move(parameters));
}

// This is the write behind last_req_time. OnAdRequest, which reports a whole load call, leaves the
// time alone.
void AnalyticsEventHandler::OnLoadAdSingle(ADStyle adStyle) { AdLastActionTimeDict()[adStyle].LastReqTime = Now(); }

void AnalyticsEventHandler::OnAdRequest(const RequestParameter& reqParam) {
    Params parameters{EventParameter("request_scene", reqParam.GetScene())};
    // Only the full-screen formats describe their cache; a banner request has no such parameter.
    if (reqParam.Style != ADStyle::Banner) {
        parameters.emplace_back("cache", AdCacheHolder::GetInstance(reqParam.Style).GetCacheInfo());
    }
    SendEvent(GenerateEventName(reqParam.Style, "request"), &reqParam, nullptr, std::move(parameters));
}

// Needs a non-null ad with its request set; Reporting checks the ad before calling. The request is
// read from the ad, not from the load call.
void AnalyticsEventHandler::OnAdLoaded(const AdPtr& ad, std::int64_t requestTime) {
    const RequestParameter& reqParam = *ad->ReqParam();
    SendEvent(GenerateEventName(reqParam.Style, "fill"), &reqParam, ad.get(),
              {EventParameter("request_scene", reqParam.GetScene()),
               EventParameter("request_time", static_cast<long long>(requestTime))});
}

// There is no ad to describe, so unit_id, platform and step are absent from this event. A null
// error is allowed and reported as "null".
void AnalyticsEventHandler::OnAdLoadFailed(const RequestParameter& reqParam, std::int64_t requestTime,
                                           const IAdErrorClient* error) {
    SendEvent(GenerateEventName(reqParam.Style, "failed"), &reqParam, nullptr,
              {EventParameter("request_scene", reqParam.GetScene()),
               EventParameter("request_time", static_cast<long long>(requestTime)),
               EventParameter("error_massage", ConcatErrorMessage(error))});
}

void AnalyticsEventHandler::OnFullScreenTrigger(const std::string& cacheInfo, bool requesting, ADStyle adStyle,
                                                const std::string& triggerScene, const std::string& unitId,
                                                const AdPtr& ad,
                                                const std::shared_ptr<ExtraLocalParams>& extraLocalParams) {
    AdLastActionTime& times = AdLastActionTimeDict()[adStyle];
    // Copied before the trigger time is overwritten, so the event reports the trigger before this
    // one. With triggers at 1000 and 5000, the second sends last_trigger_time 1000 and leaves 5000
    // for the next.
    const AdLastActionTime before = times;
    const std::int64_t now = Now();
    times.LastTriggerTime = now;
    Params parameters{EventParameter("cache", cacheInfo), EventParameter("requesting", requesting ? "true" : "false"),
                      EventParameter("impression_scene", triggerScene)};
    // The keys the request would supply are added by hand, since SendEvent gets no request below.
    // Without a cached ad there is no request_key.
    if (ad) {
        parameters.emplace_back("request_key", ad->ReqParam()->RequestKey);
    }
    parameters.emplace_back("placement_id", unitId);
    if (ad) {
        // The ad's age in the cache, measured with the same reading of the clock that was stored
        // as the trigger time.
        parameters.emplace_back("ad_storage_time", static_cast<long long>(now - ad->GetCreatedTime()));
    }
    const std::pair<const char*, std::int64_t> lastTimes[] = {{"last_req_time", before.LastReqTime},
                                                              {"last_trigger_time", before.LastTriggerTime},
                                                              {"last_imp_time", before.LastImpTime}};
    for (const auto& [key, value] : lastTimes) {
        // A time still at 0 has not happened yet, and its key is left out rather than sent as 0.
        if (value > 0) {
            parameters.emplace_back(key, static_cast<long long>(value));
        }
    }
    MergeExtraLocalParams(extraLocalParams, parameters);
    // Passing the ad's request here would add request_key and placement_id a second time, so it is
    // null and only the ad goes along.
    SendEvent(GenerateEventName(adStyle, "trigger"), nullptr, ad.get(), std::move(parameters));
}

void AnalyticsEventHandler::OnAdShow(const MediationAd& ad) {
    SendEvent(GenerateEventName(ad.ReqParam()->Style, "show"), ad.ReqParam().get(), &ad,
              {Scene(ad), EventParameter("ad_storage_time", static_cast<long long>(Now() - ad.GetCreatedTime()))});
}

void AnalyticsEventHandler::OnAdDisplayFailed(const MediationAd& ad, const IAdErrorClient* error) {
    SendEvent(GenerateEventName(ad.ReqParam()->Style, "display_failed"), ad.ReqParam().get(), &ad,
              {Scene(ad), EventParameter("error_massage", ConcatErrorMessage(error))});
}

void AnalyticsEventHandler::OnAdImpression(const MediationAd& ad) {
    // Stored for the next trigger of this format, which sends it as last_imp_time.
    AdLastActionTimeDict()[ad.ReqParam()->Style].LastImpTime = Now();
    SendEvent(GenerateEventName(ad.ReqParam()->Style, "impression"), ad.ReqParam().get(), &ad,
              {Scene(ad), EventParameter("ad_storage_time", static_cast<long long>(Now() - ad.GetCreatedTime()))});
    // The format's own impression event goes out first. For a Facebook ad that qualifies, this
    // call also sends the "paid" event and broadcasts an estimated revenue.
    OnBiAdEvent(ad, BiAdAction::Impression);
}

// impression_time is the time since the show was called, not since the impression callback.
void AnalyticsEventHandler::OnAdClick(const MediationAd& ad) {
    SendEvent(GenerateEventName(ad.ReqParam()->Style, "click"), ad.ReqParam().get(), &ad,
              {Scene(ad), EventParameter("impression_time", static_cast<long long>(Now() - ad.GetCallShowTime()))});
    OnBiAdEvent(ad, BiAdAction::Click);
}

namespace {

using Neighbour = std::optional<std::string>;

/// The Facebook-bidding ad's own unit and the AdMob units it is valued against: with the AdX switch
/// unset only those its own group asked, else every AdMob unit of the controller.
std::vector<PlatformMedium> FbCandidates(const MediationAd& ad) {
    const RequestParameter& reqParam = *ad.ReqParam();
    const auto isAdmob = [](const PlatformMedium& unit) { return unit.Platform() == Core::Platform::Admob; };
    std::vector<PlatformMedium> candidates;
    if (reqParam.AdsGlobalConfig.AdxSwitch() == AdxSwitch::NONE) {
        const auto* request = dynamic_cast<const BaseRequest*>(ad.GetRequest().get());
        // Without a group to compare with, the list is empty and lacks even the ad's own unit.
        if (request == nullptr || request->GroupUnits().empty()) {
            return candidates;
        }
        // Added by hand because the AdMob filter would drop a Facebook unit. Example: the
        // controller lists AdMob a and b, and the group of Facebook ad f asked a and f; this
        // branch returns f, a and the one below returns f, a, b.
        candidates.push_back(ad.AdParam()->Medium());
        for (const auto& unit : reqParam.Controller.ad) {
            const bool asked = std::any_of(
                request->GroupUnits().begin(), request->GroupUnits().end(), [&](const AdParameterPtr& member) {
                    // A unit counts as asked when platform and SDK id both agree. Empty group
                    // members are skipped.
                    return member && member->Platform() == unit.Platform() && member->SdkUnitId() == unit.placement_id;
                });
            if (isAdmob(unit) && asked) {
                candidates.push_back(unit);
            }
        }
        return candidates;
    }
    candidates.push_back(ad.AdParam()->Medium());
    std::copy_if(reqParam.Controller.ad.begin(), reqParam.Controller.ad.end(), std::back_inserter(candidates), isAdmob);
    return candidates;
}

// Sends the bidding event for either action. An impression carries the ad's age since creation, a
// click the time since the show was called.
void SendBiEvent(const MediationAd& ad, BiAdAction action, bool withNeighbours, const Neighbour& higher,
                 const Neighbour& lower) {
    const std::int64_t now = Now();
    Params parameters{Scene(ad)};
    if (action == BiAdAction::Impression) {
        parameters.emplace_back("ad_storage_time", static_cast<long long>(now - ad.GetCreatedTime()));
    } else {
        parameters.emplace_back("impression_time", static_cast<long long>(now - ad.GetCallShowTime()));
    }
    parameters.emplace_back("ad_style", static_cast<long long>(ad.ReqParam()->Style));
    if (withNeighbours) {
        // A missing neighbour has its own word: "highest" when no unit was found above the ad,
        // "lowest" when none was found below. AdMob ads pass withNeighbours as false and send
        // neither key.
        parameters.emplace_back("value_higher", higher.value_or("highest"));
        parameters.emplace_back("value_lower", lower.value_or("lowest"));
    }
    AnalyticsEventHandler::SendEvent(action == BiAdAction::Impression ? "bi_ad_impression" : "bi_ad_click",
                                     ad.ReqParam().get(), &ad, std::move(parameters));
}

} // namespace

// Does nothing when the request or unit is missing or the controller's version does not qualify.
// Platforms other than AdMob and Facebook fall through to the default and send nothing.
void AnalyticsEventHandler::OnBiAdEvent(const MediationAd& ad, BiAdAction action) {
    if (!ad.ReqParam() || !ad.AdParam() || !Utils::Utils::IsCsV10Plus(ad.ReqParam()->Controller.concurrent)) {
        return;
    }
    switch (ad.AdParam()->Platform()) {
    case Core::Platform::Admob: SendBiEvent(ad, action, false, std::nullopt, std::nullopt); return;
    case Core::Platform::Facebook: {
        // shared_from_this on a const ad yields a pointer to const, hence the cast. The ad must
        // already be owned by a shared_ptr, or the call throws.
        const AdPtr self = std::const_pointer_cast<MediationAd>(ad.shared_from_this());
        const auto [higherId, higherValue, lowerId, lowerValue] = GroupCore::FindFbValueScope(FbCandidates(ad), self);
        // Revenue is tied to the impression alone. A click repeats the neighbour search but must
        // not broadcast or send revenue again.
        if (action == BiAdAction::Impression) {
            OnUacCalled4FBBid(ad, higherId, higherValue, lowerId, lowerValue);
            // The estimate stands in for the revenue the network does not report.
            AdValue unknown;
            // The "paid" event carries -1 as its revenue; the estimate itself reaches the paid
            // subscribers through OnUacCalled4FBBid above.
            unknown.Value = -1;
            unknown.CurrencyCode = "USD";
            OnAdPaidImpl(ad, &unknown, nullptr);
        }
        SendBiEvent(ad, action, true, higherId, lowerId);
        return;
    }
    default: return;
    }
}

std::int64_t AnalyticsEventHandler::EstimateFbBidValue(double higherValue, double lowerValue, double ecpm) {
    double v = ecpm;
    if (higherValue > 0 && lowerValue > 0) {
        // Both neighbours known: higher 4 and lower 2 give (1.5 + 4) * 0.5 = 2.75, that is 2750
        // micros.
        v = (0.75 * lowerValue + higherValue) * 0.5;
    } else if (higherValue > 0 && lowerValue < 0) {
        // Nothing below: higher 4 gives 2, that is 2000 micros.
        v = 0.5 * higherValue;
    } else if (higherValue < 0 && lowerValue > 0) {
        // Nothing above: lower 2 gives 4.25, that is 4250 micros.
        v = 2.125 * lowerValue;
    }
    if (!(v > 0)) {
        v = ecpm;
    }
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<std::int64_t>(std::nearbyint(std::max(v, 0.0) * 1000.0));
}

// The neighbours' ids are unnamed because only their values enter the estimate.
void AnalyticsEventHandler::OnUacCalled4FBBid(const MediationAd& ad, const std::optional<std::string>&,
                                              double higherValue, const std::optional<std::string>&,
                                              double lowerValue) {
    AdValue value;
    value.Value = EstimateFbBidValue(higherValue, lowerValue, ad.AdParam()->ECpm());
    value.CurrencyCode = "USD";
    const std::string& unitId = ad.AdParam()->Medium().placement_id;
    // A hook, when set, replaces the facade's broadcast; the two are not both called.
    if (const auto& paid = FormatHooks::Get().OnAdPaidEvent) {
        paid(unitId, ad.ReqParam()->Style, Core::Platform::Facebook, value, nullptr);
    } else {
        SorvelMediation::OnAdPaidEvent(unitId, ad.ReqParam()->Style, Core::Platform::Facebook, value, nullptr);
    }
}

// The work sits in a static method so that OnBiAdEvent, which is static and has no handler at
// hand, can send the same event.
void AnalyticsEventHandler::OnAdPaid(const MediationAd& ad, const AdValue* adValue, const ExtraParamsPtr& extraParams) {
    OnAdPaidImpl(ad, adValue, extraParams);
}

void AnalyticsEventHandler::OnAdPaidImpl(const MediationAd& ad, const AdValue* adValue,
                                         const ExtraParamsPtr& extraParams) {
    // A missing value is sent as revenue 0 in currency "unknown", which stays distinct from the -1
    // of a Facebook impression.
    Params parameters{Scene(ad), EventParameter("revenue", static_cast<long long>(adValue ? adValue->Value : 0)),
                      EventParameter("currency", adValue ? adValue->CurrencyCode : std::string("unknown"))};
    // Here the network comes from the callback's extras, not from the ad's stored data. network_id
    // is sent whenever there are extras; the name and placement only when not empty. Unlike
    // MergeApplovinParams, this covers banners too.
    if (ad.AdParam()->Platform() == Core::Platform::Applovin && extraParams) {
        parameters.emplace_back("network_id", std::to_string(extraParams->NetworkId()));
        if (auto name = extraParams->NetworkName(); name && !name->empty()) {
            parameters.emplace_back("network_name", *name);
        }
        if (auto placement = extraParams->NetworkPlacement(); placement && !placement->empty()) {
            parameters.emplace_back("network_placement", *placement);
        }
    }
    SendEvent(GenerateEventName(ad.ReqParam()->Style, "paid"), ad.ReqParam().get(), &ad, std::move(parameters));
}

// Stands in for the "closed" event of a rewarded ad, with the outcome added. The flag is sent as
// "True" or "False", capitalised unlike the trigger's "requesting".
void AnalyticsEventHandler::OnRewardOver(const MediationAd& ad, bool rewarded) {
    SendEvent(GenerateEventName(ad.ReqParam()->Style, "over"), ad.ReqParam().get(), &ad,
              {Scene(ad), EventParameter("impression_time", static_cast<long long>(Now() - ad.GetCallShowTime())),
               EventParameter("rewarded", rewarded ? "True" : "False")});
}

void AnalyticsEventHandler::OnAdClose(const MediationAd& ad) {
    SendEvent(GenerateEventName(ad.ReqParam()->Style, "closed"), ad.ReqParam().get(), &ad,
              {Scene(ad), EventParameter("impression_time", static_cast<long long>(Now() - ad.GetCallShowTime()))});
}

// ---- MediationAnalyticApi ----

IEventHandler& MediationAnalyticApi::Handler() {
    // The handler has no fields of its own; the times live in the static map, so one shared
    // instance is enough.
    static AnalyticsEventHandler handler;
    return handler;
}

// The argument is evaluated before SetApiDelegate runs, so the first call reads the origin before
// the decorator is installed and does not wrap itself. Later calls pass the same object until a
// reset.
void MediationAnalyticApi::Proxy() { SorvelMediation::Instance().SetApiDelegate(&AdAnalyticApi()); }

namespace {
/// The decorated session callback: fill or failure, then the caller's own.
SessionCallback Reporting(std::shared_ptr<RequestParameter> request, SessionCallback onSessionCallback) {
    // The clock starts when the callback is wrapped, just before the load is handed on.
    const std::int64_t start = Now();
    // The closure shares ownership of the request, because the failure event still needs it when
    // the session ends.
    return [request = std::move(request), start,
            onSessionCallback = std::move(onSessionCallback)](const SessionResult& result) {
        const std::int64_t elapsed = Now() - start;
        // A success that brings no ad is reported as a failure, so OnAdLoaded does not get a null
        // ad.
        if (result.Success && result.GetResult()) {
            MediationAnalyticApi::Handler().OnAdLoaded(result.GetResult(), elapsed);
        } else {
            MediationAnalyticApi::Handler().OnAdLoadFailed(*request, elapsed, result.GetError());
        }
        // The event goes out before the caller's code runs, and the caller gets the result
        // unchanged. An empty callback is skipped.
        if (onSessionCallback) {
            onSessionCallback(result);
        }
    };
}
} // namespace

void MediationAnalyticApi::LoadBanner(std::shared_ptr<BannerRequestParameter> request,
                                      SessionCallback onSessionCallback) {
    Handler().OnAdRequest(*request);
    // Built in its own statement: Reporting must copy the request pointer before the next line
    // moves it away, and the order in which arguments of one call are evaluated is not fixed.
    auto callback = Reporting(request, std::move(onSessionCallback));
    OriginApi.LoadBanner(std::move(request), std::move(callback));
}

// onSingleLoaded passes through untouched, so the ads it delivers cause no fill event here; only
// the session's result is reported.
std::shared_ptr<IAdPopper> MediationAnalyticApi::LoadInterstitial(std::shared_ptr<RequestParameter> request,
                                                                  FullScreenAdCallback onSingleLoaded,
                                                                  SessionCallback onSessionCallback) {
    Handler().OnAdRequest(*request);
    auto callback = Reporting(request, std::move(onSessionCallback));
    return OriginApi.LoadInterstitial(std::move(request), std::move(onSingleLoaded), std::move(callback));
}

// Same steps as for an interstitial. The event name follows the Style in the request, not the
// method called.
std::shared_ptr<IAdPopper> MediationAnalyticApi::LoadReward(std::shared_ptr<RequestParameter> request,
                                                            FullScreenAdCallback onSingleLoaded,
                                                            SessionCallback onSessionCallback) {
    Handler().OnAdRequest(*request);
    auto callback = Reporting(request, std::move(onSessionCallback));
    return OriginApi.LoadReward(std::move(request), std::move(onSingleLoaded), std::move(callback));
}

void MediationAnalyticApi::CallLoadAdEventSingle(ADStyle adStyle) { Handler().OnLoadAdSingle(adStyle); }

void MediationAnalyticApi::CallFullScreenTriggerEvent(const std::string& cacheInfo, bool requesting, ADStyle adStyle,
                                                      const std::string& triggerScene, const std::string& unitId,
                                                      const AdPtr& ad,
                                                      const std::shared_ptr<ExtraLocalParams>& extraLocalParams) {
    Handler().OnFullScreenTrigger(cacheInfo, requesting, adStyle, triggerScene, unitId, ad, extraLocalParams);
    // Subscribes ahead of the show that follows the trigger. Without a cached ad, or with one that
    // is not a MediationAd, the cast gives null and nothing is tracked.
    TrackAdBehaviorOnCallShow(std::dynamic_pointer_cast<MediationAd>(ad));
}

void MediationAnalyticApi::TriggerFullscreenWhenUmpNotAllowed(ADStyle adStyle) {
    // The test is needed because GenerateEventName would accept a banner. The event below goes
    // straight to the analytics module, so it has no app or SDK parameters, and the last trigger
    // time does not change.
    if (adStyle != ADStyle::Interstitial && adStyle != ADStyle::Reward) {
        throw std::out_of_range("adStyle");
    }
    Analytics::AnalysisModule::SendEvent(AnalyticsEventHandler::GenerateEventName(adStyle, "trigger"),
                                         {EventParameter("UMP_not_allowed", "TRUE")});
}

// Must run before the banner raises its show event. An ad that is not a MediationAd is ignored.
void MediationAnalyticApi::CallShowBanner(const IMediationAd& ad) {
    if (const auto* mediationAd = dynamic_cast<const MediationAd*>(&ad)) {
        TrackAdBehaviorOnCallShow(const_cast<MediationAd*>(mediationAd)->shared_from_this());
    }
}

// Banner "show" events are sent here, one for each call, which is why the tracking callback leaves
// them out.
void MediationAnalyticApi::CallShowBannerEveryTime(const IMediationAd& ad) {
    const auto* mediationAd = dynamic_cast<const MediationAd*>(&ad);
    if (mediationAd != nullptr && ad.ReqParam()->Style == ADStyle::Banner) {
        Handler().OnAdShow(*mediationAd);
    }
}

// Works in two stages: it first waits for the ad's show event, and only then subscribes to
// impression, click, revenue and the rest. An ad that is never shown gets no further
// subscriptions.
void MediationAnalyticApi::TrackAdBehaviorOnCallShow(const std::shared_ptr<MediationAd>& ad) {
    if (!ad) {
        return;
    }
    // The subscriptions hold the ad weakly: they end with it.
    std::weak_ptr<MediationAd> weak = ad;
    // Held by pointer so that copies of the callback share one flag. If the show event is raised
    // again, this subscription does not add the inner ones twice.
    auto tracked = std::make_shared<bool>(false);
    ad->OnCallShowMethodEvent().Add([weak, tracked] {
        auto self = weak.lock();
        if (!self || *tracked) {
            return;
        }
        *tracked = true;
        const bool banner = self->ReqParam()->Style == ADStyle::Banner;
        if (!banner) {
            Handler().OnAdShow(*self);
        }
        // Generic so that full-screen and banner ads, which have no common type here for these
        // events, can share it. Each callback locks the ad again and does nothing once it is gone.
        auto subscribe = [weak](auto& impression, auto& click, auto& paid) {
            impression.Add([weak] {
                if (auto ad = weak.lock()) {
                    Handler().OnAdImpression(*ad);
                }
            });
            click.Add([weak] {
                if (auto ad = weak.lock()) {
                    Handler().OnAdClick(*ad);
                }
            });
            paid.Add([weak](const AdValue& value, const ExtraParamsPtr& extras) {
                if (auto ad = weak.lock()) {
                    Handler().OnAdPaid(*ad, &value, extras);
                }
            });
        };
        if (auto* full = dynamic_cast<AbsFullScreenAd*>(self.get())) {
            subscribe(full->OnAdImpressionEvent(), full->OnAdClickedEvent(), full->OnAdPaidEvent());
            full->OnAdFailedToShowEvent().Add([weak](const ErrorPtr& error) {
                if (auto ad = weak.lock()) {
                    Handler().OnAdDisplayFailed(*ad, error.get());
                }
            });
            if (self->ReqParam()->Style == ADStyle::Reward) {
                // Shared by the two callbacks below: the reward sets it and the close reads it. A
                // reward raised before the close gives "True"; a close without one gives "False".
                auto earned = std::make_shared<bool>(false);
                full->OnUserEarnedRewardEvent().Add([earned](const RewardPtr&) { *earned = true; });
                full->OnAdClosedEvent().Add([weak, earned] {
                    if (auto ad = weak.lock()) {
                        Handler().OnRewardOver(*ad, *earned);
                    }
                });
            } else {
                // Other full-screen ads have no outcome to report, so their close is a plain
                // "closed" event.
                full->OnAdClosedEvent().Add([weak] {
                    if (auto ad = weak.lock()) {
                        Handler().OnAdClose(*ad);
                    }
                });
            }
        } else if (auto* bannerAd = dynamic_cast<AbsBannerAd*>(self.get())) {
            // Banners share the three common events; they get no failure or close report here.
            subscribe(bannerAd->OnAdImpressionEvent(), bannerAd->OnAdClickedEvent(), bannerAd->OnAdPaidEvent());
        }
    });
    LogAdBehaviorOnCallShow(ad);
}

namespace {
void LogOut(const MediationAd& ad, std::string_view behavior, const AdValue* adValue = nullptr,
            const IAdErrorClient* error = nullptr) {
    LogDo("Out", behavior, ad.ReqParam().get(), ad.AdParam().get(), ad.GetValue(), adValue, error);
}
} // namespace

void MediationAnalyticApi::LogAdBehaviorOnCallShow(const std::shared_ptr<MediationAd>& ad) {
    // The log switch is read once, at this call. An ad passed in while the log is off gets no
    // trace lines later, even if the log is turned on before its show.
    if (!ad || !L::ShowLog()) {
        return;
    }
    std::weak_ptr<MediationAd> weak = ad;
    auto logged = std::make_shared<bool>(false);
    ad->OnCallShowMethodEvent().Add([weak, logged] {
        auto self = weak.lock();
        if (!self || *logged) {
            return;
        }
        *logged = true;
        LogOut(*self, "CallShowAd");
        // Makes a callback for events without arguments. It keeps the bare pointer for as long as
        // the subscription lives, so pass string literals only.
        const auto plain = [weak](const char* behavior) {
            return [weak, behavior] {
                if (auto ad = weak.lock()) {
                    LogOut(*ad, behavior);
                }
            };
        };
        const auto paid = [weak](const AdValue& value, const ExtraParamsPtr&) {
            if (auto ad = weak.lock()) {
                LogOut(*ad, "OnAdPaid", &value);
            }
        };
        if (auto* full = dynamic_cast<AbsFullScreenAd*>(self.get())) {
            full->OnAdPaidEvent().Add(paid);
            full->OnAdImpressionEvent().Add(plain("OnAdImpression"));
            full->OnAdClickedEvent().Add(plain("OnAdClicked"));
            // Written out rather than made with plain because this event hands over an error,
            // which belongs in the trace line.
            full->OnAdFailedToShowEvent().Add([weak](const ErrorPtr& error) {
                if (auto ad = weak.lock()) {
                    LogOut(*ad, "OnAdFailedToShow", nullptr, error.get());
                }
            });
            full->OnAdClosedEvent().Add(plain("OnAdClosed"));
            // The event passes a reward, which a callback made by plain could not accept; the
            // reward itself is not logged.
            full->OnUserEarnedRewardEvent().Add([weak](const RewardPtr&) {
                if (auto ad = weak.lock()) {
                    LogOut(*ad, "OnUserEarnedReward");
                }
            });
        } else if (auto* banner = dynamic_cast<AbsBannerAd*>(self.get())) {
            banner->OnAdPaidEvent().Add(paid);
            banner->OnAdImpressionEvent().Add(plain("OnAdImpression"));
            banner->OnAdClickedEvent().Add(plain("OnAdClicked"));
            banner->OnAdDetailOpenedEvent().Add(plain("OnAdDetailOpened"));
            banner->OnAdDetailClosedEvent().Add(plain("OnAdDetailClose"));
        }
    });
}

} // namespace OrvanMediation
