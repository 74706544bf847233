#include "engine/core/LoadPhase.h"

#include "engine/core/Console.h"

namespace engine {

void LoadPhaseHooks::Register(LoadPhase phase, std::string name, std::function<void()> hook) {
    m_hooks.push_back({phase, std::move(name), std::move(hook)});
}

void LoadPhaseHooks::Run(LoadPhase phase) {
    auto hooks = m_hooks;
    for (auto& hook : hooks) {
        if (hook.phase != phase) {
            continue;
        }
        m_ran.push_back(hook.name);
        try {
            hook.run();
        } catch (const std::exception& e) {
            // One failing hook must not stop the boot; engines report it and go on.
            Console::LogError("Exception in start-up hook " + hook.name + ": " + e.what());
        }
    }
}

} // namespace engine
