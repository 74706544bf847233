/*
 * Forwards each line to the virtual log capture under a tag combined from the adapter's base tag
 * and the line's own; the thread id is ignored.
 */
#include "runtime/log/VirtualConsoleAdapter.h"

#include "runtime/log/LogCat.h"

namespace runtime::IO {

std::string VirtualConsoleAdapter::FormatTag(std::string_view tag) const {
    if (tag.empty() || tag == _tag) {
        return _tag;
    }
    if (_tag.empty()) {
        return std::string(tag);
    }
    // Base "Game" and tag "Net" give "Game-Net".
    std::string joined = _tag;
    joined += '-';
    joined += tag;
    return joined;
}

void VirtualConsoleAdapter::Log(std::int32_t priority, std::string_view tag, std::string_view message,
                                const std::optional<std::string>& stackTrace, std::optional<int>) {
    VirtualLogCat::Log(priority, FormatTag(tag), message, stackTrace);
}

} // namespace runtime::IO
