#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime::IO {

/// One output of the logger. Called on whatever thread logs.
class ILogAdapter {
public:
    virtual ~ILogAdapter() = default;
    virtual bool IsLoggable(std::int32_t priority, std::string_view tag) = 0;
    /// `thread` is the engine's number of the logging thread, when the adapter asked for it.
    virtual void Log(std::int32_t priority, std::string_view tag, std::string_view message,
                     const std::optional<std::string>& stackTrace, std::optional<int> thread) = 0;
    virtual bool StacktraceRequired() const = 0;
    virtual bool ThreadInfoRequired() const = 0;
};

} // namespace runtime::IO
