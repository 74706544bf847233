/*
 * Runs an ad unit's load for the full-screen and banner formats over two kinds of client, and
 * turns the outcome into an ad or an error for BaseRequest. A once request subscribes to its own
 * client's events when it is created, then just asks for the load. A single request registers
 * itself as the unit's load callback right before the load, and can also answer from an ad that is
 * already ready, without loading.
 */
#include "mediation/formats/TypedRequests.h"

#include "mediation/engine/config/RequestParameter.h"
#include "mediation/formats/MediationAds.h"
#include "mediation/formats/PluginAds.h"

namespace OrvanMediation {

namespace {

/// The size and position a banner load asks for.
std::pair<ADSize, ADPosition> BannerPlacement(const RequestParameter& reqParam) {
    // Parameters of another type give the standard banner at the top; banner parameters without a
    // size keep their own position and fall back on the size alone.
    if (const auto* banner = dynamic_cast<const BannerRequestParameter*>(&reqParam)) {
        return {banner->Size.value_or(ADSize::Banner), banner->Position};
    }
    return {ADSize::Banner, ADPosition::Top};
}

} // namespace

// The two request kinds ------------------------------------------------------------------------------

template <typename Self, typename FormatClient>
void OnceRequest<Self, FormatClient>::Subscribe() {
    // The client lives as long as the request's ads; the handlers must not keep the request.
    std::weak_ptr<OnceRequest> weak = std::static_pointer_cast<OnceRequest>(shared_from_this());
    // Bidding and loading each build an ad of their own through MakeAd, so the two events do not
    // hand on the same object. An event that comes after the request is gone is dropped.
    _client->OnAdBiddingSuccessEvent().Add([weak](const PluginAdPtr& pluginAd) {
        if (auto self = weak.lock()) {
            self->OnBiddingSuccess(self->MakeAd(pluginAd));
        }
    });
    _client->OnAdBiddingFailureEvent().Add([weak](const ErrorPtr& error) {
        if (auto self = weak.lock()) {
            self->OnBiddingFailure(error);
        }
    });
    _client->OnAdLoadedEvent().Add([weak](const PluginAdPtr& pluginAd) {
        if (auto self = weak.lock()) {
            self->OnSuccess(self->MakeAd(pluginAd));
        }
    });
    _client->OnAdFailedToLoadEvent().Add([weak](const ErrorPtr& error) {
        if (auto self = weak.lock()) {
            self->OnFailed(error);
        }
    });
}

// The bodies of the template's members are in this file alone, so a new request type needs its
// line here and the matching extern line in the header.
template class OnceRequest<OnceFullScreenRequest, IFullScreenClient>;
template class OnceRequest<OnceBannerRequest, IBannerClient>;

template <typename Self, typename FormatClient>
void SingleRequest<Self, FormatClient>::OnFailed(ErrorPtr error) {
    // Done before the base class handles the error, so that a later outcome of the unit does not
    // come to a request that has already failed.
    _client->StopLoad(AdParam()->ReqSdkUnitId, AsCallback());
    BaseRequest::OnFailed(std::move(error));
}

template <typename Self, typename FormatClient>
void SingleRequest<Self, FormatClient>::Listen() {
    _client->SetLoadCallback(AdParam()->ReqSdkUnitId, AsCallback());
}

template class SingleRequest<SingleFullScreenRequest, ISingleFullScreenClient>;
template class SingleRequest<SingleBannerRequest, ISingleBannerClient>;

// Full-screen requests --------------------------------------------------------------------------------

void OnceFullScreenRequest::RequestImpl() { _client->LoadAd(AdParam()->ReqSdkUnitId); }

AdPtr OnceFullScreenRequest::MakeAd(const PluginAdPtr& pluginAd) {
    auto ad = std::make_shared<OnceFullScreenAd>(shared_from_this(), _client,
                                                 AdValueTransformer::Transform(pluginAd, *AdParam()));
    ad->AttachPluginAd(pluginAd);
    return ad;
}

void SingleFullScreenRequest::RequestImpl() {
    // Must come before LoadAd, or an outcome reported within that call would find no listener.
    Listen();
    _client->LoadAd(AdParam()->ReqSdkUnitId);
}

void SingleFullScreenRequest::OnLoadSuccess(const PluginAdPtr& pluginAd) {
    auto self = std::static_pointer_cast<SingleFullScreenRequest>(shared_from_this());
    auto ad = std::make_shared<SingleFullScreenAd>(self, _client, AdValueTransformer::Transform(pluginAd, *AdParam()));
    ad->AttachPluginAd(pluginAd);
    OnSuccess(std::move(ad));
}

// Answers without a load. The cast gives null both for no plug-in ad and for one without revenue,
// and either way the base class decides. The price is the revenue the ad itself reports, not a
// transformed value as in OnLoadSuccess.
std::pair<bool, AdPtr> SingleFullScreenRequest::TryGenerateAd() {
    if (_client->IsReady(AdParam()->ReqSdkUnitId)) {
        PluginAdPtr pluginAd = _client->GetPluginAd();
        if (auto revenue = std::dynamic_pointer_cast<IRevenuePluginAd>(pluginAd)) {
            auto self = std::static_pointer_cast<SingleFullScreenRequest>(shared_from_this());
            auto ad = std::make_shared<SingleFullScreenAd>(self, _client, revenue->GetRevenue());
            ad->AttachPluginAd(pluginAd);
            return {true, ad};
        }
    }
    return BaseRequest::TryGenerateAd();
}

// Banner requests -------------------------------------------------------------------------------------

void OnceBannerRequest::RequestImpl() {
    auto [size, position] = BannerPlacement(*ReqParam());
    _client->LoadAd(AdParam()->ReqSdkUnitId, size, position);
}

AdPtr OnceBannerRequest::MakeAd(const PluginAdPtr& pluginAd) {
    // Banner ads carry no plug-in ad.
    return std::make_shared<OnceBannerAd>(shared_from_this(), _client,
                                          AdValueTransformer::Transform(pluginAd, *AdParam()));
}

// The base gets a copy of adp, not a move, because _preECpm reads it afterwards and a move would
// leave it null. The caller must pass a non-null adp.
SingleBannerRequest::SingleBannerRequest(std::shared_ptr<ISingleBannerClient> client,
                                         std::shared_ptr<RequestParameter> reqParam, std::shared_ptr<AdParameter> adp,
                                         std::shared_ptr<CancelToken> tokenSource)
    : SingleRequest(std::move(client), std::move(reqParam), adp, std::move(tokenSource)), _preECpm(adp->ECpm()) {}

void SingleBannerRequest::RequestImpl() {
    Listen();
    auto [size, position] = BannerPlacement(*ReqParam());
    _client->LoadAd(AdParam()->ReqSdkUnitId, size, position);
}

void SingleBannerRequest::OnLoadSuccess(const PluginAdPtr& pluginAd) {
    auto self = std::static_pointer_cast<SingleBannerRequest>(shared_from_this());
    OnSuccess(std::make_shared<SingleBannerAd>(self, _client, AdValueTransformer::Transform(pluginAd, *AdParam())));
}

// No plug-in ad is asked for here: the price is the eCPM read at construction, so a later change
// to the parameter does not show. A unit that is not ready is left to the base class.
std::pair<bool, AdPtr> SingleBannerRequest::TryGenerateAd() {
    if (_client->IsReady(AdParam()->ReqSdkUnitId)) {
        auto self = std::static_pointer_cast<SingleBannerRequest>(shared_from_this());
        return {true, std::make_shared<SingleBannerAd>(self, _client, static_cast<double>(_preECpm))};
    }
    return BaseRequest::TryGenerateAd();
}

} // namespace OrvanMediation
