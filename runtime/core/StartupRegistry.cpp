/*
 * Collects start-up methods and module factories and runs those whose LoadType matches a phase.
 * AddMethod and AddModule only store entries; InstallInto hooks RunPhase to five engine load
 * phases. Within a phase the methods finish before the first module is created, and initialised
 * modules stay owned by the registry. An entry must be added before its phase runs, because
 * RunPhase considers only what is registered by then.
 */
#include "runtime/core/StartupRegistry.h"

#include "engine/core/Console.h"

#include <algorithm>

namespace runtime {

void StartupRegistry::AddMethod(std::string name, AutoInitializerAttribute initializer, RegistryTypeAttribute registry,
                                std::function<void()> method) {
    m_methods.push_back({std::move(name), initializer, registry, std::move(method)});
}

void StartupRegistry::AddModule(std::string name, RegistryTypeAttribute registry, ModuleFactory factory) {
    m_moduleTypes.push_back({std::move(name), registry, std::move(factory)});
}

void StartupRegistry::RunPhase(engine::LoadPhase phase) {
    // Holds pointers into m_methods, so a running method must not call AddMethod: growth could
    // move the entries.
    std::vector<const Method*> methods;
    for (auto& method : m_methods) {
        if (method.registry.LoadType == phase) {
            methods.push_back(&method);
        }
    }
    std::stable_sort(methods.begin(), methods.end(), [](const Method* a, const Method* b) {
        return a->initializer.Priority > b->initializer.Priority;
    });
    for (const Method* method : methods) {
        // Recorded before the call, so a method that throws is listed as well.
        m_ran.push_back(method->name);
        try {
            method->run();
        } catch (const std::exception& e) {
            engine::Console::LogError("start-up method " + method->name + " failed: " + e.what());
        }
    }

    struct Created {
        std::string name;
        std::unique_ptr<IServiceModule> module;
    };
    // ExecutePriority is a virtual of the instance, so the phase's modules must all exist before
    // they can be sorted.
    std::vector<Created> created;
    for (auto& type : m_moduleTypes) {
        if (type.registry.LoadType != phase) {
            continue;
        }
        try {
            created.push_back({type.name, type.factory()});
        } catch (const std::exception& e) {
            engine::Console::LogError("start-up module " + type.name + " could not be created: " + e.what());
        }
    }
    // Priorities 5, none, -1, 10 come out as 10, 5, -1, none: even a negative priority beats a
    // missing one.
    std::stable_sort(created.begin(), created.end(), [](const Created& a, const Created& b) {
        auto pa = a.module->ExecutePriority();
        auto pb = b.module->ExecutePriority();
        if (pa.has_value() != pb.has_value()) {
            return pa.has_value();
        }
        return pa.has_value() && *pa > *pb;
    });
    for (auto& item : created) {
        m_ran.push_back(item.name);
        try {
            item.module->OnInitialized();
        } catch (const std::exception& e) {
            engine::Console::LogError("start-up module " + item.name + " failed: " + e.what());
        }
        // Kept even when OnInitialized threw.
        m_modules.push_back(std::move(item.module));
    }
}

// The hooks capture this, so the registry must stay alive as long as the engine can run them.
void StartupRegistry::InstallInto(engine::Engine& engine) {
    for (auto phase : {engine::LoadPhase::SubsystemRegistration, engine::LoadPhase::AfterAssembliesLoaded,
                       engine::LoadPhase::BeforeSplashScreen, engine::LoadPhase::BeforeSceneLoad,
                       engine::LoadPhase::AfterSceneLoad}) {
        engine.LoadHooks().Register(phase, "AutoRegistry", [this, phase] { RunPhase(phase); });
    }
}

} // namespace runtime
