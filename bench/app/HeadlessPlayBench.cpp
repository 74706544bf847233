// Whole headless plays of the first 20 shipped levels by the scripted player, frames stepped as
// fast as they run (1/60 s of game time each). One iteration plays the 20 levels once, each from
// its load to its victory or defeat; items are plays, so items_per_second is plays per second, and
// frames/s and shots/s beside it are the same work in units a re-tuned catalogue does not change.
//
// Set up as the start-up chain leaves the game: the shipped settings and catalogue, the hub and the
// play scene. Each iteration plays a game set up anew from the process's start, outside the timing,
// with a player of its own: a game that went on would show no one-time guide again and play with
// the progress and the draws of the plays before, so every iteration and repetition plays the same
// games. Level records are not opened: nothing is written to disk while timing.
#include "app/HeadlessGame.h"
#include "app/HeadlessPlayer.h"
#include "engine/core/Time.h"
#include "game/foundation/levels/LevelResources.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

using game::app::HeadlessGame;
using game::app::HeadlessPlayer;

constexpr int Levels = 20;

void BM_HeadlessPlayFirst20Levels(benchmark::State& state) {
    std::unique_ptr<HeadlessGame> fresh;
    HeadlessPlayer::Options options;
    options.seed = 7;
    int victories = 0;
    int plays = 0;
    std::int64_t frames = 0;
    std::int64_t shots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessGame::Restart(fresh, Levels);
        HeadlessPlayer player(options);
        state.ResumeTiming();
        HeadlessGame& game = *fresh;
        if (!game.Ready()) {
            state.SkipWithError("the play scene or the shipped catalogue did not load");
            return;
        }
        for (int level = 0; level < Levels; ++level) {
            const int before = engine::Time::frameCount();
            game.LoadLevel(level, 7);
            const HeadlessPlayer::Outcome outcome = player.Play(game.Engine(), 1, HeadlessPlayer::Continue::Stop);
            if (!outcome.Finished()) {
                state.SkipWithError(outcome.error.c_str());
                return;
            }
            victories += outcome.results.front().victory ? 1 : 0;
            shots += outcome.results.front().shots;
            ++plays;
            frames += engine::Time::frameCount() - before;
        }
    }
    state.SetItemsProcessed(plays);
    state.counters["victory_pct"] = benchmark::Counter(100.0 * victories / std::max(plays, 1));
    state.counters["frames/play"] = benchmark::Counter(static_cast<double>(frames) / std::max(plays, 1));
    state.counters["shots/play"] = benchmark::Counter(static_cast<double>(shots) / std::max(plays, 1));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["shots/s"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessPlayFirst20Levels)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
