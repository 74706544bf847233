#pragma once

#include "engine/platform/AndroidBridge.h"
#include "runtime/async/CallbackOperation.h"
#include "runtime/core/StartupRegistry.h"

#include <memory>

namespace runtime {

enum class PermissionResult { Granted = 0, Denied = 1, DeniedWithNeverRemind = 2 };

/// Hands the Android 13 runtime-permission handling to the Android side.
class Target33CompatHandler {
public:
    static constexpr const char* kHandlerClass = "com.target33.compat.CompatHandler";
    static void StartChecked();
};

class Target33CompatModule final : public IServiceModule {
public:
    void OnInitialized() override { Target33CompatHandler::StartChecked(); }
};

class IPermissionCallback {
public:
    virtual ~IPermissionCallback() = default;
    virtual void OnGranted() = 0;
    virtual void OnDenied(bool neverRemind) = 0;
};

/// The proxy through which an awaited permission request receives its answer, possibly on an Android
/// thread; awaiting `Awaitable` resumes on the creating (main) thread.
class RequestPermissionCallback final : public engine::AndroidJavaProxy, public IPermissionCallback {
public:
    static constexpr const char* kInterface = "com.target33.compat.RequestPermissionCallback";

    RequestPermissionCallback();

    void OnGranted() override;
    void OnDenied(bool neverRemind) override;
    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override;

    std::shared_ptr<CallbackOperation<PermissionResult>> Awaitable;
};

} // namespace runtime
