/*
 * Subscribes to the device's thermal status and forwards changes to analytics. Initialize picks
 * one of two sources by API level, and both lead to OnThermStatusChanged. That method compares the
 * status with the last stored one on the calling thread, then posts the sending and the store to
 * the sync context. The last status is atomic because these steps can run on different threads.
 */
#include "runtime/services/DynamicPerformance.h"

#include "engine/core/ResetRegistry.h"
#include "engine/platform/AndroidBuildStandIn.h"
#include "engine/platform/ThermalNative.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/core/K.h"
#include "runtime/services/MainAnalyticReporter.h"

#include <memory>

namespace runtime {

namespace {
MainAnalyticReporter g_analyticReporter; // _analyticReporter
const engine::ResetOnce resetWatcher{"runtime::AndroidDynamicPerformanceWatcher",
                                     [] { AndroidDynamicPerformanceWatcher::ResetForTests(); }};
} // namespace

ThermalCallbackImpl::ThermalCallbackImpl(std::function<void(int)> callback)
    : engine::AndroidJavaProxy(engine::ThermalNative::kListenerInterface), _delegate(std::move(callback)) {}

void ThermalCallbackImpl::onThermalStatusChanged(int status) {
    // Calling an empty std::function would throw, so a listener without a callback ignores the
    // report.
    if (_delegate) {
        _delegate(status);
    }
}

// Java calls arrive by method name. Only the one-argument status call is handled here; anything
// else goes to the base proxy.
engine::JavaValue ThermalCallbackImpl::Invoke(const std::string& method, const engine::JavaArgs& args) {
    if (method == "onThermalStatusChanged" && args.size() == 1) {
        onThermalStatusChanged(args[0].AsInt());
        return {};
    }
    return AndroidJavaProxy::Invoke(method, args);
}

void AndroidDynamicPerformanceWatcher::Initialize() {
    int apiLevel = engine::AndroidJavaClass(engine::AndroidBuildStandIn::kClass).GetStatic<int>("SDK_INT");
    // Level 33 takes the native path and 29 the listener path, while 28 matches neither branch and
    // registers nothing.
    if (apiLevel >= 30) {
        // The native side gets a plain function pointer, which can carry no object; this is why
        // the callback and the last status are static.
        engine::NativeLibraries::Call<engine::ThermalNative::StartWatchSignature>(engine::ThermalNative::kLibrary,
                                                                                  "startWatch", &NativeCallback);
    } else if (apiLevel == 29) {
        auto listener = std::make_shared<ThermalCallbackImpl>(&OnThermStatusChanged);
        engine::AndroidJavaClass(engine::ThermalNative::kManagerClass).CallStaticVoid("start", listener);
    }
}

void AndroidDynamicPerformanceWatcher::NativeCallback(int status) { OnThermStatusChanged(status); }

void AndroidDynamicPerformanceWatcher::OnThermStatusChanged(int status) {
    if (status == _lastStatus.load()) {
        return;
    }
    // The status is captured by value because the closure may run after this call has returned.
    OrvanSyncContext::Post([status] {
        if (auto reporter = g_analyticReporter.Get()) {
            Kelvra::AnalysisExtension::SendEvent(*reporter, "lib_therm_status", {{"status", status}});
        }
        _lastStatus.store(status);
    });
}

void AndroidDynamicPerformanceWatcher::ResetForTests() {
    // Must stay equal to the initial value in the class, or the first report after a reset could
    // be treated differently from the first one in a fresh process.
    _lastStatus.store(-3);
    g_analyticReporter.Reset();
}

} // namespace runtime
