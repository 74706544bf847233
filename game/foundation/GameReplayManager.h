#pragma once

#include <functional>

namespace game {

/// The developer replay of recorded shots, opened by the hub's L key.
class GameReplayManager {
public:
    /// Opens the replay window; nothing until the analytics layer installs its handler.
    static void OpenUI() {
        if (OpenUIHandler) {
            OpenUIHandler();
        }
    }

    static inline std::function<void()> OpenUIHandler;
};

} // namespace game
