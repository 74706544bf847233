// Offscreen frames of the play scene at 1080 x 1920: the drawing path lays the scene out and the
// software renderer paints it into the picture (no PNG is written). items_per_second is frames per
// second; the aim is 60. A second case times the layout alone. A third is the --frames path with
// 500 live particles over the board: each frame steps the game (the particles move), lays it out
// and paints it, as a --frames run with --frame-every 1 does before it encodes the PNG.
//
// Set up through the composition root as the start-up leaves the game (HeadlessGame): the shipped
// settings and catalogue, the hub and the play scene, with a main camera and the first level on its board.
#include "app/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/FontChain.h"
#include "engine/sdl/OffscreenFrames.h"
#include "game/foundation/hub/GameManager.h"
#include "ui/windows/LoadSplashUI.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

void BM_FramesPathWith500Particles(benchmark::State& state) {
    Game& game = TheGame();
    constexpr int Live = 500;
    engine::SceneObject* object = engine::SceneObject::Create("BenchParticles");
    object->localPosition = {0, 1, 0};
    auto* system = object->AddComponent<engine::ParticleSystem>();
    system->loop = true;
    system->duration = 1;
    system->rateOverTime = 2 * Live; // kept at Live by the cap once the first lives run out
    system->maxParticles = Live;
    system->startLifetime = {1.5f, 2.5f};
    system->startSpeed = {0.5f, 3.0f};
    system->startSize = {0.1f, 0.3f};
    system->gravityModifier = 0.1f;
    system->sizeOverLifetimeEnd = 0.3f;
    system->simulationSpace = engine::ParticleSimulationSpace::World;
    system->Play();
    game.headless.Engine().StepFrames(60); // the cap is reached
    engine::sdl::FontChain fonts;
    engine::sdl::OffscreenFrames frames(Width, Height, fonts);
    int fewest = Live;
    for (auto _ : state) {
        game.headless.Engine().Step(1.0 / 60.0);
        frames.Draw(engine::SceneDrawer::Build(Width, Height));
        fewest = std::min(fewest, system->particleCount());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["fewest_particles"] = benchmark::Counter(static_cast<double>(fewest));
    engine::Object::Destroy(object);
    game.headless.Engine().Step(1.0 / 60.0);
}
BENCHMARK(BM_FramesPathWith500Particles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
