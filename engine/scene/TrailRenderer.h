#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Color.h"

namespace engine {

/// Draws a fading trail behind a moving object. The headless backend draws nothing; the state is
/// kept for tests.
class TrailRenderer : public Behaviour {
public:
    bool emitting = false;
    Color startColor = Color::white();
    Color endColor = Color::white();
    /// Trail points dropped by Clear, for tests.
    int clearCount = 0;

    void Clear() noexcept { ++clearCount; }
};

} // namespace engine
