/*
 * Keeps a process-wide list of non-owned back-key dispatchers and offers the key to them from
 * newest to oldest.
 */
#include "game/foundation/hub/BackDispatchers.h"

#include "engine/core/ProcessState.h"

#include <algorithm>

namespace game {

BackDispatchers& BackDispatchers::Instance() {
    static engine::ProcessState<BackDispatchers> instance{"game::BackDispatchers::Instance"};
    return *instance;
}

// Null is ignored; a dispatcher registered twice is listed twice and needs two removals.
void BackDispatchers::RegisterDispatcher(IBackDispatcher* dispatcher) {
    if (dispatcher != nullptr) {
        _dispatchers.push_back(dispatcher);
    }
}

void BackDispatchers::UnregisterDispatcher(IBackDispatcher* dispatcher) {
    auto it = std::find(_dispatchers.begin(), _dispatchers.end(), dispatcher);
    if (it != _dispatchers.end()) {
        _dispatchers.erase(it);
    }
}

bool BackDispatchers::Handled() {
    // A dispatcher may close itself or others while it handles the key.
    const std::vector<IBackDispatcher*> snapshot = _dispatchers;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        // The pointer is looked up before it is used, because an entry removed earlier in this
        // walk may already be destroyed.
        if (std::find(_dispatchers.begin(), _dispatchers.end(), *it) == _dispatchers.end()) {
            continue;
        }
        if ((*it)->HandleBackDispatch()) {
            return true;
        }
    }
    return false;
}

} // namespace game
