/*
 * Counts frames and turns the count into a whole-number rate once at least a second has passed.
 */
#include "devtools/overlay/FPSCalculator.h"

#include "engine/core/Time.h"

namespace devtools {

void FPSCalculator::UpdateEvent(double now) {
    ++_frameNumber;
    const double elapsed = now - _lastShowFPSTime;
    if (elapsed < 1.0) {
        return;
    }
    // 90 frames in 1.5 seconds give 60.
    FPS = static_cast<int>(static_cast<double>(_frameNumber) / elapsed);
    _frameNumber = 0;
    _lastShowFPSTime = now;
}

void FPSCalculator::UpdateEvent() { UpdateEvent(static_cast<double>(engine::Time::realtimeSinceStartup())); }

} // namespace devtools
