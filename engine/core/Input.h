#pragma once

#include "engine/scene/Vector.h"

#include <string>
#include <vector>

namespace engine {

enum class KeyCode { None, Escape, L, M, Space, Return, Left, Right, Up, Down, F12 };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{}; ///< screen pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
};

/// The frame's input, as game code reads it. Events are fed between frames (by a device, a
/// scripted player or a test) and become visible at the next frame's input phase.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);
    static int touchCount();
    static Touch GetTouch(int index);
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // Feeding side.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void FeedTouch(Touch touch);

    /// Called by the frame at its input phase: pending events become this frame's input.
    static void BeginFrame();
    static void Reset();
};

} // namespace engine
