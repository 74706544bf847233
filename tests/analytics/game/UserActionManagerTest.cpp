/*
 * Checks how shots turn into a score, analytics events and a stored total. The manager keeps its
 * inputs and results in static members: a test fills them in, calls the per-round or per-level
 * step, and reads back the score, the bullet count, the events sent or the saved preference. Since
 * that state is shared, leftovers from an earlier shot or case are cleared or overwritten before
 * the next is judged.
 */
#include "analytics/game/UserActionManager.h"

#include "GameAnalyticsFixture.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/hub/GameData.h"

namespace analytics_test {
namespace {

using game::UserActionManager;

struct UserActionManagerTest : GameAnalyticsTest {
    // The level mode lives in the shared game data and the boss test changes it, so it is put back
    // here even when a test fails.
    ~UserActionManagerTest() override { game::GameManager::GameData().LevelMode = game::LevelMode::BUBBLE_EMIT; }

    // SetEachRound takes no arguments, so the shot's five figures must be in place before it is
    // called.
    static void Shot(int orphans, int connections, bool isSwitch, int reflexCount, int fallCount) {
        UserActionManager::orphans = orphans;
        UserActionManager::connections = connections;
        UserActionManager::isSwitch = isSwitch;
        UserActionManager::reflexCount = reflexCount;
        UserActionManager::fallCount = fallCount;
        UserActionManager::SetEachRound();
    }

    /// "name shoot_id count" for each event sent.
    std::vector<std::string> Events() const {
        std::vector<std::string> lines;
        for (const auto& event : Sent()) {
            std::string line = event.EventName;
            for (const auto& parameter : event.Parameters) {
                line += " " + std::visit(
                                  [](const auto& v) {
                                      // The choice is made at compile time because std::to_string
                                      // has no overload for a string; both branches yield
                                      // std::string, as std::visit needs one result type.
                                      if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                                          return v;
                                      } else {
                                          return std::to_string(v);
                                      }
                                  },
                                  parameter.Value);
            }
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(UserActionManagerTest, ASwappedBankShotThatDropsScoresThreeAndAHalfAndReportsInOrder) {
    role->CurrentLevel = 6;
    Shot(0, 0, false, 0, 0); // before the first match: counted only
    EXPECT_TRUE(Events().empty());
    Shot(1, 1, true, 2, 4);
    EXPECT_FLOAT_EQ(UserActionManager::score, 3.5f);
    EXPECT_EQ(UserActionManager::bulletIndex, 2);
    // Level index 6 is reported as 7, and the silent first shot still took number 1, hence "7_2".
    // Comparing whole vectors checks the order too.
    EXPECT_EQ(Events(), (std::vector<std::string>{"pop_by_switch 7_2", "pop_by_bounce 7_2 2", "drop 7_2 4"}));

    // Drops the three events above so that the next check sees the third shot alone.
    main->events.clear();
    Shot(1, 0, false, 0, 0); // a = 1: no points for the pair, nothing to report
    EXPECT_FLOAT_EQ(UserActionManager::score, 3.5f);
    EXPECT_EQ(UserActionManager::bulletIndex, 3);
    EXPECT_TRUE(Events().empty());
}

TEST_F(UserActionManagerTest, TheTotalGrowsOnlyForWinsAtTheFrontierAboveTheThirdLevel) {
    struct Case {
        int level;
        int topest;
        bool adds;
    };
    // Levels count from zero, so 3 is the fourth. The first two rows are at the frontier but too
    // low, the next two are at or past it, and the last replays a level behind it.
    const Case cases[] = {{0, 0, false}, {2, 2, false}, {3, 3, true}, {5, 4, true}, {5, 6, false}};
    for (const Case& c : cases) {
        // The trace shows the level only, so the two rows for level 5 read the same in a failure.
        SCOPED_TRACE(c.level);
        // Each case starts again from 10, so an adding one ends at 10 + 2.5 = 12.5 and doesn't
        // build on the row before.
        engine::PlayerPrefs::SetFloat(UserActionManager::ScoreKey, 10.0f);
        role->CurrentLevel = c.level;
        role->SetTopestLevel(c.topest);
        UserActionManager::score = 2.5f;
        journal.lines.clear();
        UserActionManager::SetEachLevel();
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(UserActionManager::ScoreKey), c.adds ? 12.5f : 10.0f);
        EXPECT_EQ(Properties().size(), c.adds ? 1u : 0u);
        // EXPECT_EQ doesn't stop the test, so this guards the index when no property was sent.
        if (c.adds && !Properties().empty()) {
            EXPECT_EQ(Properties()[0], "u_behav_s=12.5");
        }
    }
}

TEST_F(UserActionManagerTest, ABossLevelNeitherScoresNorChangesTheTotal) {
    game::GameManager::GameData().LevelMode = game::LevelMode::BEAT_BOSS;
    // Level 5 with the frontier at 5 passes the level conditions, which leaves the mode as the
    // reason nothing is added.
    role->CurrentLevel = 5;
    role->SetTopestLevel(5);
    Shot(2, 2, true, 1, 1);
    EXPECT_EQ(UserActionManager::score, 0.0f);
    EXPECT_EQ(UserActionManager::bulletIndex, 0);
    // A score above zero is set by hand so that a wrongly added total would show.
    UserActionManager::score = 4;
    UserActionManager::SetEachLevel();
    // The key must be absent altogether: even writing an unchanged total would fail here.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(UserActionManager::ScoreKey));
    EXPECT_TRUE(Events().empty());
}

TEST_F(UserActionManagerTest, ABehaviourIsReportedOncePerId) {
    UserActionManager::SubmitEvent(3);
    UserActionManager::SubmitEvent(3);
    UserActionManager::SubmitEvent(4);
    // Two calls with 3 and one with 4 leave two events; the flag saved under the id marks it as
    // done.
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0].EventName, "behavior_done");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("behavior_done_3"), 1);
}

} // namespace
} // namespace analytics_test
