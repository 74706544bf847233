/*
 * Turns a missing current dispatch context into an AssertionError; which context is current makes
 * no difference.
 */
#include "runtime/async/RuntimeChecker.h"

#include "engine/core/Dispatch.h"
#include "runtime/archives/ArchiveErrors.h"

namespace runtime {

void RuntimeChecker::CheckMainThread() {
    if (engine::DispatchContext::Current() == nullptr) {
        throw AssertionError("Method Called required on main thread.");
    }
}

} // namespace runtime
