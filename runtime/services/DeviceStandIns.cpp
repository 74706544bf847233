/*
 * Fills the Java class table and the native library table with local replacements for what the
 * runtime calls on a device. Each of the three registrations is guarded by its own lookup, so one
 * that is already present does not stop the others. The Java methods answer with fixed values,
 * while the native log function formats its line and writes it to the engine console.
 */
#include "runtime/services/DeviceStandIns.h"

#include "engine/core/Console.h"
#include "engine/platform/AndroidBridge.h"
#include "runtime/log/LogCat.h"
#include "runtime/services/Target33Compat.h"
#include "runtime/services/Vibrator.h"

#include <string>

namespace runtime {

void RegisterDeviceStandIns() {
    using engine::JavaArgs;
    using engine::JavaValue;
    if (!engine::JavaRuntime::HasClass(AndroidVibrator::kClientClass)) {
        // The first three methods must return a boolean value and report false; Cancel returns an
        // empty value.
        engine::JavaRuntime::RegisterClass(AndroidVibrator::kClientClass)
            ->StaticMethod("hasAmplitudeControl", [](const JavaArgs&) { return JavaValue(false); })
            .StaticMethod("HapticFeedback", [](const JavaArgs&) { return JavaValue(false); })
            .StaticMethod("VibratePattern", [](const JavaArgs&) { return JavaValue(false); })
            .StaticMethod("Cancel", [](const JavaArgs&) { return JavaValue(); });
    }
    if (!engine::JavaRuntime::HasClass(Target33CompatHandler::kHandlerClass)) {
        engine::JavaRuntime::RegisterClass(Target33CompatHandler::kHandlerClass)
            ->StaticMethod("startCompat", [](const JavaArgs&) { return JavaValue(); });
    }
    if (!engine::NativeLibraries::Has(IO::LogCat::LibraryName, IO::LogCat::EntryName)) {
        // The Android log of this machine is the engine console, one "P/tag: message" line each.
        engine::NativeLibraries::Register<IO::LogCat::AndroidPrintln>(
            IO::LogCat::LibraryName, IO::LogCat::EntryName,
            [](std::int32_t priority, const char* tag, const char* message) {
                // Indexed by priority: 2 is V, 3 D, 4 I, 5 W, 6 E and 7 A. The two leading
                // question marks only shift the letters to their index.
                static constexpr char kLetters[] = "??VDIWEA";
                // The range check comes before the lookup, so priority 9 gives '?' instead of
                // reading past the table. Priority 4 with tag "Net" starts the line with "I/Net:
                // ".
                char letter = priority >= 2 && priority <= 7 ? kLetters[priority] : '?';
                std::string line = std::string(1, letter) + "/" + tag + ": " + message;
                engine::Console::Write(priority >= 6   ? engine::LogType::Error
                                       : priority == 5 ? engine::LogType::Warning
                                                       : engine::LogType::Log,
                                       line);
            });
    }
}

} // namespace runtime
