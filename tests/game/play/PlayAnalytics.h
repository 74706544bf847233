#pragma once

// The analytics moments the level play reports straight to the facade, recorded for a test.

#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game::play::test {

struct PlayAnalytics final : IGameAnalytics {
    std::function<void(int level)> freeBomb;
    std::function<void(int level)> freeRocket;
    std::function<void(int level, bool replay)> victory;
    std::function<void(const std::string& level)> skip;
    std::function<void(int level)> toppest;

    /// Installs a recorder into the facade; the reset registry's turn (or Uninstall) takes it out.
    static PlayAnalytics& Install() {
        auto recorder = std::make_unique<PlayAnalytics>();
        PlayAnalytics& installed = *recorder;
        Analytics::Install(std::move(recorder));
        return installed;
    }
    static void Uninstall() { Analytics::Install(nullptr); }

    void UseFreeBmob(int level) override { Forward(freeBomb, level); }
    void UseFreeRocket(int level) override { Forward(freeRocket, level); }
    void OnVictoryEvent(int level, int, int, int, int, int, bool replay) override {
        if (victory) {
            victory(level, replay);
        }
    }
    void SkipVictory(std::string_view level) override {
        if (skip) {
            skip(std::string(level));
        }
    }
    void ToppestLevelChanged(int level) override { Forward(toppest, level); }

private:
    static void Forward(const std::function<void(int)>& to, int level) {
        if (to) {
            to(level);
        }
    }
};

} // namespace game::play::test
