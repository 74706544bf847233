#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The engine's load phases of the process, in the order they run.
enum class LoadPhase {
    SubsystemRegistration,
    AfterAssembliesLoaded,
    BeforeSplashScreen,
    BeforeSceneLoad,
    AfterSceneLoad
};

/// Start-up hooks per load phase; within a phase they run in registration order.
class LoadPhaseHooks {
public:
    void Register(LoadPhase phase, std::string name, std::function<void()> hook);
    void Run(LoadPhase phase);
    /// Names of the hooks that ran, in order (for start-up reports and tests).
    const std::vector<std::string>& Ran() const noexcept { return m_ran; }

private:
    struct Hook {
        LoadPhase phase;
        std::string name;
        std::function<void()> run;
    };
    std::vector<Hook> m_hooks;
    std::vector<std::string> m_ran;
};

} // namespace engine
