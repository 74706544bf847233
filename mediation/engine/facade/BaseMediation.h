#pragma once

#include "engine/core/Task.h"
#include "mediation/engine/core/ADSize.h"
#include "mediation/engine/core/MediationTypes.h"
#include "mediation/engine/facade/MediationApiImpl.h"

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace OrvanMediation {

class ICommandBridge;
class IPlatformClient;
struct PlatformInfo;
struct PlatformSettings;

enum class MediationState : std::int32_t {
    NotInitialized = 0,
    Initializing = 1,
    Initialized = 2,
    InitializeFailed = 3
};

/// How long the start-up waits for the networks that must confirm their start.
struct MediationStartupSettings {
    /// Real seconds; a network silent for longer counts as not started.
    double NetworkInitTimeoutSeconds = 30.0;
};

/// The library's one-time start-up and its load entry points. The start-up runs once consent allows
/// ads: settings resource, the Android plug-in, the cached or built-in configuration, the monitor
/// configuration of test builds, the networks, the completion callback and a configuration refresh.
/// Loads before Initialized answer 10000 at once. Main thread.
class BaseMediation {
public:
    static constexpr std::string_view ConfigFileName = "sorvel_mediation_config";
    static constexpr std::string_view ControllerFileName = "mediation_default_controller";
    static constexpr std::string_view MonitorConfigFileName = "_monitor_config_m.json";

    /// Receives the networks counted as started, in their order (empty after InitializeFailed).
    using InitializedCallback = std::function<void(const std::vector<Core::Platform>&)>;
    using ExtraParamsMap = std::map<std::string, std::any>;

    virtual ~BaseMediation();
    BaseMediation(const BaseMediation&) = delete;
    BaseMediation& operator=(const BaseMediation&) = delete;

    /// The configuration cache and the monitor file in the data folder. Any thread.
    static std::filesystem::path CacheFilePath();
    static std::filesystem::path PhoneMonitorConfigFilePath();
    static void SetStartupSettings(MediationStartupSettings settings);
    static const MediationStartupSettings& StartupSettings();

    /// Starts the library once: a later call is ignored and its callback never called. Returns at once.
    void InitializeAsync(InitializedCallback onCompleted);
    /// Runs the consent flow again; the start-up follows when ads may be requested. Nothing before
    /// InitializeAsync.
    void GatherConsent();

    /// No size: the 320 x 50 banner.
    void LoadBanner(const std::string& scene, const std::string& placementId, std::optional<ADSize> adSize,
                    ADPosition adPosition, SessionCallback onSessionCallback);
    std::shared_ptr<IAdPopper> LoadInterstitial(const std::string& scene, const std::string& placementId,
                                                SessionCallback onSessionCallback,
                                                const ExtraParamsMap* extraParams = nullptr);
    std::shared_ptr<IAdPopper> LoadInterstitial(const std::string& scene, const std::string& placementId,
                                                FullScreenAdCallback onSingleLoadedEvent,
                                                SessionCallback onSessionCallback,
                                                const ExtraParamsMap* extraParams = nullptr);
    std::shared_ptr<IAdPopper> LoadReward(const std::string& scene, const std::string& placementId,
                                          SessionCallback onSessionCallback,
                                          const ExtraParamsMap* extraParams = nullptr);
    std::shared_ptr<IAdPopper> LoadReward(const std::string& scene, const std::string& placementId,
                                          FullScreenAdCallback onSingleLoadedEvent, SessionCallback onSessionCallback,
                                          const ExtraParamsMap* extraParams = nullptr);

    /// The first producer's logic for the load's controller code, else the default logic.
    std::shared_ptr<IControllerLogic> ProvideLogic(const std::shared_ptr<RequestParameter>& parameter,
                                                   const std::shared_ptr<IRequestTransformer>& transformer);
    /// The installed decorator, else the request API.
    IMediationApi& Api();
    MediationApiImpl& ApiImpl() noexcept { return *m_mediationApiImpl; }
    /// `api` lives for the process; installing the one in place changes nothing.
    void SetApiDelegate(IMediationApi* api) noexcept { m_apiDelegate = api; }

    std::string GetRemoteUrl() const;
    /// The parsed application id; empty before the start-up read it.
    std::string AppId() const { return m_appId; }
    /// The plug-in's adaptive-banner switch (false without the formats library).
    bool AdaptiveBanner() const;
    void SetAdaptiveBanner(bool adaptive);
    MediationState MediationInitializeState() const noexcept { return m_state; }
    bool IsInitialSucceed() const noexcept { return m_state == MediationState::Initialized; }
    bool TestModeOrNot() const;
    bool IsDebugMode() const;
    void SetDebugMode(bool debug);

    bool IsPlatformSupported(Core::Platform platform) const;
    bool IsPlatformRunning(Core::Platform platform) const;
    IPlatformClient* GetPlatformClient(Core::Platform platform) const;
    /// Supported, running and with a client: the logics drop units of other networks.
    bool Valid(Core::Platform platform) const;
    void DisablePlatform(Core::Platform platform);

    /// The debug command channel, made on first use.
    ICommandBridge& CommandBridge();
    /// With the ad monitor on, installs the controllers of the monitor file; throws when it is
    /// missing, empty or has no data.
    engine::Task<void> LoadMonitorConfig();

    /// Back to a fresh facade: NotInitialized, nothing supported, a new request API (tests). A start-up
    /// still running stops at its next step.
    void ResetForTests();

protected:
    BaseMediation();

private:
    engine::Task<void> InitializeAsyncImpl();
    engine::Task<void> StartUp(unsigned generation);
    /// The settings file's platforms and application id; throws when the file is missing or names no id.
    PlatformSettings ReadSettings(const std::optional<std::string>& settingsText);
    /// The shipped controller when nothing is cached; throws when it is missing, damaged or of another id.
    void UseDefaultController(const std::optional<std::string>& text);
    /// The state the counted platforms give, and the start-up's callback with their networks.
    void EndStartUp(const std::vector<std::pair<Core::Platform, IPlatformClient*>>& counted);
    engine::Task<void> InitializePlugins();
    engine::Task<std::vector<std::pair<Core::Platform, IPlatformClient*>>>
    InitializePlatforms(const std::vector<PlatformInfo>& platforms);
    void Reset();

    std::map<Core::Platform, PlatformStatus> m_platformStatusMap;
    std::vector<std::pair<Core::Platform, IPlatformClient*>> m_supportedPlatforms; ///< in the order counted
    std::unique_ptr<MediationApiImpl> m_mediationApiImpl;
    IMediationApi* m_apiDelegate = nullptr;
    std::string m_appId;
    bool m_firstOpen = false; ///< read by the first InitializeAsync; stays for the process
    MediationState m_state = MediationState::NotInitialized;
    InitializedCallback m_initializedCallback;
    bool m_initializeCalled = false;
    std::unique_ptr<ICommandBridge> m_commandBridge;
    unsigned m_generation = 0; ///< bumped by a reset; a start-up of an older one stops
};

} // namespace OrvanMediation
