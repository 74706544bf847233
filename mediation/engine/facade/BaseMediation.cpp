/*
 * Carries the ad library from its first call to the point where loads are let through.
 * InitializeAsync starts the consent flow, whose outcome may launch InitializeAsyncImpl, and
 * StartUp then awaits its steps in turn, the later ones relying on the application id and session
 * data left by the earlier ones. An error thrown by a step ends in one catch that logs it. Loads
 * are gated by m_state and go to Api() once EndStartUp has set it to Initialized. After its waits
 * the start-up compares m_generation with the number it began with, so a reset stops it.
 */
#include "mediation/engine/facade/BaseMediation.h"

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "engine/io/Resources.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/config/AdPrefs.h"
#include "mediation/engine/config/ConfigHelpers.h"
#include "mediation/engine/config/MediationConfigManager.h"
#include "mediation/engine/config/MediationDebugger.h"
#include "mediation/engine/config/PlatformSettings.h"
#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/core/MediationSwitches.h"
#include "mediation/engine/facade/AnalysisModule.h"
#include "mediation/engine/facade/CommandBridge.h"
#include "mediation/engine/facade/IPlatformClient.h"
#include "mediation/engine/facade/MediationBehavior.h"
#include "mediation/engine/facade/PlatformExtension.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "mediation/engine/facade/UmpController.h"
#include "mediation/engine/requests/ControllerLogics.h"
#include "mediation/engine/requests/DatabaseHandler.h"
#include "runtime/async/CallbackOperation.h"
#include "runtime/async/OrvanSyncContext.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace OrvanMediation {

namespace {

// The networks whose status Reset copies into m_platformStatusMap; one not listed here has no
// entry there, so IsPlatformRunning answers false for it.
constexpr Core::Platform Networks[] = {Core::Platform::Facebook, Core::Platform::Admob, Core::Platform::Adx,
                                       Core::Platform::Applovin, Core::Platform::Aps};

// Not a member of the facade, so a reset leaves a changed time-out in place. It is read when
// InitializePlatforms starts its timer; a later change does not affect that wait.
MediationStartupSettings& Settings() {
    static engine::ProcessState<MediationStartupSettings> settings{"OrvanMediation::BaseMediation::Settings"};
    return *settings;
}

/// Start-up failures are logged at error level whether or not the library log is on: nothing else
/// reports them, and the library then stays without ads for the run.
void LogFailure(const std::string& message) {
    L::E(message);
    engine::Console::LogError("[Mediation]:" + message);
}

// Both pointers are taken by value so that the routine keeps the request and the operation alive
// across the yield, even when the task awaiting them has gone.
engine::Routine SignalWhenLoaded(std::shared_ptr<engine::ResourceRequest> request,
                                 std::shared_ptr<runtime::CallbackOperation<>> done) {
    co_yield request;
    done->Callback();
}

engine::Routine SignalAfter(engine::WaitForSecondsRealtime wait, std::function<void()> action) {
    co_yield wait;
    action();
}

/// A text resource read through the engine's asynchronous load; nothing when there is none.
engine::Task<std::optional<std::string>> LoadTextResource(std::string_view name) {
    auto done = std::make_shared<runtime::CallbackOperation<>>(true);
    MediationBehavior::Instance()->StartCoroutine(SignalWhenLoaded(engine::Resources::LoadAsync(name), done));
    co_await *done;
    co_return engine::Resources::LoadText(name);
}

/// The networks that must confirm their start report here from any thread; the start-up waits until
/// all reported, or the time-out counts the silent ones as failed.
struct NetworkReports {
    std::mutex mutex;
    std::vector<std::pair<Core::Platform, IPlatformClient*>> counted;
    std::vector<Core::Platform> waiting;
    // Set by the last report or by the time-out, whichever takes the lock first; that one alone
    // completes done.
    bool closed = false;
    std::shared_ptr<runtime::CallbackOperation<>> done = std::make_shared<runtime::CallbackOperation<>>(true);

    /// The network's one report; a second one, or one after the close, changes nothing.
    void Report(Core::Platform platform, IPlatformClient* client, bool succeed) {
        bool finished = false;
        {
            std::lock_guard lock(mutex);
            auto found = std::find(waiting.begin(), waiting.end(), platform);
            if (closed || found == waiting.end()) {
                return;
            }
            waiting.erase(found);
            if (succeed) {
                counted.emplace_back(platform, client);
            }
            finished = waiting.empty();
            closed = finished;
        }
        // Completed after the lock is released: InitializePlatforms takes the same mutex once its
        // wait ends, and one thread cannot lock a std::mutex twice, should the waiter be resumed
        // inside Callback.
        if (finished) {
            done->Callback();
        }
    }
    void TimeOut() {
        std::vector<Core::Platform> silent;
        {
            std::lock_guard lock(mutex);
            if (closed) {
                return;
            }
            closed = true;
            silent.swap(waiting);
        }
        for (Core::Platform platform : silent) {
            LogFailure(ToString(platform) + "初始化超时，视为初始化失败");
        }
        done->Callback();
    }
};

} // namespace

BaseMediation::BaseMediation() { Reset(); }

// Defined here and not in the header because destroying m_commandBridge needs the full
// ICommandBridge type, which the header only forward-declares.
BaseMediation::~BaseMediation() = default;

void BaseMediation::Reset() {
    m_platformStatusMap.clear();
    m_supportedPlatforms.clear();
    m_mediationApiImpl =
        std::make_unique<MediationApiImpl>([this](const std::shared_ptr<RequestParameter>& parameter,
                                                  const std::shared_ptr<IRequestTransformer>& transformer) {
            return ProvideLogic(parameter, transformer);
        });
    m_apiDelegate = nullptr;
    m_appId.clear();
    m_firstOpen = false;
    m_state = MediationState::NotInitialized;
    m_initializedCallback = nullptr;
    m_initializeCalled = false;
    m_commandBridge.reset();
    for (Core::Platform platform : Networks) {
        m_platformStatusMap[platform] = PlatformExtension::GetStatus(platform);
    }
}

void BaseMediation::ResetForTests() {
    // A start-up that began at generation 0 finds 1 here after its next wait and returns before
    // touching the fresh state. Reset itself leaves the counter alone, since setting it back would
    // let the old start-up match again.
    ++m_generation;
    Reset();
}

std::filesystem::path BaseMediation::CacheFilePath() { return MediationConfigManager::CacheFilePath(); }

std::filesystem::path BaseMediation::PhoneMonitorConfigFilePath() {
    return engine::Application::persistentDataPath() / std::string(MonitorConfigFileName);
}

void BaseMediation::SetStartupSettings(MediationStartupSettings settings) { Settings() = settings; }

const MediationStartupSettings& BaseMediation::StartupSettings() { return Settings(); }

void BaseMediation::InitializeAsync(InitializedCallback onCompleted) {
    if (m_initializeCalled) {
        return;
    }
    m_initializeCalled = true;
    // Read here rather than at construction: the revenue subscribers make the facade long before
    // the library's stored state may be read.
    m_firstOpen = AdPrefs::IsFirstOpen();
    if (onCompleted) {
        m_initializedCallback = std::move(onCompleted);
    }
    if (m_firstOpen) {
        // Sent before, and whatever, the consent; the framework's own privacy rule applies to it.
        AdPrefs::SetNotFirstOpen();
        const std::int64_t now = Utils::GameTime::GetTimestamps();
        AdPrefs::SetFirstOpenTime(now);
        // Stays 0 in the event when no AppInfo hook is installed.
        std::int64_t installTime = 0;
        if (const auto& facts = FormatServices::Get().AppInfo) {
            installTime = hooks::Call(facts).FirstInstallTime;
        }
        Analytics::AnalysisModule::SendEvent(
            "lib_ad_fot", {Kelvra::EventParameter("first_install_time", static_cast<long long>(installTime)),
                           Kelvra::EventParameter("first_open_time", static_cast<long long>(now))});
    }
    GatherConsent();
}

void BaseMediation::GatherConsent() {
    if (!m_initializeCalled) {
        return;
    }
    // The consent answer may arrive after a reset; the captured number then differs and no
    // start-up is launched. The form error is not looked at: CanRequestAds decides, so an error
    // does not by itself hold the start-up back.
    const unsigned generation = m_generation;
    UmpController::GatherConsent(m_firstOpen, [this, generation](const std::optional<UmpController::FormError>&) {
        if (generation == m_generation && UmpController::CanRequestAds()) {
            engine::Forget(InitializeAsyncImpl());
        }
    });
}

engine::Task<void> BaseMediation::InitializeAsyncImpl() {
    // A consent flow that allows ads ends up here, so a second one during or after a successful
    // start-up is dropped. After InitializeFailed the start-up runs again, but without the
    // completion callback, which the failed run has already called.
    if (m_state == MediationState::Initializing || m_state == MediationState::Initialized) {
        co_return;
    }
    m_state = MediationState::Initializing;
    L::I("开始初始化");
    const unsigned generation = m_generation;
    try {
        co_await StartUp(generation);
    } catch (const std::exception& error) {
        // The state stays Initializing: loads keep answering 10000 for the rest of the run.
        if (generation == m_generation) {
            LogFailure(std::string("初始化失败: ") + error.what());
        }
    }
}

engine::Task<void> BaseMediation::StartUp(unsigned generation) {
    DatabaseHandler::GetInstance().Init();
    hooks::Call(FormatServices::Get().InstallApiDelegate);
    if (LogicServices& logics = LogicServices::Get(); !logics.PlatformValid) {
        logics.PlatformValid = [](std::int32_t platformId) {
            return SorvelMediation::Instance().Valid(static_cast<Core::Platform>(platformId));
        };
    }

    std::optional<std::string> settingsText = co_await LoadTextResource(ConfigFileName);
    // Repeated after the waits below: a reset may have run while this task was suspended, and what
    // follows would then write into the fresh facade.
    if (generation != m_generation) {
        co_return;
    }
    const PlatformSettings settings = ReadSettings(settingsText);

    co_await InitializePlugins();
    if (generation != m_generation) {
        co_return;
    }
    CommandBridge().Init();

    std::optional<ResponseData> cached = co_await MediationConfigManager::GetCachedConfig();
    if (generation != m_generation) {
        co_return;
    }
    // A cache that was read but holds no controllers counts as no cache, so the built-in
    // controller is loaded instead of starting with an empty list.
    if (cached && !cached->controller.empty()) {
        // A cache of another application's id is used as it is: the refresh below replaces it.
        ApiImpl().SetSessionData(cached->controller, cached->config_global);
    } else {
        L::I("未发现Mediation缓存配置,读取缺省配置");
        std::optional<std::string> text = co_await LoadTextResource(ControllerFileName);
        if (generation != m_generation) {
            co_return;
        }
        UseDefaultController(text);
    }

    // Comes after the cached or built-in session data so that, with the monitor on, its
    // controllers are the ones set last, and still before a network starts.
    co_await LoadMonitorConfig();
    if (generation != m_generation) {
        co_return;
    }

    L::I("开始初始化平台配置");
    auto supported = settings.SupportedRuntimePlatforms();
    if (!supported || supported->empty()) {
        throw std::runtime_error("Can not found supported platforms in you mdp file.");
    }
    // The vector lives in this coroutine's frame until the wait ends; the reference parameter and
    // the pointers InitializePlatforms keeps into it depend on that.
    auto counted = co_await InitializePlatforms(*supported);
    if (generation != m_generation) {
        co_return;
    }
    EndStartUp(counted);
    // Runs after the callback, and also when no network started, since EndStartUp returns normally
    // in both cases.
    ApiImpl().RefreshMediationConfig();
}

PlatformSettings BaseMediation::ReadSettings(const std::optional<std::string>& settingsText) {
    if (!settingsText) {
        throw std::runtime_error("Load config file failed for name " + std::string(ConfigFileName));
    }
    if (settingsText->empty()) {
        throw std::runtime_error("mediation config file's content is null!");
    }
    // Text that cannot be parsed is replaced by default settings, which then go through the same
    // app_id check instead of having an error of their own.
    const PlatformSettings settings = PlatformSettings::FromJson(*settingsText).value_or(PlatformSettings{});
    if (!settings.appId || settings.appId->empty()) {
        throw std::runtime_error("app_id in mediation config file is null or empty.");
    }
    m_appId = AppIdParser::GetAppId(*settings.appId);
    MediationConfigManager::SetAppId(m_appId);
    L::I("开始初始化插件 Mediation Appid : " + m_appId);
    return settings;
}

void BaseMediation::UseDefaultController(const std::optional<std::string>& text) {
    if (!text) {
        throw std::runtime_error("Load default mediation config file failed for name " +
                                 std::string(ControllerFileName));
    }
    if (text->empty()) {
        throw std::runtime_error("Default mediation config file's content is null!");
    }
    L::I("开始解析缺省Mediation配置");
    std::optional<Response> response = ParseResponse(*text);
    if (!response || !response->data) {
        throw std::runtime_error("Default mediation config file parse failed!");
    }
    if (response->data->app_id != m_appId) {
        throw std::runtime_error("Default mediation config file's appId is not matched settings file!");
    }
    // The switch is replaced in a copy, so only the global settings passed to the API carry
    // "NONE"; cached and monitor configurations are passed with the value they hold.
    AdsGlobalConfig global = response->data->config_global;
    global.adx_switch = "NONE";
    ApiImpl().SetSessionData(response->data->controller, global);
}

void BaseMediation::EndStartUp(const std::vector<std::pair<Core::Platform, IPlatformClient*>>& counted) {
    L::I("所有平台初始化完毕.初始化成功的平台数为：" + std::to_string(counted.size()));
    if (!counted.empty()) {
        m_state = MediationState::Initialized;
        L::I("初始化成功，状态为已初始化");
        // Merged by network: one already listed keeps its place and takes the new client, the
        // others are appended. With Admob listed and Adx, Admob counted, the list becomes Admob,
        // Adx.
        for (const auto& pair : counted) {
            auto found = std::find_if(m_supportedPlatforms.begin(), m_supportedPlatforms.end(),
                                      [&](const auto& entry) { return entry.first == pair.first; });
            if (found != m_supportedPlatforms.end()) {
                found->second = pair.second;
            } else {
                m_supportedPlatforms.push_back(pair);
            }
        }
    } else {
        m_state = MediationState::InitializeFailed;
        LogFailure("初始化失败，无成功平台");
    }

    runtime::OrvanSyncContext::CheckOrvanContext();
    if (m_initializedCallback) {
        std::vector<Core::Platform> networks;
        for (const auto& entry : m_supportedPlatforms) {
            networks.push_back(entry.first);
        }
        // Moved out and cleared before the call, so the callback runs once and finds the member
        // empty if it calls back into the facade. A moved-from std::function has an unspecified
        // value, hence the explicit nullptr. State and network list are already final here, so
        // after a successful start a load made inside the callback goes through.
        auto callback = std::move(m_initializedCallback);
        m_initializedCallback = nullptr;
        callback(networks);
    }
}

engine::Task<void> BaseMediation::InitializePlugins() {
    L::I("调用平台插件初始化");
    const auto& initialize = FormatServices::Get().InitializePlugins;
    if (!initialize) {
        co_return; // no Android half to start
    }
    auto done = std::make_shared<runtime::CallbackOperation<>>(true);
    // The plug-in's answer is not looked at; its arrival alone ends the wait. The operation is
    // captured by value, so the callback has an object to complete whenever it comes.
    hooks::Call(initialize, IsDebugMode(), [done](bool) {
        if (SorvelMediation::Instance().IsDebugMode()) {
            L::I("平台插件初始化完成");
        }
        done->Callback();
    });
    co_await *done;
}

engine::Task<std::vector<std::pair<Core::Platform, IPlatformClient*>>>
BaseMediation::InitializePlatforms(const std::vector<PlatformInfo>& platforms) {
    // Shared, because the callbacks held by the networks and the timer may still fire after this
    // task has returned.
    auto reports = std::make_shared<NetworkReports>();
    std::vector<const PlatformInfo*> confirmed;
    for (const PlatformInfo& info : platforms) {
        const Core::Platform platform = info.Platform();
        // Networks that need no confirmation are started and counted in this pass; the others are
        // only collected. The result is therefore ordered by the time of counting: of three
        // networks where only the first must confirm, it lists the second, the third, then the
        // first.
        if (PlatformExtension::IsRequiredInitSucceed(platform)) {
            confirmed.push_back(&info);
            continue;
        }
        IPlatformClient& client = PlatformExtension::GetPlatformClient(platform);
        // No lock is needed yet: callbacks are handed out only in the second pass, so no other
        // thread can reach the reports.
        reports->counted.emplace_back(platform, &client);
        try {
            client.Initialize(info, nullptr);
        } catch (const std::exception& error) {
            LogFailure(ToString(platform) + "初始化失败:" + error.what());
        }
    }
    // With nothing to confirm, nobody would complete the operation, so the wait is skipped.
    if (!confirmed.empty()) {
        {
            std::lock_guard lock(reports->mutex);
            // All are listed before the first one starts, since a network may report from inside
            // Initialize. If two were listed one by one, the first report would take waiting from
            // 1 to 0, close the reports and lose the second network.
            for (const PlatformInfo* info : confirmed) {
                reports->waiting.push_back(info->Platform());
            }
        }
        for (const PlatformInfo* info : confirmed) {
            const Core::Platform platform = info->Platform();
            // Still null in the catch when GetPlatformClient threw, which does no harm because
            // Report stores the client only on success.
            IPlatformClient* client = nullptr;
            try {
                client = &PlatformExtension::GetPlatformClient(platform);
                client->Initialize(
                    *info, [reports, platform, client](bool succeed) { reports->Report(platform, client, succeed); });
            } catch (const std::exception& error) {
                // A network that throws never reports: it counts as failed now, so the wait ends.
                LogFailure(ToString(platform) + "初始化失败:" + error.what());
                // If the network already reported before throwing, that first report stands and
                // this one changes nothing.
                reports->Report(platform, client, false);
            }
        }
        bool open = false;
        {
            std::lock_guard lock(reports->mutex);
            // No timer is started when all networks reported during the loop. The last report may
            // also arrive between this check and the timer's end; TimeOut then finds the reports
            // closed and returns.
            open = !reports->closed;
        }
        if (open) {
            const auto seconds = static_cast<float>(Settings().NetworkInitTimeoutSeconds);
            MediationBehavior::Instance()->StartCoroutine(
                SignalAfter(engine::WaitForSecondsRealtime{seconds}, [reports] { reports->TimeOut(); }));
        }
        co_await *reports->done;
    }
    // The lock makes the entries written by networks on other threads visible here. The reports
    // are closed by now, so a late callback adds nothing, and the caller gets a copy of the list.
    std::lock_guard lock(reports->mutex);
    co_return reports->counted;
}

void BaseMediation::LoadBanner(const std::string& scene, const std::string& placementId, std::optional<ADSize> adSize,
                               ADPosition adPosition, SessionCallback onSessionCallback) {
    // Built in every state, because a refusal hands the parameter back in its failed result.
    auto parameter = std::make_shared<BannerRequestParameter>(ADStyle::Banner, scene, placementId, ApiImpl(),
                                                              adPosition, adSize.value_or(ADSize::Banner));
    if (m_state == MediationState::Initialized) {
        Api().LoadBanner(std::move(parameter), std::move(onSessionCallback));
        return;
    }
    if (onSessionCallback) {
        onSessionCallback(SessionResult::WithFailed(MediationError::NotInitMediation, std::move(parameter)));
    }
}

namespace {
// Answers a full-screen load made outside Initialized. The callback runs inside the load call,
// before the caller holds the returned popper, so it must not count on having one.
std::shared_ptr<IAdPopper> Refuse(std::shared_ptr<RequestParameter> parameter,
                                  const SessionCallback& onSessionCallback) {
    if (onSessionCallback) {
        onSessionCallback(SessionResult::WithFailed(MediationError::NotInitMediation, std::move(parameter)));
    }
    return EmptyAdPopper::Instance();
}
} // namespace

std::shared_ptr<IAdPopper> BaseMediation::LoadInterstitial(const std::string& scene, const std::string& placementId,
                                                           SessionCallback onSessionCallback,
                                                           const ExtraParamsMap* extraParams) {
    return LoadInterstitial(scene, placementId, nullptr, std::move(onSessionCallback), extraParams);
}

std::shared_ptr<IAdPopper> BaseMediation::LoadInterstitial(const std::string& scene, const std::string& placementId,
                                                           FullScreenAdCallback onSingleLoadedEvent,
                                                           SessionCallback onSessionCallback,
                                                           const ExtraParamsMap* extraParams) {
    auto parameter = std::make_shared<RequestParameter>(ADStyle::Interstitial, scene, placementId, ApiImpl());
    parameter->MergeExtraParams(extraParams);
    if (m_state != MediationState::Initialized) {
        return Refuse(std::move(parameter), onSessionCallback);
    }
    return Api().LoadInterstitial(std::move(parameter), std::move(onSingleLoadedEvent), std::move(onSessionCallback));
}

std::shared_ptr<IAdPopper> BaseMediation::LoadReward(const std::string& scene, const std::string& placementId,
                                                     SessionCallback onSessionCallback,
                                                     const ExtraParamsMap* extraParams) {
    return LoadReward(scene, placementId, nullptr, std::move(onSessionCallback), extraParams);
}

std::shared_ptr<IAdPopper> BaseMediation::LoadReward(const std::string& scene, const std::string& placementId,
                                                     FullScreenAdCallback onSingleLoadedEvent,
                                                     SessionCallback onSessionCallback,
                                                     const ExtraParamsMap* extraParams) {
    auto parameter = std::make_shared<RequestParameter>(ADStyle::Reward, scene, placementId, ApiImpl());
    parameter->MergeExtraParams(extraParams);
    if (m_state != MediationState::Initialized) {
        return Refuse(std::move(parameter), onSessionCallback);
    }
    return Api().LoadReward(std::move(parameter), std::move(onSingleLoadedEvent), std::move(onSessionCallback));
}

std::shared_ptr<IControllerLogic> BaseMediation::ProvideLogic(const std::shared_ptr<RequestParameter>& parameter,
                                                              const std::shared_ptr<IRequestTransformer>& transformer) {
    return LogicProducers::ProvideLogic(parameter, transformer);
}

// Loads pass through the delegate when one is installed, while the start-up sets session data
// through ApiImpl(), past the delegate. The delegate is not owned, and a reset only forgets the
// pointer.
IMediationApi& BaseMediation::Api() {
    if (m_apiDelegate != nullptr) {
        return *m_apiDelegate;
    }
    return *m_mediationApiImpl;
}

std::string BaseMediation::GetRemoteUrl() const { return MediationConfigManager::GetRemoteUrl(); }

bool BaseMediation::TestModeOrNot() const { return MediationSwitches::TestMode(); }

bool BaseMediation::AdaptiveBanner() const { return hooks::Ask(FormatServices::Get().AdaptiveBanner); }

void BaseMediation::SetAdaptiveBanner(bool adaptive) { hooks::Call(FormatServices::Get().SetAdaptiveBanner, adaptive); }

bool BaseMediation::IsDebugMode() const { return MediationSwitches::DebugMode(); }

void BaseMediation::SetDebugMode(bool debug) { MediationSwitches::SetDebugMode(debug); }

bool BaseMediation::IsPlatformSupported(Core::Platform platform) const {
    return GetPlatformClient(platform) != nullptr;
}

bool BaseMediation::IsPlatformRunning(Core::Platform platform) const {
    // The statuses are those read at the last Reset and are not updated afterwards, so a later
    // change of the answer comes from the supported list. A network without an entry is not
    // running.
    auto status = m_platformStatusMap.find(platform);
    return IsPlatformSupported(platform) && status != m_platformStatusMap.end() &&
           status->second == PlatformStatus::Running;
}

IPlatformClient* BaseMediation::GetPlatformClient(Core::Platform platform) const {
    for (const auto& [network, client] : m_supportedPlatforms) {
        if (network == platform) {
            return client;
        }
    }
    return nullptr;
}

bool BaseMediation::Valid(Core::Platform platform) const {
    return IsPlatformRunning(platform) && GetPlatformClient(platform) != nullptr;
}

void BaseMediation::DisablePlatform(Core::Platform platform) {
    // Only the list entry goes; the client itself is not destroyed and the status entry stays.
    // From then on GetPlatformClient gives null, so IsPlatformSupported, IsPlatformRunning and
    // Valid answer false for the network.
    std::erase_if(m_supportedPlatforms, [platform](const auto& entry) { return entry.first == platform; });
}

ICommandBridge& BaseMediation::CommandBridge() {
    // StartUp reaches this after the plug-ins are ready, but an earlier caller makes the channel
    // sooner and StartUp then initializes that same one. A reset destroys it, so a reference must
    // not be kept across one.
    if (!m_commandBridge) {
        m_commandBridge = CommandBridgeImpl::Create();
    }
    return *m_commandBridge;
}

engine::Task<void> BaseMediation::LoadMonitorConfig() {
    if (!SorvelMediation::IsMonitorAdOn()) {
        co_return;
    }
    std::optional<std::string> text = co_await MediationDebugger::GetPhoneMonitorConfigAsync();
    // Called from StartUp, a throw here ends the start-up before a network is started, so with the
    // monitor on a missing or empty file stops it even when a cached configuration was already
    // set.
    if (!text || text->empty()) {
        throw std::runtime_error(
            "Mediation Monitor config file is not exist or it's content is null or empty, Please check it!");
    }
    std::optional<Response> response = ParseResponse(*text);
    if (!response || !response->data) {
        throw std::runtime_error("Mediation Monitor config file parse failed!");
    }
    ApiImpl().SetSessionData(response->data->controller, response->data->config_global);
    L::D("MonitorConfig 加载完毕");
}

} // namespace OrvanMediation
