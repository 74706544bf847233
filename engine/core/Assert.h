#pragma once

namespace engine::detail {
/// Reports a broken assertion on standard error and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line) noexcept;
} // namespace engine::detail

/// Guards a precondition only a mistake in the calling code can break, such as a reset registered
/// without a name; never outside input, which is rejected and logged. It aborts in every build, so
/// tests (and their death tests) see it.
#define BUBBLE_ASSERT(condition, message)                                                                              \
    ((condition) ? static_cast<void>(0) : ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
