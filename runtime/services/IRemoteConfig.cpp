/*
 * Turns remote configuration text into numbers and names the two source enums. The number views
 * share two parsers that accept the whole trimmed text or nothing. The Try methods pass that empty
 * result on, while the throwing methods of ConfigValue turn it into a FormatError.
 */
#include "runtime/services/IRemoteConfig.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Kelvra::RemoteConfig {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::int64_t> ParseLong(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars takes a minus but no plus, so one plus is dropped by hand. This check then
        // keeps "+-5" from being read as -5, while "+5" gives 5.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first foreign character, so the end must be reached: "12.5" stops at
    // the dot and gives none. A number beyond 64 bits sets the error and also gives none.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    // from_chars reads the invariant form whatever the locale.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text "nan" parses without an error, so it has to be refused by its value.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || std::isnan(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string_view ToString(RemoteSource source) noexcept {
    switch (source) {
    case RemoteSource::Debug: return "Debug";
    case RemoteSource::Remote: return "Remote";
    }
    return "?";
}

std::string_view ToString(ValueSource source) noexcept {
    switch (source) {
    case ValueSource::None: return "None";
    case ValueSource::Local: return "Local";
    case ValueSource::Remote: return "Remote";
    }
    return "?";
}

std::optional<double> IConfigValue::TryDouble() const { return ParseDouble(StringValue()); }
std::optional<std::int64_t> IConfigValue::TryLong() const { return ParseLong(StringValue()); }

double Model::ConfigValue::DoubleValue() const {
    if (auto value = ParseDouble(Data)) {
        return *value;
    }
    throw FormatError("Input string was not in a correct format.");
}

std::int64_t Model::ConfigValue::LongValue() const {
    if (auto value = ParseLong(Data)) {
        return *value;
    }
    throw FormatError("Input string was not in a correct format.");
}

} // namespace Kelvra::RemoteConfig
