#pragma once

namespace game {

/// The cascade loop's manager as the game hub sees it: the play id of the last shot and the cancel
/// of the running loop. The cascade's LoopManager (game/field) is the one implementation; it makes
/// itself current when it is first used. Main thread only.
class ILoopManager {
public:
    ILoopManager(const ILoopManager&) = delete;
    ILoopManager& operator=(const ILoopManager&) = delete;

    /// The loop manager, or nullptr while no cascade has been set up (no shot was fired yet).
    static ILoopManager* Current() noexcept { return s_current; }
    /// The play id of the last shot, 0 while there is no loop manager.
    static int CurrentSessionId() noexcept { return s_current != nullptr ? s_current->LoopSessionId : 0; }

    /// `GameData::SessionId` when the last shot was fired.
    int LoopSessionId = 0;

    /// Resets the running loop and runs the cancel callbacks of the cascade's effects.
    virtual void CancelLoopEvent() = 0;

protected:
    ILoopManager() noexcept;
    virtual ~ILoopManager();

private:
    static inline ILoopManager* s_current = nullptr;
};

} // namespace game
