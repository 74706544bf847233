/*
 * Turns engine waits into something coroutines can co_await. Each GetAwaiter overload creates a
 * shared CoroutineAwaiter and a small wrapper routine that yields the wait and then calls
 * NotifyCompleted. StartWrapper gets that routine running, and the continuation stored by
 * OnCompleted goes out through OrvanSyncContext once the wait is over.
 */
#include "runtime/async/CoroutineAwaiter.h"

#include "runtime/async/CallbackOperation.h"
#include "runtime/async/OrvanContext.h"
#include "runtime/async/OrvanSyncContext.h"

#include <stdexcept>

namespace runtime {

void CoroutineAwaiter::OnCompleted(std::function<void()> continuation) {
    if (m_completed) {
        throw std::logic_error(kOnCompletedAfterCompleted);
    }
    _action = std::move(continuation);
}

std::any CoroutineAwaiter::GetResult() const {
    if (!m_completed) {
        throw std::logic_error(kGetResultBeforeCompleted);
    }
    if (_exception) {
        std::rethrow_exception(_exception);
    }
    return _result;
}

void CoroutineAwaiter::NotifyCompleted(std::any result, std::exception_ptr error) {
    m_completed = true;
    _exception = error;
    _result = std::move(result);
    // The result and error are already in place here, since the continuation reads them through
    // GetResult. Emptying _action means a second call has nothing left to post. If nobody has
    // registered yet, only the outcome is kept, and a later co_await continues without suspending.
    auto action = std::move(_action);
    _action = nullptr;
    if (action) {
        OrvanSyncContext::Post(std::move(action));
    }
}

namespace Instructions {

engine::Routine FromCoroutine(std::shared_ptr<CoroutineAwaiter> awaiter, engine::YieldInstruction instruction) {
    co_yield std::move(instruction);
    awaiter->NotifyCompleted();
}

engine::Routine FromRequest(std::shared_ptr<CoroutineAwaiter> awaiter,
                            std::shared_ptr<engine::ResourceRequest> request) {
    // The request is yielded without being moved, because its asset is read after the engine
    // resumes this routine.
    co_yield request;
    awaiter->NotifyCompleted(request->asset);
}

engine::Routine FromIEnumerator(std::shared_ptr<CoroutineAwaiter> awaiter, std::shared_ptr<engine::Routine> routine) {
    co_yield routine;
    // The routine is shared with the engine that steps it, so the last value it yielded can still
    // be read here.
    awaiter->NotifyCompleted(routine->Current());
}

} // namespace Instructions

namespace CoroutineExtensions {
namespace {

CoroutineAwaitable StartWrapper(std::shared_ptr<CoroutineAwaiter> awaiter, engine::Routine wrapper) {
    if (OrvanSyncContext::IsOrvanThread()) {
        IContext::OrvanContext::Instance().StartCoroutine(std::move(wrapper));
    } else {
        // The lambda holds the routine through a shared_ptr, so copying the lambda never copies
        // the routine. Running it moves the routine out, so it must run only once.
        auto shared = std::make_shared<engine::Routine>(std::move(wrapper));
        OrvanSyncContext::Post([shared] { IContext::OrvanContext::Instance().StartCoroutine(std::move(*shared)); });
    }
    return CoroutineAwaitable(std::move(awaiter));
}

CoroutineAwaitable GetVoidAwaiter(engine::YieldInstruction instruction) {
    auto awaiter = std::make_shared<CoroutineAwaiter>();
    // The awaiter is copied into both calls; argument evaluation order is unspecified, so moving
    // it into one could leave the other with null.
    return StartWrapper(awaiter, Instructions::FromCoroutine(awaiter, std::move(instruction)));
}

} // namespace

// For a wait of 2 seconds, the wrapper yields it, is resumed when it ends, and completes with an
// empty result.
CoroutineAwaitable GetAwaiter(engine::WaitForSeconds wait) { return GetVoidAwaiter(wait); }
CoroutineAwaitable GetAwaiter(engine::WaitForEndOfFrame wait) { return GetVoidAwaiter(wait); }
CoroutineAwaitable GetAwaiter(engine::WaitForFixedUpdate wait) { return GetVoidAwaiter(wait); }
CoroutineAwaitable GetAwaiter(engine::WaitUntil wait) { return GetVoidAwaiter(std::move(wait)); }

CoroutineAwaitable GetAwaiter(std::shared_ptr<engine::ResourceRequest> request) {
    auto awaiter = std::make_shared<CoroutineAwaiter>();
    return StartWrapper(awaiter, Instructions::FromRequest(awaiter, std::move(request)));
}

CoroutineAwaitable GetAwaiter(engine::Routine routine) {
    auto awaiter = std::make_shared<CoroutineAwaiter>();
    auto inner = std::make_shared<engine::Routine>(std::move(routine));
    return StartWrapper(awaiter, Instructions::FromIEnumerator(awaiter, std::move(inner)));
}

} // namespace CoroutineExtensions

} // namespace runtime
