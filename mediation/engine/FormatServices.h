#pragma once

#include "mediation/engine/core/MediationTypes.h"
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

/// What the engine library asks of the layers above it: the formats library fills it once in its
/// install function at start-up, the composition root adds the framework's analytics and remote
/// configuration. A missing entry answers nothing (no facts, no event sent, no remote value), except
/// CreatePlatformClient, without which making a client throws std::logic_error. Main thread only.
struct FormatServices {
    /// A new client for one of the networks 50001, 50002, 50025, 50027, 50030.
    std::function<std::unique_ptr<IPlatformClient>(Core::Platform)> CreatePlatformClient;
    /// The cached device facts.
    std::function<AppFacts()> AppInfo;
    /// The request transformer of the request's format.
    std::function<std::shared_ptr<IRequestTransformer>(const std::shared_ptr<RequestParameter>&)>
        CreateRequestTransformer;
    /// The session of the format around a load's logic.
    std::function<std::shared_ptr<ISession>(const std::shared_ptr<IControllerLogic>&)> CreateSession;
    /// Ready ads in the format's loaded-ad cache.
    std::function<int(ADStyle)> CachedCount;
    /// The ad monitor of test builds is on.
    std::function<bool()> IsMonitorAdOn;
    /// Sends one of the library's analytics events.
    std::function<void(std::string name, std::vector<Kelvra::EventParameter> parameters)> SendEvent;
    /// Starts the library's Android half; `onInitialized` runs once with its report, on any thread.
    /// Unfilled: there is no half to start.
    std::function<void(bool debugMode, std::function<void(bool)> onInitialized)> InitializePlugins;
    /// A build without the library's Android half (no native command library either).
    std::function<bool()> WithoutAndroidHalf;
    /// Puts the analytics decorator in front of the facade's request API (the start-up's first step).
    std::function<void()> InstallApiDelegate;
    /// The client is one of the persistent Single clients (banner or full-screen).
    std::function<bool(const IAccessProtocol&)> IsSingleAdClient;
    /// The plug-in's adaptive-banner switch, read and written.
    std::function<bool()> AdaptiveBanner;
    std::function<void(bool)> SetAdaptiveBanner;
    /// An adaptive banner's height in screen pixels.
    std::function<std::int32_t()> AdaptiveBannerHeightInPx;
    /// A remote-configuration value as text from the source (0 debug, 1 remote), or nothing.
    std::function<std::optional<std::string>(std::string_view key, int source)> RemoteConfigValue;

    static void Install(FormatServices services);
    static const FormatServices& Get() noexcept;
    /// Empty services again (tests).
    static void ResetForTests();
};

} // namespace OrvanMediation
