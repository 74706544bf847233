/*
 * Turns a held task into a wait that shares its ownership.
 */
#include "game/foundation/signals/TaskRequest.h"

namespace game {

engine::WaitWhile TaskRequest::Wait() const {
    return engine::WaitWhile{[task = _task] { return !task.isDone(); }};
}

} // namespace game
