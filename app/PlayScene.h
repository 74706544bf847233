#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"

namespace engine {
class Scene;
class SceneManager;
} // namespace engine

namespace game {
class ApertureShooter;
class ObjectPoolManager;
namespace play {
class Session;
}
} // namespace game

namespace game::app {

/// The scenes of the game as this machine builds them: the splash, the level map ("Level_B") and
/// the play scene ("Playground"), composed in code the way the phone's scene files lay them out.
class GameScenes {
public:
    /// Registers the three scene builders with the engine's scene manager.
    static void Register(engine::SceneManager& scenes);
    /// The play scene: the session with every reference it expects, the ring gun with its two
    /// bullets, the playground pools, the board, cover, wall sprite and the UI parent with the
    /// bullet gift. The session starts the player's current level when it starts.
    static void BuildPlayScene(engine::Scene& scene);
    /// The level map: the "LevelMap" layout, whose loader builds the road of levels and opens the
    /// play scene from its level-start window, and the home icon bar at its anchor.
    static void BuildLevelMap(engine::Scene& scene);
};

/// The play scene's owner: what the play scene hands the layers below while it lives (the pool
/// manager, the play's field), and takes back when it goes.
class PlayScene final : public engine::Behaviour {
public:
    engine::Handle<play::Session> session;
    engine::Handle<ObjectPoolManager> pools;
    engine::Handle<ApertureShooter> shooter;

    /// The play scene of the running engine, or nullptr when none is loaded.
    static PlayScene* Current() noexcept;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace game::app
