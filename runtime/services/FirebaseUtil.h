#pragma once

#include "engine/core/ProcessState.h"
#include "runtime/core/ModuleBase.h"

#include <memory>

namespace Kelvra {

/// The analytics backend's readiness gate: one dependency check per process, shared by every service
/// that uses the backend. Its result is delivered on the main thread.
class FirebaseUtil {
public:
    static FirebaseUtil& Instance();

    /// The one shared check, started by the first call (on the main thread): Success when the backend's
    /// dependencies are available, Failure for anything else, a start that throws included.
    std::shared_ptr<InitOperation> Init();

    /// Forgets the check, so the next Init starts another. For tests.
    void Reset() noexcept { FirebaseInitTaskCompletionSource.reset(); }

private:
    friend class engine::ProcessState<FirebaseUtil>;
    FirebaseUtil() = default;

    std::shared_ptr<InitOperation> FirebaseInitTaskCompletionSource;
};

} // namespace Kelvra
