#include "game/foundation/LoopManager.h"

namespace game {

LoopManager& LoopManager::Instance() {
    static LoopManager manager;
    return manager;
}

void LoopManager::CancelLoopEvent() {
    if (CancelLoopEventHandler) {
        CancelLoopEventHandler();
    }
}

} // namespace game
