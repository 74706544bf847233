/*
 * Passes haptic requests from calling threads to one worker thread through a queue guarded by a
 * mutex. Haptic and VibrateOneByOne test the player's switch and queue a closure; the worker takes
 * closures from the front and runs them with the mutex released. The first request or HasVibrator
 * call checks the device and, if it qualifies, starts the thread. Shutdown empties the queue by
 * playing it, while exit and reset discard it. Cancel goes around the queue.
 */
#include "game/foundation/hub/VibratorHelper.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AndroidBridge.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace game {

namespace {

class HapticsWorker {
public:
    HapticsWorker() {
        // Touch the bridge and the console first: statics made earlier are destroyed later, so the
        // worker is joined at exit while both still exist.
        (void)engine::JavaRuntime::HasClass(runtime::AndroidVibrator::kClientClass);
        engine::Console::RemoveSink(0);
    }
    // Drops what is queued, so exit waits only for the action being played.
    ~HapticsWorker() { Stop(false); }

    // The first call asks the device with the mutex held and may start the worker, so it can take
    // longer than later ones.
    bool HasVibrator() {
        std::lock_guard lock(m_mutex);
        CheckDevice();
        return m_hasVibrator;
    }

    // The quit test and the push share one lock, so no action can enter the queue once Stop has
    // set m_quit.
    void Enqueue(std::function<void()> action) {
        {
            std::lock_guard lock(m_mutex);
            CheckDevice();
            if (!m_hasVibrator || m_quit) {
                return;
            }
            m_queue.push_back(std::move(action));
        }
        m_wake.notify_one();
    }

    /// `drain`: the worker plays what is queued before it ends.
    void Stop(bool drain) {
        // The thread handle is moved out under the lock but joined after its release: Run needs
        // the mutex to finish, so joining while holding it would deadlock. A second Stop finds an
        // empty handle and has nothing to join.
        std::thread worker;
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
            if (!drain) {
                m_queue.clear();
            }
            worker = std::move(m_thread);
        }
        m_wake.notify_all();
        if (worker.joinable()) {
            if (worker.get_id() == std::this_thread::get_id()) {
                worker.detach(); // an action asked to stop: the loop ends after it
            } else {
                worker.join();
            }
        }
    }

    void Reset() {
        Stop(false);
        std::lock_guard lock(m_mutex);
        // Cleared only after Stop has joined the worker; a worker that had not yet seen the flag
        // would otherwise go back to waiting and the join would never return.
        m_quit = false;
        m_checked = false;
        m_hasVibrator = false;
    }

private:
    // Under m_mutex. The first request asks the device once; the worker starts only with a vibrator.
    void CheckDevice() {
        if (m_checked) {
            return;
        }
        // Set before the call, so a check that throws counts as "no vibrator" and is not repeated
        // until Reset.
        m_checked = true;
        try {
            m_hasVibrator = runtime::Vibrator::HasAmplitudeControl();
        } catch (const std::exception& error) {
            engine::Console::LogWarning(std::string("vibrator check failed: ") + error.what());
            m_hasVibrator = false;
        }
        // After Stop, a first request still records the device's answer but starts no thread.
        if (m_hasVibrator && !m_quit) {
            m_thread = std::thread([this] { Run(); });
        }
    }

    void Run() {
        // No Android runtime to attach to here; on a device the bridge attaches this thread.
        for (;;) {
            std::function<void()> action;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
                // The wait ends on quit or on work, so an empty queue here means quit. With three
                // actions left by a draining Stop, the loop plays three and returns on the fourth
                // round.
                if (m_queue.empty()) {
                    return;
                }
                action = std::move(m_queue.front());
                m_queue.pop_front();
            }
            // Runs without the mutex, so requests can be queued meanwhile. An exception leaving a
            // thread function ends the process, hence the catch, after which the next action goes
            // on.
            try {
                action();
            } catch (const std::exception& error) {
                engine::Console::LogError(std::string("haptic request failed: ") + error.what());
            }
        }
    }

    // Guards the queue, the thread handle and the three flags below.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    std::thread m_thread;
    bool m_quit = false;
    bool m_checked = false;
    bool m_hasVibrator = false;
};

HapticsWorker& Worker() {
    static HapticsWorker worker;
    return worker;
}

int PulseAmplitude(VibratorHelper::HapticMode mode) {
    switch (mode) {
    case VibratorHelper::HapticMode::Heavy: return 70;
    case VibratorHelper::HapticMode::Medium: return 40;
    default: return 30;
    }
}

} // namespace

void VibratorHelper::SetVibratorEnable(bool value) {
    // The exchange compares and stores in one step, so two threads setting the same new value
    // cause one write, not two.
    if (vibratorEnable.exchange(value) != value) {
        engine::PlayerPrefs::SetInt("VibratorEnable", value ? 1 : 0);
    }
}

bool VibratorHelper::HasVibrator() { return Worker().HasVibrator(); }

// The switch is read when the request is made; turning it off later does not remove what is
// already queued.
void VibratorHelper::Haptic(HapticMode mode) {
    if (!vibratorEnable.load()) {
        return;
    }
    Worker().Enqueue([mode] { runtime::Vibrator::Haptic(mode); });
}

void VibratorHelper::VibrateOneByOne(HapticMode mode, int times) {
    // An empty waveform would be refused by the vibration service.
    if (!vibratorEnable.load() || times < 1) {
        return;
    }
    // Both arrays are built on the calling thread and owned by the closure. The -1 is Android's
    // repeat index for playing a waveform once.
    Worker().Enqueue([timings = PulseTimings(times), amplitudes = PulseAmplitudes(mode, times)] {
        runtime::Vibrator::Android().Vibrate(timings, amplitudes, -1);
    });
}

void VibratorHelper::VibrateColorErase(int turnInRound) {
    // Turns 1, 3 and 5 tick; 0, 2, 4 and negative turns do not.
    if (turnInRound > 0 && turnInRound % 2 == 1) {
        Haptic(HapticMode::Light);
    }
}

// Leaves the queue alone, so requests waiting there still play afterwards.
void VibratorHelper::Cancel() {
    if (Worker().HasVibrator()) {
        runtime::Vibrator::Android().Cancel();
    }
}

// The first pause is 0 so that the pulse starts at once: three pulses give 0, 10, 100, 10, 100,
// 10.
std::vector<std::int64_t> VibratorHelper::PulseTimings(int times) {
    std::vector<std::int64_t> timings;
    for (int i = 0; i < times; ++i) {
        timings.push_back(i == 0 ? 0 : 100);
        timings.push_back(10);
    }
    return timings;
}

// Pairs with PulseTimings entry by entry, as Android requires equal lengths: two Medium pulses
// give 0, 40, 0, 40.
std::vector<std::int32_t> VibratorHelper::PulseAmplitudes(HapticMode mode, int times) {
    std::vector<std::int32_t> amplitudes;
    for (int i = 0; i < times; ++i) {
        amplitudes.push_back(0);
        amplitudes.push_back(PulseAmplitude(mode));
    }
    return amplitudes;
}

void VibratorHelper::Shutdown() { Worker().Stop(true); }

void VibratorHelper::ResetForTests() { Worker().Reset(); }

namespace {
// The haptics worker stops between tests.
const engine::ResetOnce resetVibratorHelper{"game::VibratorHelper", [] { VibratorHelper::ResetForTests(); }};
} // namespace

} // namespace game
