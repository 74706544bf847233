/*
 * Imitates a native memory-advice library with one process-wide record under a mutex. Register
 * resets the record and installs the three native functions, of which registerWatcher needs a
 * successful init first. FireWatcher then acts out a state change by calling the stored watcher on
 * the calling thread.
 */
#include "engine/platform/MemoryAdviceNative.h"

#include "engine/core/ProcessState.h"
#include "engine/platform/AndroidBridge.h"

#include <mutex>
#include <optional>

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    bool initialised = false;
    // Once set, answers each init call until Register clears it.
    std::optional<int> scriptedInit;
    int state = 1; // OK
    MemoryAdviceNative::Callback watcher = nullptr;
    void* userData = nullptr;
    std::uint64_t intervalMs = 0;
};

State& Get() {
    static ProcessState<State> state{"engine::MemoryAdviceNative::State"};
    return *state;
}
} // namespace

void MemoryAdviceNative::Register() {
    {
        State& s = Get();
        std::lock_guard lock(s.mutex);
        s.initialised = false;
        s.scriptedInit.reset();
        s.state = 1;
        s.watcher = nullptr;
        s.userData = nullptr;
        s.intervalMs = 0;
    }
    NativeLibraries::Register<InitSignature>(kLibrary, "MemoryAdvice_init", [] {
        State& s = Get();
        std::lock_guard lock(s.mutex);
        // A scripted 0 succeeds on repeated calls too; another code leaves `initialised` as it
        // was. Unscripted, the first call returns 0 and the next -2.
        if (s.scriptedInit) {
            s.initialised = s.initialised || *s.scriptedInit == 0;
            return *s.scriptedInit;
        }
        if (s.initialised) {
            return -2;
        }
        s.initialised = true;
        return 0;
    });
    NativeLibraries::Register<GetStateSignature>(kLibrary, "MemoryAdvice_getMemoryState", [] {
        State& s = Get();
        std::lock_guard lock(s.mutex);
        return s.state;
    });
    NativeLibraries::Register<RegisterWatcherSignature>(
        kLibrary, "MemoryAdvice_registerWatcher", [](std::uint64_t intervalMs, Callback callback, void* userData) {
            State& s = Get();
            std::lock_guard lock(s.mutex);
            if (!s.initialised) {
                return -1;
            }
            // There is one slot, so a later registration replaces the earlier watcher.
            s.watcher = callback;
            s.userData = userData;
            s.intervalMs = intervalMs;
            return 0;
        });
}

void MemoryAdviceNative::ScriptInitResult(int code) {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.scriptedInit = code;
}

void MemoryAdviceNative::SetState(int state) {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    // Changes what getMemoryState returns without calling the watcher.
    s.state = state;
}

bool MemoryAdviceNative::FireWatcher(int state) {
    Callback watcher;
    void* userData;
    {
        State& s = Get();
        std::lock_guard lock(s.mutex);
        s.state = state;
        // Copied so that the watcher runs unlocked and may call getMemoryState, which already
        // returns the new state.
        watcher = s.watcher;
        userData = s.userData;
    }
    if (watcher == nullptr) {
        return false;
    }
    watcher(state, userData);
    return true;
}

bool MemoryAdviceNative::HasWatcher() {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    return s.watcher != nullptr;
}

std::uint64_t MemoryAdviceNative::WatcherIntervalMs() {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    return s.intervalMs;
}

} // namespace engine
