#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"

#include <any>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace runtime {

/// Completes when the engine resumes the wrapper routine of a wait. One continuation: a later
/// registration replaces an earlier one. The result is the loaded asset or the inner routine's last
/// value (empty when there is none).
class CoroutineAwaiter {
public:
    bool IsCompleted() const noexcept { return m_completed; }
    /// Throws std::logic_error when already completed.
    void OnCompleted(std::function<void()> continuation);
    /// Throws std::logic_error before completion.
    std::any GetResult() const;
    void NotifyCompleted(std::any result = {}, std::exception_ptr error = nullptr);

private:
    std::function<void()> _action;
    std::exception_ptr _exception;
    std::any _result;
    bool m_completed = false;
};

/// What `co_await` uses: a shared awaiter kept alive by both the wrapper routine and the awaiting code.
class CoroutineAwaitable {
public:
    explicit CoroutineAwaitable(std::shared_ptr<CoroutineAwaiter> awaiter) : m_awaiter(std::move(awaiter)) {}

    CoroutineAwaiter& GetAwaiter() const noexcept { return *m_awaiter; }
    bool await_ready() const noexcept { return m_awaiter->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> continuation) const {
        m_awaiter->OnCompleted([continuation] { continuation.resume(); });
    }
    std::any await_resume() const { return m_awaiter->GetResult(); }

private:
    std::shared_ptr<CoroutineAwaiter> m_awaiter;
};

/// The two-step wrapper routines.
namespace Instructions {
engine::Routine FromCoroutine(std::shared_ptr<CoroutineAwaiter> awaiter, engine::YieldInstruction instruction);
engine::Routine FromRequest(std::shared_ptr<CoroutineAwaiter> awaiter,
                            std::shared_ptr<engine::ResourceRequest> request);
engine::Routine FromIEnumerator(std::shared_ptr<CoroutineAwaiter> awaiter, std::shared_ptr<engine::Routine> routine);
} // namespace Instructions

/// Makes the engine's waits awaitable. The wait starts inside the call on the main thread; from any
/// other thread its start is posted there.
namespace CoroutineExtensions {
CoroutineAwaitable GetAwaiter(engine::WaitForSeconds wait);
CoroutineAwaitable GetAwaiter(engine::WaitForEndOfFrame wait);
CoroutineAwaitable GetAwaiter(engine::WaitForFixedUpdate wait);
CoroutineAwaitable GetAwaiter(engine::WaitUntil wait);
CoroutineAwaitable GetAwaiter(std::shared_ptr<engine::ResourceRequest> request);
CoroutineAwaitable GetAwaiter(engine::Routine routine);
} // namespace CoroutineExtensions

} // namespace runtime
