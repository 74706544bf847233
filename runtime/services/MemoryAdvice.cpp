/*
 * Starts a native memory-pressure library and reports its states to analytics. The module waits
 * for the first frame, checks the processor and the API level, starts the library, sends the
 * current state and then registers a watcher. Later states arrive through the native callback,
 * pass through the listener list and are posted to the main thread before they are sent. The
 * listener list is guarded by its own mutex, and the analytics sender is cached in a separate
 * object.
 */
#include "runtime/services/MemoryAdvice.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidBuildStandIn.h"
#include "engine/platform/MemoryAdviceNative.h"
#include "runtime/async/OrvanContext.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/core/K.h"
#include "runtime/services/MainAnalyticReporter.h"

#include <mutex>
#include <vector>

namespace runtime {

namespace {

std::mutex g_listenersMutex;
std::vector<MemoryAdvice::Listener> g_listeners; // MemoryWatcherListeners

MainAnalyticReporter g_analyticReporter; // AnalyticReporter

// Defined after the list and the sender that they clear, so both objects are constructed before
// either reset is registered.
const engine::ResetOnce resetListeners{"runtime::MemoryAdvice", [] { MemoryAdvice::ResetForTests(); }};
const engine::ResetOnce resetModule{"runtime::MemoryAdviceModule", [] { MemoryAdviceModule::ResetForTests(); }};

} // namespace

std::string ToString(MemoryAdviceErrorCode code) {
    switch (code) {
    case MemoryAdviceErrorCode::Ok: return "Ok";
    case MemoryAdviceErrorCode::NotInitialized: return "NotInitialized";
    case MemoryAdviceErrorCode::AlreadyInitialized: return "AlreadyInitialized";
    case MemoryAdviceErrorCode::LookUpTableInvalid: return "LookUpTableInvalid";
    case MemoryAdviceErrorCode::AdvisorParameterInvalid: return "AdvisorParameterInvalid";
    case MemoryAdviceErrorCode::WatcherNotFound: return "WatcherNotFound";
    case MemoryAdviceErrorCode::TFLiteModelInvalid: return "TFLiteModelInvalid";
    }
    // The codes are cast from a plain native int, so a value outside the enum can get here. It is
    // shown as its number: -7 gives "-7".
    return std::to_string(static_cast<int>(code));
}

MemoryAdviceErrorCode MemoryAdvice::Init() {
    return static_cast<MemoryAdviceErrorCode>(engine::NativeLibraries::Call<engine::MemoryAdviceNative::InitSignature>(
        engine::MemoryAdviceNative::kLibrary, "MemoryAdvice_init"));
}

MemoryState MemoryAdvice::GetMemoryState() {
    return static_cast<MemoryState>(engine::NativeLibraries::Call<engine::MemoryAdviceNative::GetStateSignature>(
        engine::MemoryAdviceNative::kLibrary, "MemoryAdvice_getMemoryState"));
}

MemoryAdviceErrorCode MemoryAdvice::RegisterWatcher(std::uint64_t intervalMs, Listener listener) {
    {
        // The listener is stored before the native call, so a callback that comes at once already
        // finds it. The lock ends before that call because the callback takes the same mutex.
        std::lock_guard lock(g_listenersMutex);
        g_listeners.push_back(std::move(listener));
    }
    return static_cast<MemoryAdviceErrorCode>(
        engine::NativeLibraries::Call<engine::MemoryAdviceNative::RegisterWatcherSignature>(
            engine::MemoryAdviceNative::kLibrary, "MemoryAdvice_registerWatcher", intervalMs,
            &MemoryWatcherDefaultListener, nullptr));
}

void MemoryAdvice::MemoryWatcherDefaultListener(int state, void*) {
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(g_listenersMutex);
        // Calling from a copy keeps the mutex free, so a listener may itself register another
        // without a deadlock. One added meanwhile is first called at the next callback.
        listeners = g_listeners;
    }
    for (auto& listener : listeners) {
        // Calling an empty std::function would throw, here on the library's thread.
        if (listener) {
            listener(static_cast<MemoryState>(state));
        }
    }
}

void MemoryAdvice::ResetForTests() {
    std::lock_guard lock(g_listenersMutex);
    g_listeners.clear();
}

void MemoryAdviceModule::OnInitialized() {
    IContext::OrvanContext::Instance().AddOnFirstFrameEvent([] { OnFirstFrame(); });
}

void MemoryAdviceModule::OnFirstFrame() {
    std::string processor = engine::Application::processorType();
    engine::Console::Log("Cpu abi==>" + processor + ".");
    if (processor.find("ARM64") == std::string::npos) {
        return;
    }
    // Off the device (no bridge class, no native library) there is nothing to watch; the frame must not
    // fail for it.
    try {
        int apiLevel = engine::AndroidJavaClass(engine::AndroidBuildStandIn::kClass).GetStatic<int>("SDK_INT");
        // Older systems leave before the native library is touched.
        if (apiLevel < 22) {
            return;
        }
        MemoryAdviceErrorCode code = MemoryAdvice::Init();
        // Every code but Ok ends here, AlreadyInitialized included, so then neither an event nor a
        // watcher follows.
        if (code != MemoryAdviceErrorCode::Ok) {
            engine::Console::Log("Memory advice init failed,errorCode = " + ToString(code));
            return;
        }
        // Sent before the watcher exists, so the event marked as first goes ahead of those for
        // later changes.
        SendEvent(true, MemoryAdvice::GetMemoryState());
        code = MemoryAdvice::RegisterWatcher(_intervalTime, &OnMemoryStateChanged);
        if (code == MemoryAdviceErrorCode::Ok) {
            engine::Console::Log("Memory advice register watcher succeed! ");
        } else {
            engine::Console::Log("Memory advice register watcher failed,errorCode = " + ToString(code));
        }
    } catch (const std::exception& e) {
        engine::Console::LogError(std::string("Memory advice unavailable: ") + e.what());
    }
}

void MemoryAdviceModule::OnMemoryStateChanged(MemoryState state) {
    // The library calls from its own thread; the analytics sender and the container live on the main thread.
    OrvanSyncContext::Post([state] { SendEvent(false, state); });
}

void MemoryAdviceModule::SendEvent(bool isFirst, MemoryState state) {
    // A missing sender isn't remembered, so each event looks again until analytics is registered.
    // The state goes out as its number, for example 3 for Critical.
    auto reporter = g_analyticReporter.Get();
    if (!reporter) {
        return; // no analytics: the lookup has logged it
    }
    Kelvra::AnalysisExtension::SendEvent(*reporter, "lib_memory_advice",
                                         {{"status", static_cast<int>(state)}, {"first_status", isFirst}});
}

void MemoryAdviceModule::ResetForTests() { g_analyticReporter.Reset(); }

} // namespace runtime
