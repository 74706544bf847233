#pragma once

namespace devtools {

/// Frames per second over the last second or more of real time.
class FPSCalculator {
public:
    /// Once per frame, at `now` seconds of real time since the application started.
    void UpdateEvent(double now);
    /// Once per frame, at the engine's real time.
    void UpdateEvent();

    int FPS = 0;

private:
    int _frameNumber = 0;
    double _lastShowFPSTime = 0;
};

} // namespace devtools
