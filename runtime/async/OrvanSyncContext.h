#pragma once

#include "engine/core/Dispatch.h"

#include <coroutine>
#include <functional>

namespace runtime {

/// Awaiting it continues on the given context: inline when already there, posted otherwise.
class OrvanContextAwaiter {
public:
    explicit OrvanContextAwaiter(engine::DispatchContext* context) noexcept : _context(context) {}

    bool IsCompleted() const noexcept { return _context == engine::DispatchContext::Current(); }
    void OnCompleted(std::function<void()> continuation) const;
    void GetResult() const noexcept {}
    OrvanContextAwaiter GetAwaiter() const noexcept { return *this; }

    bool await_ready() const noexcept { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> continuation) const {
        OnCompleted([continuation] { continuation.resume(); });
    }
    void await_resume() const noexcept {}

private:
    engine::DispatchContext* _context;
};

/// The framework's awaiter over any context; same behaviour as OrvanContextAwaiter.
using SynchronizationContextAwaiter = OrvanContextAwaiter;

namespace AsyncExtension {
inline SynchronizationContextAwaiter GetAwaiter(engine::DispatchContext* context) {
    return SynchronizationContextAwaiter(context);
}
} // namespace AsyncExtension

/// The runtime services' own copy of the main thread's dispatch context, captured at start-up.
class OrvanSyncContext {
public:
    /// Captures the calling thread's context and thread id. Runs on the main thread at start-up.
    static void Install();
    static engine::DispatchContext* Context() noexcept;
    static bool IsOrvanThread() noexcept;
    /// Runs the action at once on the captured context; posts it there from anywhere else.
    static void Post(std::function<void()> action);
    static OrvanContextAwaiter WaitForOrvanThread() noexcept;
    /// Throws std::runtime_error("Current Execute Not On Orvan Thread!") off the captured context.
    static void CheckOrvanContext();
    /// Forgets the captured context (tests that tear the engine down).
    static void Reset() noexcept;
};

/// The framework's copy of the captured main-thread context.
class SyncContextUtil {
public:
    static void Install();
    static engine::DispatchContext* OrvanSyncContext() noexcept;
    static void ThreadMarshaling(std::function<void()> action);
    static void Reset() noexcept;
};

} // namespace runtime
