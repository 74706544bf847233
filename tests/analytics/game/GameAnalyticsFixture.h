#pragma once

#include "../framework/AnalyticsFixture.h"
#include "analytics/game/GameAnalytics.h"
#include "analytics/game/PutonConfig.h"
#include "analytics/game/PutonManager.h"
#include "engine/formats/CultureInfo.h"
#include "engine/platform/SystemInfo.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"

#include <string>
#include <vector>

namespace analytics_test {

/// The analytics module ready over two fake backends, the game's catalogue installed behind the
/// facade and a hub with its player profile.
struct GameAnalyticsTest : AnalyticsTest {
    game::RoleComponent* role = nullptr;

    GameAnalyticsTest() {
        game::GameAnalytics::Install();
        WithFakeServices();
        BootReady();
        game::GameManager::CreateHub();
        role = game::GameManager::Role();
        main->events.clear();
        journal.lines.clear();
    }
    ~GameAnalyticsTest() override {
        game::Analytics::Install(nullptr);
        game::FoundationServices::Get().Clear();
    }

    /// The events the analytics backend received, without the two standard parameters.
    std::vector<Kelvra::EventInfo> Sent() const {
        std::vector<Kelvra::EventInfo> sent = main->events;
        for (auto& event : sent) {
            EXPECT_GE(event.Parameters.size(), 2u);
            EXPECT_EQ(event.Parameters[event.Parameters.size() - 2].Key, "lib_net_status");
            EXPECT_EQ(event.Parameters.back().Key, "lib_event_timestamp");
            event.Parameters.erase(event.Parameters.end() - 2, event.Parameters.end());
        }
        return sent;
    }
    /// "key=value" lines of what the backend was told as user properties.
    std::vector<std::string> Properties() const {
        std::vector<std::string> properties;
        for (const auto& line : journal.lines) {
            if (line.rfind("main property ", 0) == 0) {
                properties.push_back(line.substr(14));
            }
        }
        return properties;
    }
};

} // namespace analytics_test
