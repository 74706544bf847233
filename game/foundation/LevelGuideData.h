#pragma once

#include <functional>

namespace game {

/// The level guides' record of the guide keys shown in the current level.
class LevelGuideData {
public:
    /// Forgets the keys shown; nothing until the tutorials install their handler.
    static void ClearFlags() {
        if (ClearFlagsHandler) {
            ClearFlagsHandler();
        }
    }

    static inline std::function<void()> ClearFlagsHandler;
};

} // namespace game
