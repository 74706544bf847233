#include "engine/core/Task.h"

#include "engine/core/Console.h"

namespace engine::detail {

void ReportDetachedTaskError(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Console::LogError(std::string("Unobserved task exception: ") + e.what());
    } catch (...) {
        Console::LogError("Unobserved task exception: unknown error");
    }
}

} // namespace engine::detail
