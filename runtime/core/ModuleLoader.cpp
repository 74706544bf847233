#include "runtime/core/ModuleLoader.h"

#include "engine/core/Console.h"
#include "engine/scene/SceneObject.h"
#include "runtime/async/OrvanContext.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace runtime {

namespace {
std::atomic<bool> g_showDebugInfo{false};

std::function<bool()> AfterTarget(const ModuleLoader::ModulePtr& target) {
    if (!target) {
        return [] { return true; };
    }
    return [target] { return target->IsCompleted(); };
}
} // namespace

void LoaderScript::Awake() { gameObject()->DontDestroyOnLoad(); }

struct ModuleLoader::Shared {
    std::vector<LoadUnit> units;
    std::vector<bool> endReported;
    bool interruptedWhenOccurError = false;
    bool started = false;
    bool ended = false;
    bool abandoned = false;
    std::int64_t total = 0;
    engine::RoutineHandle coroutine;
    HandlerList<float> progress;
    HandlerList<> completed;
    HandlerList<Module&> moduleStart;
    HandlerList<Module&, Loader::ErrorCode> moduleEnd;
};

ModuleLoader::LoaderConfig& ModuleLoader::LoaderConfig::After(ModulePtr step) {
    LoadUnits.push_back({step, AfterTarget(_targetModule)});
    _parallaxModules.clear();
    _targetModule = std::move(step);
    return *this;
}

ModuleLoader::LoaderConfig& ModuleLoader::LoaderConfig::Also(ModulePtr step) {
    LoadUnits.push_back({step, AfterTarget(_targetModule)});
    _parallaxModules.push_back(std::move(step));
    return *this;
}

ModuleLoader::LoaderConfig& ModuleLoader::LoaderConfig::AfterAll(ModulePtr step) {
    LoadUnits.push_back({step, [group = _parallaxModules] {
                             return std::all_of(group.begin(), group.end(),
                                                [](const ModulePtr& m) { return m->IsCompleted(); });
                         }});
    _parallaxModules.clear();
    _targetModule = std::move(step);
    return *this;
}

ModuleLoader::LoaderConfig& ModuleLoader::LoaderConfig::InterruptWhenErrorHappened(bool interrupt) {
    InterruptedWhenOccurError = interrupt;
    return *this;
}

ModuleLoader ModuleLoader::LoaderConfig::Build() const { return ModuleLoader(LoadUnits, InterruptedWhenOccurError); }

ModuleLoader::ModuleLoader(std::vector<LoadUnit> units, bool interruptedWhenOccurError)
    : m_shared(std::make_shared<Shared>()) {
    // A unit without a step could never run nor complete; it is left out.
    std::erase_if(units, [](const LoadUnit& unit) { return unit.Module == nullptr || !unit._whenStarted; });
    m_shared->endReported.assign(units.size(), false);
    m_shared->units = std::move(units);
    m_shared->interruptedWhenOccurError = interruptedWhenOccurError;
}

ModuleLoader& ModuleLoader::operator=(ModuleLoader&& other) noexcept {
    if (this != &other) {
        Abandon();
        m_shared = std::move(other.m_shared);
    }
    return *this;
}

ModuleLoader::~ModuleLoader() { Abandon(); }

void ModuleLoader::Abandon() noexcept {
    if (m_shared) {
        m_shared->abandoned = true;
    }
}

void ModuleLoader::Start() {
    if (m_shared->started) {
        DebugLog("Module loader already started yet!");
        return;
    }
    m_shared->started = true;
    m_shared->total = 0;
    for (const LoadUnit& unit : m_shared->units) {
        m_shared->total += unit.Module->Total();
    }
    m_shared->coroutine = IContext::OrvanContext::Instance().StartCoroutine(Run(m_shared));
}

bool ModuleLoader::IsStarted() const noexcept { return m_shared->started; }
bool ModuleLoader::IsRunning() const noexcept { return m_shared->started && !m_shared->ended; }

engine::Routine ModuleLoader::Run(std::shared_ptr<Shared> shared) {
    struct EndMark {
        Shared& shared;
        ~EndMark() { shared.ended = true; }
    } endMark{*shared};

    for (;;) {
        bool busy = false;
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < shared->units.size(); ++i) {
            LoadUnit& unit = shared->units[i];
            Module& module = *unit.Module;
            if (unit.ShouldStarted()) {
                shared->moduleStart.Raise(module);
                if (shared->abandoned) {
                    co_return;
                }
                engine::Forget(module.LoadModule());
            }
            bool passedOver = false;
            if (module.IsError()) {
                if (shared->interruptedWhenOccurError) {
                    co_return;
                }
                module._state = LoadState::Completed;
                module._progress = module.Total();
                passedOver = true;
            }
            std::int32_t progress = module.Progress();
            if (module.IsCompleted()) {
                if (!shared->endReported[i]) {
                    shared->endReported[i] = true;
                    shared->moduleEnd.Raise(module,
                                            passedOver ? Loader::ErrorCode::UnknownError : Loader::ErrorCode::Ok);
                    if (shared->abandoned) {
                        co_return;
                    }
                }
            } else {
                busy = true;
            }
            sum += progress;
        }
        // Nothing to load is complete, not 0 of 0.
        float fraction = shared->total > 0
                             ? static_cast<float>(static_cast<double>(sum) / static_cast<double>(shared->total))
                             : (busy ? 0.0f : 1.0f);
        shared->progress.Raise(fraction);
        if (shared->abandoned) {
            co_return;
        }
        if (!busy) {
            shared->completed.Raise();
            co_return;
        }
        co_yield engine::WaitForEndOfFrame{};
        if (shared->abandoned) {
            co_return;
        }
    }
}

HandlerList<float>& ModuleLoader::ProgressCallback() noexcept { return m_shared->progress; }
HandlerList<>& ModuleLoader::CompletedCallback() noexcept { return m_shared->completed; }
HandlerList<Module&>& ModuleLoader::OnModuleStartCallback() noexcept { return m_shared->moduleStart; }
HandlerList<Module&, Loader::ErrorCode>& ModuleLoader::OnModuleEndCallback() noexcept { return m_shared->moduleEnd; }

void ModuleLoader::SetDebugLog(bool show) noexcept { g_showDebugInfo.store(show, std::memory_order_relaxed); }
bool ModuleLoader::IsDebugLog() noexcept { return g_showDebugInfo.load(std::memory_order_relaxed); }

void ModuleLoader::DebugLog(std::string_view text) {
    if (IsDebugLog()) {
        engine::Console::Log(std::string(Tag) + ": " + std::string(text));
    }
}

void ModuleLoader::ErrorLog(std::string_view text) {
    if (IsDebugLog()) {
        engine::Console::LogError(std::string(Tag) + ": " + std::string(text));
    }
}

} // namespace runtime
