#pragma once

#include "engine/core/Dispatch.h"

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace runtime {

inline constexpr const char* kOnCompletedAfterCompleted =
    "Method [OnCompleted] Called after completed in class CoroutineAwaiter.";
inline constexpr const char* kGetResultBeforeCompleted = "Can not call [GetResult] method before completed.";

/// An operation any thread may complete; the awaiting code resumes on the context that was current
/// when the operation was made. Hold it in a shared_ptr when another thread completes it, so the
/// posted completion keeps it alive.
class SyncContextAwaiter : public std::enable_shared_from_this<SyncContextAwaiter> {
public:
    explicit SyncContextAwaiter(bool syncContext);
    virtual ~SyncContextAwaiter() = default;
    SyncContextAwaiter(const SyncContextAwaiter&) = delete;
    SyncContextAwaiter& operator=(const SyncContextAwaiter&) = delete;

    virtual bool IsCompleted() const;
    SyncContextAwaiter& GetAwaiter() noexcept { return *this; }
    /// Throws std::logic_error when already completed.
    void OnCompleted(std::function<void()> continuation);
    /// Like OnCompleted, but runs the continuation at once on a completed operation.
    void Listen(std::function<void()> continuation);
    /// Throws std::logic_error before completion; rethrows the error given at completion.
    void GetResult() const;
    /// Completes, on the creating context (posted there from anywhere else).
    void NotifyCompleted(std::exception_ptr error = nullptr);

    /// `co_await op` resumes on the creating context; rethrows the completion error.
    auto operator co_await() & noexcept { return Ref{this}; }

protected:
    struct Ref {
        SyncContextAwaiter* op;
        bool await_ready() const { return op->IsCompleted(); }
        void await_suspend(std::coroutine_handle<> continuation) {
            op->OnCompleted([continuation] { continuation.resume(); });
        }
        void await_resume() const { op->GetResult(); }
    };
    virtual void SetCompleted(bool completed) { m_completed.store(completed); }
    void SyncImpl(std::exception_ptr error);

    std::vector<std::function<void()>> _action;
    std::exception_ptr _exception;
    engine::DispatchContext* _context;
    bool _syncContext;

private:
    std::atomic<bool> m_completed{false};
    std::atomic<bool> m_dispatched{false}; ///< the one completion has run
};

template <typename T = void>
class CallbackOperation;

/// Completes once, with no result.
template <>
class CallbackOperation<void> final : public SyncContextAwaiter {
public:
    explicit CallbackOperation(bool syncContext = true) : SyncContextAwaiter(syncContext) {}
    void Callback() { NotifyCompleted(nullptr); }
};

/// Completes after a set number of signals.
class CountOperation final : public SyncContextAwaiter {
public:
    CountOperation(int initCount, bool requireThreadSafe = true, bool syncContext = true);

    bool IsCompleted() const override;
    /// Counts one signal; the signal that reaches the count completes the operation.
    void Sync();

protected:
    void SetCompleted(bool) override {}

private:
    int _initCount;
    std::atomic<int> _syncCount{0};
    bool _requireThreadSafe;
};

/// Completes once with a result.
template <typename T>
class CallbackOperation final : public std::enable_shared_from_this<CallbackOperation<T>> {
public:
    explicit CallbackOperation(bool syncContext = true)
        : _context(engine::DispatchContext::Current()), _syncContext(syncContext) {}

    bool IsCompleted() const { return m_completed.load(); }
    CallbackOperation& GetAwaiter() noexcept { return *this; }
    void OnCompleted(std::function<void()> continuation) {
        if (IsCompleted()) {
            throw std::logic_error(kOnCompletedAfterCompleted);
        }
        _action.push_back(std::move(continuation));
    }
    T GetResult() const {
        if (!IsCompleted()) {
            throw std::logic_error(kGetResultBeforeCompleted);
        }
        if (_exception) {
            std::rethrow_exception(_exception);
        }
        return *_result;
    }
    void NotifyCompleted(T result, std::exception_ptr error = nullptr) {
        if (_syncContext && _context != nullptr && _context != engine::DispatchContext::Current()) {
            auto self = this->weak_from_this().lock();
            _context->Post(
                [this, self, result = std::move(result), error]() mutable { SyncImpl(std::move(result), error); });
            return;
        }
        SyncImpl(std::move(result), error);
    }

    /// `co_await op` resumes on the creating context with the result.
    auto operator co_await() & noexcept { return Ref{this}; }

private:
    struct Ref {
        CallbackOperation* op;
        bool await_ready() const { return op->IsCompleted(); }
        void await_suspend(std::coroutine_handle<> continuation) {
            op->OnCompleted([continuation] { continuation.resume(); });
        }
        T await_resume() const { return op->GetResult(); }
    };

public:
private:
    void SyncImpl(T result, std::exception_ptr error) {
        // Completes once: a later completion keeps the first result and error.
        if (m_dispatched.exchange(true, std::memory_order_acq_rel)) {
            return;
        }
        _result = std::move(result);
        _exception = error;
        m_completed.store(true);
        auto actions = std::move(_action);
        _action.clear();
        for (auto& action : actions) {
            if (action) {
                action();
            }
        }
    }

    std::vector<std::function<void()>> _action;
    std::exception_ptr _exception;
    std::optional<T> _result;
    engine::DispatchContext* _context;
    bool _syncContext;
    std::atomic<bool> m_completed{false};
    std::atomic<bool> m_dispatched{false};
};

} // namespace runtime
