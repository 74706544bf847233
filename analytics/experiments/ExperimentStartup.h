#pragma once

#include "engine/core/Task.h"

namespace Kelvra {

/// The start-up chain's remote-configuration and experiment steps, as the game's load modules call
/// them through their seams.
class ExperimentStartup {
public:
    /// Fills the foundation seams FetchRemoteConfig and InitializeExperiments.
    static void InstallLoadSeams();

    /// Completes when the remote source's fetch has ended; throws when it failed.
    static engine::Task<void> FetchRemoteConfig();
    /// Reads the remote switches, starts the experiment client (no remote wait) and reads the groups
    /// the game asks for into ExperimentModule. Throws what the client's start throws.
    static engine::Task<void> InitializeExperiments();
};

} // namespace Kelvra
