#pragma once

#include "engine/Object.h"

#include <map>

namespace engine {

class Behaviour;

/// Touches on the user interface: a touch that goes down and comes up over the same topmost
/// raycast target clicks the button on that target's object or the nearest one above it, unless a
/// canvas group above makes it not interactable. The frame runs it after its input events, in
/// every mode (headless too).
class EventSystem {
public:
    /// Reads this frame's touches (engine::Input) against the screen size of the application.
    static void ProcessTouches();
    /// Whether the last touch began over a raycast target.
    static bool IsPointerOverGameObject();
    static void Reset();
};

} // namespace engine
