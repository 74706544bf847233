#pragma once

#include "engine/core/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace runtime {

enum class LoadState { Idle = 0, Loading = 1, Completed = 2, Error = 3 };

namespace Loader {
enum class ErrorCode { Ok = 0, UnknownError = 1 };
}

class ModuleLoader;

/// One step of the start-up sequence. Runs once; the loader holds it by shared pointer because the
/// step's work may still be running when the loader is gone.
class Module : public std::enable_shared_from_this<Module> {
public:
    virtual ~Module() = default;

    /// The step's name in log lines.
    virtual std::string Name() const = 0;
    /// The step's weight in progress units (positive).
    virtual std::int32_t Total() const = 0;
    /// Units done.
    virtual std::int32_t Progress() const { return _progress; }

    /// While the step is loading: progress becomes `progress`, kept within 0 and Total.
    void PostProgress(std::int32_t progress);

    bool IsStarted() const noexcept { return _state != LoadState::Idle; }
    bool IsCompleted() const noexcept { return _state == LoadState::Completed; }
    bool IsError() const noexcept { return _state == LoadState::Error; }
    LoadState State() const noexcept { return _state; }

    /// Runs the step: Loading, then Completed when its work succeeds or Error when it throws (the
    /// error is logged, never raised). A step whose work completes at once is Completed on return.
    /// Called by the loader, which does not await it; a step owned by a shared pointer keeps itself
    /// alive until it ends.
    engine::Task<void> LoadModule();

protected:
    /// The step's work; the rest of the step continues on the main thread once it completes.
    virtual engine::Task<void> LoadLogic() = 0;

private:
    friend class ModuleLoader;
    static engine::Task<void> Run(Module& self, std::shared_ptr<Module> keepAlive);

    std::int32_t _progress = 0;
    LoadState _state = LoadState::Idle;
};

} // namespace runtime
