/*
 * Fills three shared sets of function slots, FormatServices, LogicServices and FormatHooks, with
 * this library's implementations, so that callers reach the caches, sessions, platform clients and
 * bridges through the slots. Install passes the backend to Fill by way of the process state, and
 * Uninstall clears that state and resets the hooks, plug-in manager and device mirror. Most slots
 * are written only while they are empty, so an earlier entry wins. The request transformer, the
 * session factory and WithoutAndroidHalf are overwritten whenever Fill runs.
 */
#include "mediation/formats/Install.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/facade/PlatformExtension.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "mediation/engine/requests/ControllerLogics.h"
#include "mediation/formats/AdCacheHolder.h"
#include "mediation/formats/AdsLog.h"
#include "mediation/formats/AndroidAdClientBridge.h"
#include "mediation/formats/EditorBridges.h"
#include "mediation/formats/MediationAnalytics.h"
#include "mediation/formats/PlatformClients.h"
#include "mediation/formats/PluginManager.h"
#include "mediation/formats/Sessions.h"
#include "runtime/core/Installation.h"

namespace OrvanMediation::Formats {

namespace {

// The choice between simulated and Android bridges is asked of FormatHooks on each call; the
// backend given to Install is not consulted here. In a simulated run a Banner style gets the
// banner twin and any other style gets the full-screen one.
std::shared_ptr<IAdClientBridge> CreateBridge(BaseAdClient& client, const ImmutableConf& conf) {
    if (FormatHooks::Get().SimulatedBridges()) {
        if (conf.AdStyle() == ADStyle::Banner) {
            return std::make_shared<EditorBannerAdClientBridge>(client);
        }
        return std::make_shared<EditorFullScreenAdClientBridge>(client);
    }
    // The ad client class depends on platform and style together, while the callback proxy class
    // depends on the style alone.
    return AndroidAdClientBridge::Create(PlatformExtension::GetAdClientClassName(conf.Platform(), conf.AdStyle()),
                                         ClassConstants::RetrieveAndroidCallbackProxyClassName(conf.AdStyle()), client);
}

// Fill stores this function without calling it, and does so before it selects the device mirror.
// The values are read anew on each call, not frozen at install time.
AppFacts Facts() {
    AppFacts facts;
    facts.AppVersionCode = AppInfo::GetAppVersionCode();
    facts.FirstInstallTime = AppInfo::GetAppFirstInstallTime();
    facts.DeviceId = AppInfo::GetDeviceId();
    facts.DeviceBrand = AppInfo::GetDeviceBrand();
    facts.DeviceModel = AppInfo::GetDeviceModel();
    facts.DeviceVersionName = AppInfo::GetDeviceVersionName();
    facts.DeviceVersionCode = AppInfo::GetDeviceVersionCode();
    facts.AdId = AppInfo::GetAdID();
    facts.FirebaseDeviceId = AppInfo::GetFirebaseDeviceID();
    facts.FirebaseId = AppInfo::GetFirebaseID();
    return facts;
}

/// The plug-in's start, with the callback object the plug-in manager in use understands.
void InitializePlugins(bool simulated, bool debugMode, std::function<void(bool)> onInitialized) {
    std::shared_ptr<IInitializedCallback> callback;
    if (simulated) {
        callback = std::make_shared<Orvan::InitializedCallback>();
    } else {
        callback = std::make_shared<InitializedCallbackImpl>();
    }
    // The handler is attached before the callback is handed over, so a start that finishes at once
    // still finds it. The next line also moves the callback away, after which it can't be used
    // here.
    callback->AddInitializeEvent(std::move(onInitialized));
    PluginManagerHelper::Initialize(debugMode, std::move(callback));
}

void OnAdPaid(const std::string& unitId, ADStyle style, Core::Platform platform, const AdValue& adValue,
              const ExtraParamsPtr& extraParams) {
    AdValue value = adValue;
    // Stays empty when the network sent no extra parameters, and the facade then receives a null
    // pointer instead of a struct of blanks. When parameters exist, names that are absent become
    // empty strings.
    std::optional<PaidExtras> extras;
    if (extraParams) {
        extras.emplace();
        extras->NetworkId = extraParams->NetworkId();
        extras->NetworkName = extraParams->NetworkName().value_or("");
        extras->NetworkPlacement = extraParams->NetworkPlacement().value_or("");
        extras->PlacementName = extraParams->PlacementName().value_or("");
    }
    // The pointer refers to a local, so it is valid only until this call returns; a receiver that
    // needs the extras later has to copy them.
    SorvelMediation::OnAdPaidEvent(unitId, style, platform, value, extras ? &*extras : nullptr);
}

engine::ProcessState<hooks::Installation> installed{"OrvanMediation::Formats::Install"};

void Fill(AdBackend backend) {
    const bool simulated = backend == AdBackend::Simulated;
    FormatServices& services = FormatServices::Get();
    services.CreateRequestTransformer = &OrvanMediation::CreateRequestTransformer;
    services.CreateSession = &OrvanMediation::CreateSession;
    if (!services.AppInfo) {
        services.AppInfo = &Facts;
    }
    // The simulated client wraps the network's own client as its origin instead of replacing it.
    // An entry installed earlier skips both this branch and the next, whatever the backend.
    if (!services.CreatePlatformClient && simulated) {
        services.CreatePlatformClient = [](Core::Platform platform) -> std::unique_ptr<IPlatformClient> {
            auto editor = std::make_unique<PlatformClientEditor>(platform);
            editor->SetOriginPlatformClient(CreateNetworkPlatformClient(platform));
            return editor;
        };
    } else if (!services.CreatePlatformClient) {
        services.CreatePlatformClient = [](Core::Platform platform) -> std::unique_ptr<IPlatformClient> {
            return CreateNetworkPlatformClient(platform);
        };
    }
    if (!services.IsMonitorAdOn) {
        services.IsMonitorAdOn = &SorvelMediation::IsMonitorAdOn;
    }
    // Captured by value because the slot outlives this call. It has no test for an earlier entry,
    // so it follows the backend of the latest fill.
    services.WithoutAndroidHalf = [simulated] { return simulated; };
    if (!services.InstallApiDelegate) {
        services.InstallApiDelegate = &MediationAnalyticApi::Proxy;
    }
    if (!services.IsSingleAdClient) {
        // Casting pointers gives null on a mismatch, where casting references would throw. A
        // client counts as single when it implements either of the two interfaces.
        services.IsSingleAdClient = [](const IAccessProtocol& client) {
            return dynamic_cast<const ISingleBannerClient*>(&client) != nullptr ||
                   dynamic_cast<const ISingleFullScreenClient*>(&client) != nullptr;
        };
    }
    // These three entries go in as one set, decided by the first alone. Whoever installs
    // AdaptiveBanner beforehand therefore keeps the other two as they were left as well.
    if (!services.AdaptiveBanner) {
        services.AdaptiveBanner = &PluginManagerHelper::AdaptiveBanner;
        services.SetAdaptiveBanner = &PluginManagerHelper::SetAdaptiveBanner;
        services.AdaptiveBannerHeightInPx = [] { return PluginManagerHelper::GetAdaptiveBannerHeightInPx(); };
    }
    if (!services.InitializePlugins) {
        services.InitializePlugins = [simulated](bool debugMode, std::function<void(bool)> onInitialized) {
            InitializePlugins(simulated, debugMode, std::move(onInitialized));
        };
    }
    if (!services.CachedCount) {
        services.CachedCount = [](ADStyle style) { return AdCacheHolder::GetInstance(style).CachedCount(); };
    }

    // The loaded-ad caches answer the logics (entries a test installed before stay).
    LogicServices& logicServices = LogicServices::Get();
    if (!logicServices.CreateAdsLogEventHandler) {
        logicServices.CreateAdsLogEventHandler = [](const std::shared_ptr<RequestParameter>& reqParam) {
            return std::make_shared<AdsLogEventHandler>(reqParam);
        };
    }
    if (!logicServices.CacheBeforeGroupRequestListStart) {
        logicServices.CacheBeforeGroupRequestListStart = [](const std::shared_ptr<RequestParameter>& reqParam,
                                                            const std::vector<AdParameterPtr>& adParameters) {
            // The request's style selects the cache, so without a request there is no cache to
            // notify and the call does nothing.
            if (reqParam) {
                AdCacheHolder::GetInstance(reqParam->Style).NotifyBeforeGroupRequestListStart(reqParam, &adParameters);
            }
        };
    }
    if (!logicServices.L1CachedCount) {
        logicServices.L1CachedCount = [](ADStyle style) { return AdCacheHolder::GetInstance(style).L1CachedCount(); };
    }
    if (!logicServices.CachedUnitIds) {
        logicServices.CachedUnitIds = [](ADStyle style, Core::Platform platform) {
            std::vector<std::string> units;
            // Only Admob units are looked up; for another platform the result is an empty list,
            // not an error.
            if (platform == Core::Platform::Admob) {
                const auto admob = AdCacheHolder::GetInstance(style).GetCachedAdMobUnits();
                units.assign(admob.begin(), admob.end());
            }
            return units;
        };
    }

    auto& hooks = FormatHooks::Get();
    if (!hooks.CreateBridge) {
        hooks.CreateBridge = &CreateBridge;
    }
    if (!hooks.UsePrefabAd) {
        hooks.UsePrefabAd = &SorvelMediation::UsePrefabAd;
    }
    if (!hooks.CallShowBanner) {
        hooks.CallShowBanner = &MediationAnalyticApi::CallShowBanner;
    }
    if (!hooks.CallShowBannerEveryTime) {
        hooks.CallShowBannerEveryTime = &MediationAnalyticApi::CallShowBannerEveryTime;
    }
    if (!hooks.OnAdPaidEvent) {
        hooks.OnAdPaidEvent = &OnAdPaid;
    }
    if (!hooks.FindAppKeyForPlatform) {
        hooks.FindAppKeyForPlatform = [](std::int32_t platformId) {
            // The facade instance is looked up when the hook is called, so installing the hook
            // does not touch it.
            return SorvelMediation::Instance().ApiImpl().FindAppKeyForPlatform(platformId);
        };
    }
    if (!hooks.ReportUnhandled) {
        // The platform's error log, which every build prints.
        hooks.ReportUnhandled = [](const std::string& what) {
            engine::Console::LogError("Unhandled ad error: " + what);
        };
    }
    if (!hooks.GetMaxCustomData) {
        hooks.GetMaxCustomData = [](const RequestParameter& reqParam) {
            return ApplovinPlatform::GetMaxCustomData(reqParam.ExtraLocalParams);
        };
    }
    // Unlike most slots above, these two are replaced on each fill, so filling for the network
    // after a simulated fill drops the engine twins.
    if (simulated) {
        PluginManagerHelper::UsePluginManager(std::make_unique<Orvan::PluginManager>());
        AppInfo::UseDeviceMirror(std::make_unique<Orvan::DeviceMirror>());
    } else {
        // The Android classes are made on first use, once the half is there.
        PluginManagerHelper::UsePluginManager(nullptr);
        AppInfo::UseDeviceMirror(nullptr);
    }
}

} // namespace

void Install(AdBackend backend) {
    installed->Fill([backend] { Fill(backend); });
}

// Assigning a fresh FormatHooks empties every hook, including those that were set before Install
// and that Install left alone. The two null calls drop the manager and mirror chosen for the
// backend.
void Uninstall() {
    installed->Clear();
    FormatHooks::Get() = FormatHooks{};
    PluginManagerHelper::UsePluginManager(nullptr);
    AppInfo::UseDeviceMirror(nullptr);
}

} // namespace OrvanMediation::Formats
