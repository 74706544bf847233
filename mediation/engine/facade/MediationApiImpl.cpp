/*
 * Runs ad loads and holds the configuration they depend on. The three public load methods all pass
 * through Load, which checks the request's controller, builds a transformer, a logic and a session
 * in that order, opens the session and hands it back as the popper. After opening, it may start a
 * background refresh, which fetches controllers from the server, installs them through
 * SetSessionData and reports the result as an event. The find methods read the same stored
 * controllers that a refresh replaces, and no lock guards them, so calls belong on the main
 * thread.
 */
#include "mediation/engine/facade/MediationApiImpl.h"

#include "mediation/engine/FormatServices.h"
#include "mediation/engine/config/AdPrefs.h"
#include "mediation/engine/config/MediationConfigManager.h"
#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/core/TextUtil.h"
#include "mediation/engine/core/Trace.h"

namespace OrvanMediation {

// One shared popper, built on first use, that stands for a load which never opened a session;
// callers get a non-null object even then.
const std::shared_ptr<IAdPopper>& EmptyAdPopper::Instance() {
    static const std::shared_ptr<IAdPopper> instance = std::make_shared<EmptyAdPopper>();
    return instance;
}

MediationApiImpl::MediationApiImpl(LogicProvider provideLogic) : m_provideLogic(std::move(provideLogic)) {}

void MediationApiImpl::LoadBanner(std::shared_ptr<BannerRequestParameter> request, SessionCallback onSessionCallback) {
    // A banner load returns no popper and has no per-ad callback, so the session that Load returns
    // is dropped here.
    Load(std::move(request), nullptr, std::move(onSessionCallback));
}

std::shared_ptr<IAdPopper> MediationApiImpl::LoadInterstitial(std::shared_ptr<RequestParameter> request,
                                                              FullScreenAdCallback onSingleLoaded,
                                                              SessionCallback onSessionCallback) {
    return Load(std::move(request), std::move(onSingleLoaded), std::move(onSessionCallback));
}

std::shared_ptr<IAdPopper> MediationApiImpl::LoadReward(std::shared_ptr<RequestParameter> request,
                                                        FullScreenAdCallback onSingleLoaded,
                                                        SessionCallback onSessionCallback) {
    return Load(std::move(request), std::move(onSingleLoaded), std::move(onSessionCallback));
}

std::shared_ptr<IAdPopper> MediationApiImpl::Load(std::shared_ptr<RequestParameter> request,
                                                  FullScreenAdCallback onSingleLoaded,
                                                  SessionCallback onSessionCallback) {
    // The outcome is logged first, then handed to the caller.
    SessionCallback wrapped = [onSessionCallback](const SessionResult& result) {
        const AdPtr& ad = result.GetResult();
        // A result marked successful but carrying no ad is logged as a failure. The caller still
        // receives the result unchanged.
        if (result.Success && ad) {
            LogDo("Out", "onAdLoaded", result.ReqParam.get(), ad->AdParam().get(), ad->GetValue(), nullptr, nullptr);
        } else {
            LogDo("Out", "onAdFailedToLoad", result.ReqParam.get(), nullptr, 0, nullptr, result.GetError());
        }
        // The caller's callback may be empty; the outcome is logged either way.
        if (onSessionCallback) {
            onSessionCallback(result);
        }
    };
    // The request must already carry the controller of its own placement. When no controller was
    // found, the lookup's empty one normally fails this comparison.
    if (request->Controller.app_placement_id != request->PlacementId) {
        // The failure is reported before Load returns, so the caller's callback runs while the
        // caller has no popper yet.
        wrapped(SessionResult::WithFailed(MediationError::NoMatchedController, request));
        return EmptyAdPopper::Instance();
    }
    const FormatServices& services = FormatServices::Get();
    // Checked after the controller, so a mismatched request gets its failure callback even when no
    // formats are installed, while a matching one throws.
    if (!services.CreateRequestTransformer || !services.CreateSession || !m_provideLogic) {
        throw std::logic_error("The ad formats are not installed.");
    }
    // Each object feeds the next: the logic is chosen from the request and its transformer, and
    // the session is built around that logic.
    auto transformer = hooks::Call(services.CreateRequestTransformer, request);
    auto logic = m_provideLogic(request, transformer);
    auto session = hooks::Call(services.CreateSession, logic);
    FullScreenAdCallback forward;
    // Banner requests never get a per-ad callback, and an empty one is not passed on either; in
    // both cases forward stays empty.
    if (onSingleLoaded && request->Style != ADStyle::Banner) {
        forward = std::move(onSingleLoaded);
    }
    session->Open(std::move(forward), std::move(wrapped));
    // Checked after the session has opened. This load already has its controller, so new data
    // serves later requests.
    if (MediationConfigManager::ShouldRefresh()) {
        RefreshMediationConfig();
    }
    return session;
}

// Returns by value, so a later SetSessionData can't change what the caller holds. An unknown
// placement gives a default controller, which callers recognise by its placement id not matching.
MediationController MediationApiImpl::FindControllerForPlacementId(const std::string& placementId) const {
    if (TestMediationControllerProvider) {
        MediationController controller = TestMediationControllerProvider(placementId);
        // Controllers from the test provider bypass SetSessionData, where units otherwise get
        // their index, so it is done here.
        Extensions::InjectIndex(controller.ad);
        return controller;
    }
    for (const auto& controller : _sessionControllers) {
        if (controller.app_placement_id == placementId) {
            return controller;
        }
    }
    return MediationController{};
}

// Searches controllers in stored order, then units in theirs, and stops at the first match; later
// units of the same network with another key are ignored.
std::optional<std::string> MediationApiImpl::FindAppKeyForPlatform(std::int32_t platformId) const {
    for (const auto& controller : _sessionControllers) {
        for (const auto& unit : controller.ad) {
            if (unit.platform_id == platformId) {
                return unit.placement_app_id;
            }
        }
    }
    return std::nullopt;
}

void MediationApiImpl::SetSessionData(std::optional<std::vector<MediationController>> controllers,
                                      const AdsGlobalConfig& globalConfig) {
    // Replaces the whole list. Passing no controllers clears it, so every placement is then
    // unknown until the next call.
    _sessionControllers = controllers ? std::move(*controllers) : std::vector<MediationController>{};
    _sessionAdsGlobalConfig = globalConfig;
    for (auto& controller : _sessionControllers) {
        Extensions::InjectIndex(controller.ad);
    }
}

AdsGlobalConfig MediationApiImpl::SessionAdsGlobalConfig() const {
    // A test provider, when set, wins over the stored configuration and is asked anew on each
    // call.
    return TestAdsGlobalConfigProvider ? TestAdsGlobalConfigProvider() : _sessionAdsGlobalConfig;
}

void MediationApiImpl::RefreshMediationConfig() { engine::Forget(RefreshTask()); }

// The statistics call sits after the try block, so a result is sent whether the fetch succeeded,
// came back empty or threw. An empty or failed fetch leaves the stored configuration as it was.
engine::Task<void> MediationApiImpl::RefreshTask() {
    const std::int64_t start = Utils::GameTime::GetTimestamps();
    std::optional<ResponseData> response;
    std::string reason;
    try {
        response = co_await MediationConfigManager::RefreshControllerFromServer();
        if (response) {
            // The controllers are passed as a copy, not moved, because the response is read again
            // for the statistics below.
            SetSessionData(response->controller, response->config_global);
        } else {
            reason = "null";
        }
    } catch (const std::exception& error) {
        reason = error.what();
    }
    SendAdConfigStatistical(response, Utils::GameTime::GetTimestamps() - start, reason);
}

void MediationApiImpl::SendAdConfigStatistical(const std::optional<ResponseData>& response, std::int64_t loadTimeMs,
                                               const std::string& reason) {
    std::vector<Kelvra::EventParameter> parameters;
    parameters.emplace_back("load_time", loadTimeMs);
    // The flag is read before it is set, so only the first report carries "firstSend" as "true";
    // it is set even when that report is of a failure.
    const bool first = !AdPrefs::AdConfigStatisticalHasSend();
    if (first) {
        AdPrefs::SetAdConfigStatisticalSend();
    }
    parameters.emplace_back("firstSend", std::string(first ? "true" : "false"));
    if (response) {
        parameters.emplace_back("isSuccess", std::string("true"));
        if (!response->ip_country.empty()) {
            parameters.emplace_back("cc", response->ip_country);
        }
    } else {
        parameters.emplace_back("isSuccess", std::string("false"));
        if (!reason.empty()) {
            // An exception's text can be long, so at most 99 characters of it go into the event.
            parameters.emplace_back("reason", FirstChars(reason, 99));
        }
    }
    hooks::Call(FormatServices::Get().SendEvent, "lib_ad_config_result", std::move(parameters));
}

} // namespace OrvanMediation
