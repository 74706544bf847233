#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runtime {

/// The device vibrator through the Android bridge. Callable from any thread (the haptics worker
/// calls it from its own).
class AndroidVibrator {
public:
    /// The Android-side vibration client class.
    static constexpr const char* kClientClass = "com.bubble.device.VibrationClient";

    /// A waveform: segment durations in ms, one amplitude (0..255) per segment, the index to repeat from
    /// or -1.
    bool Vibrate(const std::vector<std::int64_t>& pattern, const std::vector<std::int32_t>& amplitudes,
                 int repeat) const;
    bool Haptic(int modeValue) const;
    bool HasAmplitudeControl() const;
    void Cancel() const;
};

/// A placeholder with no operations.
class AppleVibrator {};

class Vibrator {
public:
    enum class HapticMode { Light = 0, Medium = 1, Heavy = 2 };

    static AndroidVibrator& Android();
    static AppleVibrator& IPhone();

    static bool Haptic(HapticMode mode);
    static bool HasAmplitudeControl();
};

} // namespace runtime
