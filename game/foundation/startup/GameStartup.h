#pragma once

#include "engine/core/ProcessState.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "runtime/core/ModuleLoader.h"
#include "runtime/core/StartupRegistry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class SceneLoaderModule;

/// The install version: stored when the player accepts the privacy dialog, never cleared.
class VersionHandler {
public:
    static constexpr int VersionDDAAb = 98;
    static constexpr int VersionPurChasing = 106;
    static constexpr int Version319 = 109;
    static constexpr std::string_view KeyVersionCode = "app_ver__code";
    /// The installed package's version code.
    static inline engine::ProcessState<int> VersionCode{"game::GameStartup::VersionCode", 110};
    /// The application's version text.
    static std::string VersionDescription();
    static void SaveInstallVersion();
    /// -1 when it was never stored.
    static int GetInstallVersion();
};

/// The splash scene's behaviour: runs the start-up chain once the player accepted the privacy
/// dialog and activates the first scene at its end.
class Launcher final : public engine::Behaviour {
public:
    static constexpr std::string_view KeyPrivacy = "Privacy";
    static constexpr std::string_view KeyAnalyticsAppFirstOpen = "AnalyticsAppFirstOpen";
    static constexpr std::string_view PrivacyWindow = "UI-PrivacyDialog";

    /// The launcher's own object; those that close it set this to none.
    static inline engine::ProcessState<engine::Handle<engine::SceneObject>> LauncherGO{"game::Launcher::LauncherGO"};
    /// The splash scene's content: its object tagged "Launcher" with this behaviour.
    static void BuildSplashScene(engine::Scene& scene);

    std::string progressTex;
    runtime::ModuleLoader& Loader() { return *_loader; }
    int64_t Total() const { return m_total; }

    void Awake() override;
    void Start() override;
    void WaitingForLoadingCompleted();
    void StartLoader();

private:
    void OnProgressChanged(float fraction);
    void OnCompleted();
    std::unique_ptr<runtime::ModuleLoader> _loader;
    std::shared_ptr<SceneLoaderModule> m_sceneLoader;
    std::map<const runtime::Module*, std::uint64_t> moduleHandles;
    std::uint64_t m_group = 0;
    int64_t m_total = 0;
    bool m_started = false;
};

/// The game's entry: its two methods run at the engine's load phases.
class AutoRegistry {
public:
    static void InitializedWhenBeforeSplashScreen();
    static void InitializedWhenBeforeSceneLoad();
    /// Adds both methods to the start-up registry, with the runtime's hooks of those phases.
    static void AddTo(runtime::StartupRegistry& registry);
    /// The composition root's part for the foundation's start-up: the main-thread context's
    /// install, both methods above and the device stand-ins the load steps read (the Android build,
    /// memory advice, thermal). The root calls it; tests of the start-up boot through it too.
    static void AddGameHooks(runtime::StartupRegistry& registry);
};

} // namespace game
