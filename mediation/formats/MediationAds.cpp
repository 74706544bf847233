/*
 * Carries a loaded ad from creation through showing to disposal. The constructor stamps the time
 * and takes the parameters from the request; Show records the scene, informs the hooks and
 * listeners, and leaves the actual display to ShowImpl of the concrete ad. Bidding calls go from
 * the ad to its client's proxy and are dropped for other networks. The Single ads register with
 * their client as a callback before their first show, and Dispose ends that registration.
 */
#include "mediation/formats/MediationAds.h"

#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/core/NumberText.h"

#include <stdexcept>

namespace OrvanMediation {

MediationAd::MediationAd(std::shared_ptr<IRequest> request, double value)
    : _createdTime(Utils::GameTime::GetTimestamps()), _value(value), _request(std::move(request)) {
    // Tested on the member because the parameter has already been moved from. The lines below
    // dereference it, so a null request has to stop here.
    if (!_request) {
        throw std::invalid_argument("an ad needs its request");
    }
    _reqParam = _request->ReqParam();
    _adParam = _request->AdParam();
}

bool MediationAd::Invalidate() const {
    // Subtracting 1 makes the limit inclusive. An ad made at 1000 is still valid at 1800999 (age
    // 1799999) and invalid at 1801000 (age 1800000).
    return Utils::GameTime::GetTimestamps() - _createdTime > CacheInvalidateTimeInMillSeconds - 1;
}

void MediationAd::SetDispatchSource(OrvanMediation::DispatchSource source) {
    auto old = _dispatchSource;
    // Stored before the event is raised, so a handler that reads the source sees the new value.
    // Unknown to Result raises with Unknown as the old value; Result to Result and Result to
    // Unknown raise nothing.
    _dispatchSource = source;
    if (old != source && source == OrvanMediation::DispatchSource::Result) {
        RaiseDispatchSourceChanged(old);
    }
}

void MediationAd::Show(const std::string& scene) {
    _sceneForShown = scene;
    const auto& hooks = FormatHooks::Get();
    if (!_callShowEventDispatched) {
        _callShowTime = Utils::GameTime::GetTimestamps();
        // Set before the hook and the event run, so a handler that calls Show again does not
        // repeat the first-show steps. The flag is not reset, which keeps the recorded time that
        // of the first show.
        _callShowEventDispatched = true;
        if (IsBannerAd() && hooks.CallShowBanner) {
            hooks.CallShowBanner(*this);
        }
        _onCallShowMethod.Raise();
    }
    // Runs on the first show too, after CallShowBanner, and again on each later one.
    if (IsBannerAd() && hooks.CallShowBannerEveryTime) {
        hooks.CallShowBannerEveryTime(*this);
    }
    // The extras have to reach the client before ShowImpl, since they belong to the show that
    // follows. Missing custom data is sent as an empty string, not left out.
    if (_adParam->Platform() == Core::Platform::Applovin && _reqParam && _reqParam->Style != ADStyle::Banner) {
        Client().SetExtraParameter(UnitId(), "max_show_scene", scene);
        std::optional<std::string> customData;
        if (hooks.GetMaxCustomData) {
            customData = hooks.GetMaxCustomData(*_reqParam);
        }
        Client().SetExtraParameter(UnitId(), "max_custom_data", customData.value_or(""));
    }
    ShowImpl(scene);
}

bool MediationAd::IsBiddingNetwork() const { return _adParam->Platform() == Core::Platform::Facebook; }

std::shared_ptr<IAccessProtocol> MediationAd::GetProxyClient() {
    auto* proxy = dynamic_cast<IProxyClient*>(&Client());
    if (proxy == nullptr) {
        throw std::logic_error(Client().ToString() + " must be Implement the interface of IProxyClient!");
    }
    return proxy->GetProxyClient();
}

IBiddingAdApi& MediationAd::BiddingProxy() {
    auto proxy = GetProxyClient();
    auto* api = dynamic_cast<IBiddingAdApi*>(proxy.get());
    // Casting a null pointer gives null, so a missing proxy and one of the wrong type both end in
    // this exception; the text "null" tells them apart.
    if (api == nullptr) {
        throw std::logic_error((proxy ? proxy->ToString() : std::string("null")) +
                               " must be Implement the interface of IBiddingAdApi!");
    }
    return *api; // the bridge lives as long as its client
}

bool MediationAd::IsInterceptAdCreativeRequest() {
    // Returning here keeps other networks away from BiddingProxy, which throws when the client has
    // no suitable proxy.
    if (!IsBiddingNetwork()) {
        return false;
    }
    return BiddingProxy().IsInterceptAdCreativeRequest(UnitId());
}

void MediationAd::NotifyLoadAdCreative(RequestFacebookCreativeReason reason) {
    if (!IsBiddingNetwork()) {
        return;
    }
    // Listeners hear the reason before the proxy is told to load. For a network without bidding
    // neither happens.
    _onBiddingCreativeRequest.Raise(reason);
    BiddingProxy().NotifyLoadAdCreative(UnitId());
}

void MediationAd::NotifyNotLoadAdCreative() {
    if (!IsBiddingNetwork()) {
        return;
    }
    BiddingProxy().NotifyNotLoadAdCreative(UnitId());
}

namespace {
// The reference points into the proxy object, so the caller must hold the shared pointer while
// using it. NotifyWin and NotifyLoss keep it in a local for that purpose.
IAdNotifier& Notifier(const std::shared_ptr<IAccessProtocol>& proxy) {
    auto* notifier = dynamic_cast<IAdNotifier*>(proxy.get());
    if (notifier == nullptr) {
        throw std::logic_error((proxy ? proxy->ToString() : std::string("null")) +
                               " must be Implement the interface of IAdNotifier!");
    }
    return *notifier;
}
} // namespace

void MediationAd::NotifyWin() {
    if (IsBiddingNetwork()) {
        auto proxy = GetProxyClient();
        Notifier(proxy).NotifyWin();
    }
}

void MediationAd::NotifyLoss() {
    if (IsBiddingNetwork()) {
        auto proxy = GetProxyClient();
        Notifier(proxy).NotifyLoss();
    }
}

void MediationAd::AttachPluginAd(PluginAdPtr pluginAd) {
    PluginAd = std::move(pluginAd);
    // The plug-in ad is stored for every platform, but the network facts are copied only for
    // Applovin, and only if the object is a RevenuePluginAd. Otherwise the earlier facts stay.
    if (_adParam->Platform() != Core::Platform::Applovin) {
        return;
    }
    if (auto* revenue = dynamic_cast<RevenuePluginAd*>(PluginAd.get())) {
        _extraData._networkId = revenue->GetNetworkId();
        _extraData._networkName = revenue->GetNetworkName();
        _extraData._networkPlacement = revenue->GetNetworkPlacement();
    }
}

std::string MediationAd::ToString() const {
    return "Client: " + Client().ToString() + ", AdParam: " + _adParam->ToString() +
           ", _value: " + FormatNumber(_value);
}

std::string MediationAd::ToSimpleString() const {
    // Without request parameters the key prints empty and the style prints as Banner, so that
    // style in a log line is not proof of a banner.
    return "RequestKey: " + (_reqParam ? _reqParam->RequestKey : std::string()) +
           ",Style: " + ADStyleName::StyleName(_reqParam ? _reqParam->Style : ADStyle::Banner) + " " +
           _adParam->ToSimpleString() + ", _value: " + FormatNumber(_value);
}

// ---- concrete ads ----

SingleFullScreenAd::SingleFullScreenAd(std::shared_ptr<IRequest> request,
                                       std::shared_ptr<ISingleFullScreenClient> client, double value)
    : AbsFullScreenAd(std::move(request), value), _client(std::move(client)) {}

// Watching starts before the client shows, so events of this very show reach the ad, and the flag
// stops a second show from registering twice. The client gets a weak pointer and so does not keep
// the ad alive. The ad must be owned by a shared_ptr, or shared_from_this throws.
void SingleFullScreenAd::ShowImpl(const std::string&) {
    if (!_watched) {
        _watched = true;
        auto self = std::static_pointer_cast<SingleFullScreenAd>(shared_from_this());
        _client->StartWatch(UnitId(), std::weak_ptr<IFullScreenCallback>(self));
    }
    _client->Show(UnitId());
}

// Ends the watch but leaves the unit at the client. It needs a live shared_ptr owner, so it can't
// be called from a destructor.
void SingleFullScreenAd::Dispose() {
    auto self = std::static_pointer_cast<SingleFullScreenAd>(shared_from_this());
    _client->StopWatch(UnitId(), std::weak_ptr<IFullScreenCallback>(self));
    _watched = false;
}

void SingleFullScreenAd::Destroy() {
    _client->Destroy(UnitId());
    _watched = false;
}

RevenuePluginAd& SingleFullScreenAd::Revenue() const {
    auto* revenue = dynamic_cast<RevenuePluginAd*>(PluginAd.get());
    // Also reached when no plug-in ad has been attached, because the cast of null gives null.
    if (revenue == nullptr) {
        throw std::logic_error("SingleFullScreenAd keeps its dispatch source on a RevenuePluginAd.");
    }
    return *revenue;
}

OrvanMediation::DispatchSource SingleFullScreenAd::DispatchSource() const { return Revenue().DispatchSource(); }

void SingleFullScreenAd::SetDispatchSource(OrvanMediation::DispatchSource source) {
    // The platform is tested before the value, so on another platform even a source that would be
    // ignored throws.
    if (AdParam()->Platform() != Core::Platform::Applovin) {
        throw NotSupportedError("Need to be compatible with other platforms.");
    }
    if (source != OrvanMediation::DispatchSource::Result) {
        return;
    }
    auto& revenue = Revenue();
    auto old = revenue.DispatchSource();
    revenue.SetDispatchSource(source);
    // The source lives on the plug-in ad, so if two ads share one, the first change to Result
    // raises the event and the second ad finds Result already there and stays silent.
    if (old != source) {
        RaiseDispatchSourceChanged(old);
    }
}

SingleBannerAd::SingleBannerAd(std::shared_ptr<IRequest> request, std::shared_ptr<ISingleBannerClient> client,
                               double value)
    : AbsBannerAd(std::move(request), value), _client(std::move(client)) {}

// After a Show, Hide, Show sequence the client has been asked to watch once and to show twice.
void SingleBannerAd::ShowImpl(const std::string&) {
    if (!_watched) {
        _watched = true;
        auto self = std::static_pointer_cast<SingleBannerAd>(shared_from_this());
        _client->StartWatch(UnitId(), std::weak_ptr<IBannerCallback>(self));
    }
    _client->Show(UnitId());
}

void SingleBannerAd::Dispose() {
    auto self = std::static_pointer_cast<SingleBannerAd>(shared_from_this());
    _client->StopWatch(UnitId(), std::weak_ptr<IBannerCallback>(self));
    _watched = false;
}

void SingleBannerAd::Destroy() {
    _client->Destroy(UnitId());
    // Clearing the flag makes a later Show register with the client again.
    _watched = false;
}

} // namespace OrvanMediation
