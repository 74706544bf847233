// Offscreen frames of the play scene at 1080 x 1920: the drawing path lays the scene out and the
// software renderer paints it into the picture (no PNG is written). items_per_second is frames per
// second; the aim is 60. A second case times the layout alone.
//
// Set up through the composition root as the start-up leaves the game (HeadlessGame): the shipped
// settings and catalogue, the hub and the play scene, with a main camera and the first level on its board.
#include "app/HeadlessGame.h"

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/FontChain.h"
#include "engine/sdl/OffscreenFrames.h"
#include "game/foundation/hub/GameManager.h"
#include "ui/windows/LoadSplashUI.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <stdexcept>

namespace {

constexpr int Width = 1080;
constexpr int Height = 1920;

struct Game {
    game::app::HeadlessGame headless{1};
    std::size_t commands = 0;

    Game() {
        if (!headless.Ready()) {
            throw std::runtime_error("the play scene or the shipped catalogue did not load");
        }
        game::GameManager::MainCamera = game::ui::LoadSplashUI::CreateCamera()->gameObject();
        headless.LoadLevel(0, 7);
        headless.Engine().StepFrames(180); // the board comes in
        commands = engine::SceneDrawer::Build(Width, Height).commands.size();
    }
};

/// One game for every run: the scene bookkeeping is process-wide, so a second game would not load
/// its play scene again.
Game& TheGame() {
    static Game game;
    return game;
}

void BM_OffscreenPlayFrame(benchmark::State& state) {
    Game& game = TheGame();
    engine::sdl::FontChain fonts;
    engine::sdl::OffscreenFrames frames(Width, Height, fonts);
    for (auto _ : state) {
        frames.Draw(engine::SceneDrawer::Build(Width, Height));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["commands"] = benchmark::Counter(static_cast<double>(game.commands));
}
BENCHMARK(BM_OffscreenPlayFrame)->Unit(benchmark::kMillisecond);

void BM_LayoutPlayFrame(benchmark::State& state) {
    TheGame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::SceneDrawer::Build(Width, Height));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayoutPlayFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
