// Plays shipped levels with the scripted player, many seeds each, for tuning the catalogue's bullet
// counts (tools/tune_levels.py drives it) and for checking that every level can be won.
//
//   bubble_level_tuner measure --from A --to B --seeds S [--first-seed F] [--bullets N]
//       plays levels A..B (1-based; the coin levels are 1000001 on) once per seed, with the catalogue's bullet count or
//       N; one JSON line per play on standard output, with the frames it took and the bullets and
//       bubbles left when its final flurry started. Each play's closing presentation is stepped, as
//       the game's own run does: its windows would cover the next play.
//   bubble_level_tuner plays < LINES
//       plays each line "LEVEL SEED BULLETS" as measure would, one JSON line each
//   bubble_level_tuner verify --table FILE
//       plays every level of the tuning table with its winning seed; exits 1 on any defeat
//
// Reads the shipped data folder (BUBBLE_RESOURCES_DIR, else the repository's data/). Nothing is timed.
#include "app/HeadlessGame.h"
#include "app/HeadlessPlayer.h"
#include "engine/core/Time.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelResources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using game::app::HeadlessGame;
using game::app::HeadlessPlayer;

/// A play that does not end within this much game time is counted as lost.
constexpr int FrameCap = 60 * 60 * 5;

/// A 1-based level number of the normal or the coin catalogue.
bool InCatalogue(long level) {
    const long coins = static_cast<long>(game::CoinLevelManager::Ins().Assets.size());
    const long coinStart = game::LevelResources::CoinLevelStart;
    return (level >= 1 && level <= game::LevelResources::LevelCount()) ||
           (level > coinStart && level <= coinStart + coins);
}

struct Play {
    bool finished = false;
    HeadlessPlayer::Result result;
    int frames = 0; ///< from the level's load to the play's end
    /// Bullets and bubbles left when the final flurry started, −1 without one. The flurry
    /// starts when at least twice as many bullets as bubbles are left: the one place a play's
    /// course turns on its bullet count.
    int flurryLeft = -1;
    int flurryBubbles = -1;
};

/// Level indices whose play runs a guide: the shot tutorials (0-2), the booster charges (3, 10) and
/// spotlights (13, 18), the treasure spotlight of gem levels and the window of a new element.
bool RunsAGuide(int index, const game::Level& data) {
    return index <= 3 || index == 10 || index == 13 || index == 18 ||
           data.levelMode == game::LevelMode::DIAMOND_COLLECT || data.newBubble != 0;
}

Play PlayOnce(HeadlessGame& game, int level, std::uint32_t seed, std::optional<int> bullets) {
    game::Level& data = game::LevelResources::GetLevelData(level - 1);
    const int shipped = data.bulletCount;
    if (bullets) {
        data.bulletCount = *bullets;
    }
    const int before = engine::Time::frameCount();
    game.LoadLevel(level - 1, seed);
    HeadlessPlayer::Options options;
    options.seed = seed;
    options.frameCap = FrameCap;
    HeadlessPlayer player(options);
    Play play;
    const game::ScopedEventConnection flurry = game::EventBus::Instance().Register<game::ShooterMode>(
        game::Events::ID_SKILL_EVENT, game::EventCallback<game::ShooterMode>::From([&play](game::ShooterMode mode) {
            // A flurry armed once the play was decided (a gem level won with bubbles left) changes nothing.
            const game::GameManager* hub = game::GameManager::Instance();
            if (mode == game::ShooterMode::Kill && play.flurryLeft < 0 && hub != nullptr && !hub->Finished()) {
                play.flurryLeft = game::GameManager::GameData().BulletCount;
                play.flurryBubbles = game::GameManager::GameData().BubblesCount();
            }
        }));
    const HeadlessPlayer::Outcome outcome = player.Play(game.Engine(), 1, HeadlessPlayer::Continue::Stop);
    data.bulletCount = shipped;
    play.frames = engine::Time::frameCount() - before;
    play.finished = outcome.Finished() && !outcome.results.empty();
    if (!outcome.error.empty()) {
        std::fprintf(stderr, "level %d, seed %u: %s\n", level, seed, outcome.error.c_str());
    }
    if (play.finished) {
        play.result = outcome.results.front();
    }
    return play;
}

/// One play as a JSON line on standard output.
void Print(long level, long seed, std::optional<int> bullets, const Play& play) {
    nlohmann::json line{{"level", level},
                        {"seed", seed},
                        {"finished", play.finished},
                        {"victory", play.finished && play.result.victory},
                        {"bulletsUsed", play.result.bulletsUsed},
                        {"shots", play.result.shots},
                        {"stars", play.result.stars},
                        {"score", play.result.score},
                        {"frames", play.frames},
                        {"flurryLeft", play.flurryLeft},
                        {"flurryBubbles", play.flurryBubbles}};
    if (bullets) {
        line["bullets"] = *bullets;
    }
    std::cout << line.dump() << '\n' << std::flush;
}

int Usage() {
    std::fputs("usage: bubble_level_tuner measure --from A --to B --seeds S [--first-seed F] [--bullets N]\n"
               "       bubble_level_tuner plays < LINES\n"
               "       bubble_level_tuner verify --table FILE\n",
               stderr);
    return 2;
}

std::optional<long> Number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

int Measure(int argc, char** argv) {
    long from = 1, to = 1, seeds = 1, firstSeed = 1;
    std::optional<int> bullets;
    for (int i = 2; i < argc; i += 2) {
        const std::string_view option = argv[i];
        const std::optional<long> value = i + 1 < argc ? Number(argv[i + 1]) : std::nullopt;
        if (!value) {
            return Usage();
        }
        if (option == "--from") {
            from = *value;
        } else if (option == "--to") {
            to = *value;
        } else if (option == "--seeds") {
            seeds = *value;
        } else if (option == "--first-seed") {
            firstSeed = *value;
        } else if (option == "--bullets") {
            bullets = static_cast<int>(*value);
        } else {
            return Usage();
        }
    }
    // Coin levels need the whole normal catalogue loaded first.
    HeadlessGame game(to > game::LevelResources::CoinLevelStart ? 0 : static_cast<int>(to));
    if (!game.Ready() || !InCatalogue(from) || !InCatalogue(to) || from > to || seeds < 1) {
        std::fputs("bubble_level_tuner: the levels asked for are not in the catalogue\n", stderr);
        return 1;
    }
    for (long level = from; level <= to; ++level) {
        for (long seed = firstSeed; seed < firstSeed + seeds; ++seed) {
            const Play play = PlayOnce(game, static_cast<int>(level), static_cast<std::uint32_t>(seed), bullets);
            Print(level, seed, bullets, play);
        }
    }
    return 0;
}

/// Lines "LEVEL SEED BULLETS" in, one play each, levels in ascending order and each level's seeds in
/// the order measure plays them. A level whose first play runs a guide is played first with seed 1
/// when its lines start with another seed, as measure's first play was.
int Plays() {
    std::vector<std::array<long, 3>> plays;
    for (std::array<long, 3> play{}; std::cin >> play[0] >> play[1] >> play[2];) {
        if (play[1] < 1 || play[2] < 1 || (!plays.empty() && play[0] < plays.back()[0])) {
            std::fputs("bubble_level_tuner: plays takes lines LEVEL SEED BULLETS of catalogue levels in order\n",
                       stderr);
            return 1;
        }
        plays.push_back(play);
    }
    if (!std::cin.eof()) {
        return Usage();
    }
    const long last = plays.empty() ? 1 : plays.back()[0];
    HeadlessGame game(last > game::LevelResources::CoinLevelStart ? 0 : static_cast<int>(last));
    if (!game.Ready() ||
        std::any_of(plays.begin(), plays.end(), [](const auto& play) { return !InCatalogue(play[0]); })) {
        std::fputs("bubble_level_tuner: the levels asked for are not in the catalogue\n", stderr);
        return 1;
    }
    long previous = 0;
    for (const auto& [level, seed, bullets] : plays) {
        const int index = static_cast<int>(level) - 1;
        if (level != previous && seed != 1 && RunsAGuide(index, game::LevelResources::GetLevelData(index))) {
            PlayOnce(game, static_cast<int>(level), 1, std::nullopt);
        }
        previous = level;
        const Play play =
            PlayOnce(game, static_cast<int>(level), static_cast<std::uint32_t>(seed), static_cast<int>(bullets));
        Print(level, seed, static_cast<int>(bullets), play);
    }
    return 0;
}

int Verify(int argc, char** argv) {
    if (argc != 4 || std::string_view(argv[2]) != "--table") {
        return Usage();
    }
    std::ifstream file(argv[3]);
    const nlohmann::json table = nlohmann::json::parse(file, nullptr, false);
    if (table.is_discarded() || !table.contains("levels") || !table["levels"].is_array()) {
        std::fprintf(stderr, "bubble_level_tuner: %s is not a tuning table\n", argv[3]);
        return 1;
    }
    HeadlessGame game;
    if (!game.Ready()) {
        std::fputs("bubble_level_tuner: the game did not load\n", stderr);
        return 1;
    }
    int failures = 0;
    for (const nlohmann::json& entry : table["levels"]) {
        const int level = entry.value("level", 0);
        const auto seed = entry.value("seed", 0u);
        if (!InCatalogue(level)) {
            std::fprintf(stderr, "level %d: not in the catalogue\n", level);
            ++failures;
            continue;
        }
        const int shipped = game::LevelResources::GetLevelData(level - 1).bulletCount;
        if (shipped != entry.value("bulletCount", -1)) {
            std::fprintf(stderr, "level %d: the catalogue gives %d bullets, the table %d\n", level, shipped,
                         entry.value("bulletCount", -1));
            ++failures;
            continue;
        }
        // A new element's window runs in a level's first play only: a winning seed after the first
        // was played after it in the tuning, so it is here too.
        if (seed != 1 && RunsAGuide(level - 1, game::LevelResources::GetLevelData(level - 1))) {
            PlayOnce(game, level, 1, std::nullopt);
        }
        const Play play = PlayOnce(game, level, seed, std::nullopt);
        if (!play.finished || !play.result.victory) {
            std::fprintf(stderr, "level %d: seed %u %s\n", level, seed, play.finished ? "loses" : "never ends");
            ++failures;
        }
    }
    std::printf("%d levels replayed, %d failed\n", static_cast<int>(table["levels"].size()), failures);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::string_view command = argv[1];
    if (command == "measure") {
        return Measure(argc, argv);
    }
    if (command == "plays" && argc == 2) {
        return Plays();
    }
    if (command == "verify") {
        return Verify(argc, argv);
    }
    return Usage();
}
