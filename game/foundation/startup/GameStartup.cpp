/*
 * Brings the game up and carries the player from the splash scene into the first scene. The
 * registry hooks install the synchronization context, then build the hub, the camera and the
 * services before the scene loads. The splash scene's launcher prepares the module chain in Awake
 * but holds it back until GameManager::Start calls WaitingForLoadingCompleted, which passes the
 * privacy check on the way to StartLoader. The loader's callbacks then feed the progress text,
 * time each module and, at the end, activate the scene held by the chain's last module.
 */
#include "game/foundation/startup/GameStartup.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AndroidBuildStandIn.h"
#include "engine/platform/MemoryAdviceNative.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/ThermalNative.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/common/WaitFor.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GUIHandler.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/Locale.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/DataPaths.h"
#include "game/foundation/levels/DebutData.h"
#include "game/foundation/levels/LevelRecordModule.h"
#include "game/foundation/startup/LoadModules.h"
#include "game/foundation/startup/PerformanceEngine.h"
#include "game/foundation/startup/Scenes.h"
#include "runtime/async/CoroutineAwaiter.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/core/K.h"
#include "runtime/log/LogCache.h"
#include "runtime/services/DeviceStandIns.h"
#include "runtime/services/DynamicPerformance.h"
#include "runtime/services/IAnalysis.h"
#include "runtime/services/MemoryAdvice.h"
#include "runtime/services/Target33Compat.h"

#include <algorithm>

namespace game {

std::string VersionHandler::VersionDescription() { return engine::Application::version(); }

// Overwrites whatever was stored with the current VersionCode, so calling it again after an update
// would lose the older number.
void VersionHandler::SaveInstallVersion() {
    engine::PlayerPrefs::SetInt(KeyVersionCode, VersionCode);
    // A failure stays pending and in SaveFailures, which the run's end reports.
    (void)engine::PlayerPrefs::Save();
}

// The -1 lies below the limit of 108 in ExperimentModule::ApplyHardLevelGroup, so a player with no
// stored version is treated like an old install.
int VersionHandler::GetInstallVersion() { return engine::PlayerPrefs::GetInt(KeyVersionCode, -1); }

namespace {
constexpr int kFirstRun = 1;
constexpr int kBetweenLevels = 5;
constexpr int kUserTotalWait = 9;

// The result is the third part of the loading group's key in StartLoader: {1, 9, 1} on a local
// network, {1, 9, 2} on carrier data and {1, 9, 0} otherwise.
int Connectivity() {
    switch (engine::Network::internetReachability()) {
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return 2;
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return 1;
    default: return 0;
    }
}

engine::Task<void> Delay(float seconds, bool realtime) {
    if (realtime) {
        // The deadline is fixed once, before the wait. With the clock at 20.0 and a delay of 0.1
        // the predicate turns true at 20.1.
        const double until = engine::Engine::Current().RealtimeSinceStartup() + seconds;
        auto wait1 = WaitFor([until] { return engine::Engine::Current().RealtimeSinceStartup() >= until; });
        co_await wait1;
    } else {
        co_await runtime::CoroutineExtensions::GetAwaiter(engine::WaitForSeconds{seconds});
    }
}
} // namespace

void Launcher::BuildSplashScene(engine::Scene&) {
    engine::SceneObject* object = engine::SceneObject::Create("Launcher");
    // GameManager::Start finds the launcher by this tag, so the two texts must stay the same.
    object->SetTag("Launcher");
    object->AddComponent<Launcher>();
}

// Builds the loader and attaches its callbacks without starting it, so nothing can complete before
// the launcher is listening.
void Launcher::Awake() {
    // The launcher has to outlive the splash scene, as its callbacks still run while the first
    // scene takes over.
    gameObject()->DontDestroyOnLoad();
    LauncherGO = engine::Handle<engine::SceneObject>(gameObject());
    m_sceneLoader = std::make_shared<SceneLoaderModule>();
    auto config = runtime::ModuleLoader::WithConfig();
    std::vector<std::shared_ptr<runtime::Module>> chain;
    // The order of these calls sets the order of loading. The old flags are moved first, the
    // experiments wait for the group of configuration modules, and the scene loader closes the
    // chain.
    config.After(std::make_shared<PrefsMigrateModule>())
        .After(std::make_shared<LoadModules::RemoteConfigModule>())
        .Also(std::make_shared<BackupModule>())
        .Also(std::make_shared<TableConfigModule>())
        .Also(std::make_shared<PurchaseConfigModule>())
        .Also(std::make_shared<SeasonConfigModule>())
        .AfterAll(std::make_shared<ExperimentModule>())
        .After(std::make_shared<BubbleConfigModule>())
        .After(std::make_shared<LevelConfigModule>())
        .After(std::make_shared<LevelRecordModule>())
        .After(std::make_shared<CoinLevelConfigModule>())
        .After(m_sceneLoader)
        .InterruptWhenErrorHappened(false);
    _loader = std::make_unique<runtime::ModuleLoader>(config.Build());
    // These callbacks hold a plain pointer to the launcher, which owns the loader they are
    // attached to.
    _loader->ProgressCallback().Add([this](float fraction) { OnProgressChanged(fraction); });
    _loader->CompletedCallback().Add([this] { OnCompleted(); });
    // The recording's handle is kept under the module's address until the end callback takes it
    // out again.
    _loader->OnModuleStartCallback().Add([this](runtime::Module& module) {
        moduleHandles[&module] = PerformanceEngine::StartRecordingLoadingTime({kBetweenLevels, 0, 0}, Scenes::Splash);
        hooks::Call(FoundationServices::Get().OnStepStarted, module);
    });
    _loader->OnModuleEndCallback().Add([this](runtime::Module& module, runtime::Loader::ErrorCode code) {
        // A module without a recorded start skips the timing but still reports its end to the
        // hook.
        if (auto found = moduleHandles.find(&module); found != moduleHandles.end()) {
            PerformanceEngine::StopRecordingLoadingTime(found->second);
            moduleHandles.erase(found);
        }
        hooks::Call(FoundationServices::Get().OnStepEnded, module, code != runtime::Loader::ErrorCode::Ok);
    });
    runtime::ModuleLoader::SetDebugLog(Quenmark::Log::DEBUG());
}

void Launcher::Start() {
    // OnCompleted sets the first-open flag, so the start time is stamped again on each launch
    // until one gets through the loading.
    if (RoleComponent* role = GameManager::Role(); role != nullptr && !role->AppFirstOpen()) {
        role->SetStartedTime(engine::Engine::Current().Wall().UtcNowMs());
    }
    Analytics::Get().AppOpen();
    hooks::Call(FoundationServices::Get().InitializeAdMediation);
    Analytics::Get().SplashEnter();
    Analytics::Get().SendOpenGLType();
}

void Launcher::WaitingForLoadingCompleted() {
    engine::Handle<Launcher> self(this);
    // The lambda captures nothing and takes the handle as a parameter, because parameters are
    // copied into the coroutine's frame while captures would die with the temporary lambda at the
    // first suspension.
    engine::Forget([](engine::Handle<Launcher> launcher) -> engine::Task<void> {
        co_await Delay(1.5f, false);
        // The launcher may have been destroyed during the delay, so the handle is tested again
        // after each wait before it is used.
        if (!launcher) {
            co_return;
        }
        // The stored mark limits this event to one per installation, whether or not the player
        // goes on to accept the privacy dialog.
        if (engine::PlayerPrefs::GetInt(KeyAnalyticsAppFirstOpen, 0) == 0) {
            engine::PlayerPrefs::SetInt(KeyAnalyticsAppFirstOpen, 1);
            Analytics::Get().AppFirstOpen();
        }
        // Any value but 0 counts as accepted and goes straight to the loading, with no dialog.
        if (engine::PlayerPrefs::GetInt(KeyPrivacy, 0) != 0) {
            launcher->StartLoader();
            co_return;
        }
        Analytics::Get().PrivacyDialogShown();
        co_await Delay(0.1f, true);
        // With no dialog hook set, the coroutine ends here and the loader is not started.
        if (!launcher || !FoundationServices::Get().OpenPrivacyDialog) {
            co_return;
        }
        // The dialog stores the acceptance itself; its continuation goes on with the loading.
        hooks::Call(FoundationServices::Get().OpenPrivacyDialog, [launcher] {
            if (launcher) {
                launcher->StartLoader();
            }
        });
    }(self));
}

// Can be reached from the stored acceptance or from the dialog's continuation; the flag makes
// every call after the first do nothing.
void Launcher::StartLoader() {
    if (m_started) {
        return;
    }
    // Set before the coroutine begins, so a second call made while it still waits for the
    // performance engine is turned away too.
    m_started = true;
    engine::Handle<Launcher> self(this);
    engine::Forget([](engine::Handle<Launcher> launcher) -> engine::Task<void> {
        co_await PerformanceEngine::WaitForCompletion();
        if (!launcher) {
            co_return;
        }
        // The group is opened after the wait and just before the loader starts, so the time spent
        // in the privacy dialog is not part of it.
        launcher->m_group =
            PerformanceEngine::StartLoadingGroup({kFirstRun, kUserTotalWait, Connectivity()}, Scenes::Splash);
        // The callback below takes a copy of the number and so does not depend on the launcher.
        const std::uint64_t group = launcher->m_group;
        // Has to be attached before Start, or a chain that completes at once would leave the group
        // open.
        launcher->_loader->CompletedCallback().Add([group] { PerformanceEngine::StopLoadingGroup(group); });
        launcher->_loader->Start();
    }(self));
}

void Launcher::OnProgressChanged(float fraction) {
    // The text never shows less than 5%: a fraction of 0.0 gives 5% and 0.5 gives 50%. The hook
    // below still receives the fraction unchanged.
    const int percent = static_cast<int>(std::max(0.05f, fraction) * 100.0f);
    progressTex = Language::Loading() + std::to_string(percent) + "%";
    hooks::Call(FoundationServices::Get().OnProgress, fraction);
}

// Runs at the end of the module chain. The role's first-open flag and open count are updated even
// when the first scene did not load.
void Launcher::OnCompleted() {
    hooks::Call(FoundationServices::Get().StartConversionEvents);
    Analytics::Get().SplashExit();
    if (RoleComponent* role = GameManager::Role()) {
        role->SetAppFirstOpen(true);
        role->SetAppOpenCount(role->AppOpenCount() + 1);
    }
    // The chain is built not to stop at errors, so reaching this point does not prove that the
    // scene loader succeeded.
    if (m_sceneLoader->IsCompleted()) {
        m_sceneLoader->ActiveScene();
        auto load = m_sceneLoader->SceneInstance.Load;
        // The hook is tied to the load operation's completion rather than called straight after
        // ActiveScene.
        load->OnCompleted([](engine::AsyncOperation&) { hooks::Call(FoundationServices::Get().OnFirstSceneActive); });
    } else {
        engine::Console::LogError("[Launcher]:the first scene did not load");
    }
}

void AutoRegistry::InitializedWhenBeforeSplashScreen() { runtime::OrvanSyncContext::Install(); }

// The game's hub is built first, then the services are initialized in this fixed order.
void AutoRegistry::InitializedWhenBeforeSceneLoad() {
    GameManager::InitializeGame();
    // The four modules are locals and are destroyed when this method returns, so their
    // OnInitialized must not leave references to them behind.
    PerformanceServiceModule performance;
    performance.OnInitialized();
    runtime::MemoryAdviceModule memory;
    memory.OnInitialized();
    runtime::DynamicPerformanceServiceModule dynamic;
    dynamic.OnInitialized();
    runtime::Target33CompatModule target;
    target.OnInitialized();
}

void AutoRegistry::AddTo(runtime::StartupRegistry& registry) {
    registry.AddMethod("AutoRegistry.InitializedWhenBeforeSplashScreen", {0}, {engine::LoadPhase::BeforeSplashScreen},
                       [] { InitializedWhenBeforeSplashScreen(); });
    registry.AddMethod("AutoRegistry.InitializedWhenBeforeSceneLoad", {0}, {engine::LoadPhase::BeforeSceneLoad},
                       [] { InitializedWhenBeforeSceneLoad(); });
}

// The context's install is added for the subsystem phase, ahead of the two methods from AddTo. The
// device registrations at the end run directly in this call and not at a load phase.
void AutoRegistry::AddGameHooks(runtime::StartupRegistry& registry) {
    registry.AddMethod("SyncContextUtil.Install", {0}, {engine::LoadPhase::SubsystemRegistration},
                       [] { runtime::SyncContextUtil::Install(); });
    AddTo(registry);
    runtime::RegisterDeviceStandIns();
    engine::AndroidBuildStandIn::Register();
    engine::MemoryAdviceNative::Register();
    engine::ThermalNative::Register();
}

engine::SceneObject* GameManager::CreateMainCamera() {
    engine::SceneObject* camera = hooks::Call(FoundationServices::Get().MakeMainCamera);
    // The default camera is made only when the hook supplies none. A camera from the hook is used
    // as it comes, without this tag or the call that keeps it across scenes.
    if (camera == nullptr) {
        camera = engine::SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->DontDestroyOnLoad();
    }
    MainCamera = engine::Handle<engine::SceneObject>(camera);
    return camera;
}

// The order matters: the screen's width is needed to place the hub, and the hub must exist before
// the notification object can become its child.
void GameManager::InitializeGame() {
    engine::Input::SetMultiTouchEnabled(false);
    runtime::devtools::DebugBox::SetLogCache(false);
    DataPaths::Initialize();
    const float physicWidth = hooks::Call(FoundationServices::Get().InitializeScreen);
    // The hub: "GameManager" with the profile on "Role", the manager and the drawing host.
    GameManager* manager = CreateHub();
    // The hub is shifted left by the screen's physical width, so a width of 10 puts it at x = -10.
    manager->gameObject()->SetPosition({-physicWidth, 0, 0});
    CreateMainCamera();
    hooks::Call(FoundationServices::Get().MakeAudioManager);
    engine::SceneObject* notifications = engine::SceneObject::Create("NotificationManager");
    notifications->SetParent(manager->gameObject());
    sNotificationSender = hooks::Call(FoundationServices::Get().MakeNotificationSender, notifications);
    DebutSet = Playground::DebutData::ReadDebutData();
    // The display language comes from the device at every start; nothing stores it.
    Locale::Initialize();
}

// Hands control to the splash scene's launcher; when no object carries the tag, nothing is
// started.
void GameManager::Start() {
    if (engine::SceneObject* object = engine::SceneObject::FindWithTag("Launcher")) {
        if (auto* launcher = object->GetComponent<Launcher>()) {
            launcher->WaitingForLoadingCompleted();
        }
    }
}

} // namespace game
