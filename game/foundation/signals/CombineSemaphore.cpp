#include "game/foundation/signals/CombineSemaphore.h"

namespace game {

CombineSemaphore::CombineSemaphore() : m_self(std::make_shared<CombineSemaphore*>(this)) {}

void CombineSemaphore::Combine(Semaphore& s) {
    ++_semaphores;
    std::weak_ptr<CombineSemaphore*> self = m_self;
    s.Listen([self] {
        if (auto alive = self.lock()) {
            (*alive)->OnOneCompleted();
        }
    });
}

void CombineSemaphore::OnOneCompleted() {
    --_semaphores;
    if (_semaphores <= 0) {
        // Taken out before running: a completion arriving later at a count of 0 or less does not
        // run it a second time (a resumed coroutine must never resume again).
        _action.Run();
    }
}

} // namespace game
