#pragma once

#include "game/foundation/Analytics.h"
#include "game/foundation/CoinLevelManager.h"
#include "game/foundation/ExperimentModule.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/GuideComponent.h"
#include "game/foundation/LevelHardManager.h"
#include "game/foundation/LevelResources.h"
#include "game/foundation/ILoopManager.h"
#include "game/foundation/OrvanAdManager.h"
#include "game/foundation/RoleComponent.h"
#include "game/foundation/Session.h"
#include "game/foundation/SkillGuide.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"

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

/// Keeps what the game sends to analytics, in order.
struct RecordingAnalytics final : IAnalyticsSink {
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

    void SendEvent(std::string_view name) override { events.emplace_back(name); }
    void LogEvent(std::string_view name, const std::vector<Kelvra::EventParameter>& parameters) override {
        events.emplace_back(name);
        logged.emplace_back(name, parameters);
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        properties.emplace_back(name, value);
    }
    void SendToolUse(std::string_view tool, int amount, int current) override {
        toolUses.push_back({std::string(tool), amount, current});
    }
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
        if (onCancel) {
            onCancel();
        }
    }
};

/// Made at first use; current from then on.
inline TestLoopManager& TestLoop() {
    static TestLoopManager loop;
    return loop;
}

/// Puts the hub's process-wide switches and the seams back to their start values.
inline void ResetHubStatics() {
    GameManager::EnableQuit = false;
    GameManager::BubbleScore = 10;
    GameManager::FallingScore = 20;
    GameManager::MainCamera.Reset();
    GameManager::DebutSet.reset();
    TestLoop().LoopSessionId = 0;
    TestLoop().onCancel = nullptr;
    FoundationServices::Get().Clear();
    CoinLevelManager::Ins().IsCoinLevelEndHandler = nullptr;
    OrvanAdManager::isFirst = false;
    Session::isIgnoreOneLine = false;
    SkillGuide::SkillGuideType = 0;
    GuideComponent::firstGuideBombCollected = false;
    GuideComponent::firstGuideRocketCollected = false;
    GuideComponent::boomGuideMessageTip = false;
    GuideComponent::rocketGuideMessageTip = false;
    LevelHardManager::ResetForTests();
    LevelResources::ResetForTests();
    ExperimentModule::NewTreasureFreq = 5;
    ExperimentModule::isLevelIndexModify = true;
}

/// A fresh data folder (so empty stored preferences), a captured console, an engine on manual
/// clocks and a recording analytics sink. The hub itself is made by CreateHub.
struct HubTest : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::ConsoleCapture console;
    engine::Engine engine;
    RecordingAnalytics* analytics = nullptr;

    HubTest() {
        ResetHubStatics();
        auto sink = std::make_unique<RecordingAnalytics>();
        analytics = sink.get();
        Analytics::SetSink(std::move(sink));
        GameManager::GameData().Reset();
    }
    ~HubTest() override {
        Analytics::SetSink(nullptr);
        ResetHubStatics();
    }

    GameManager& CreateHub() {
        GameManager* manager = GameManager::CreateHub();
        analytics->Clear();
        return *manager;
    }
    engine::ManualWallClock& Wall() { return *engine.ManualWall(); }
};

/// UTC milliseconds of a date and time.
inline std::int64_t UtcMs(int year, int month, int day, int hour = 12, int minute = 0) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    return duration_cast<milliseconds>((date + hours{hour} + minutes{minute}).time_since_epoch()).count();
}

} // namespace game::testing
