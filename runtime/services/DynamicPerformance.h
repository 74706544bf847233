#pragma once

#include "engine/platform/AndroidBridge.h"
#include "runtime/core/StartupRegistry.h"
#include "runtime/services/IAnalysis.h"

#include <atomic>
#include <functional>

namespace runtime {

/// The listener handed to the engine player's Android thermal-status manager; called on an Android thread.
class ThermalCallbackImpl final : public engine::AndroidJavaProxy {
public:
    explicit ThermalCallbackImpl(std::function<void(int)> callback);

    void onThermalStatusChanged(int status);
    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override;

private:
    std::function<void(int)> _delegate;
};

/// Reports the device's thermal status to analytics at every change.
class AndroidDynamicPerformanceWatcher {
public:
    /// API level 30 and above: the native library; exactly 29: the player's Android manager; below: nothing.
    static void Initialize();
    /// Any thread. A status equal to the last one sent is dropped; another is sent from the main thread.
    static void OnThermStatusChanged(int status);

    /// Back to "nothing sent yet". For tests.
    static void ResetForTests();

private:
    static void NativeCallback(int status);

    /// Starts below every real status, so the first report always differs.
    static inline std::atomic<int> _lastStatus{-3};
};

class DynamicPerformanceServiceModule final : public IServiceModule {
public:
    void OnInitialized() override { AndroidDynamicPerformanceWatcher::Initialize(); }
};

} // namespace runtime
