#pragma once

#include "runtime/core/StartupRegistry.h"
#include "runtime/services/IAnalysis.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace runtime {

/// The memory-advice library's estimate of the memory pressure.
enum class MemoryState { Unknown = 0, OK = 1, ApproachingLimit = 2, Critical = 3 };

enum class MemoryAdviceErrorCode {
    Ok = 0,
    NotInitialized = -1,
    AlreadyInitialized = -2,
    LookUpTableInvalid = -3,
    AdvisorParameterInvalid = -4,
    WatcherNotFound = -5,
    TFLiteModelInvalid = -6,
};

std::string ToString(MemoryAdviceErrorCode code);

/// The bridge to the native memory-advice library. Its watcher calls back on the library's own thread.
class MemoryAdvice {
public:
    using Listener = std::function<void(MemoryState)>;

    /// Loads and starts the library.
    static MemoryAdviceErrorCode Init();
    static MemoryState GetMemoryState();
    /// Adds the listener, then registers the one native callback, which calls every listener in order.
    static MemoryAdviceErrorCode RegisterWatcher(std::uint64_t intervalMs, Listener listener);

    /// Forgets the listeners. For tests.
    static void ResetForTests();

private:
    static void MemoryWatcherDefaultListener(int state, void* userData);
};

/// Reports the device's memory pressure to analytics: once at the first frame, then at every change.
class MemoryAdviceModule final : public IServiceModule {
public:
    static constexpr std::uint64_t _intervalTime = 5000; ///< ms between the library's checks

    /// Waits for the first frame; nothing happens before it.
    void OnInitialized() override;

    /// May come from the library's thread: the event is sent from the main thread.
    static void OnMemoryStateChanged(MemoryState state);
    /// Sends "lib_memory_advice" to the main analytics backend. Main thread only.
    static void SendEvent(bool isFirst, MemoryState state);

    /// Forgets the analytics sender. For tests.
    static void ResetForTests();

private:
    static void OnFirstFrame();
};

} // namespace runtime
