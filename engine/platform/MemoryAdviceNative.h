#pragma once

#include <cstdint>

namespace engine {

/// Stand-in for the native memory-advice library "memory_advice" and its start-up glue. Entries, as
/// NativeLibraries finds them:
///   "MemoryAdvice_init"            int()                                  the glue's start-up, 0 on success
///   "MemoryAdvice_getMemoryState"  int()                                  the current memory state
///   "MemoryAdvice_registerWatcher" int(uint64 ms, Callback, void* user)   0 on success
/// The real library calls the watcher from a thread of its own; here a test calls FireWatcher from
/// whichever thread it likes. Safe from any thread.
class MemoryAdviceNative {
public:
    static constexpr const char* kLibrary = "memory_advice";
    using Callback = void (*)(int state, void* userData);
    using InitSignature = int();
    using GetStateSignature = int();
    using RegisterWatcherSignature = int(std::uint64_t intervalMs, Callback callback, void* userData);

    /// Registers the entries afresh; a second start-up answers -2 (already initialised), a watcher before
    /// the first one -1.
    static void Register();
    /// What every later start-up answers instead of its usual result, until Register.
    static void ScriptInitResult(int code);
    static void SetState(int state);

    /// Calls the registered watcher with the state on the calling thread; false when none is registered.
    static bool FireWatcher(int state);
    static bool HasWatcher();
    static std::uint64_t WatcherIntervalMs();
};

} // namespace engine
