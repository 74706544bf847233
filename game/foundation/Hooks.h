#pragma once

#include <utility>

namespace game::hooks {

/// Calls an optional hook; an empty one does nothing.
template <typename F, typename... Args>
void Call(const F& function, Args&&... args) {
    if (function) {
        function(std::forward<Args>(args)...);
    }
}

/// Asks an optional yes/no hook; an empty one answers no.
template <typename F>
bool Ask(const F& function) {
    return function && function();
}

} // namespace game::hooks
