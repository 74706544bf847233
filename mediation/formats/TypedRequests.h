#pragma once

#include "mediation/engine/requests/BaseRequest.h"
#include "mediation/formats/ClientInterfaces.h"

#include <memory>
#include <utility>

namespace OrvanMediation {

// The unit requests of the formats, one per kind of client. Each is made with its Create, which
// subscribes it to its client once it is owned by a shared_ptr. Main thread.

/// Over a one-use client of the format's `FormatClient` kind, made for this request alone.
template <typename Self, typename FormatClient>
class OnceRequest : public BaseRequest {
public:
    static std::shared_ptr<Self> Create(std::shared_ptr<FormatClient> client,
                                        std::shared_ptr<RequestParameter> reqParam, std::shared_ptr<AdParameter> adp,
                                        std::shared_ptr<CancelToken> tokenSource) {
        auto request =
            std::make_shared<Self>(std::move(client), std::move(reqParam), std::move(adp), std::move(tokenSource));
        request->Subscribe();
        return request;
    }
    OnceRequest(std::shared_ptr<FormatClient> client, std::shared_ptr<RequestParameter> reqParam,
                std::shared_ptr<AdParameter> adp, std::shared_ptr<CancelToken> tokenSource)
        : BaseRequest(client, std::move(reqParam), std::move(adp), std::move(tokenSource)), _client(std::move(client)) {
    }

protected:
    /// The request's ad for a plug-in ad the client reported.
    virtual AdPtr MakeAd(const PluginAdPtr& pluginAd) = 0;

    std::shared_ptr<FormatClient> _client;

private:
    void Subscribe();
};

/// Over the network's persistent client of the format's `FormatClient` kind, as a listener of its unit's
/// next outcome.
template <typename Self, typename FormatClient>
class SingleRequest : public BaseRequest, public ILoadCallback {
public:
    static std::shared_ptr<Self> Create(std::shared_ptr<FormatClient> client,
                                        std::shared_ptr<RequestParameter> reqParam, std::shared_ptr<AdParameter> adp,
                                        std::shared_ptr<CancelToken> tokenSource) {
        return std::make_shared<Self>(std::move(client), std::move(reqParam), std::move(adp), std::move(tokenSource));
    }
    SingleRequest(std::shared_ptr<FormatClient> client, std::shared_ptr<RequestParameter> reqParam,
                  std::shared_ptr<AdParameter> adp, std::shared_ptr<CancelToken> tokenSource)
        : BaseRequest(client, std::move(reqParam), std::move(adp), std::move(tokenSource)), _client(std::move(client)) {
    }

    /// Leaves the unit's listeners first.
    void OnFailed(ErrorPtr error) override;
    void OnLoadFailed(const ErrorPtr& client) override { OnFailed(client); }

protected:
    /// Joins the unit's listeners before the load is asked for.
    void Listen();

    std::shared_ptr<FormatClient> _client;

private:
    std::shared_ptr<ILoadCallback> AsCallback() { return {shared_from_this(), static_cast<ILoadCallback*>(this)}; }
};

class OnceFullScreenRequest final : public OnceRequest<OnceFullScreenRequest, IFullScreenClient> {
public:
    using OnceRequest::OnceRequest;

protected:
    void RequestImpl() override;
    AdPtr MakeAd(const PluginAdPtr& pluginAd) override;
};

class SingleFullScreenRequest final : public SingleRequest<SingleFullScreenRequest, ISingleFullScreenClient> {
public:
    using SingleRequest::SingleRequest;

    /// A ready unit whose last plug-in ad carries revenue is a load.
    std::pair<bool, AdPtr> TryGenerateAd() override;
    void OnLoadSuccess(const PluginAdPtr& pluginAd) override;

protected:
    void RequestImpl() override;
};

class OnceBannerRequest final : public OnceRequest<OnceBannerRequest, IBannerClient> {
public:
    using OnceRequest::OnceRequest;

protected:
    void RequestImpl() override;
    AdPtr MakeAd(const PluginAdPtr& pluginAd) override;
};

class SingleBannerRequest final : public SingleRequest<SingleBannerRequest, ISingleBannerClient> {
public:
    SingleBannerRequest(std::shared_ptr<ISingleBannerClient> client, std::shared_ptr<RequestParameter> reqParam,
                        std::shared_ptr<AdParameter> adp, std::shared_ptr<CancelToken> tokenSource);

    /// A ready unit is a load at the configured eCPM.
    std::pair<bool, AdPtr> TryGenerateAd() override;
    void OnLoadSuccess(const PluginAdPtr& pluginAd) override;

protected:
    void RequestImpl() override;

private:
    float _preECpm;
};

extern template class OnceRequest<OnceFullScreenRequest, IFullScreenClient>;
extern template class OnceRequest<OnceBannerRequest, IBannerClient>;
extern template class SingleRequest<SingleFullScreenRequest, ISingleFullScreenClient>;
extern template class SingleRequest<SingleBannerRequest, ISingleBannerClient>;

} // namespace OrvanMediation
