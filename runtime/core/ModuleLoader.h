#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "runtime/async/HandlerList.h"
#include "runtime/core/Module.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace runtime {

/// A behaviour whose scene object survives scene loads.
class LoaderScript final : public engine::Behaviour {
public:
    void Awake() override;
};

/// Runs the start-up steps: each pass, once per frame on the shared routine host, starts every step
/// whose condition holds, reports progress and the end of each step, and completes when every step
/// has. A failed step counts as done with full progress unless the loader interrupts on errors.
/// Main thread only.
class ModuleLoader {
public:
    static constexpr const char* Tag = "ModuleLoader";
    using ModulePtr = std::shared_ptr<Module>;

    struct LoadUnit {
        ModulePtr Module;
        std::function<bool()> _whenStarted;
        bool ShouldStarted() const { return Module->State() == LoadState::Idle && _whenStarted(); }
    };

    /// The builder. Each condition captures the target and the parallel group as they are at the call.
    class LoaderConfig {
    public:
        /// Starts when the current target has completed (at once without one); empties the group;
        /// becomes the target.
        LoaderConfig& After(ModulePtr step);
        /// Starts when the current target has completed (at once without one); joins the group.
        LoaderConfig& Also(ModulePtr step);
        /// Starts when every member of the group has completed (at once for an empty group); empties
        /// the group; becomes the target.
        LoaderConfig& AfterAll(ModulePtr step);
        /// A failed step stops the loader silently instead of being passed over.
        LoaderConfig& InterruptWhenErrorHappened(bool interrupt);
        ModuleLoader Build() const;

    private:
        std::vector<LoadUnit> LoadUnits;
        ModulePtr _targetModule;
        std::vector<ModulePtr> _parallaxModules;
        bool InterruptedWhenOccurError = false;
    };

    static LoaderConfig WithConfig() { return {}; }

    ModuleLoader(std::vector<LoadUnit> units, bool interruptedWhenOccurError);
    ModuleLoader(ModuleLoader&&) noexcept = default;
    ModuleLoader& operator=(ModuleLoader&&) noexcept;
    /// A loader destroyed while loading reports nothing further; steps already running go on.
    ~ModuleLoader();

    /// Runs the first pass inside the call, each later pass at the end of a frame. Only once.
    void Start();
    bool IsStarted() const noexcept;
    /// True until the loading routine has ended (completed or interrupted), once started.
    bool IsRunning() const noexcept;

    /// The sum of every step's progress over the sum of their totals; 1 when every step is done.
    HandlerList<float>& ProgressCallback() noexcept;
    HandlerList<>& CompletedCallback() noexcept;
    HandlerList<Module&>& OnModuleStartCallback() noexcept;
    HandlerList<Module&, Loader::ErrorCode>& OnModuleEndCallback() noexcept;

    /// Whether loader and steps write their log lines (shared by all loaders, off by default).
    static void SetDebugLog(bool show) noexcept;
    static bool IsDebugLog() noexcept;
    static void DebugLog(std::string_view text);
    static void ErrorLog(std::string_view text);

private:
    struct Shared;
    static engine::Routine Run(std::shared_ptr<Shared> shared);
    void Abandon() noexcept;

    // Shared with the loading routine, so neither outlives what it reads.
    std::shared_ptr<Shared> m_shared;
};

} // namespace runtime
