/*
 * Treats a current dispatch context on the calling thread as proof of the main thread.
 */
#include "runtime/RuntimeChecker.h"

#include "engine/Dispatch.h"
#include "runtime/ArchiveErrors.h"

namespace runtime {

void RuntimeChecker::CheckMainThread() {
    if (engine::DispatchContext::Current() == nullptr) {
        throw AssertionError("Method Called required on main thread.");
    }
}

} // namespace runtime
