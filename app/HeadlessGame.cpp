#include "app/HeadlessGame.h"

#include "app/GameRoot.h"
#include "app/HeadlessPlayer.h"
#include "app/PlayScene.h"
#include "app/WindowTaps.h"
#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/Quenmark.h"
#include "game/foundation/startup/Scenes.h"
#include "game/play/session/Session.h"
#include "ui/windows/WindowUIManager.h"

#include <optional>
#include <string>
#include <vector>

namespace game::app {

namespace {
struct Host final : engine::Behaviour {};

// Worker work (record loads and saves) lands between frames, as in the game's own run: a play's
// frames do not follow how fast the workers happened to be.
engine::EngineOptions LockstepOptions() {
    engine::EngineOptions options;
    options.lockstepPool = &engine::ThreadPool::Shared();
    return options;
}
} // namespace

HeadlessGame::HeadlessGame(int levels) : m_engine(LockstepOptions()) {
    engine::Console::SetPrintEnabled(false);
    BubbleScreen::Configure(ScreenFacts{});
    GameRoot::Install(m_engine); // the seams, savers and scenes the game installs
    if (std::optional<GameSettings> loaded = GameSettings::Load()) {
        m_settings = std::make_unique<GameSettings>(std::move(*loaded));
    }
    Quenmark::LoadBubbleConfigs(m_settings.get());
    GameManager::CreateHub();
    // The camera the game's start-up makes: a rocket's flight is stopped at its view's edge.
    GameManager::CreateMainCamera();
    auto* loader = engine::SceneObject::Create("CatalogueLoader")->AddComponent<Host>();
    loader->StartCoroutine(LevelResources::Assets().LoadLevelAsync());
    for (int i = 0;
         i < 600 && (levels <= 0 ? LevelResources::LevelCount() == 0 : LevelResources::LevelCount() < levels); ++i) {
        m_engine.Step(HeadlessPlayer::FrameSeconds);
    }
    if (m_settings == nullptr || LevelResources::LevelCount() < std::max(levels, 1)) {
        return;
    }
    // The coin catalogue, for plays of the coin levels.
    loader->StartCoroutine(CoinLevelManager::Ins().LoadLevelAsync());
    for (int i = 0; i < 600 && CoinLevelManager::Ins().Assets.empty(); ++i) {
        m_engine.Step(HeadlessPlayer::FrameSeconds);
    }
    ScenesExtension::OpenScene(Scenes::Playground, nullptr, true);
    for (int i = 0; i < 10 && m_session == nullptr; ++i) {
        m_engine.Step(HeadlessPlayer::FrameSeconds);
        if (PlayScene* scene = PlayScene::Current(); scene != nullptr) {
            m_session = scene->session.Get();
        }
    }
    if (m_session != nullptr) {
        // The level the scene opened with is played out, so that every later play starts, as
        // this one cannot, from a play that has ended: the same seed then plays the same way.
        HeadlessPlayer::Options options;
        options.seed = 0;
        HeadlessPlayer::SeedGame(options.seed);
        HeadlessPlayer(options).Play(m_engine, 1, HeadlessPlayer::Continue::Stop);
    }
}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::Restart(std::unique_ptr<HeadlessGame>& game, int levels) {
    game.reset();
    engine::ResetRegistry::ResetAll();
    game = std::make_unique<HeadlessGame>(levels);
}

void HeadlessGame::LoadLevel(int level, std::uint32_t seed) {
    // The last play's victory window would lie over the new one and catch its touches.
    if (ui::WindowUIManager* manager = ui::WindowUIManager::Existing()) {
        std::vector<std::string> open;
        for (const auto& [name, window] : manager->windows) {
            open.push_back(name);
        }
        for (const auto& name : open) {
            manager->CloseWindow(name);
        }
    }
    HeadlessPlayer::SeedGame(seed);
    // A player on this level has reached it: the bottom bar and its boosters show.
    RoleComponent* role = GameManager::Role();
    role->CurrentLevel = level;
    role->SetTopestLevel(level);
    ClearUnseenTaps(); // each play answers for its own taps
    m_session->LoadLevel(level, false);
}

} // namespace game::app
