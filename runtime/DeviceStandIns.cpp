/*
 * Fills the Java bridge with fallback classes whose methods do nothing: the value-returning ones
 * answer false, the others return an empty JavaValue. Calling it again registers nothing twice,
 * since each class is looked up first.
 */
#include "runtime/DeviceStandIns.h"

#include "runtime/Target33Compat.h"
#include "runtime/Vibrator.h"

#include "engine/AndroidBridge.h"

namespace runtime {

void RegisterDeviceStandIns() {
    using engine::JavaArgs;
    using engine::JavaValue;
    if (!engine::JavaRuntime::HasClass(AndroidVibrator::kClientClass)) {
        engine::JavaRuntime::RegisterClass(AndroidVibrator::kClientClass)
            ->StaticMethod("hasAmplitudeControl", [](const JavaArgs&) { return JavaValue(false); })
            .StaticMethod("HapticFeedback", [](const JavaArgs&) { return JavaValue(false); })
            .StaticMethod("VibratePattern", [](const JavaArgs&) { return JavaValue(false); })
            .StaticMethod("Cancel", [](const JavaArgs&) { return JavaValue(); });
    }
    // Tested separately from the vibration class, so a test that supplies just one of them still
    // gets the other.
    if (!engine::JavaRuntime::HasClass(Target33CompatHandler::kHandlerClass)) {
        engine::JavaRuntime::RegisterClass(Target33CompatHandler::kHandlerClass)
            ->StaticMethod("startCompat", [](const JavaArgs&) { return JavaValue(); });
    }
}

} // namespace runtime
