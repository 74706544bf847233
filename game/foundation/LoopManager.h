#pragma once

#include <functional>

namespace game {

/// The part of the cascade loop's manager the game hub uses: the play id of the last shot and the
/// cancel. The cascade loop installs its cancel in CancelLoopEventHandler. Main thread only.
class LoopManager {
public:
    static LoopManager& Instance();

    /// `GameData::SessionId` when the last shot was fired.
    int LoopSessionId = 0;
    /// The current cascade loop moved the board; the cascade loop keeps it.
    bool lastLoopMoved = false;

    /// Resets the running loop; nothing until the cascade loop installs its handler.
    void CancelLoopEvent();

    std::function<void()> CancelLoopEventHandler;
};

} // namespace game
