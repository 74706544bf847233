#pragma once

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace game::app {

/// The developer overlay of a developer build, as the executable opens it: F12 opens and closes it;
/// --devtools opens it at the first scene and each --devtools-tap taps a control of it by caption,
/// in order, printing "devtools tap CAPTION". Every alert it shows is printed as
/// "devtools alert <Type> <text>". After the taps the overlay folds back and the player plays.
class DevtoolsTaps {
public:
    DevtoolsTaps(engine::Engine& engine, const Options& options);
    ~DevtoolsTaps();
    DevtoolsTaps(const DevtoolsTaps&) = delete;
    DevtoolsTaps& operator=(const DevtoolsTaps&) = delete;

    /// At the first scene; false, after naming it on stderr, when a control to tap never showed.
    bool AtFirstScene();

private:
    engine::Engine& m_engine;
    Options m_options;
    int m_keyHook = 0;
    int m_alertLines = 0;
};

} // namespace game::app
