#pragma once

#include "mediation/engine/requests/BaseRequest.h"
#include "mediation/formats/ClientInterfaces.h"

#include <memory>
#include <utility>

namespace OrvanMediation {

// The unit requests of the formats, one per kind of client. Each is made with its Create, which
// subscribes it to its client once it is owned by a shared_ptr. Main thread.

/// Over a one-use full-screen client made for this request alone.
class OnceFullScreenRequest final : public BaseRequest {
public:
    static std::shared_ptr<OnceFullScreenRequest> Create(std::shared_ptr<IFullScreenClient> client,
                                                         std::shared_ptr<RequestParameter> reqParam,
                                                         std::shared_ptr<AdParameter> adp,
                                                         std::shared_ptr<CancelToken> tokenSource);
    OnceFullScreenRequest(std::shared_ptr<IFullScreenClient> client, std::shared_ptr<RequestParameter> reqParam,
                          std::shared_ptr<AdParameter> adp, std::shared_ptr<CancelToken> tokenSource);

protected:
    void RequestImpl() override;

private:
    void Subscribe();
    std::shared_ptr<IFullScreenClient> _client;
};

/// Over the network's persistent full-screen client, as a listener of its unit's next outcome.
class SingleFullScreenRequest final : public BaseRequest, public ILoadCallback {
public:
    static std::shared_ptr<SingleFullScreenRequest> Create(std::shared_ptr<ISingleFullScreenClient> client,
                                                           std::shared_ptr<RequestParameter> reqParam,
                                                           std::shared_ptr<AdParameter> adp,
                                                           std::shared_ptr<CancelToken> tokenSource);
    SingleFullScreenRequest(std::shared_ptr<ISingleFullScreenClient> client, std::shared_ptr<RequestParameter> reqParam,
                            std::shared_ptr<AdParameter> adp, std::shared_ptr<CancelToken> tokenSource);

    /// Leaves the unit's listeners first.
    void OnFailed(ErrorPtr error) override;
    /// A ready unit whose last plug-in ad carries revenue is a load.
    std::pair<bool, AdPtr> TryGenerateAd() override;
    void OnLoadSuccess(const PluginAdPtr& pluginAd) override;
    void OnLoadFailed(const ErrorPtr& client) override;

protected:
    void RequestImpl() override;

private:
    std::shared_ptr<ILoadCallback> AsCallback() { return {shared_from_this(), static_cast<ILoadCallback*>(this)}; }
    std::shared_ptr<ISingleFullScreenClient> _client;
};

/// Over a one-use banner client made for this request alone.
class OnceBannerRequest final : public BaseRequest {
public:
    static std::shared_ptr<OnceBannerRequest> Create(std::shared_ptr<IBannerClient> client,
                                                     std::shared_ptr<RequestParameter> reqParam,
                                                     std::shared_ptr<AdParameter> adp,
                                                     std::shared_ptr<CancelToken> tokenSource);
    OnceBannerRequest(std::shared_ptr<IBannerClient> client, std::shared_ptr<RequestParameter> reqParam,
                      std::shared_ptr<AdParameter> adp, std::shared_ptr<CancelToken> tokenSource);

protected:
    void RequestImpl() override;

private:
    void Subscribe();
    std::shared_ptr<IBannerClient> _client;
};

/// Over the network's persistent banner client, as a listener of its unit's next outcome.
class SingleBannerRequest final : public BaseRequest, public ILoadCallback {
public:
    static std::shared_ptr<SingleBannerRequest> Create(std::shared_ptr<ISingleBannerClient> client,
                                                       std::shared_ptr<RequestParameter> reqParam,
                                                       std::shared_ptr<AdParameter> adp,
                                                       std::shared_ptr<CancelToken> tokenSource);
    SingleBannerRequest(std::shared_ptr<ISingleBannerClient> client, std::shared_ptr<RequestParameter> reqParam,
                        std::shared_ptr<AdParameter> adp, std::shared_ptr<CancelToken> tokenSource);

    void OnFailed(ErrorPtr error) override;
    /// A ready unit is a load at the configured eCPM.
    std::pair<bool, AdPtr> TryGenerateAd() override;
    void OnLoadSuccess(const PluginAdPtr& pluginAd) override;
    void OnLoadFailed(const ErrorPtr& client) override;

protected:
    void RequestImpl() override;

private:
    std::shared_ptr<ILoadCallback> AsCallback() { return {shared_from_this(), static_cast<ILoadCallback*>(this)}; }
    std::shared_ptr<ISingleBannerClient> _client;
    float _preECpm;
};

} // namespace OrvanMediation
