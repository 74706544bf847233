#pragma once

namespace game::tutorials {

/// The one table of guide registrations: every level-list action, and the in-level guides, in
/// their fixed order (within one priority the scheduler promises no order, so the order here is
/// only the registration's).
struct LevelGuideRegistry {
    /// Registers everything; a second call first takes back what the first registered, so the
    /// scheduler holds each action once however often the game is installed in one process.
    static void RegisterLevelGuide();
    /// Takes back what RegisterLevelGuide registered.
    static void UnregisterLevelGuide();
};

} // namespace game::tutorials
