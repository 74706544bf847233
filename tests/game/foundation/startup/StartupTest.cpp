#include "engine/core/FramePacing.h"
#include "engine/core/Input.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/HubFixture.h"
#include "game/foundation/backup/BackupManager.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/settings/Quenmark.h"
#include "game/foundation/startup/GameStartup.h"
#include "game/foundation/startup/LoadModules.h"
#include "game/foundation/startup/PerformanceEngine.h"
#include "game/foundation/startup/Scenes.h"
#include "runtime/archives/Archives.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/core/StartupRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using game::Launcher;
using game::Scenes;
using game::ScenesExtension;
using game::testing::RecordingAnalytics;

void ResetStartup() {
    engine::Resources::UnloadAll();
    game::FoundationServices::Get().Clear();
    Launcher::LauncherGO->Reset();
    game::LoadModules::RemoteConfigModule::FetchResult = game::LoadModules::FetchResult::Success;
    game::testing::ResetHubStatics();
}

/// An engine on manual clocks with the three scenes and the start-up hooks, as the executable has.
struct StartupTest : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::ConsoleCapture console;
    engine::Engine engine;
    RecordingAnalytics* analytics = nullptr;
    bool firstScene = false;
    std::vector<std::string> ended;
    std::vector<float> progress;

    StartupTest() {
        ResetStartup();
        auto sink = std::make_unique<RecordingAnalytics>();
        analytics = sink.get();
        game::Analytics::Install(std::move(sink));
        game::GameManager::GameData().Reset();
        engine.Scenes().RegisterScene("Splash", [](engine::Scene& scene) { Launcher::BuildSplashScene(scene); });
        engine.Scenes().RegisterScene("Level_B", [](engine::Scene&) { engine::SceneObject::Create("LevelMap"); });
        engine.Scenes().RegisterScene("Playground", [](engine::Scene&) {
            engine::SceneObject::Create("Playground");
            engine::SceneObject::Create("Hidden")->SetTag("DefaultOff");
        });
        game::FoundationServices::Get().OnFirstSceneActive = [this] { firstScene = true; };
        game::FoundationServices::Get().OnStepEnded = [this](const runtime::Module& module, bool) {
            ended.push_back(module.Name());
        };
        game::FoundationServices::Get().OnProgress = [this](float fraction) { progress.push_back(fraction); };
    }
    ~StartupTest() override {
        Settle();
        game::Analytics::Install(nullptr);
        runtime::OrvanSyncContext::Reset();
        runtime::SyncContextUtil::Reset();
        ResetStartup();
    }

    void Boot() {
        runtime::StartupRegistry registry;
        game::AutoRegistry::AddGameHooks(registry); // the root's part for the foundation
        registry.InstallInto(engine);
        engine.Boot("Splash");
    }
    /// Lets workers finish and their results reach the main thread.
    void Settle() {
        engine.MainQueue().DrainUntil([] { return engine::ThreadPool::Shared().Idle(); });
        engine.MainQueue().DrainUntilIdle();
    }
    /// Steps frames of 1/60 s until `done` or `frames` have passed; whether `done` holds.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) {
            engine.Step(1.0 / 60.0);
            Settle();
        }
        return done();
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(analytics->events.begin(), analytics->events.end(), event));
    }
    std::string ActiveScene() {
        engine::Scene* active = engine.Scenes().ActiveScene();
        return active != nullptr ? active->name() : std::string();
    }
};

TEST_F(StartupTest, FreshInstallWaitsForPrivacyThenStartsInThePlayScene) {
    std::function<void()> accept;
    int opened = 0;
    game::FoundationServices::Get().OpenPrivacyDialog = [&](std::function<void()> action) {
        ++opened;
        accept = std::move(action);
    };
    game::FoundationServices::Get().InitializeScreen = [] { return 7.5f; };
    game::FoundationServices::Get().StartConversionEvents = [this] { analytics->events.emplace_back("conversions"); };
    Boot();
    ASSERT_NE(game::GameManager::Instance(), nullptr);
    EXPECT_FLOAT_EQ(game::GameManager::Instance()->gameObject()->position().x, -7.5f);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    ASSERT_NE(game::GameManager::Role(), nullptr);
    EXPECT_NE(game::GameManager::MainCamera->Get(), nullptr);

    // The first-open event comes after the 1.5 s wait, the dialog 0.1 s later.
    StepUntil([] { return false; }, 60);
    EXPECT_EQ(Count("app_first_open"), 0);
    ASSERT_TRUE(StepUntil([&] { return opened == 1; }, 60));
    EXPECT_EQ(Count("app_first_open"), 1);
    EXPECT_EQ(Count("privacy_dialog_show"), 1);

    // Until accepted, the loader does not start.
    StepUntil([] { return false; }, 300);
    EXPECT_TRUE(ended.empty());
    EXPECT_FALSE(firstScene);

    // What the privacy window does on acceptance before it continues.
    engine::PlayerPrefs::SetInt(Launcher::KeyPrivacy, 1);
    game::Analytics::Get().PrivacyDialogAccept();
    game::VersionHandler::SaveInstallVersion();
    accept();
    ASSERT_TRUE(StepUntil([&] { return firstScene; }, 20000));
    EXPECT_EQ(ActiveScene(), "Playground");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Launcher::KeyPrivacy), 1);
    EXPECT_EQ(game::VersionHandler::GetInstallVersion(), game::VersionHandler::VersionCode);
    EXPECT_TRUE(game::GameManager::Role()->AppFirstOpen());
    EXPECT_EQ(game::GameManager::Role()->AppOpenCount(), 1);
    EXPECT_EQ(Count("loading_end"), 1);
    // The launcher opens with its three reports and starts the conversion counting right before
    // "loading_end"; the accepted dialog is reported.
    const auto& events = analytics->events;
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3),
              (std::vector<std::string>{"app_open", "loading_pv", "OpenGLType"}));
    const auto end = std::find(events.begin(), events.end(), "loading_end");
    ASSERT_NE(end, events.begin());
    EXPECT_EQ(*(end - 1), "conversions");
    EXPECT_EQ(Count("privacy_dialog_accept"), 1);
    EXPECT_EQ(ended.size(), 12u);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The launcher's object survives the first scene's single load; the splash is gone.
    ASSERT_NE(Launcher::LauncherGO->Get(), nullptr);
    EXPECT_EQ(Launcher::LauncherGO->Get()->GetComponent<Launcher>()->progressTex, game::Language::Loading() + "100%");
    EXPECT_EQ(engine.Scenes().GetSceneByName("Splash"), nullptr);
    // Root objects tagged "DefaultOff" stay inactive.
    engine::Scene* play = engine.Scenes().GetSceneByName("Playground");
    ASSERT_NE(play, nullptr);
    for (engine::SceneObject* root : play->GetRootGameObjects()) {
        EXPECT_EQ(root->activeSelf(), root->tag() != "DefaultOff") << root->name();
    }
    // Every recording of the chain and the start-up group was stopped.
    EXPECT_EQ(game::PerformanceEngine::Tuner().OpenCount(), 0);
    EXPECT_GE(game::PerformanceEngine::Tuner().StartedRecordings(), 13);
}

TEST_F(StartupTest, ReturningPlayerStartsOnTheLevelMapWithoutTheDialog) {
    engine::PlayerPrefs::SetInt(Launcher::KeyPrivacy, 1);
    engine::PlayerPrefs::SetInt(Launcher::KeyAnalyticsAppFirstOpen, 1);
    engine::PlayerPrefs::SetInt(game::RoleComponent::KeyAppFirstOpen, 1);
    engine::PlayerPrefs::SetInt(game::RoleComponent::KeyAppOpenCount, 2);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    int opened = 0;
    game::FoundationServices::Get().OpenPrivacyDialog = [&](std::function<void()>) { ++opened; };
    // A slow remote fetch keeps the first progress report at 5 units of 200.
    auto slow = std::make_shared<runtime::CallbackOperation<void>>();
    game::FoundationServices::Get().FetchRemoteConfig = [slow]() -> engine::Task<void> { co_await *slow; };
    std::vector<std::string> texts;
    game::FoundationServices::Get().OnProgress = [&](float) {
        texts.push_back(Launcher::LauncherGO->Get()->GetComponent<Launcher>()->progressTex);
    };
    Boot();
    ASSERT_TRUE(StepUntil([&] { return firstScene; }, 20000));
    EXPECT_EQ(ActiveScene(), "Level_B");
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Count("app_first_open"), 0);
    EXPECT_EQ(Count("privacy_dialog_show"), 0);
    EXPECT_EQ(game::GameManager::Role()->AppOpenCount(), 3);
    // The text never shows less than 5 %.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), game::Language::Loading() + "5%");
    EXPECT_EQ(texts.back(), game::Language::Loading() + "100%");
    slow->Callback();
    Settle();
}

TEST_F(StartupTest, TelemetryThatFailsToStartDoesNotHangTheSplash) {
    for (auto mode : {engine::TelemetryPlugin::StartMode::Throw, engine::TelemetryPlugin::StartMode::ReturnError}) {
        game::PerformanceServiceModule::ResetForTests();
        engine::TelemetryPlugin::Instance().SetStartModeForTests(mode);
        game::PerformanceServiceModule::StartPlugin();
        EXPECT_TRUE(game::PerformanceServiceModule::CallbackOperation()->IsCompleted());
        // Calls on a plug-in that is not running give the invalid handle and change nothing.
        EXPECT_EQ(game::PerformanceEngine::StartRecordingLoadingTime({5, 0, 0}, Scenes::Splash), 0u);
        game::PerformanceEngine::StopRecordingLoadingTime(0);
        EXPECT_EQ(game::PerformanceEngine::Tuner().OpenCount(), 0);
    }
}

TEST_F(StartupTest, FailingModulesArePassedOverAndTheChainCompletes) {
    engine::PlayerPrefs::SetInt(Launcher::KeyPrivacy, 1);
    game::FoundationServices::Get().LoadSeasonData = []() -> engine::Task<void> {
        throw std::runtime_error("season data unreadable");
        co_return;
    };
    engine::TelemetryPlugin::Instance().SetStartModeForTests(engine::TelemetryPlugin::StartMode::Throw);
    Boot();
    ASSERT_TRUE(StepUntil([&] { return firstScene; }, 20000));
    EXPECT_EQ(ActiveScene(), "Playground");
    EXPECT_EQ(ended.size(), 12u);
}

TEST_F(StartupTest, RemoteFetchThatNeverAnswersDelaysTheChainByThreeSeconds) {
    engine::PlayerPrefs::SetInt(Launcher::KeyPrivacy, 1);
    auto never = std::make_shared<runtime::CallbackOperation<void>>();
    game::FoundationServices::Get().FetchRemoteConfig = [never]() -> engine::Task<void> { co_await *never; };
    double remoteStart = -1;
    double remoteEnd = -1;
    game::FoundationServices::Get().OnStepStarted = [&](const runtime::Module& module) {
        if (module.Name() == "RemoteConfig") {
            remoteStart = engine.RealtimeSinceStartup();
        }
    };
    game::FoundationServices::Get().OnStepEnded = [&](const runtime::Module& module, bool failed) {
        if (module.Name() == "RemoteConfig") {
            remoteEnd = engine.RealtimeSinceStartup();
            EXPECT_FALSE(failed);
        }
    };
    Boot();
    ASSERT_TRUE(StepUntil([&] { return firstScene; }, 20000));
    ASSERT_GE(remoteStart, 0);
    EXPECT_GE(remoteEnd - remoteStart, 3.0);
    EXPECT_LT(remoteEnd - remoteStart, 3.2);
    never->Callback();
    Settle();
}

// Slow storage makes every worker's file operation take real time. The headless loop runs frames
// as fast as it can, but game time must not race ahead while the main thread waits on workers: the
// backup step (whose cloud fetch has a 3 s game-time limit) then takes about as much game time as the
// real time its files took, and the start-up reaches its first scene.
TEST_F(StartupTest, SlowStorageDoesNotTurnWaitsOnWorkersIntoGameTime) {
    engine::PlayerPrefs::SetInt(Launcher::KeyPrivacy, 1);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    engine::SlowFileSystem slow(engine::FileSystem::Posix(), std::chrono::milliseconds(2));
    engine::ScopedFileSystemOverride useSlow(slow);
    double backupStart = -1;
    double backupTook = -1;
    game::FoundationServices::Get().OnStepStarted = [&](const runtime::Module& module) {
        if (module.Name() == "BackupModule") {
            backupStart = engine.RealtimeSinceStartup();
        }
    };
    game::FoundationServices::Get().OnStepEnded = [&](const runtime::Module& module, bool) {
        if (module.Name() == "BackupModule") {
            backupTook = engine.RealtimeSinceStartup() - backupStart;
        }
    };
    const auto realStart = std::chrono::steady_clock::now();
    Boot();
    for (int frame = 0; frame < 36000 && !firstScene; ++frame) {
        engine::StepAlongsideWorkers(engine, 1.0 / 60.0);
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    ASSERT_TRUE(firstScene);
    ASSERT_GE(backupTook, 0);
    EXPECT_LT(backupTook, std::min(3.0, real + 0.5)) << "the backup step waited " << backupTook << " s of game time";
    // Besides the waits on workers only the launcher's 1.5 s and a few frames per step pass.
    EXPECT_LT(engine.RealtimeSinceStartup(), real + 3.0) << "real time " << real << " s";
    Settle();
}

} // namespace
