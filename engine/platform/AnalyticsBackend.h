#pragma once

#include <functional>

namespace engine {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableUpdating, UnavailableOther };

/// The analytics backend SDK's start-up check of what it needs on the device. The stand-in answers on a
/// worker thread, as the SDK does; tests can hold the answer back and give it themselves, or make the
/// start fail. Safe from any thread.
class AnalyticsBackend {
public:
    using Completion = std::function<void(DependencyStatus)>;
    enum class Mode {
        Answer,       ///< the scripted status, from a pool worker
        Hold,         ///< kept until CompletePending
        ThrowOnStart, ///< the call itself throws std::runtime_error
    };

    /// Checks, and where possible fixes, the dependencies; `completion` runs on another thread.
    static void CheckAndFixDependenciesAsync(Completion completion);

    static void Script(Mode mode, DependencyStatus status = DependencyStatus::Available);
    /// Runs the held completion on the calling thread; false when none is held.
    static bool CompletePending(DependencyStatus status);
    static int CheckCount();
    static void Reset();
};

} // namespace engine
