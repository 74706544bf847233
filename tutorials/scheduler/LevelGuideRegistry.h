#pragma once

#include "game/foundation/guides/GuideComponent.h"

#include <string>
#include <vector>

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

    /// An element a new-element window introduces: its flag, its picture's name and its text's key.
    struct NewElement {
        FlagKey key;
        std::string which;
        std::string text;
    };
    /// The new-element guides, in their registration order; a new one goes at the end.
    static std::vector<NewElement> NewElements();
};

} // namespace game::tutorials
