#pragma once

#include <span>
#include <string_view>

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

    /// One library's entry points, as the root calls them.
    struct Library {
        std::string_view folder; ///< the library's folder, which names its layer
        void (*install)();       ///< nullptr: Boot installs it, with what it is given
        void (*uninstall)();
    };

    /// Every library the game installs, lowest layer first (the layers of docs/architecture.md).
    static std::span<const Library> Libraries();
    /// Each library's Install in the order of Libraries, then what the root answers itself (the
    /// screen geometry, the booster templates, the consent and privacy windows), and registers the
    /// game's scenes with the engine. Safe to call again after Uninstall or after the reset registry
    /// cleared the seams.
    static void Install(engine::Engine& engine);
    /// Empties the seams Install and Boot filled: the root's own, then each library's Uninstall,
    /// highest layer first. The framework's container, the start-up hooks, the device stand-ins and
    /// the scenes stay (Install registers the scenes again over the same names).
    static void Uninstall();
    /// Install, then the framework's container, the ad rules, the start-up hooks of the runtime, the
    /// framework, the game, the shipped languages and the device stand-ins, installed into the
    /// engine's load phases (the engine then boots from "Splash"); and last the ads' backend
    /// (mediation/formats' Install), over what the facade and the stand-ins installed.
    static void Boot(engine::Engine& engine, runtime::StartupRegistry& registry, Ads ads = Ads::None);
    /// At exit, before the engine goes: quits, then lets background writes (stored preferences,
    /// archives) finish and post back. A finished write resumes its waiters on the main thread,
    /// which may post again, so frames run until neither the workers nor the main queue hold anything;
    /// then waits for the call log's writer to write and sync what was queued.
    static void Shutdown(engine::Engine& engine);
};

} // namespace game::app
