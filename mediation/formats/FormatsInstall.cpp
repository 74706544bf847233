/*
 * Connects the ad formats to the mediation engine by filling its service tables and hooks for one
 * backend. Install copies each service table, fills it and installs it back, while the format
 * hooks are changed in place. Most entries are set only when empty, so replacements made earlier
 * win. CreateBridge and Facts are merely stored here and run later, when a client needs its bridge
 * or the engine asks for device data.
 */
#include "mediation/formats/FormatsInstall.h"

#include "mediation/engine/ControllerLogics.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/PlatformExtension.h"
#include "mediation/formats/AdsLog.h"
#include "mediation/formats/AndroidAdClientBridge.h"
#include "mediation/formats/EditorBridges.h"
#include "mediation/formats/PlatformClients.h"
#include "mediation/formats/PluginManager.h"
#include "mediation/formats/Sessions.h"

namespace OrvanMediation::Formats {

namespace {

std::shared_ptr<IAdClientBridge> CreateBridge(BaseAdClient& client, const ImmutableConf& conf) {
    // Asked for each new bridge, so a change of mode affects later clients and leaves existing
    // ones alone.
    if (FormatHooks::Get().SimulatedBridges()) {
        if (conf.AdStyle() == ADStyle::Banner) {
            return std::make_shared<EditorBannerAdClientBridge>(client);
        }
        // Any style other than Banner lands here, and this bridge throws on the LoadAd that takes
        // a size and position.
        return std::make_shared<EditorFullScreenAdClientBridge>(client);
    }
    return AndroidAdClientBridge::Create(PlatformExtension::GetAdClientClassName(conf.Platform(), conf.AdStyle()),
                                         ClassConstants::RetrieveAndroidCallbackProxyClassName(conf.AdStyle()), client);
}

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

} // namespace

void Install(AdBackend backend) {
    const bool simulated = backend == AdBackend::Simulated;
    FormatServices services = FormatServices::Get();
    services.CreateRequestTransformer = &OrvanMediation::CreateRequestTransformer;
    services.CreateSession = &OrvanMediation::CreateSession;
    if (!services.AppInfo) {
        // Only the function is stored, so the values are read when it is called, after the device
        // mirror has been chosen at the end of Install.
        services.AppInfo = &Facts;
    }
    // The first factory stays: a later Install with the other backend keeps it, although the
    // Android hook and the device mirror do change.
    if (!services.CreatePlatformClient && simulated) {
        services.CreatePlatformClient = [](Core::Platform platform) -> std::unique_ptr<IPlatformClient> {
            auto editor = std::make_unique<PlatformClientEditor>(platform);
            // The network's real client is kept inside the editor one, which starts it and uses
            // its type to recognise MAX.
            editor->SetOriginPlatformClient(CreateNetworkPlatformClient(platform));
            return editor;
        };
    } else if (!services.CreatePlatformClient) {
        services.CreatePlatformClient = [](Core::Platform platform) -> std::unique_ptr<IPlatformClient> {
            return CreateNetworkPlatformClient(platform);
        };
    }
    FormatServices::Install(std::move(services));

    LogicServices logicServices = LogicServices::Get();
    if (!logicServices.CreateAdsLogEventHandler) {
        logicServices.CreateAdsLogEventHandler = [](const std::shared_ptr<RequestParameter>& reqParam) {
            return std::make_shared<AdsLogEventHandler>(reqParam);
        };
        // Installed only when the handler was added; otherwise the copy is dropped unchanged.
        LogicServices::Install(std::move(logicServices));
    }

    auto& hooks = FormatHooks::Get();
    if (!hooks.CreateBridge) {
        hooks.CreateBridge = &CreateBridge;
    }
    // Replaced on every Install, unlike its neighbours, and captures by value because the hook
    // outlives this call.
    hooks.WithoutAndroidHalf = [simulated] { return simulated; };
    if (!hooks.GetMaxCustomData) {
        hooks.GetMaxCustomData = [](const RequestParameter& reqParam) {
            return ApplovinPlatform::GetMaxCustomData(reqParam.ExtraLocalParams);
        };
    }
    if (simulated) {
        PluginManagerHelper::UsePluginManager(std::make_unique<Orvan::PluginManager>());
        AppInfo::UseDeviceMirror(std::make_unique<Orvan::DeviceMirror>());
    } else {
        // The Android classes are made on first use, once the half is there.
        PluginManagerHelper::UsePluginManager(nullptr);
        AppInfo::UseDeviceMirror(nullptr);
    }
}

} // namespace OrvanMediation::Formats
