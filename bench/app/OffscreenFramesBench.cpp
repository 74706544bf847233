// Offscreen frames of the play scene at 1080 x 1920: the drawing path lays the scene out and the
// software renderer paints it into the picture (no PNG is written). items_per_second is frames per
// second; the aim is 60. A second case times the layout alone.
//
// Set up as the start-up leaves the game: the shipped settings and catalogue, the hub, the main
// camera and the play scene with the first level on its board.
#include "app/PlayScene.h"

#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/SceneDrawer.h"
#include "engine/SceneObject.h"
#include "engine/sdl/FontChain.h"
#include "engine/sdl/OffscreenFrames.h"
#include "game/field/BubbleScreen.h"
#include "game/field/FieldSettings.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/LevelResources.h"
#include "game/foundation/Quenmark.h"
#include "game/foundation/Scenes.h"
#include "ui/windows/LoadSplashUI.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

constexpr int Width = 1080;
constexpr int Height = 1920;

struct Host final : engine::Behaviour {};

struct Game {
    engine::ScopedTempDataDir dataDir;
    engine::Engine engine;
    std::unique_ptr<game::GameSettings> settings;
    std::size_t commands = 0;

    Game() {
        engine::Console::SetPrintEnabled(false);
        game::BubbleScreen::Configure(game::ScreenFacts{});
        game::InstallFieldSettingsSavers();
        if (std::optional<game::GameSettings> loaded = game::GameSettings::Load()) {
            settings = std::make_unique<game::GameSettings>(std::move(*loaded));
        }
        Quenmark::LoadBubbleConfigs(settings.get());
        game::GameManager::CreateHub();
        game::GameManager::MainCamera = game::ui::LoadSplashUI::CreateCamera()->gameObject();
        auto* loader = engine::SceneObject::Create("CatalogueLoader")->AddComponent<Host>();
        loader->StartCoroutine(game::LevelResources::Assets().LoadLevelAsync());
        for (int i = 0; i < 600 && game::LevelResources::LevelCount() < 1; ++i) {
            engine.Step();
        }
        game::app::GameScenes::Register(engine.Scenes());
        game::ScenesExtension::OpenScene(game::Scenes::Playground, nullptr, true);
        engine.StepFrames(180); // the board comes in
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
