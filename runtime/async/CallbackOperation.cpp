/*
 * Completes an operation once and then runs the continuations gathered in _action. NotifyCompleted
 * picks the context: it posts SyncImpl to the one captured at construction, or calls it directly
 * when that context is already current, is null or was not asked for. CountOperation swaps the
 * completed flag for a signal count, so its Sync calls NotifyCompleted only when the target is
 * hit.
 */
#include "runtime/async/CallbackOperation.h"

#include <stdexcept>

namespace runtime {

SyncContextAwaiter::SyncContextAwaiter(bool syncContext)
    : _context(engine::DispatchContext::Current()), _syncContext(syncContext) {}

bool SyncContextAwaiter::IsCompleted() const { return m_completed.load(); }

void SyncContextAwaiter::OnCompleted(std::function<void()> continuation) {
    if (IsCompleted()) {
        throw std::logic_error(kOnCompletedAfterCompleted);
    }
    Listen(std::move(continuation));
}

// An empty continuation is accepted: it is skipped here on a completed operation, and skipped
// again in SyncImpl if it was queued.
void SyncContextAwaiter::Listen(std::function<void()> continuation) {
    if (!IsCompleted()) {
        _action.push_back(std::move(continuation));
        return;
    }
    if (continuation) {
        continuation();
    }
}

void SyncContextAwaiter::GetResult() const {
    if (!IsCompleted()) {
        throw std::logic_error(kGetResultBeforeCompleted);
    }
    if (_exception) {
        std::rethrow_exception(_exception);
    }
}

void SyncContextAwaiter::NotifyCompleted(std::exception_ptr error) {
    if (_syncContext && _context != nullptr && _context != engine::DispatchContext::Current()) {
        // The shared owner (when there is one) keeps the operation alive until the post runs.
        auto self = weak_from_this().lock();
        _context->Post([this, self, error] { SyncImpl(error); });
        return;
    }
    SyncImpl(error);
}

void SyncContextAwaiter::SyncImpl(std::exception_ptr error) {
    // Completes once: a later completion neither replaces the stored error nor runs anything.
    if (m_dispatched.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    // The error must be stored before the operation reads as completed, because a resumed
    // coroutine calls GetResult at once.
    _exception = error;
    SetCompleted(true);
    if (!IsCompleted()) {
        return; // a count still short of its target
    }
    // The loop walks a local list, so it touches no member even if a continuation drops the last
    // owner of this operation.
    auto actions = std::move(_action);
    _action.clear();
    for (auto& action : actions) {
        if (action) {
            action();
        }
    }
}

CountOperation::CountOperation(int initCount, bool requireThreadSafe, bool syncContext)
    : SyncContextAwaiter(syncContext), _initCount(initCount), _requireThreadSafe(requireThreadSafe) {}

bool CountOperation::IsCompleted() const {
    int count =
        _requireThreadSafe ? _syncCount.load(std::memory_order_acquire) : _syncCount.load(std::memory_order_relaxed);
    return count >= _initCount;
}

void CountOperation::Sync() {
    // With _initCount 3, the calls see 1, 2 and 3, and the third completes; a fourth sees 4 and
    // returns. The relaxed branch is a separate load and store, so its signals must not overlap.
    int now = _requireThreadSafe
                  ? _syncCount.fetch_add(1, std::memory_order_acq_rel) + 1
                  : (_syncCount.store(_syncCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed),
                     _syncCount.load(std::memory_order_relaxed));
    // Only the signal that reaches the count completes; later ones change nothing.
    if (now != _initCount) {
        return;
    }
    NotifyCompleted(nullptr);
}

} // namespace runtime
