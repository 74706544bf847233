/*
 * Gives hub tests a known starting point and a way to see what the game reports. HubTest sets up a
 * temporary data folder, a console capture and an engine, resets the process-wide statics and
 * installs a recording analytics sink; a test then calls CreateHub when it wants the game manager.
 * The sink and the loop manager stand in for real services: one stores calls in order, the other
 * forwards a cancel to a callback. Statics survive a test, so they are reset both before and after
 * it.
 */
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/guides/SkillGuide.h"
#include "game/foundation/hub/AdRulesDoor.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/ILoopManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/Session.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/levels/LevelResources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::testing {

/// Keeps what the game hands the analytics facade, in order, by event or property name.
struct RecordingAnalytics final : IGameAnalytics {
    // The defaulted comparison lets a test match a whole list of uses in one expectation.
    struct ToolUse {
        std::string tool;
        int amount;
        int current;
        bool operator==(const ToolUse&) const = default;
    };
    std::vector<std::string> events;
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<ToolUse> toolUses;
    /// Events sent with parameters, also listed by name in `events`.
    std::vector<std::pair<std::string, std::vector<Kelvra::EventParameter>>> logged;

    using IGameAnalytics::SendEvent;
    // The using-declaration keeps the base's other SendEvent overloads visible, which this
    // override would otherwise hide. The name is copied, since the view may not outlive the call.
    void SendEvent(std::string_view name) override { events.emplace_back(name); }
    void AppOpen() override { events.emplace_back("app_open"); }
    void SplashEnter() override { events.emplace_back("loading_pv"); }
    void SplashExit() override { events.emplace_back("loading_end"); }
    void AppFirstOpen() override { events.emplace_back("app_first_open"); }
    void PrivacyDialogShown() override { events.emplace_back("privacy_dialog_show"); }
    void PrivacyDialogAccept() override { events.emplace_back("privacy_dialog_accept"); }
    void AppDayActive() override { events.emplace_back("app_daily_active"); }
    void SendOpenGLType() override { events.emplace_back("OpenGLType"); }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        properties.emplace_back(name, value);
    }
    // The tool and coin counts are stored as user properties in decimal text: UserGetCoin(5) adds
    // the pair u_coin, 5 to properties and nothing to events.
    void UserGetCoin(int count) override { SetUserProperty("u_coin", std::to_string(count)); }
    void UserGetBomb(int count) override { SetUserProperty("u_tool_bomb", std::to_string(count)); }
    void UserGetRocket(int count) override { SetUserProperty("u_tool_rocket", std::to_string(count)); }
    void UserGetRainbow(int count) override { SetUserProperty("u_tool_rainbow", std::to_string(count)); }
    void UserGetLighting(int count) override { SetUserProperty("u_tool_lighting", std::to_string(count)); }
    void UserGetTool(int count) override { SetUserProperty("u_tool_all", std::to_string(count)); }
    void SendToolUse(std::string_view tool, int amount, int current) override {
        toolUses.push_back({std::string(tool), amount, current});
    }
    // Goes through Log, so it shows up in events and, with an empty parameter list, in logged.
    void OnSavePv() override { Log("save_pv", {}); }
    void OnSaveDone(int which, int cloudLevel, int cloudCoins, int mobileLevel, int mobileCoins, int button) override {
        Log("save_done", {{"which", which},
                          {"cloud_level_id", cloudLevel},
                          {"cloud_coin", cloudCoins},
                          {"mobile_level_id", mobileLevel},
                          {"mobile_coin", mobileCoins},
                          {"button", button}});
    }
    void OnSaveSuccess(int mobileLevel, int mobileCoins) override {
        Log("save_success", {{"mobile_level_id", mobileLevel}, {"mobile_coin", mobileCoins}});
    }
    void OnFetchSuccess(bool success) override { Log("fetch_core_backup", {{"result", success ? 1 : 0}}); }
    void OnSaveDemand() override { Log("save_demand", {}); }
    void OnLoginSuccess() override { Log("service_login", {}); }
    /// The free boosters used, as "UseFreeBmob 8" and "UseFreeRocket 8", to a test that listens.
    std::function<void(const std::string& use)> freeBooster;
    // Reported to the listener alone and not added to events. With no listener the call leaves no
    // trace.
    void UseFreeBmob(int level) override {
        if (freeBooster) {
            freeBooster("UseFreeBmob " + std::to_string(level));
        }
    }
    void UseFreeRocket(int level) override {
        if (freeBooster) {
            freeBooster("UseFreeRocket " + std::to_string(level));
        }
    }

    // Writes to both lists: events keeps the order among all events, logged keeps the parameters.
    void Log(std::string_view name, std::vector<Kelvra::EventParameter> parameters) {
        events.emplace_back(name);
        logged.emplace_back(name, std::move(parameters));
    }
    // Empties the records but leaves the freeBooster listener in place.
    void Clear() {
        events.clear();
        properties.clear();
        toolUses.clear();
        logged.clear();
    }
};

/// The cascade's loop manager as the hub sees it; the cascade itself lives in a layer above.
struct TestLoopManager final : ILoopManager {
    std::function<void()> onCancel;
    void CancelLoopEvent() override {
        // Calling an empty std::function throws, so a test that sets no handler needs this check.
        if (onCancel) {
            onCancel();
        }
    }
};

/// Made at first use; current from then on.
inline TestLoopManager& TestLoop() {
    // A static local of an inline function is one object for the whole program, so its state
    // carries over between tests until ResetHubStatics clears it.
    static TestLoopManager loop;
    return loop;
}

/// Puts the hub's process-wide switches and the seams back to their start values.
inline void ResetHubStatics() {
    GameManager::EnableQuit = false;
    GameManager::BubbleScore = 10;
    GameManager::FallingScore = 20;
    GameManager::MainCamera->Reset();
    GameManager::DebutSet->reset();
    // The first call also creates the loop manager, so it exists before a test makes the hub.
    TestLoop().LoopSessionId = 0;
    TestLoop().onCancel = nullptr;
    FoundationServices::Get().Clear();
    AdRulesDoor::isFirst = false;
    Session::isIgnoreOneLine = false;
}

/// A fresh data folder (so empty stored preferences), a captured console, an engine on manual
/// clocks and a recording analytics sink. The hub itself is made by CreateHub.
struct HubTest : ::testing::Test {
    // Member order matters: the engine is declared last of the three and so destroyed first, while
    // the data folder and the console capture still exist.
    engine::ScopedTempDataDir dataDir;
    engine::ConsoleCapture console;
    engine::Engine engine;
    // Not owned. Analytics holds the sink, so this pointer is valid until the destructor installs
    // nullptr.
    RecordingAnalytics* analytics = nullptr;

    HubTest() {
        ResetHubStatics();
        auto sink = std::make_unique<RecordingAnalytics>();
        // Taken before the move, which leaves sink empty.
        analytics = sink.get();
        Analytics::Install(std::move(sink));
        // Runs in the constructor body, when the data folder and the engine members are already
        // up.
        GameManager::GameData().Reset();
    }
    ~HubTest() override {
        Analytics::Install(nullptr);
        ResetHubStatics();
    }

    GameManager& CreateHub() {
        GameManager* manager = GameManager::CreateHub();
        // Drops what creating the hub reported, so a test sees just the events it causes itself.
        analytics->Clear();
        return *manager;
    }
    // Dereferenced without a check, so it relies on the engine having a manual wall clock.
    engine::ManualWallClock& Wall() { return *engine.ManualWall(); }
};

/// UTC milliseconds of a date and time.
inline std::int64_t UtcMs(int year, int month, int day, int hour = 12, int minute = 0) {
    using namespace std::chrono;
    // sys_days counts whole days from 1970-01-01 UTC, so the machine's time zone plays no part.
    const sys_days date{std::chrono::year{year} / month / day};
    // Hours and minutes are added as durations, so hour 24 simply gives midnight of the next day.
    // With the default noon, UtcMs(1970, 1, 2) is 36 hours, or 129600000.
    return duration_cast<milliseconds>((date + hours{hour} + minutes{minute}).time_since_epoch()).count();
}

} // namespace game::testing
