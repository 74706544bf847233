/*
 * Sends lines to the Android system log under a joined tag. Log does not ask the filter itself, so
 * a caller has to check IsLoggable first.
 */
#include "runtime/log/LogCatAdapter2.h"

#include "runtime/log/LogCat.h"

namespace runtime::IO {

LogCatAdapter2::LogCatAdapter2(std::string baseTag, std::string separator, Filter filter)
    : _baseTag(std::move(baseTag)), _separator(std::move(separator)), _filter(std::move(filter)) {
    // Calling an empty std::function throws, so an accept-all filter is put in and IsLoggable
    // needs no test.
    if (!_filter) {
        _filter = [](std::int32_t, std::string_view) { return true; };
    }
}

bool LogCatAdapter2::IsLoggable(std::int32_t priority, std::string_view tag) { return _filter(priority, tag); }

std::string LogCatAdapter2::FormatTag(std::string_view tag) const {
    if (tag.empty() || tag == _baseTag) {
        return _baseTag;
    }
    // An empty base tag is joined all the same: the separator leads.
    std::string joined = _baseTag;
    // Base "App", separator "." and tag "Net" give "App.Net".
    joined += _separator;
    joined += tag;
    return joined;
}

void LogCatAdapter2::Log(std::int32_t priority, std::string_view tag, std::string_view message,
                         const std::optional<std::string>&, std::optional<int>) {
    LogCat::Println(priority, FormatTag(tag), message);
}

} // namespace runtime::IO
