#pragma once

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <memory>

namespace game {
struct GameSettings;
namespace play {
class Session;
}
} // namespace game

namespace game::app {

/// The game as the start-up chain leaves it for plays of the shipped levels, set up at once: the
/// shipped settings and catalogue, the hub and the play scene, in a scratch data folder that level
/// records never reach. For repeated plays by the scripted player (the benchmark, the level tuner).
class HeadlessGame {
public:
    /// Loads the catalogue until it holds at least `levels` levels (all of it when 0).
    explicit HeadlessGame(int levels = 0);
    ~HeadlessGame();

    /// Puts a new game in `game`'s place as a new process would set it up: the old game goes first,
    /// then every registered process state, so nothing a former play left (its stored progress, the
    /// one-time guides it showed, the draws it took) reaches the new one and the same seeds play the
    /// same games again.
    static void Restart(std::unique_ptr<HeadlessGame>& game, int levels = 0);

    /// False when the settings, the catalogue or the play scene did not load.
    bool Ready() const noexcept { return m_session != nullptr; }
    engine::Engine& Engine() noexcept { return m_engine; }
    play::Session& Session() noexcept { return *m_session; }

    /// Makes `level` (0-based) the player's level and loads it as the session's start does, with
    /// the game's draws seeded: the same seed plays the same way.
    void LoadLevel(int level, std::uint32_t seed);

private:
    engine::ScopedTempDataDir m_dataDir;
    engine::Engine m_engine;
    std::unique_ptr<GameSettings> m_settings;
    play::Session* m_session = nullptr;
};

} // namespace game::app
