// The game, headless: boots through the engine's load phases as on a phone, runs the splash's
// start-up chain on a manual clock (1/60 s a frame, as fast as it can), then lets the scripted
// player play the player's current level (or several in a row) and prints each result.
#include "analytics/experiments/ExperimentHelpers.h"
#include "analytics/game/GameReplayManager.h"
#include "analytics/game/PutonConfig.h"
#include "analytics/game/ReplayDump.h"
#include "app/GameRoot.h"
#include "app/HeadlessBuy.h"
#include "app/HeadlessPlayer.h"
#include "app/HeadlessSpin.h"
#include "app/LatestTime.h"
#include "app/Options.h"
#include "app/Presenter.h"
#if BUBBLE_DEVELOPER_TOOLS
#include "app/DevtoolsTaps.h"
#endif
#include "app/WindowTaps.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveFailures.h"
#include "engine/platform/AppUsageStandIns.h"
#include "engine/platform/RemoteConfigSdk.h"
#include "engine/platform/SdkCallLog.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/platform/UserConsentSdk.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/startup/Scenes.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "mediation/engine/requests/DatabaseHandler.h"
#include "mediation/formats/AdRulesServices.h"
#include "mediation/formats/PluginAds.h"
#include "mediation/formats/SimulatedAdViews.h"
#include "progression/challenge/DailyChallengeManager.h"
#include "runtime/archives/BasicObjectArchive.h"
#include "runtime/core/Module.h"
#include "runtime/core/StartupRegistry.h"
#include "store/game/PendingGrant.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace {

/// Real time the start-up may take to reach its first scene. Real time, not frames: the frames run as
/// fast as the work allows, so a frame count says nothing about how long slow storage may take.
constexpr std::chrono::seconds StartupRealLimit{120};

/// The start-up steps with their progress: one rewritten line on a terminal, plain lines otherwise.
class ProgressDisplay {
public:
    explicit ProgressDisplay(bool terminal) : m_terminal(terminal) {}

    void Started(const runtime::Module& module) {
        m_startedAt[module.Name()] = {Now(), std::chrono::steady_clock::now()};
        Show("started " + module.Name());
    }
    void Ended(const runtime::Module& module, bool failed) {
        const auto& [gameStart, realStart] = m_startedAt[module.Name()];
        const double took = Now() - gameStart;
        const double real =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - realStart).count();
        char line[160];
        std::snprintf(line, sizeof line, "%-22s %s in %.3f s of game time (%.1f ms)", module.Name().c_str(),
                      failed ? "FAILED" : "done", took, real);
        Line(line);
    }
    void Progress(float fraction) {
        m_percent = static_cast<int>(fraction * 100.0f);
        if (m_terminal) {
            Show("");
        }
    }
    void Line(const std::string& text) {
        if (m_terminal) {
            std::printf("\r\033[K");
        }
        if (m_startUp) {
            std::printf("start-up [%3d%%] %s\n", m_percent, text.c_str());
        } else {
            std::printf("%s\n", text.c_str());
        }
        std::fflush(stdout);
    }
    /// The start-up is over: later lines (the ads during play) go without its progress.
    void EndStartUp() { m_startUp = false; }
    void Finish() {
        if (m_terminal) {
            std::printf("\r\033[K");
            std::fflush(stdout);
        }
    }

private:
    static double Now() { return engine::Engine::Current().RealtimeSinceStartup(); }
    void Show(const std::string& text) {
        if (!m_terminal) {
            return;
        }
        std::printf("\r\033[Kloading [%3d%%] %s", m_percent, text.c_str());
        std::fflush(stdout);
    }
    bool m_terminal;
    int m_percent = 0;
    bool m_startUp = true;
    std::map<std::string, std::pair<double, std::chrono::steady_clock::time_point>> m_startedAt;
};

/// Game time the folder's latest time is recorded ahead of the clock, so a run killed at any moment
/// has stamped nothing later than the file says.
constexpr std::int64_t LatestTimeLeaseMs = 60 * 1000;

/// Records the folder's latest time; a failure is a failed save of the run.
void RecordLatestTime(std::int64_t utcMs) {
    const std::filesystem::path folder = engine::Application::persistentDataPath();
    if (const engine::FileResult written = game::app::LatestTime::Record(folder, utcMs); !written) {
        engine::SaveFailures::Failed(folder / game::app::LatestTime::FileName, written.error);
    } else {
        engine::SaveFailures::Saved(folder / game::app::LatestTime::FileName);
    }
}

/// Exit status when the data folder cannot be used or another game holds it.
constexpr int DataFolderRefused = 4;

/// The records kept at the top of the data folder (the preferences and the ObjectFiles archives see
/// to their own). The four analytics records go by the names their reporters ship with.
constexpr std::string_view TopLevelRecords[] = {
    "CoreEventRecord",
    "UserValueRecord",
    "K_Storage_IAPRecord",
    "K_Storage_MixRecord",
    game::PutonConfig::SaveFileName,
    engine::AppUsageStandIns::PackageFileName,
    game::app::LatestTime::FileName,
    OrvanMediation::DatabaseHandler::DatabaseName,
    engine::SdkCallLog::FileName,
    game::PendingGrant::FileName,
};

/// A folder where one of the top-level records goes would fail every save of it, start after start:
/// it is moved aside as a damaged record is, and the record starts anew.
void SetAsideFoldersAtRecords(const std::filesystem::path& folder) {
    engine::FileSystem& files = engine::FileSystem::Default();
    for (const std::string_view name : TopLevelRecords) {
        const std::filesystem::path record = folder / name;
        if (!files.Exists(record) || files.FileSize(record)) {
            continue;
        }
        runtime::detail::SetAsideUndecodable(files, record, "it is not a file"); // the archives' own line
    }
}

/// Takes the data folder for this run and clears the scratch files killed runs left there; nullptr
/// after saying in one line why the game cannot use the folder.
std::unique_ptr<engine::DataFolderLock> TakeDataFolder(const game::app::Options& options) {
    // A relative folder would move with the directory the game starts in: refused as a relative
    // variable is.
    std::string refusal = engine::Application::persistentDataPathRefusal();
    if (!options.dataDir.empty() && !std::filesystem::path(options.dataDir).is_absolute()) {
        refusal = "--data-dir is not an absolute path (" + options.dataDir + ")";
    }
    if (!refusal.empty()) {
        std::fprintf(stderr,
                     "bubble_game: %s: give --data-dir DIR or set BUBBLE_DATA_DIR or HOME to an absolute path; "
                     "nothing was played\n",
                     refusal.c_str());
        return nullptr;
    }
    const std::filesystem::path folder = engine::Application::persistentDataPath();
    engine::DataFolderRefusal refused;
    auto lock = engine::DataFolderLock::Take(
        folder, refused,
        std::min(engine::DataFolderLock::LongestPath, OrvanMediation::DatabaseHandler::LongestFolderPath()));
    if (!lock) {
        if (refused.inUse) {
            std::fprintf(stderr, "bubble_game: the data folder %s is in use by another game; nothing was played\n",
                         folder.c_str());
        } else {
            std::fprintf(stderr, "bubble_game: the data folder %s cannot be used: %s; nothing was played\n",
                         folder.c_str(), refused.reason.c_str());
        }
        return nullptr;
    }
    engine::RemoveStaleScratchFiles(lock->Path());
    SetAsideFoldersAtRecords(lock->Path());
    return lock;
}

/// The run's last line: where the progress was saved, or which files were not saved and why. Returns
/// the exit status: a run whose progress was not all saved has failed.
int ReportSaves(int rc) {
    const std::filesystem::path folder = engine::Application::persistentDataPath();
    const auto unsaved = engine::SaveFailures::Outstanding();
    if (unsaved.empty()) {
        if (rc == 0) {
            std::printf("progress saved in %s\n", folder.c_str());
        }
        return rc;
    }
    std::string what;
    for (const auto& [file, reason] : unsaved) {
        what += (what.empty() ? "" : "; ") + file.lexically_relative(folder).string() + " (" + reason + ")";
    }
    std::fflush(stdout);
    std::fprintf(stderr, "bubble_game: progress NOT saved in %s: %s\n", folder.c_str(), what.c_str());
    return rc != 0 ? rc : 1;
}

/// A run whose results did not reach the standard output (a full disk, a reader that went away) has
/// failed: one line on stderr says so.
int ReportOutput(int rc) {
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout) && std::cout.good()) {
        return rc;
    }
    std::fprintf(stderr, "bubble_game: the results could not be written to the standard output%s%s\n",
                 flushed ? "" : ": ", flushed ? "" : std::strerror(error));
    return rc != 0 ? rc : 1;
}

/// The ad library's start-up state as a word.
const char* StateName(OrvanMediation::MediationState state) {
    switch (state) {
    case OrvanMediation::MediationState::NotInitialized: return "NotInitialized";
    case OrvanMediation::MediationState::Initializing: return "Initializing";
    case OrvanMediation::MediationState::Initialized: return "Initialized";
    case OrvanMediation::MediationState::InitializeFailed: return "InitializeFailed";
    }
    return "?";
}

#if BUBBLE_DEVELOPER_TOOLS
/// --export-replay: the recorded shots of the folder's call log as the replay's dump "data.json".
int ExportReplay() {
    const std::filesystem::path callLog = engine::SdkCallLog::CurrentFile();
    if (!std::filesystem::exists(callLog)) {
        std::fprintf(stderr, "bubble_game: %s: no call log to export recorded shots from\n", callLog.c_str());
        return 1;
    }
    const game::ImportData data = game::ImportData::FromCallLog(callLog);
    if (data.event_list.empty()) {
        std::fprintf(stderr, "bubble_game: %s: nothing was recorded, so no shots were exported\n", callLog.c_str());
        return 1;
    }
    const std::filesystem::path dump =
        engine::Application::persistentDataPath() / game::GameReplayManager::DumpFileName;
    if (const engine::FileResult written = engine::WriteFileAtomic(dump, data.DumpText()); !written) {
        std::fprintf(stderr, "bubble_game: %s: not written: %s\n", dump.c_str(), written.error.c_str());
        return 1;
    }
    std::printf("exported %zu recorded shot%s to %s\n", data.event_list.size(), data.event_list.size() == 1 ? "" : "s",
                dump.c_str());
    return 0;
}

/// --replay: the recorded level of the dump, or none after saying in one line what is wrong.
std::optional<game::GameReplayManager::LevelData> FindReplay(const std::string& uuid) {
    using game::GameReplayManager;
    if (!GameReplayManager::ImportJson()) {
        std::fprintf(stderr, "bubble_game: %s\n", GameReplayManager::LastError().c_str());
        return std::nullopt;
    }
    for (const auto& level : GameReplayManager::levelDatas) {
        if (level.uuid == uuid) {
            return level;
        }
    }
    const std::filesystem::path dump = engine::Application::persistentDataPath() / GameReplayManager::DumpFileName;
    std::fprintf(stderr, "bubble_game: %s: no recorded level %s (%zu level%s with all their rounds)\n", dump.c_str(),
                 uuid.c_str(), GameReplayManager::levelDatas.size(),
                 GameReplayManager::levelDatas.size() == 1 ? "" : "s");
    return std::nullopt;
}

/// Starts the replay from the level map and steps until the map has gone; the exit status.
int StartReplay(engine::Engine& engine, game::app::HeadlessPlayer& player,
                const game::GameReplayManager::LevelData& level) {
    using Step = game::app::HeadlessPlayer::WindowStep;
    const std::string map = game::ScenesExtension::Name(game::Scenes::Level_B);
    engine::Scene* active = engine.Scenes().ActiveScene();
    if (active == nullptr || active->name() != map) {
        std::fprintf(stderr, "bubble_game: --replay starts from the level map; this player has not reached it yet "
                             "(play a level first)\n");
        return 1;
    }
    // The map's guides run and its windows are answered first, as a play meets them: a level posted
    // before them changes the level the map's guides see, and the level-start window they open then
    // stays over the replayed level, above the windows its end opens.
    for (int frame = 0;; ++frame) {
        const Step window = player.AnswerWindows();
        if (window.kind == Step::Kind::Unanswerable) {
            std::fprintf(stderr,
                         "bubble_game: the level map's window %s waits for an answer the scripted player "
                         "cannot give\n",
                         window.window.c_str());
            return 1;
        }
        if (!game::app::UnseenFailure().empty()) {
            return 1;
        }
        if (window.kind == Step::Kind::Clear && player.MapClear(frame)) {
            break;
        }
        if (frame >= 60 * 60) {
            std::fprintf(stderr, "bubble_game: the level map's windows did not clear; open windows: %s\n",
                         game::app::HeadlessPlayer::OpenWindowsText().c_str());
            return 1;
        }
        engine::StepAlongsideWorkers(engine, game::app::HeadlessPlayer::FrameSeconds);
    }
    if (!game::GameReplayManager::PlayGameReplay(level)) {
        std::fprintf(stderr, "bubble_game: %s: %s\n", game::GameReplayManager::DumpFileName.data(),
                     game::GameReplayManager::LastError().c_str());
        return 1;
    }
    for (int frame = 0; frame < 60 * 60; ++frame) {
        engine::Scene* now = engine.Scenes().ActiveScene();
        if (now != nullptr && now->name() != map) {
            return 0;
        }
        engine::StepAlongsideWorkers(engine, game::app::HeadlessPlayer::FrameSeconds);
    }
    std::fprintf(stderr, "bubble_game: the replayed level did not open\n");
    return 1;
}

#endif
/// The simulated full-screen page asks to be closed with its last text; the player taps its close button.
void TapClosedPages() {
    auto* page = OrvanMediation::FullScreenComponent::FirstLive();
    if (page != nullptr && page->isActiveAndEnabled() && !page->Counting() && page->adDescription != nullptr &&
        page->adDescription->text == "点击右上角关闭" && page->closeButton != nullptr) {
        game::app::TapObject(page->closeButton->gameObject());
    }
}

/// A standard stream closed by the caller (`>&-`) leaves its descriptor free, and the next file the
/// game opens (the folder's lock, the call log, a save's scratch file) would take it and receive
/// the game's lines: each closed one is opened on /dev/null first. False when that fails.
bool OpenClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free descriptor: this one, as those below it are open.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            return false;
        }
    }
    return true;
}

/// The options of this run, or the exit status when the run ends here (`--help`, a bad option).
int Parse(int argc, char** argv, game::app::Options& options) {
    if (!OpenClosedStandardStreams()) {
        return 1;
    }
    // A closed reader (`| head -1`) fails the writes instead of killing the game mid-save.
    std::signal(SIGPIPE, SIG_IGN);
    return game::app::ParseOptions(argc, argv, options);
}

/// What the options set before the engine starts: the log level, the seeds, the folders and the locale.
void ApplyOptions(const game::app::Options& options) {
    // The engine's own log lines are for debug builds; warnings and errors (a damaged file, a failed
    // save) still reach the player.
    engine::Console::SetPrintLevel(Quenmark::Log::DEBUG() ? engine::LogType::Log : engine::LogType::Warning);
    game::app::HeadlessPlayer::SeedGame(options.seed);
    Kelvra::LocalExperimentHelper::Random().seed(options.seed);
    if (!options.remoteConfig.empty()) {
        engine::RemoteConfigSdk::SetServerUrlOverride(options.remoteConfig);
    }
    if (!options.dataDir.empty()) {
        engine::Application::SetPersistentDataPath(options.dataDir);
    }
    if (!options.language.empty()) {
        engine::Application::SetDeviceLocale(options.language);
    }
}

/// The engine's clocks and pool. Headless, game time is on the wall: cool-downs, ad validity and resume
/// checks follow the stepped frames, from no earlier than the latest time the folder recorded (stamped
/// into `recordedUpTo`; `recordsClock` says whether the run may record it). A window is played in real
/// time, so it reads the system clock.
engine::EngineOptions EngineOptionsFor(bool headlessClock, std::int64_t& recordedUpTo, bool& recordsClock) {
    engine::EngineOptions engineOptions;
    recordsClock = false;
    if (headlessClock) {
        const std::filesystem::path folder = engine::Application::persistentDataPath();
        const auto start = game::app::LatestTime::StartFor(folder, engine::SystemWallClock().UtcNowMs());
        if (!start.warning.empty()) {
            std::fprintf(stderr, "bubble_game: %s\n", start.warning.c_str());
        }
        // From an even second: rules kept in whole seconds (the ad cool-downs) then fall due on the
        // same frame whatever the millisecond the run began at. Even, because game seconds round
        // halves to the even one: from an odd start a moment half a second in rounds the other way.
        const std::int64_t startMs = (start.utcMs + 1999) / 2000 * 2000;
        recordedUpTo = startMs + LatestTimeLeaseMs;
        recordsClock = !start.unreadable;
        if (start.unreadable) {
            // Kept as the other unreadable records are: the run goes on and fails on it at its end.
            engine::SaveFailures::Failed(folder / game::app::LatestTime::FileName, "it cannot be read");
        } else {
            RecordLatestTime(recordedUpTo);
        }
        engineOptions.wallClock = std::make_unique<engine::FrameWallClock>(startMs);
        // Worker results land on the same frame every run: the same seed plays the same way.
        engineOptions.lockstepPool = &engine::ThreadPool::Shared();
    } else {
        engineOptions.wallClock = std::make_unique<engine::SystemWallClock>();
    }
    return engineOptions;
}

/// Keeps the folder's latest time a lease ahead of the headless wall clock.
void KeepLatestTimeAhead(engine::Engine& engine, std::int64_t& recordedUpTo) {
    engine.AddFrameHook(engine::FramePhase::Update, [&engine, &recordedUpTo] {
        if (const std::int64_t now = engine.Wall().UtcNowMs(); now >= recordedUpTo) {
            recordedUpTo = now + LatestTimeLeaseMs;
            RecordLatestTime(recordedUpTo);
        }
    });
}

/// Wires the game into the engine with the ad backend and the consent answer the options chose.
void Install(engine::Engine& engine, runtime::StartupRegistry& registry, const game::app::Options& options) {
    game::app::GameRoot::Boot(engine, registry,
                              options.ads == "network" ? game::app::GameRoot::Ads::Network
                                                       : game::app::GameRoot::Ads::Simulated);
    engine::UserConsentSdk::SetScript(engine::UserConsentSdk::ScriptFor(options.adConsent));
}

/// What the start-up's frame hooks keep between frames (a hook runs from a copy, so not in itself) and
/// report back: the first scene reached, or the privacy dialog declined.
struct StartUpState {
    bool firstScene = false;
    bool declined = false;
    bool privacyAnswered = false;
    OrvanMediation::MediationState adState = OrvanMediation::MediationState::NotInitialized;
};

/// The splash's progress reports are the executable's own: lines on the display.
void ShowStartUpSteps(ProgressDisplay& display, StartUpState& state) {
    game::FoundationServices& services = game::FoundationServices::Get();
    services.OnStepStarted = [&](const runtime::Module& module) { display.Started(module); };
    services.OnStepEnded = [&](const runtime::Module& module, bool failed) { display.Ended(module, failed); };
    services.OnProgress = [&](float fraction) { display.Progress(fraction); };
    services.OnFirstSceneActive = [&] { state.firstScene = true; };
}

/// The first start shows the privacy window. The scripted player answers it as the README
/// promises: --accept-privacy taps accept, a terminal asks and taps accept on yes, anything else
/// stops with status 3. In a window played with the mouse the player taps it.
void AnswerPrivacy(engine::Engine& engine, const game::app::Options& options, ProgressDisplay& display,
                   StartUpState& state) {
    engine.AddFrameHook(engine::FramePhase::Update, [&] {
        const game::ui::WindowUIManager* windows = game::ui::WindowUIManager::Existing();
        if (state.declined || windows == nullptr || windows->isLock ||
            !windows->IsShow(game::ui::WindowUIConfig::UI_PrivacyDialog)) {
            return;
        }
        if (state.privacyAnswered) {
            // The tap is fed for the next frame; repeat it while the window stays.
            game::app::TapWindowButton(game::ui::WindowUIConfig::UI_PrivacyDialog, "okBtn");
            return;
        }
        if (!options.ScriptedPlayer() && !options.acceptPrivacy) {
            return;
        }
        if (options.acceptPrivacy) {
            display.Line("privacy dialog accepted (--accept-privacy)");
        } else if (isatty(STDIN_FILENO) == 0) {
            std::fprintf(stderr, "bubble_game: the privacy dialog waits for the player's acceptance, and there is no "
                                 "terminal to ask on.\nRun it again with --accept-privacy to accept the privacy policy "
                                 "and the terms of service.\n");
            state.declined = true;
            return;
        } else {
            display.Finish();
            std::printf("Privacy: the game stores your progress on this device and sends usage data.\n"
                        "Do you accept the privacy policy and the terms of service? [y/N] ");
            std::fflush(stdout);
            std::string answer;
            std::getline(std::cin, answer);
            if (answer != "y" && answer != "Y" && answer != "yes" && answer != "Yes") {
                std::fprintf(stderr, "bubble_game: the privacy dialog was not accepted; the game stops.\n");
                state.declined = true;
                return;
            }
        }
        state.privacyAnswered = true;
        game::app::TapWindowButton(game::ui::WindowUIConfig::UI_PrivacyDialog, "okBtn");
    });
}

/// Every ad step is printed; the scripted player closes a simulated page once its last text shows.
/// Each change of the ad library's start-up state is printed, with the networks it started.
void ShowAds(engine::Engine& engine, const game::app::Options& options, ProgressDisplay& display, StartUpState& state) {
    game::ads::AdRulesServices::Get().OnAdActivity = [&](const std::string& line) { display.Line(line); };
    game::ads::AdRulesServices::Get().Report = [&](const std::string& line) { display.Line(line); };
    if (options.ScriptedPlayer()) {
        engine.AddFrameHook(engine::FramePhase::Update, [] { TapClosedPages(); });
    }

    engine.AddFrameHook(engine::FramePhase::Update, [&] {
        const auto& facade = OrvanMediation::SorvelMediation::Instance();
        if (facade.MediationInitializeState() == state.adState) {
            return;
        }
        state.adState = facade.MediationInitializeState();
        std::string line = std::string("ad mediation ") + StateName(state.adState);
        if (state.adState == OrvanMediation::MediationState::Initialized) {
            std::string networks;
            for (auto platform : {OrvanMediation::Core::Platform::Facebook, OrvanMediation::Core::Platform::Admob,
                                  OrvanMediation::Core::Platform::Adx, OrvanMediation::Core::Platform::Applovin,
                                  OrvanMediation::Core::Platform::Aps}) {
                if (facade.IsPlatformSupported(platform)) {
                    networks += (networks.empty() ? "" : ", ") + OrvanMediation::ToString(platform);
                }
            }
            line += " (" + networks + ")";
        }
        display.Line(line);
    });
}

/// Boots from the splash and steps until the first scene shows; 0 there, else the exit status after
/// saying why not.
int StartUp(engine::Engine& engine, const runtime::StartupRegistry& registry, ProgressDisplay& display,
            const StartUpState& state) {
    const double bootStart = engine.RealtimeSinceStartup();
    engine.Boot("Splash");
    for (const auto& name : registry.Ran()) {
        display.Line("hook " + name);
    }
    const auto startupDeadline = std::chrono::steady_clock::now() + StartupRealLimit;
    while (!state.firstScene && !state.declined && game::app::UnseenFailure().empty() &&
           std::chrono::steady_clock::now() < startupDeadline) {
        engine::StepAlongsideWorkers(engine, game::app::HeadlessPlayer::FrameSeconds);
    }
    display.Finish();

    if (state.declined) {
        return 3;
    }
    if (!state.firstScene && !game::app::UnseenFailure().empty()) {
        std::fprintf(stderr, "bubble_game: %s\n", game::app::UnseenFailure().c_str());
        return 1;
    }
    if (!state.firstScene) {
        std::fprintf(stderr, "bubble_game: no first scene after %lld s (%d frames, %.1f s of game time)\n",
                     static_cast<long long>(StartupRealLimit.count()), engine::Time::frameCount(),
                     engine.RealtimeSinceStartup() - bootStart);
        return 1;
    }
    display.Progress(1.0f);
    engine::Scene* active = engine.Scenes().ActiveScene();
    char line[160];
    std::snprintf(line, sizeof line, "first scene %s (frame %d, %.2f s of game time)",
                  active != nullptr ? active->name().c_str() : "?", engine::Time::frameCount(),
                  engine.RealtimeSinceStartup() - bootStart);
    display.Line(line);
    display.EndStartUp();
    return 0;
}

/// The modes that take the place of play: a purchase, a spin of the wheel, or the mouse in a window.
int PlayOtherMode(engine::Engine& engine, const game::app::Options& options, game::app::Presenter& presenter) {
    if (!options.buy.empty()) {
        return game::app::BuyHeadless(engine, options.buy, std::cout);
    }
    if (options.spin) {
        return game::app::SpinHeadless(engine, std::cout);
    }
    if (!options.ScriptedPlayer()) {
        // The mouse plays until the window closes.
        while (presenter.WindowOpen() && !engine.IsQuitting()) {
            engine.Step(game::app::HeadlessPlayer::FrameSeconds);
        }
    }
    return 0;
}

/// The scripted player's options for this run.
game::app::HeadlessPlayer::Options PlayerOptionsFor(const game::app::Options& options) {
    game::app::HeadlessPlayer::Options playerOptions;
    playerOptions.seed = options.seed;
    playerOptions.show = options.show;
    playerOptions.out = &std::cout;
    if (options.window || !options.framesDir.empty()) {
        playerOptions.aimHoldFrames = game::app::HeadlessPlayer::WatchedAimHoldFrames;
    }
    // --levels N passes N levels: a lost level is played again within the count.
    playerOptions.countLevelsWon = true;
    playerOptions.challenge = options.challenge;
    return playerOptions;
}

/// Why today's challenge cannot be played, said in one line; 0 when it can (or was not asked for).
int RefuseChallenge(const game::app::Options& options) {
    if (options.challenge && !game::progression::DailyChallengeManager::Unlocked()) {
        std::fprintf(stderr, "bubble_game: the daily challenge opens at top level 13; play more levels first\n");
        return 1;
    }
    if (options.challenge && game::progression::DailyChallengeManager::IsCompleteToday()) {
        std::fprintf(stderr, "bubble_game: today's challenge is done; the next opens at 00:00\n");
        return 1;
    }
    return 0;
}

/// The mode the options chose, from the first scene on; `rc` is the status so far (a developer tool
/// that failed at the first scene skips the modes). Returns the exit status.
int PlayChosenMode(engine::Engine& engine, const game::app::Options& options, game::app::Presenter& presenter, int rc,
                   [[maybe_unused]] const std::optional<game::GameReplayManager::LevelData>& replay) {
    if (rc == 0) {
        rc = PlayOtherMode(engine, options, presenter);
    }
    game::app::HeadlessPlayer::Options playerOptions = PlayerOptionsFor(options);
    playerOptions.stopReason = &presenter.FramesError();
    if (rc == 0) {
        rc = RefuseChallenge(options);
    }
#if BUBBLE_DEVELOPER_TOOLS
    if (replay) {
        // The recorded input plays the level; the scripted player only watches it end.
        playerOptions.takeShots = false;
        playerOptions.countLevelsWon = false;
    }
#endif
    game::app::HeadlessPlayer player(playerOptions);
#if BUBBLE_DEVELOPER_TOOLS
    if (replay && rc == 0) {
        rc = StartReplay(engine, player, *replay);
    }
#endif
    const auto outcome = rc == 0 && options.ScriptedPlayer() && options.buy.empty() && !options.spin
                             ? player.Play(engine, options.levels)
                             : game::app::HeadlessPlayer::Outcome{};
    if (!game::app::UnseenFailure().empty()) {
        std::fprintf(stderr, "bubble_game: %s\n", game::app::UnseenFailure().c_str());
        rc = 1;
    } else if (!outcome.Finished()) {
        std::fprintf(stderr, "bubble_game: %s; the run stops\n", outcome.error.c_str());
        rc = 1;
    }
    return rc;
}

/// Lets background writes finish, saves, and checks the screenshot asked for; the exit status.
int Finish(engine::Engine& engine, const game::app::Options& options, const game::app::Presenter& presenter,
           bool recordsClock, int rc) {
    game::app::GameRoot::Shutdown(engine);
    // A failure is in SaveFailures, which ReportSaves below reports.
    (void)engine::PlayerPrefs::Save();
    if (recordsClock) {
        RecordLatestTime(engine.Wall().UtcNowMs());
    }
    if (rc == 0 && !presenter.FramesError().empty()) {
        std::fprintf(stderr, "bubble_game: %s\n", presenter.FramesError().c_str());
        rc = 1;
    }
    if (rc != 0 || options.screenshot.empty() || presenter.ScreenshotWritten()) {
        return ReportOutput(ReportSaves(rc));
    }
    // Only the screenshot failed: the player's progress is told first, as it stands; the run fails
    // on the screenshot whatever it says.
    (void)ReportSaves(rc);
    std::fflush(stdout);
    if (!presenter.ScreenshotError().empty()) {
        std::fprintf(stderr, "bubble_game: the screenshot %s was not written: %s\n", options.screenshot.c_str(),
                     presenter.ScreenshotError().c_str());
    } else {
        std::fprintf(stderr, "bubble_game: no settled board was shown, so no screenshot was written\n");
    }
    return ReportOutput(1);
}

} // namespace

int main(int argc, char** argv) {
    game::app::Options options;
    if (const int rc = Parse(argc, argv, options); rc >= 0) {
        return rc;
    }
    ApplyOptions(options);
    const auto dataFolder = TakeDataFolder(options);
    if (!dataFolder) {
        return DataFolderRefused;
    }
    std::optional<game::GameReplayManager::LevelData> replay;
#if BUBBLE_DEVELOPER_TOOLS
    if (options.exportReplay) {
        return ReportOutput(ExportReplay());
    }
    if (!options.replay.empty()) {
        replay = FindReplay(options.replay);
        if (!replay) {
            return 1;
        }
    }
#endif
    const bool headlessClock = !options.window;
    std::int64_t recordedUpTo = 0;
    bool recordsClock = false;
    engine::Engine engine(EngineOptionsFor(headlessClock, recordedUpTo, recordsClock));
    if (recordsClock) {
        KeepLatestTimeAhead(engine, recordedUpTo);
    }
    runtime::StartupRegistry registry;
    Install(engine, registry, options);

    std::unique_ptr<game::app::Presenter> presenter;
    try {
        presenter = std::make_unique<game::app::Presenter>(engine, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bubble_game: %s\n", error.what());
        return 1;
    }
#if BUBBLE_DEVELOPER_TOOLS
    game::app::DevtoolsTaps devtoolsTaps(engine, options);
#endif

    ProgressDisplay display(isatty(STDOUT_FILENO) != 0);
    StartUpState startUp;
    ShowStartUpSteps(display, startUp);
    AnswerPrivacy(engine, options, display, startUp);
    ShowAds(engine, options, display, startUp);

    int rc = StartUp(engine, registry, display, startUp);
    if (rc == 0) {
#if BUBBLE_DEVELOPER_TOOLS
        rc = devtoolsTaps.AtFirstScene() ? 0 : 1;
#endif
        rc = PlayChosenMode(engine, options, *presenter, rc, replay);
    }
    return Finish(engine, options, *presenter, recordsClock, rc);
}
