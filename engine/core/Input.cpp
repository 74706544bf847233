/*
 * Buffers key and touch events and turns them into the input of one frame. Feeding calls append to
 * pending lists under a mutex; BeginFrame takes those lists over and rebuilds the down, up and
 * touch data, while held keys carry on from frame to frame. The queries read the frame data only,
 * so a fed event stays unseen until the next BeginFrame.
 */
#include "engine/core/Input.h"

#include "engine/core/ProcessState.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace engine {

namespace {
struct InputState {
    std::mutex mutex;
    std::vector<std::pair<KeyCode, bool>> pendingKeys;
    std::vector<Touch> pendingTouches;
    std::set<KeyCode> held;
    std::set<KeyCode> down;
    std::set<KeyCode> up;
    std::vector<Touch> touches;
    bool multiTouch = true;
};
InputState& State() {
    static ProcessState<InputState> state{"engine::Input::State"};
    return *state;
}
} // namespace

bool Input::GetKeyDown(KeyCode key) { return State().down.count(key) != 0; }
bool Input::GetKeyUp(KeyCode key) { return State().up.count(key) != 0; }
bool Input::GetKey(KeyCode key) { return State().held.count(key) != 0; }
int Input::touchCount() { return static_cast<int>(State().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& touches = State().touches;
    // An index out of range gives a default Touch, which reads as finger 0 in phase Began, so
    // callers check touchCount first.
    return index >= 0 && index < static_cast<int>(touches.size()) ? touches[static_cast<std::size_t>(index)] : Touch{};
}
bool Input::multiTouchEnabled() { return State().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }

void Input::PressKey(KeyCode key) {
    std::lock_guard lock(State().mutex);
    State().pendingKeys.emplace_back(key, true);
}

void Input::ReleaseKey(KeyCode key) {
    std::lock_guard lock(State().mutex);
    State().pendingKeys.emplace_back(key, false);
}

void Input::FeedTouch(Touch touch) {
    std::lock_guard lock(State().mutex);
    State().pendingTouches.push_back(touch);
}

void Input::BeginFrame() {
    auto& state = State();
    std::vector<std::pair<KeyCode, bool>> keys;
    std::vector<Touch> touches;
    {
        // The lock covers just the swap; the events are then worked through without holding up the
        // feeders.
        std::lock_guard lock(state.mutex);
        keys.swap(state.pendingKeys);
        touches.swap(state.pendingTouches);
    }
    state.down.clear();
    state.up.clear();
    // Events apply in feeding order. A press and a release fed before the same frame put the key
    // in both down and up, but leave it out of held.
    for (auto [key, pressed] : keys) {
        if (pressed) {
            state.down.insert(key);
            state.held.insert(key);
        } else {
            state.up.insert(key);
            state.held.erase(key);
        }
    }
    if (!state.multiTouch && touches.size() > 1) {
        // Fingers 3, 5, 3 leave both touches of finger 3. The first touch matches itself and is
        // never moved, so comparing with front() stays valid during the removal.
        std::erase_if(touches, [&](const Touch& t) { return t.fingerId != touches.front().fingerId; });
    }
    state.touches = std::move(touches);
}

void Input::Reset() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.pendingKeys.clear();
    state.pendingTouches.clear();
    state.held.clear();
    state.down.clear();
    state.up.clear();
    state.touches.clear();
    state.multiTouch = true;
}

} // namespace engine
