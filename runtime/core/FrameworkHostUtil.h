#pragma once

#include "engine/core/ProcessState.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string_view>

namespace runtime {
class StartupRegistry;
}

namespace Kelvra {

/// The framework's persistent host object: making it registers the framework, and it runs the
/// framework's stepped routines.
class FrameworkHostUtil final : public engine::Behaviour {
public:
    static constexpr std::string_view HostObjectName = "Kelvra Runtime";

    /// The live host behaviour, or nullptr before Install (or after its object was destroyed).
    static FrameworkHostUtil* Instance() noexcept { return s_instance->Get(); }

    /// Creates the host object; registration runs inside, unless a K::Resolve came first.
    static void Install();
    /// Marks Install to run at the load phase before the first scene.
    static void AddTo(runtime::StartupRegistry& registry);

    void Awake() override;

private:
    static inline engine::ProcessState<engine::Handle<FrameworkHostUtil>> s_instance{
        "Kelvra::FrameworkHostUtil::s_instance"};
};

} // namespace Kelvra
