#pragma once

#include "engine/core/Engine.h"
#include "engine/core/LoadPhase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

/// A start-up module the registry creates and initialises once at its load phase.
class IServiceModule {
public:
    virtual ~IServiceModule() = default;
    virtual void OnInitialized() = 0;
    /// Higher runs first; modules without one come after those that give one.
    virtual std::optional<std::int32_t> ExecutePriority() const { return std::nullopt; }
};

/// The marks of a start-up method: `AutoInitializerAttribute.Priority` and `RegistryTypeAttribute.LoadType`.
struct AutoInitializerAttribute {
    std::int32_t Priority = 0;
};
struct RegistryTypeAttribute {
    engine::LoadPhase LoadType = engine::LoadPhase::BeforeSceneLoad;
};

/// The start-up registry: per phase, the marked static methods highest priority first, then the
/// marked module types, higher ExecutePriority first. Registration order breaks ties.
class StartupRegistry {
public:
    using ModuleFactory = std::function<std::unique_ptr<IServiceModule>()>;

    void AddMethod(std::string name, AutoInitializerAttribute initializer, RegistryTypeAttribute registry,
                   std::function<void()> method);
    void AddModule(std::string name, RegistryTypeAttribute registry, ModuleFactory factory);

    /// Runs everything marked for the phase. A throwing item is logged and the rest still run.
    void RunPhase(engine::LoadPhase phase);
    /// Registers one engine load hook per phase that runs this registry's items.
    void InstallInto(engine::Engine& engine);

    /// Names of what ran, in order.
    const std::vector<std::string>& Ran() const noexcept { return m_ran; }
    const std::vector<std::unique_ptr<IServiceModule>>& Modules() const noexcept { return m_modules; }

private:
    struct Method {
        std::string name;
        AutoInitializerAttribute initializer;
        RegistryTypeAttribute registry;
        std::function<void()> run;
    };
    struct Module {
        std::string name;
        RegistryTypeAttribute registry;
        ModuleFactory factory;
    };
    std::vector<Method> m_methods;
    std::vector<Module> m_moduleTypes;
    std::vector<std::unique_ptr<IServiceModule>> m_modules;
    std::vector<std::string> m_ran;
};

} // namespace runtime
