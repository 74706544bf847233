/*
 * Logs a detached task's error by rethrowing it, so the console call runs while that exception is
 * current.
 */
#include "engine/core/Task.h"

#include "engine/core/Console.h"

namespace engine::detail {

void ReportDetachedTaskError(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        Console::LogUncaughtException("Unobserved task exception");
    }
}

} // namespace engine::detail
