/*
 * Returns an entry animation by value, testing the index before it touches the list.
 */
#include "game/foundation/settings/ElementSettings.h"

namespace game {

PrefabRef PropConfig::EntryAnimation(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entryAnimations.size()) {
        return {};
    }
    return entryAnimations[static_cast<std::size_t>(index)];
}

} // namespace game
