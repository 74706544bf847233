#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game::app {

/// The executable's command line.
struct Options {
    std::string dataDir;
    int levels = 1;
    std::uint32_t seed = 1;
    bool show = false;
    bool acceptPrivacy = false;
    bool window = false;
    bool autoplay = false;
    float windowScale = 0.5f;
    std::string framesDir;
    int frameEvery = 10;
    std::string screenshot;
    std::string language;                   ///< the device language's code; empty: the environment's
    std::string remoteConfig;               ///< the remote configuration's server; empty: the setting's
    std::string replay;                     ///< the uuid of a recorded level to replay from "data.json"; empty: none
    bool exportReplay = false;              ///< write the run's recorded shots as "data.json" and stop
    std::string buy;                        ///< a good to buy instead of playing; empty: play
    bool challenge = false;                 ///< play today's daily challenge from the home bar's button
    bool spin = false;                      ///< take today's next spin of the lucky wheel instead of playing
    std::string ads = "simulated";          ///< "simulated" (the engine twins and simulated bridges) or "network"
    std::string adConsent = "not-required"; ///< the consent SDK's answer: "obtained", "denied" or "not-required"

    bool devtools = false;                 ///< open the developer overlay at the first scene
    std::vector<std::string> devtoolsTaps; ///< captions of overlay controls to tap, in order
    bool logCapture = false;               ///< the device's log capture on from the start

    /// Whether the scripted player plays (always without a window).
    bool ScriptedPlayer() const noexcept { return !window || autoplay; }
};

/// Parses the command line into `options`. Returns -1 to go on, else the exit code: 0 after
/// --help (printed on stdout), 2 after a bad option or value (one line on stderr).
int ParseOptions(int argc, char** argv, Options& options);

} // namespace game::app
