/*
 * Forwards vibration requests by method name to static methods of one Android class.
 * AndroidVibrator keeps no state of its own, and the static helpers of Vibrator go through its
 * shared instance.
 */
#include "runtime/services/Vibrator.h"

#include "engine/core/ProcessState.h"
#include "engine/platform/AndroidBridge.h"

namespace runtime {

namespace {
const engine::AndroidJavaClass& Client() {
    // Made on the first call; the language guarantees a single construction even when two threads
    // arrive together.
    static const engine::AndroidJavaClass client(AndroidVibrator::kClientClass);
    return client;
}
} // namespace

bool AndroidVibrator::Vibrate(const std::vector<std::int64_t>& pattern, const std::vector<std::int32_t>& amplitudes,
                              int repeat) const {
    return Client().CallStatic<bool>("VibratePattern", pattern, amplitudes, repeat);
}

bool AndroidVibrator::Haptic(int modeValue) const { return Client().CallStatic<bool>("HapticFeedback", modeValue); }

bool AndroidVibrator::HasAmplitudeControl() const { return Client().CallStatic<bool>("hasAmplitudeControl"); }

void AndroidVibrator::Cancel() const { Client().CallStaticVoid("Cancel"); }

AndroidVibrator& Vibrator::Android() {
    static engine::ProcessState<AndroidVibrator> android{"runtime::Vibrator::Android"};
    return *android;
}

AppleVibrator& Vibrator::IPhone() {
    static engine::ProcessState<AppleVibrator> iphone{"runtime::Vibrator::IPhone"};
    return *iphone;
}

// The enum's number is what crosses the bridge, 2 for Heavy, so renumbering HapticMode changes
// what the Android side receives.
bool Vibrator::Haptic(HapticMode mode) { return Android().Haptic(static_cast<int>(mode)); }

bool Vibrator::HasAmplitudeControl() { return Android().HasAmplitudeControl(); }

} // namespace runtime
