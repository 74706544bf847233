/*
 * Holds the one reporter, built when Instance is first called.
 */
#include "game/foundation/PutonManager.h"

namespace game {

PutonManager& PutonManager::Instance() {
    static PutonManager manager;
    return manager;
}

} // namespace game
