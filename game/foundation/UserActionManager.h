#pragma once

#include <functional>

namespace game {

/// The play-behaviour counters of the analytics layer, reset by every level reset.
class UserActionManager {
public:
    /// Zeroes the play-behaviour counters; nothing until the analytics layer installs its handler.
    static void ResetData() {
        if (ResetDataHandler) {
            ResetDataHandler();
        }
    }

    static inline std::function<void()> ResetDataHandler;
};

} // namespace game
