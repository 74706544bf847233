/*
 * Steps a routine by hand from inside another one, so that what MoveNext throws can be caught and
 * handed to callbacks. Each nesting level has its own Run coroutine and State. A nested routine's
 * callback writes the error into its parent's _subException, which the parent reads when it is
 * next resumed, so an error climbs one level at a time until it reaches the callback given to
 * Wrap.
 */
#include "runtime/async/CatchableEnumerator.h"

#include "engine/core/AsyncOperation.h"

#include <any>
#include <type_traits>
#include <variant>

namespace runtime {

engine::Routine CatchableEnumerator::Wrap(engine::Routine enumerator, ExceptionCallback callback) {
    auto state = std::make_shared<State>();
    state->_enumerator = std::make_shared<engine::Routine>(std::move(enumerator));
    // An empty callback is left out because calling an empty std::function throws; an error then
    // ends the routine with nobody told.
    if (callback) {
        state->_exceptionCallback.push_back(std::move(callback));
    }
    return Run(std::move(state));
}

void CatchableEnumerator::State::Raise(const std::exception_ptr& error) const {
    for (const auto& callback : _exceptionCallback) {
        callback(error);
    }
}

engine::Routine CatchableEnumerator::Run(std::shared_ptr<State> state) {
    for (;;) {
        // Tested before MoveNext so that the outer routine does not continue past a failed child.
        // If A yields B and B throws, B's wrapper ends, and A's wrapper then raises the same error
        // without running the rest of A.
        if (state->_subException) {
            state->Raise(state->_subException);
            co_return;
        }
        bool running = false;
        std::exception_ptr error;
        // Only the step itself is guarded; an exception thrown by a callback in Raise is not
        // caught by this loop.
        try {
            running = state->_enumerator->MoveNext();
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            state->Raise(error);
            co_return;
        }
        if (!running) {
            co_return;
        }
        engine::YieldInstruction instruction = state->_enumerator->TakeInstruction();
        if (auto* nested = std::get_if<std::shared_ptr<engine::Routine>>(&instruction)) {
            auto child = std::make_shared<State>();
            child->_enumerator = *nested;
            // The child reports to this wrapper, which ends at its next step.
            child->_exceptionCallback.push_back([state](std::exception_ptr e) { state->_subException = e; });
            co_yield Run(std::move(child));
        } else if (std::holds_alternative<engine::NextFrame>(instruction)) {
            // A plain value (or nullptr): keep it as this routine's current value.
            std::any current = state->_enumerator->Current();
            if (current.has_value()) {
                co_yield std::move(current);
            } else {
                co_yield nullptr;
            }
        } else if (auto* operation = std::get_if<std::shared_ptr<engine::AsyncOperation>>(&instruction)) {
            // The remaining instructions are passed on unchanged, so the engine does the waiting
            // and the wrapped routine is not stepped again until the engine resumes this wrapper.
            co_yield *operation;
        } else if (auto* seconds = std::get_if<engine::WaitForSeconds>(&instruction)) {
            co_yield *seconds;
        } else if (auto* real = std::get_if<engine::WaitForSecondsRealtime>(&instruction)) {
            co_yield *real;
        } else if (auto* end = std::get_if<engine::WaitForEndOfFrame>(&instruction)) {
            co_yield *end;
        } else if (auto* fixed = std::get_if<engine::WaitForFixedUpdate>(&instruction)) {
            co_yield *fixed;
        } else if (auto* until = std::get_if<engine::WaitUntil>(&instruction)) {
            co_yield std::move(*until);
        } else if (auto* whilst = std::get_if<engine::WaitWhile>(&instruction)) {
            co_yield std::move(*whilst);
        }
    }
}

} // namespace runtime
