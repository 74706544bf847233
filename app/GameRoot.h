#pragma once

namespace engine {
class Engine;
}

namespace runtime {
class StartupRegistry;
}

namespace game::app {

/// The game's composition root: what the game installs, once, for the executable and for the
/// tests. The executable calls Boot; fixtures that set up a play without the start-up chain call
/// Install. What the layers' seams answer is listed in docs/seams.md.
class GameRoot {
public:
    /// Where the boot sends the ads.
    enum class Ads {
        None,      ///< no backend: the library never starts (most tests)
        Simulated, ///< the simulated bridges of a build without the Android half
        Network,   ///< the Android path over the in-process Android half, whose networks fill after a short delay
    };

    /// Fills every seam the game answers today (the screen geometry, the playground's pools and
    /// trails, the level play's counters, the windows' camera and loaders), the field's settings
    /// savers, the shipped languages, and registers the game's scenes with the engine. Safe to call again after the
    /// reset registry cleared the seams.
    static void Install(engine::Engine& engine);
    /// Install, then the start-up hooks of the runtime, the framework, the game, the shipped
    /// languages and the device stand-ins, installed into the engine's load phases (the engine then
    /// boots from "Splash"); and the ads' backend.
    static void Boot(engine::Engine& engine, runtime::StartupRegistry& registry, Ads ads = Ads::None);
    /// At exit, before the engine goes: quits, then lets background writes (stored preferences,
    /// archives) finish and post back. A finished write resumes its waiters on the main thread,
    /// which may post again, so frames run until neither the workers nor the main queue hold anything.
    static void Shutdown(engine::Engine& engine);
};

} // namespace game::app
