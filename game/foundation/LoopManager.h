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

    /// A falling group starts: answers its streak number (0 until the cascade loop installs one).
    int LoopStartFalling();
    /// The group's bubbles did (true) or did not (false) start falling.
    void CommitFalling(bool fell);
    /// Marks the cascade data modified (the MODIFY kinds of the cascade loop).
    void AddDataModifier(int modifier);

    std::function<int()> LoopStartFallingHandler;
    std::function<void(bool)> CommitFallingHandler;
    std::function<void(int)> AddDataModifierHandler;
};

} // namespace game
