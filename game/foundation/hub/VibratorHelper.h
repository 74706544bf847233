#pragma once

#include "runtime/services/Vibrator.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace game {

/// Short haptic feedback. Calls into the vibration service are slow, so requests are queued and
/// played one at a time, in order, by a worker thread of its own. The worker exists only when the
/// device vibrator has amplitude control (checked once, at the first request); elsewhere every
/// request is dropped. Any thread may call.
class VibratorHelper {
public:
    using HapticMode = runtime::Vibrator::HapticMode;

    /// The player's switch; the audio manager loads it from "VibratorEnable" at start-up.
    static inline std::atomic<bool> vibratorEnable{true};
    static bool VibratorEnable() noexcept { return vibratorEnable.load(); }
    /// A change is stored as "VibratorEnable" 1 or 0; an unchanged value writes nothing.
    static void SetVibratorEnable(bool value);

    static bool HasVibrator();
    static void Haptic(HapticMode mode);
    /// `times` pulses of 10 ms, 100 ms apart; nothing for `times` below 1.
    static void VibrateOneByOne(HapticMode mode, int times);
    /// A light tick on odd positive turns of a colour's burst.
    static void VibrateColorErase(int turnInRound);
    /// Stops the current vibration on the calling thread (not queued).
    static void Cancel();

    /// The waveform of VibrateOneByOne: alternating off and on durations (ms) and their amplitudes.
    static std::vector<std::int64_t> PulseTimings(int times);
    static std::vector<std::int32_t> PulseAmplitudes(HapticMode mode, int times);

    /// Lets the worker play what is queued, then ends and joins it; later requests are dropped.
    /// Call before the process ends (the worker is also joined at exit, dropping what is queued).
    static void Shutdown();
    /// Shutdown, then forget the device check, so the next request checks and starts again.
    static void ResetForTests();
};

} // namespace game
