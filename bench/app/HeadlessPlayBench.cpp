// Whole headless plays of the first 20 shipped levels by the scripted player, frames stepped as
// fast as they run (1/60 s of game time each). One iteration plays the 20 levels once, each from
// its load to its victory or defeat; items are plays, so items_per_second is plays per second.
//
// Set up once as the start-up chain leaves the game: the shipped settings and catalogue, the hub
// and the play scene. Level records are not opened: nothing is written to disk while timing.
#include "app/HeadlessPlayer.h"
#include "app/PlayScene.h"

#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/field/BubbleScreen.h"
#include "game/field/FieldSettings.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/LevelResources.h"
#include "game/foundation/Quenmark.h"
#include "game/foundation/RoleComponent.h"
#include "game/foundation/Scenes.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

namespace {

using game::app::HeadlessPlayer;

constexpr int Levels = 20;

struct Host final : engine::Behaviour {};

struct Game {
    engine::ScopedTempDataDir dataDir;
    engine::Engine engine;
    std::unique_ptr<game::GameSettings> settings;
    game::play::Session* session = nullptr;

    Game() {
        engine::Console::SetPrintEnabled(false);
        game::BubbleScreen::Configure(game::ScreenFacts{});
        game::InstallFieldSettingsSavers();
        if (std::optional<game::GameSettings> loaded = game::GameSettings::Load()) {
            settings = std::make_unique<game::GameSettings>(std::move(*loaded));
        }
        Quenmark::LoadBubbleConfigs(settings.get());
        game::GameManager::CreateHub();
        auto* loader = engine::SceneObject::Create("CatalogueLoader")->AddComponent<Host>();
        loader->StartCoroutine(game::LevelResources::Assets().LoadLevelAsync());
        for (int i = 0; i < 600 && game::LevelResources::LevelCount() < Levels; ++i) {
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        game::app::GameScenes::Register(engine.Scenes());
        game::ScenesExtension::OpenScene(game::Scenes::Playground, nullptr, true);
        for (int i = 0; i < 10 && session == nullptr; ++i) {
            engine.Step(HeadlessPlayer::FrameSeconds);
            if (game::app::PlayScene* scene = game::app::PlayScene::Current(); scene != nullptr) {
                session = scene->session.Get();
            }
        }
    }
};

void BM_HeadlessPlayFirst20Levels(benchmark::State& state) {
    Game game;
    if (game.session == nullptr || game::LevelResources::LevelCount() < Levels) {
        state.SkipWithError("the play scene or the shipped catalogue did not load");
        return;
    }
    HeadlessPlayer::SeedGame(7);
    HeadlessPlayer::Options options;
    options.seed = 7;
    HeadlessPlayer player(options);
    int victories = 0;
    int plays = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (int level = 0; level < Levels; ++level) {
            const int before = engine::Time::frameCount();
            if (level > 0 || plays > 0) {
                // As the session's start does for the player's level.
                game::GameManager::Role()->CurrentLevel = level;
                game.session->LoadLevel(level, false);
            }
            const HeadlessPlayer::Outcome outcome = player.Play(game.engine, 1, HeadlessPlayer::Continue::Stop);
            if (!outcome.Finished()) {
                state.SkipWithError(outcome.error.c_str());
                return;
            }
            victories += outcome.results.front().victory ? 1 : 0;
            ++plays;
            frames += engine::Time::frameCount() - before;
        }
    }
    state.SetItemsProcessed(plays);
    state.counters["victory_pct"] = benchmark::Counter(100.0 * victories / std::max(plays, 1));
    state.counters["frames/play"] = benchmark::Counter(static_cast<double>(frames) / std::max(plays, 1));
}
BENCHMARK(BM_HeadlessPlayFirst20Levels)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
