#pragma once

#include "runtime/log/ILogAdapter.h"

#include <string>

namespace runtime::IO {

/// Writes lines to the developer console's log capture. Accepts every line.
class VirtualConsoleAdapter final : public ILogAdapter {
public:
    explicit VirtualConsoleAdapter(std::string baseTag) : _tag(std::move(baseTag)) {}

    bool IsLoggable(std::int32_t, std::string_view) override { return true; }
    void Log(std::int32_t priority, std::string_view tag, std::string_view message,
             const std::optional<std::string>& stackTrace, std::optional<int> thread) override;
    bool StacktraceRequired() const override { return false; }
    bool ThreadInfoRequired() const override { return false; }

    /// The base tag for an empty tag or the base tag itself; the line's tag alone under an empty
    /// base tag; else base, "-" and tag.
    std::string FormatTag(std::string_view tag) const;

private:
    std::string _tag;
};

} // namespace runtime::IO
