#pragma once

#include "engine/core/Task.h"
#include "mediation/engine/config/MediationConfig.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/requests/LoadInterfaces.h"
#include "mediation/engine/requests/Results.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrvanMediation {

using SessionCallback = std::function<void(const SessionResult&)>;
using FullScreenAdCallback = std::function<void(const AdPtr&)>;

class IMediationApi {
public:
    virtual ~IMediationApi() = default;
    virtual void LoadBanner(std::shared_ptr<BannerRequestParameter> request, SessionCallback onSessionCallback) = 0;
    virtual std::shared_ptr<IAdPopper> LoadInterstitial(std::shared_ptr<RequestParameter> request,
                                                        FullScreenAdCallback onSingleLoaded,
                                                        SessionCallback onSessionCallback) = 0;
    virtual std::shared_ptr<IAdPopper> LoadReward(std::shared_ptr<RequestParameter> request,
                                                  FullScreenAdCallback onSingleLoaded,
                                                  SessionCallback onSessionCallback) = 0;
};

/// A decorator in front of the request API.
class MergeMediationApi : public IMediationApi {
public:
    explicit MergeMediationApi(IMediationApi& originApi) : OriginApi(originApi) {}

protected:
    IMediationApi& OriginApi; ///< the API that was in front when this one was made
};

/// The request API: checks a load's controller, runs it through its logic and session, holds the
/// configuration in force and refreshes it after loads. Main thread.
class MediationApiImpl final : public IMediationApi {
public:
    /// The facade's choice of logic for a load.
    using LogicProvider = std::function<std::shared_ptr<IControllerLogic>(const std::shared_ptr<RequestParameter>&,
                                                                          const std::shared_ptr<IRequestTransformer>&)>;

    explicit MediationApiImpl(LogicProvider provideLogic);

    void LoadBanner(std::shared_ptr<BannerRequestParameter> request, SessionCallback onSessionCallback) override;
    std::shared_ptr<IAdPopper> LoadInterstitial(std::shared_ptr<RequestParameter> request,
                                                FullScreenAdCallback onSingleLoaded,
                                                SessionCallback onSessionCallback) override;
    std::shared_ptr<IAdPopper> LoadReward(std::shared_ptr<RequestParameter> request,
                                          FullScreenAdCallback onSingleLoaded,
                                          SessionCallback onSessionCallback) override;

    /// A copy of the first controller serving the placement; an empty one when none does.
    MediationController FindControllerForPlacementId(const std::string& placementId) const;
    /// The app key of the first configured unit of the network, or nothing.
    std::optional<std::string> FindAppKeyForPlatform(std::int32_t platformId) const;
    /// Installs a configuration; running loads keep the copy they took. Units are numbered from 0.
    void SetSessionData(std::optional<std::vector<MediationController>> controllers,
                        const AdsGlobalConfig& globalConfig);
    AdsGlobalConfig SessionAdsGlobalConfig() const;
    /// Starts a background refresh; returns at once.
    void RefreshMediationConfig();

    std::function<MediationController(const std::string&)> TestMediationControllerProvider;
    std::function<AdsGlobalConfig()> TestAdsGlobalConfigProvider;

    /// Sends "lib_ad_config_result".
    static void SendAdConfigStatistical(const std::optional<ResponseData>& response, std::int64_t loadTimeMs,
                                        const std::string& reason);

private:
    std::shared_ptr<IAdPopper> Load(std::shared_ptr<RequestParameter> request, FullScreenAdCallback onSingleLoaded,
                                    SessionCallback onSessionCallback);
    engine::Task<void> RefreshTask();

    LogicProvider m_provideLogic;
    std::vector<MediationController> _sessionControllers;
    AdsGlobalConfig _sessionAdsGlobalConfig;
};

} // namespace OrvanMediation
