#pragma once

#include "mediation/engine/core/MediationTypes.h"
#include "runtime/core/Hooks.h"
#include "runtime/services/IAnalysis.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrvanMediation {

class IAccessProtocol;
class IControllerLogic;
class IPlatformClient;
class IRequestTransformer;
class ISession;
class RequestParameter;

/// The device and application facts the library's Android half reports.
struct AppFacts {
    std::int32_t AppVersionCode = 0;
    std::int64_t FirstInstallTime = 0; ///< ms since 1970 UTC
    std::string DeviceId;
    std::string DeviceBrand;
    std::string DeviceModel;
    std::string DeviceVersionName;
    std::int32_t DeviceVersionCode = 0;
    std::string AdId;
    std::string FirebaseDeviceId;
    std::string FirebaseId;
};

/// What the engine library asks of the layers above it: the formats library fills its seams once
/// in its install function at start-up (docs/seams.md lists each). An unfilled seam answers nothing
/// (no facts, no event sent, no remote value), except CreatePlatformClient, without which making a
/// client throws std::logic_error. Main thread only.
struct FormatServices final : hooks::SeamSet {
    static FormatServices& Get();

    template <typename F>
    using Seam = hooks::Seam<F>;

    /// A new client for one of the networks 50001, 50002, 50025, 50027, 50030.
    Seam<std::unique_ptr<IPlatformClient>(Core::Platform)> CreatePlatformClient{*this, "CreatePlatformClient"};
    /// The cached device facts.
    Seam<AppFacts()> AppInfo{*this, "AppInfo"};
    /// The request transformer of the request's format.
    Seam<std::shared_ptr<IRequestTransformer>(const std::shared_ptr<RequestParameter>&)> CreateRequestTransformer{
        *this, "CreateRequestTransformer"};
    /// The session of the format around a load's logic.
    Seam<std::shared_ptr<ISession>(const std::shared_ptr<IControllerLogic>&)> CreateSession{*this, "CreateSession"};
    /// Ready ads in the format's loaded-ad cache.
    Seam<int(ADStyle)> CachedCount{*this, "CachedCount"};
    /// The ad monitor of test builds is on.
    Seam<bool()> IsMonitorAdOn{*this, "IsMonitorAdOn"};
    /// Sends one of the library's analytics events.
    Seam<void(std::string name, std::vector<Kelvra::EventParameter> parameters)> SendEvent{*this, "SendEvent"};
    /// Starts the library's Android half; `onInitialized` runs once with its report, on any thread.
    /// Unfilled: there is no half to start.
    Seam<void(bool debugMode, std::function<void(bool)> onInitialized)> InitializePlugins{*this, "InitializePlugins"};
    /// A build without the library's Android half (no native command library either).
    Seam<bool()> WithoutAndroidHalf{*this, "WithoutAndroidHalf"};
    /// Puts the analytics decorator in front of the facade's request API (the start-up's first step).
    Seam<void()> InstallApiDelegate{*this, "InstallApiDelegate"};
    /// The client is one of the persistent Single clients (banner or full-screen).
    Seam<bool(const IAccessProtocol&)> IsSingleAdClient{*this, "IsSingleAdClient"};
    /// The plug-in's adaptive-banner switch, read and written.
    Seam<bool()> AdaptiveBanner{*this, "AdaptiveBanner"};
    Seam<void(bool)> SetAdaptiveBanner{*this, "SetAdaptiveBanner"};
    /// An adaptive banner's height in screen pixels.
    Seam<std::int32_t()> AdaptiveBannerHeightInPx{*this, "AdaptiveBannerHeightInPx"};
    /// A remote-configuration value as text from the source (0 debug, 1 remote), or nothing.
    Seam<std::optional<std::string>(std::string_view key, int source)> RemoteConfigValue{*this, "RemoteConfigValue"};

private:
    FormatServices() : SeamSet("FormatServices") {}
};

} // namespace OrvanMediation
