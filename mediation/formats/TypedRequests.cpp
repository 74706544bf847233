#include "mediation/formats/TypedRequests.h"

#include "mediation/engine/config/RequestParameter.h"
#include "mediation/formats/MediationAds.h"
#include "mediation/formats/PluginAds.h"

namespace OrvanMediation {

namespace {

/// The size and position a banner load asks for.
std::pair<ADSize, ADPosition> BannerPlacement(const RequestParameter& reqParam) {
    if (const auto* banner = dynamic_cast<const BannerRequestParameter*>(&reqParam)) {
        return {banner->Size.value_or(ADSize::Banner), banner->Position};
    }
    return {ADSize::Banner, ADPosition::Top};
}

} // namespace

// OnceFullScreenRequest -------------------------------------------------------------------------------

OnceFullScreenRequest::OnceFullScreenRequest(std::shared_ptr<IFullScreenClient> client,
                                             std::shared_ptr<RequestParameter> reqParam,
                                             std::shared_ptr<AdParameter> adp, std::shared_ptr<CancelToken> tokenSource)
    : BaseRequest(client, std::move(reqParam), std::move(adp), std::move(tokenSource)), _client(std::move(client)) {}

std::shared_ptr<OnceFullScreenRequest> OnceFullScreenRequest::Create(std::shared_ptr<IFullScreenClient> client,
                                                                     std::shared_ptr<RequestParameter> reqParam,
                                                                     std::shared_ptr<AdParameter> adp,
                                                                     std::shared_ptr<CancelToken> tokenSource) {
    auto request = std::make_shared<OnceFullScreenRequest>(std::move(client), std::move(reqParam), std::move(adp),
                                                           std::move(tokenSource));
    request->Subscribe();
    return request;
}

void OnceFullScreenRequest::Subscribe() {
    // The client lives as long as the request's ads; the handlers must not keep the request.
    std::weak_ptr<OnceFullScreenRequest> weak = std::static_pointer_cast<OnceFullScreenRequest>(shared_from_this());
    auto makeAd = [](const std::shared_ptr<OnceFullScreenRequest>& self, const PluginAdPtr& pluginAd) {
        auto ad = std::make_shared<OnceFullScreenAd>(self, self->_client,
                                                     AdValueTransformer::Transform(pluginAd, *self->AdParam()));
        ad->AttachPluginAd(pluginAd);
        return ad;
    };
    _client->OnAdBiddingSuccessEvent().Add([weak, makeAd](const PluginAdPtr& pluginAd) {
        if (auto self = weak.lock()) {
            self->OnBiddingSuccess(makeAd(self, pluginAd));
        }
    });
    _client->OnAdBiddingFailureEvent().Add([weak](const ErrorPtr& error) {
        if (auto self = weak.lock()) {
            self->OnBiddingFailure(error);
        }
    });
    _client->OnAdLoadedEvent().Add([weak, makeAd](const PluginAdPtr& pluginAd) {
        if (auto self = weak.lock()) {
            self->OnSuccess(makeAd(self, pluginAd));
        }
    });
    _client->OnAdFailedToLoadEvent().Add([weak](const ErrorPtr& error) {
        if (auto self = weak.lock()) {
            self->OnFailed(error);
        }
    });
}

void OnceFullScreenRequest::RequestImpl() { _client->LoadAd(AdParam()->ReqSdkUnitId); }

// SingleFullScreenRequest -----------------------------------------------------------------------------

SingleFullScreenRequest::SingleFullScreenRequest(std::shared_ptr<ISingleFullScreenClient> client,
                                                 std::shared_ptr<RequestParameter> reqParam,
                                                 std::shared_ptr<AdParameter> adp,
                                                 std::shared_ptr<CancelToken> tokenSource)
    : BaseRequest(client, std::move(reqParam), std::move(adp), std::move(tokenSource)), _client(std::move(client)) {}

std::shared_ptr<SingleFullScreenRequest>
SingleFullScreenRequest::Create(std::shared_ptr<ISingleFullScreenClient> client,
                                std::shared_ptr<RequestParameter> reqParam, std::shared_ptr<AdParameter> adp,
                                std::shared_ptr<CancelToken> tokenSource) {
    return std::make_shared<SingleFullScreenRequest>(std::move(client), std::move(reqParam), std::move(adp),
                                                     std::move(tokenSource));
}

void SingleFullScreenRequest::RequestImpl() {
    _client->SetLoadCallback(AdParam()->ReqSdkUnitId, AsCallback());
    _client->LoadAd(AdParam()->ReqSdkUnitId);
}

void SingleFullScreenRequest::OnLoadSuccess(const PluginAdPtr& pluginAd) {
    auto self = std::static_pointer_cast<SingleFullScreenRequest>(shared_from_this());
    auto ad = std::make_shared<SingleFullScreenAd>(self, _client, AdValueTransformer::Transform(pluginAd, *AdParam()));
    ad->AttachPluginAd(pluginAd);
    OnSuccess(std::move(ad));
}

void SingleFullScreenRequest::OnLoadFailed(const ErrorPtr& client) { OnFailed(client); }

void SingleFullScreenRequest::OnFailed(ErrorPtr error) {
    _client->StopLoad(AdParam()->ReqSdkUnitId, AsCallback());
    BaseRequest::OnFailed(std::move(error));
}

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

// OnceBannerRequest -----------------------------------------------------------------------------------

OnceBannerRequest::OnceBannerRequest(std::shared_ptr<IBannerClient> client, std::shared_ptr<RequestParameter> reqParam,
                                     std::shared_ptr<AdParameter> adp, std::shared_ptr<CancelToken> tokenSource)
    : BaseRequest(client, std::move(reqParam), std::move(adp), std::move(tokenSource)), _client(std::move(client)) {}

std::shared_ptr<OnceBannerRequest> OnceBannerRequest::Create(std::shared_ptr<IBannerClient> client,
                                                             std::shared_ptr<RequestParameter> reqParam,
                                                             std::shared_ptr<AdParameter> adp,
                                                             std::shared_ptr<CancelToken> tokenSource) {
    auto request = std::make_shared<OnceBannerRequest>(std::move(client), std::move(reqParam), std::move(adp),
                                                       std::move(tokenSource));
    request->Subscribe();
    return request;
}

void OnceBannerRequest::Subscribe() {
    std::weak_ptr<OnceBannerRequest> weak = std::static_pointer_cast<OnceBannerRequest>(shared_from_this());
    // Banner ads carry no plug-in ad.
    auto makeAd = [](const std::shared_ptr<OnceBannerRequest>& self, const PluginAdPtr& pluginAd) {
        return std::make_shared<OnceBannerAd>(self, self->_client,
                                              AdValueTransformer::Transform(pluginAd, *self->AdParam()));
    };
    _client->OnAdBiddingSuccessEvent().Add([weak, makeAd](const PluginAdPtr& pluginAd) {
        if (auto self = weak.lock()) {
            self->OnBiddingSuccess(makeAd(self, pluginAd));
        }
    });
    _client->OnAdBiddingFailureEvent().Add([weak](const ErrorPtr& error) {
        if (auto self = weak.lock()) {
            self->OnBiddingFailure(error);
        }
    });
    _client->OnAdLoadedEvent().Add([weak, makeAd](const PluginAdPtr& pluginAd) {
        if (auto self = weak.lock()) {
            self->OnSuccess(makeAd(self, pluginAd));
        }
    });
    _client->OnAdFailedToLoadEvent().Add([weak](const ErrorPtr& error) {
        if (auto self = weak.lock()) {
            self->OnFailed(error);
        }
    });
}

void OnceBannerRequest::RequestImpl() {
    auto [size, position] = BannerPlacement(*ReqParam());
    _client->LoadAd(AdParam()->ReqSdkUnitId, size, position);
}

// SingleBannerRequest ---------------------------------------------------------------------------------

SingleBannerRequest::SingleBannerRequest(std::shared_ptr<ISingleBannerClient> client,
                                         std::shared_ptr<RequestParameter> reqParam, std::shared_ptr<AdParameter> adp,
                                         std::shared_ptr<CancelToken> tokenSource)
    : BaseRequest(client, std::move(reqParam), adp, std::move(tokenSource)), _client(std::move(client)),
      _preECpm(adp->ECpm()) {}

std::shared_ptr<SingleBannerRequest> SingleBannerRequest::Create(std::shared_ptr<ISingleBannerClient> client,
                                                                 std::shared_ptr<RequestParameter> reqParam,
                                                                 std::shared_ptr<AdParameter> adp,
                                                                 std::shared_ptr<CancelToken> tokenSource) {
    return std::make_shared<SingleBannerRequest>(std::move(client), std::move(reqParam), std::move(adp),
                                                 std::move(tokenSource));
}

void SingleBannerRequest::RequestImpl() {
    _client->SetLoadCallback(AdParam()->ReqSdkUnitId, AsCallback());
    auto [size, position] = BannerPlacement(*ReqParam());
    _client->LoadAd(AdParam()->ReqSdkUnitId, size, position);
}

void SingleBannerRequest::OnLoadSuccess(const PluginAdPtr& pluginAd) {
    auto self = std::static_pointer_cast<SingleBannerRequest>(shared_from_this());
    OnSuccess(std::make_shared<SingleBannerAd>(self, _client, AdValueTransformer::Transform(pluginAd, *AdParam())));
}

void SingleBannerRequest::OnLoadFailed(const ErrorPtr& client) { OnFailed(client); }

void SingleBannerRequest::OnFailed(ErrorPtr error) {
    _client->StopLoad(AdParam()->ReqSdkUnitId, AsCallback());
    BaseRequest::OnFailed(std::move(error));
}

std::pair<bool, AdPtr> SingleBannerRequest::TryGenerateAd() {
    if (_client->IsReady(AdParam()->ReqSdkUnitId)) {
        auto self = std::static_pointer_cast<SingleBannerRequest>(shared_from_this());
        return {true, std::make_shared<SingleBannerAd>(self, _client, static_cast<double>(_preECpm))};
    }
    return BaseRequest::TryGenerateAd();
}

} // namespace OrvanMediation
