/*
 * Starts the Android compatibility handler and turns a permission answer into a completed
 * operation. The bridge calls Invoke with a method name, which leads to OnGranted or OnDenied, and
 * these complete Awaitable.
 */
#include "runtime/services/Target33Compat.h"

namespace runtime {

void Target33CompatHandler::StartChecked() {
    static const engine::AndroidJavaClass androidClient(kHandlerClass);
    androidClient.CallStaticVoid("startCompat");
}

RequestPermissionCallback::RequestPermissionCallback()
    : engine::AndroidJavaProxy(kInterface), Awaitable(std::make_shared<CallbackOperation<PermissionResult>>(true)) {}

void RequestPermissionCallback::OnGranted() { Awaitable->NotifyCompleted(PermissionResult::Granted); }

void RequestPermissionCallback::OnDenied(bool neverRemind) {
    Awaitable->NotifyCompleted(neverRemind ? PermissionResult::DeniedWithNeverRemind : PermissionResult::Denied);
}

engine::JavaValue RequestPermissionCallback::Invoke(const std::string& method, const engine::JavaArgs& args) {
    if (method == "OnGranted") {
        OnGranted();
        return {};
    }
    // The argument count is checked before args[0] is read; a call that doesn't match goes to the
    // base proxy.
    if (method == "OnDenied" && args.size() == 1) {
        OnDenied(args[0].AsBool());
        return {};
    }
    return engine::AndroidJavaProxy::Invoke(method, args);
}

} // namespace runtime
