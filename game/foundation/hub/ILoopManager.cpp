/*
 * Publishes a loop manager on construction; destruction clears the pointer only while it still
 * names this object, so a newer manager stays current.
 */
#include "game/foundation/hub/ILoopManager.h"

namespace game {

ILoopManager::ILoopManager() noexcept { s_current = this; }

ILoopManager::~ILoopManager() {
    if (s_current == this) {
        s_current = nullptr;
    }
}

} // namespace game
