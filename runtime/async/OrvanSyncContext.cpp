/*
 * Captures the dispatch context of the installing thread and brings work back to it. Two
 * independent copies are kept in atomics, one for the runtime services and one for the framework,
 * and each needs its own Install before work is marshalled. Both share one run-or-post rule, while
 * the awaiter carries the context it was made with.
 */
#include "runtime/async/OrvanSyncContext.h"

#include "engine/core/ResetRegistry.h"

#include <atomic>
#include <stdexcept>

namespace runtime {

namespace {
std::atomic<engine::DispatchContext*> g_context{nullptr};
std::atomic<int> g_threadId{0};
std::atomic<engine::DispatchContext*> g_frameworkContext{nullptr};

// Runs the action before returning when the caller is already on the target or when there is no
// target, so before Install or after Reset it runs on the calling thread. An empty action is
// skipped on either path.
void RunOrPost(engine::DispatchContext* target, std::function<void()> action) {
    if (target != nullptr && engine::DispatchContext::Current() != target) {
        target->Post([action = std::move(action)] {
            if (action) {
                action();
            }
        });
        return;
    }
    if (action) {
        action();
    }
}
} // namespace

// Posts even when the caller is already on the context, as the inline shortcut lies in
// await_ready; without a context nothing could resume the waiter later, so it continues here.
void OrvanContextAwaiter::OnCompleted(std::function<void()> continuation) const {
    if (_context == nullptr) {
        continuation();
        return;
    }
    _context->Post(std::move(continuation));
}

void OrvanSyncContext::Install() {
    // A context of an engine that is gone must not outlive it (two boots in one process).
    static const engine::ResetOnce reset{"runtime::OrvanSyncContext", [] { OrvanSyncContext::Reset(); }};
    g_context.store(engine::DispatchContext::Current());
    g_threadId.store(engine::CurrentThreadId());
}

engine::DispatchContext* OrvanSyncContext::Context() noexcept { return g_context.load(); }

bool OrvanSyncContext::IsOrvanThread() noexcept { return g_threadId.load() == engine::CurrentThreadId(); }

void OrvanSyncContext::Post(std::function<void()> action) { RunOrPost(g_context.load(), std::move(action)); }

OrvanContextAwaiter OrvanSyncContext::WaitForOrvanThread() noexcept { return OrvanContextAwaiter(g_context.load()); }

// Compares contexts, not thread ids: while nothing is captured, a thread without a context passes
// and a thread with one throws.
void OrvanSyncContext::CheckOrvanContext() {
    if (engine::DispatchContext::Current() != g_context.load()) {
        throw std::runtime_error("Current Execute Not On Orvan Thread!");
    }
}

void OrvanSyncContext::Reset() noexcept {
    g_context.store(nullptr);
    g_threadId.store(0);
}

void SyncContextUtil::Install() {
    static const engine::ResetOnce reset{"runtime::SyncContextUtil", [] { SyncContextUtil::Reset(); }};
    g_frameworkContext.store(engine::DispatchContext::Current());
}

engine::DispatchContext* SyncContextUtil::OrvanSyncContext() noexcept { return g_frameworkContext.load(); }

void SyncContextUtil::ThreadMarshaling(std::function<void()> action) {
    RunOrPost(g_frameworkContext.load(), std::move(action));
}

void SyncContextUtil::Reset() noexcept { g_frameworkContext.store(nullptr); }

} // namespace runtime
