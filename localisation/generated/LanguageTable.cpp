/*
 * Holds the helpers of the language tables: finding a text by key, filling a pattern with numbers,
 * and joining a value with fixed text around it.
 */
#include "localisation/generated/LanguageTable.h"

#include <charconv>

namespace Languages::Generated {

std::optional<std::string_view> Lookup(const TextTable& table, std::string_view key) {
    if (const auto found = table.find(key); found != table.end()) {
        // Copies only the view, so the result is valid as long as the characters behind the table
        // are.
        return found->second;
    }
    return std::nullopt;
}

// Scans once from left to right: "{1} of {0}" with values 5 and 20 gives "20 of 5". Inserted
// digits are not scanned again.
std::string FormatPattern(std::string_view pattern, std::initializer_list<std::int32_t> values) {
    std::string out;
    out.reserve(pattern.size() + 8 * values.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            std::size_t index = 0;
            const char* first = pattern.data() + i + 1;
            // Without a closing brace the range is empty, so nothing past the pattern is parsed.
            const char* last = pattern.data() + (close == std::string_view::npos ? i + 1 : close);
            const auto [end, error] = std::from_chars(first, last, index);
            if (close != std::string_view::npos && error == std::errc() && end == last && index < values.size()) {
                // The longest value, -2147483648, takes 11 characters.
                char digits[12];
                const auto written = std::to_chars(digits, digits + sizeof digits, values.begin()[index]);
                out.append(digits, written.ptr);
                i = close;
                continue;
            }
        }
        // Also reached by a brace that is no valid placeholder: "{}", "{x}" or an index past the
        // values stays in the text.
        out += pattern[i];
    }
    return out;
}

std::string Concatenate(std::string_view prefix, std::string_view value, std::string_view suffix) {
    std::string out;
    out.reserve(prefix.size() + value.size() + suffix.size());
    out.append(prefix).append(value).append(suffix);
    return out;
}

} // namespace Languages::Generated
