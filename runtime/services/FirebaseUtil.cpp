/*
 * Runs the backend's dependency check once and gives each caller the same operation object. Init
 * stores the operation, starts the check and settles it through the main-thread marshaling,
 * whether the check answers or fails to start.
 */
#include "runtime/services/FirebaseUtil.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/AnalyticsBackend.h"
#include "runtime/async/OrvanSyncContext.h"

namespace Kelvra {

FirebaseUtil& FirebaseUtil::Instance() {
    static engine::ProcessState<FirebaseUtil> instance{"Kelvra::FirebaseUtil::Instance"};
    return *instance;
}

std::shared_ptr<InitOperation> FirebaseUtil::Init() {
    if (FirebaseInitTaskCompletionSource) {
        return FirebaseInitTaskCompletionSource;
    }
    auto promise = std::make_shared<InitOperation>(true);
    // Stored before the check starts, so a call made meanwhile joins this one. A failed result
    // stays stored too: later calls get it back without a retry.
    FirebaseInitTaskCompletionSource = promise;
    try {
        // The callback holds its own reference, so the operation outlives a Reset made before the
        // answer arrives.
        engine::AnalyticsBackend::CheckAndFixDependenciesAsync([promise](engine::DependencyStatus status) {
            // The SDK answers on its own thread; the result is settled on the main thread.
            runtime::SyncContextUtil::ThreadMarshaling([promise, status] {
                promise->NotifyCompleted(status == engine::DependencyStatus::Available ? InitResult::Success
                                                                                       : InitResult::Failure);
            });
        });
    } catch (const std::exception& e) {
        engine::Console::LogError(e.what());
        runtime::SyncContextUtil::ThreadMarshaling([promise] { promise->NotifyCompleted(InitResult::Failure); });
    }
    return promise;
}

} // namespace Kelvra
