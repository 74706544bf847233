/*
 * Provides the shared semaphore that is always complete, created on first use and kept by a static
 * pointer.
 */
#include "game/foundation/signals/CompletedSemaphore.h"

namespace game {

const std::shared_ptr<CompletedSemaphore>& CompletedSemaphore::Instance() {
    static const std::shared_ptr<CompletedSemaphore> instance = std::make_shared<CompletedSemaphore>();
    return instance;
}

} // namespace game
