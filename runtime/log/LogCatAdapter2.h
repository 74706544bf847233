#pragma once

#include "runtime/log/ILogAdapter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace runtime::IO {

/// Writes lines to the Android system log under the base tag, with the line's own tag joined to it.
class LogCatAdapter2 final : public ILogAdapter {
public:
    using Filter = std::function<bool(std::int32_t priority, std::string_view tag)>;

    /// Without a filter every line is written.
    LogCatAdapter2(std::string baseTag, std::string separator, Filter filter = {});

    bool IsLoggable(std::int32_t priority, std::string_view tag) override;
    void Log(std::int32_t priority, std::string_view tag, std::string_view message,
             const std::optional<std::string>& stackTrace, std::optional<int> thread) override;
    bool StacktraceRequired() const override { return false; }
    bool ThreadInfoRequired() const override { return false; }

    /// The base tag alone for an empty tag or the base tag itself, else base, separator and tag.
    std::string FormatTag(std::string_view tag) const;

private:
    std::string _baseTag;
    std::string _separator;
    Filter _filter;
};

} // namespace runtime::IO
