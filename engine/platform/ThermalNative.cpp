/*
 * Plays two thermal status sources, a native library entry and a Java manager class, each
 * remembering one watcher. Register installs the two entry points, user code calls them to store
 * its callback or listener, and the Fire functions then deliver a status to it. Both watchers sit
 * in one mutex-guarded state, and the mutex is not held during delivery.
 */
#include "engine/platform/ThermalNative.h"

#include "engine/core/ProcessState.h"
#include "engine/platform/AndroidBridge.h"

#include <memory>
#include <mutex>

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    ThermalNative::Callback native = nullptr;
    std::shared_ptr<AndroidJavaProxy> listener;
};

State& Get() {
    static ProcessState<State> state{"engine::ThermalNative::State"};
    return *state;
}
} // namespace

void ThermalNative::Register() {
    {
        State& s = Get();
        std::lock_guard lock(s.mutex);
        s.native = nullptr;
        s.listener.reset();
    }
    NativeLibraries::Register<StartWatchSignature>(kLibrary, "startWatch", [](Callback callback) {
        State& s = Get();
        std::lock_guard lock(s.mutex);
        // A later startWatch replaces the earlier callback, and a null one ends the watching.
        s.native = callback;
    });
    JavaRuntime::RegisterClass(kManagerClass)->StaticMethod("start", [](const JavaArgs& args) {
        // The size is tested first, so args[0] is not touched when the list is empty.
        if (args.size() != 1 || args[0].GetType() != JavaValue::Type::Proxy) {
            throw JavaException("java.lang.IllegalArgumentException", "start wants one listener");
        }
        State& s = Get();
        std::lock_guard lock(s.mutex);
        s.listener = args[0].AsProxy();
        return JavaValue();
    });
}

bool ThermalNative::FireNative(int status) {
    Callback native;
    {
        State& s = Get();
        std::lock_guard lock(s.mutex);
        // Copied under the lock and called after it, so the callback may use this class again, for
        // instance IsNativeWatching, without deadlock.
        native = s.native;
    }
    if (native == nullptr) {
        return false;
    }
    native(status);
    return true;
}

bool ThermalNative::FireManager(int status) {
    std::shared_ptr<AndroidJavaProxy> listener;
    {
        State& s = Get();
        std::lock_guard lock(s.mutex);
        // The shared copy keeps the listener alive through the call even if Register drops the
        // stored one meanwhile.
        listener = s.listener;
    }
    if (!listener) {
        return false;
    }
    JavaRuntime::InvokeProxy(listener, "onThermalStatusChanged", {status});
    return true;
}

bool ThermalNative::IsNativeWatching() {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    return s.native != nullptr;
}

bool ThermalNative::IsManagerWatching() {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    return s.listener != nullptr;
}

} // namespace engine
