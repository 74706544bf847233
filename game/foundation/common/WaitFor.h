#pragma once

#include "engine/core/Routine.h"
#include "runtime/async/CoroutineAwaiter.h"

#include <functional>

namespace game {

/// An awaitable that completes on the first frame `ready` answers true. Make it in a statement of
/// its own and then `co_await` the named value: a predicate built inside the awaited expression is
/// destroyed twice by gcc 12.
inline runtime::CoroutineAwaitable WaitFor(std::function<bool()> ready) {
    return runtime::CoroutineExtensions::GetAwaiter(engine::WaitUntil{std::move(ready)});
}

} // namespace game
