// Repeated plays in one process, as the benchmark and the level tuner make them: a game set up
// again from the process's start plays the same games as the first, level by level and frame by
// frame, though the first one showed its one-time guides and took its draws.
#include "app/HeadlessGame.h"

#include "app/HeadlessPlayer.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace game::app::test {
namespace {

struct Play {
    bool victory = false;
    int score = 0;
    int shots = 0;
    int bulletsUsed = 0;
    int frames = 0;
    friend bool operator==(const Play&, const Play&) = default;
};

void PrintTo(const Play& p, std::ostream* os) {
    *os << "{victory " << p.victory << ", score " << p.score << ", shots " << p.shots << ", bullets " << p.bulletsUsed
        << ", frames " << p.frames << "}";
}

/// The first levels (their shot tutorials and the first booster charge among them), one seed each,
/// by one player, as the benchmark plays them.
std::vector<Play> PlayFirstLevels(HeadlessGame& game) {
    constexpr int Levels = 6;
    HeadlessPlayer::Options options;
    options.seed = 7;
    HeadlessPlayer player(options);
    std::vector<Play> plays;
    for (int level = 0; level < Levels; ++level) {
        const int before = engine::Time::frameCount();
        game.LoadLevel(level, 7);
        const HeadlessPlayer::Outcome outcome = player.Play(game.Engine(), 1, HeadlessPlayer::Continue::Stop);
        EXPECT_TRUE(outcome.Finished()) << "level " << level + 1 << ": " << outcome.error;
        if (outcome.results.empty()) {
            return plays;
        }
        const HeadlessPlayer::Result& r = outcome.results.front();
        plays.push_back({r.victory, r.score, r.shots, r.bulletsUsed, engine::Time::frameCount() - before});
    }
    return plays;
}

TEST(HeadlessGame, ARestartedGamePlaysTheSameGamesAsTheFirst) {
    std::unique_ptr<HeadlessGame> game;
    HeadlessGame::Restart(game, 6);
    ASSERT_TRUE(game->Ready());
    const std::vector<Play> first = PlayFirstLevels(*game);
    ASSERT_EQ(first.size(), 6u);

    HeadlessGame::Restart(game, 6);
    ASSERT_TRUE(game->Ready()) << "the second game loaded its play scene";
    EXPECT_EQ(PlayFirstLevels(*game), first);
}

} // namespace
} // namespace game::app::test
