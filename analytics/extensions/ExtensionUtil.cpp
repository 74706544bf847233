/*
 * Holds the helpers that the event code shares: bounded parsing of remote JSON, typed member
 * reading, random shot counts and the text form of start times. ParseRemoteJson refuses oversized
 * or deeply nested text first, and the ReadMember overloads then copy single members into fields
 * that already hold their defaults. FormatStartTime and ParseStartTime are a pair working in UTC,
 * and a round trip drops the milliseconds. The functions keep no state between calls, except for
 * the generator inside a draw made by DefaultDraw.
 */
#include "analytics/extensions/ExtensionUtil.h"

#include "runtime/core/TimeUtil.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <random>
#include <stdexcept>

namespace Kelvra::Extensions {

nlohmann::json ParseRemoteJson(std::string_view text) {
    // Tested before parsing, so the cost of an oversized text stays at one comparison. A text of
    // exactly the limit passes.
    if (text.size() > MaxRemoteJsonLength) {
        throw std::runtime_error(
            fmt::format("remote JSON of {0} bytes is over the limit of {1}", text.size(), MaxRemoteJsonLength));
    }
    // The callback sees the depth of every value as it opens, before anything deeper is built.
    nlohmann::json::parser_callback_t bound = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The outermost container opens at depth 0, so with a limit of 64 that many nested levels
        // pass and the next one throws.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= MaxRemoteJsonDepth) {
            throw std::runtime_error("remote JSON nested deeper than the limit");
        }
        return true;
    };
    return nlohmann::json::parse(text.begin(), text.end(), bound);
}

Draw DefaultDraw() {
    // Copies of the returned function share this generator through the pointer, so they continue
    // one sequence instead of repeating the same numbers.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] {
        // Both ends included: 0..2^32-1 over 2^32-1.
        return static_cast<double>((*engine)()) / static_cast<double>(std::mt19937::max());
    };
}

int ShotCount(double rate, const Draw& draw) {
    int shots = 0;
    const double whole = std::floor(rate);
    if (whole > 0) {
        // The cap comes before the cast, because converting a double beyond the range of int is
        // undefined.
        shots = whole >= 1e6 ? 1000000 : static_cast<int>(whole);
    }
    const double fraction = std::fmod(rate, 1.0);
    if (draw && draw() < fraction) {
        ++shots;
    }
    return shots;
}

std::string FormatStartTime(std::int64_t utcMs) {
    // Division truncates toward zero, so negative times are shifted to round down: -1 ms becomes
    // second -1, which is 12/31/1969 23:59:59, where plain division would give 01/01/1970.
    std::time_t seconds = static_cast<std::time_t>(utcMs >= 0 ? utcMs / 1000 : (utcMs - 999) / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900,
                       parts.tm_hour, parts.tm_min, parts.tm_sec);
}

std::optional<std::int64_t> ParseStartTime(std::string_view text) {
    // Exactly "MM/dd/yyyy HH:mm:ss", digits where digits stand.
    static constexpr std::string_view Pattern = "00/00/0000 00:00:00";
    if (text.size() != Pattern.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < Pattern.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A '0' in the pattern stands for any digit, and other characters must match exactly. This
        // lets number() below subtract '0' without checking again.
        if (Pattern[i] == '0' ? !digit : text[i] != Pattern[i]) {
            return std::nullopt;
        }
    }
    auto number = [&](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            value = value * 10 + (text[at + i] - '0');
        }
        return value;
    };
    std::tm parts{};
    parts.tm_mon = number(0, 2) - 1;
    parts.tm_mday = number(3, 2);
    parts.tm_year = number(6, 4) - 1900;
    parts.tm_hour = number(11, 2);
    parts.tm_min = number(14, 2);
    parts.tm_sec = number(17, 2);
    const int month = parts.tm_mon + 1;
    // The day has no upper test here, since the month's length depends on month and year; the
    // comparison after timegm settles it.
    if (month < 1 || month > 12 || parts.tm_mday < 1 || parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 59 ||
        number(6, 4) < 1) {
        return std::nullopt;
    }
    // timegm rewrites its argument in place, so the requested fields are kept for comparison.
    // 04/31 would come back as 05/01.
    const std::tm asked = parts;
    const std::time_t seconds = timegm(&parts);
    // timegm normalises 02/30 into March: such a day is not a date.
    if (parts.tm_mday != asked.tm_mday || parts.tm_mon != asked.tm_mon) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(seconds) * 1000;
}

std::int64_t NowUtcMs() { return TimeUtil::TimeMilliseconds(); }

// Negative when the start lies after the current time. 5,400,000 ms give 1.5 hours.
double HoursSince(std::int64_t startUtcMs) { return static_cast<double>(NowUtcMs() - startUtcMs) / 3600000.0; }

namespace {
// Folds a missing key and a null into one null result, which is how the readers keep a field's
// default. The pointer refers into the object and is valid only as long as that is unchanged.
const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}
void ExpectNumber(const nlohmann::json& value, const char* key) {
    if (!value.is_number()) {
        throw std::runtime_error(fmt::format("\"{0}\" is no number", key));
    }
}
} // namespace

void ReadMember(const nlohmann::json& object, const char* key, std::string& field) {
    if (const auto* value = Member(object, key)) {
        if (!value->is_string()) {
            throw std::runtime_error(fmt::format("\"{0}\" is no text", key));
        }
        field = value->get<std::string>();
    }
}
void ReadMember(const nlohmann::json& object, const char* key, double& field) {
    if (const auto* value = Member(object, key)) {
        ExpectNumber(*value, key);
        field = value->get<double>();
    }
}
void ReadMember(const nlohmann::json& object, const char* key, float& field) {
    if (const auto* value = Member(object, key)) {
        ExpectNumber(*value, key);
        field = static_cast<float>(value->get<double>());
    }
}
void ReadMember(const nlohmann::json& object, const char* key, std::int32_t& field) {
    if (const auto* value = Member(object, key)) {
        // A number written with a fraction or exponent is held as floating point, so 5.0 throws
        // here although its value is whole.
        if (!value->is_number_integer()) {
            throw std::runtime_error(fmt::format("\"{0}\" is no whole number", key));
        }
        // An unsigned value above INT64_MAX is clamped first. Cast directly, 18446744073709551615
        // would turn into -1 and pass the range test below.
        const std::int64_t whole = value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX
                                       ? INT64_MAX
                                       : value->get<std::int64_t>();
        if (whole < INT32_MIN || whole > INT32_MAX) {
            throw std::runtime_error(fmt::format("\"{0}\" is out of the 32-bit range", key));
        }
        // Assigned only after the checks, so a throw leaves the field with its former value.
        field = static_cast<std::int32_t>(whole);
    }
}
void ReadMember(const nlohmann::json& object, const char* key, bool& field) {
    if (const auto* value = Member(object, key)) {
        if (!value->is_boolean()) {
            throw std::runtime_error(fmt::format("\"{0}\" is no boolean", key));
        }
        field = value->get<bool>();
    }
}

bool IsNullOrWhiteSpace(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
            return false;
        }
    }
    // Empty text also ends here, as the loop finds nothing to object to.
    return true;
}

} // namespace Kelvra::Extensions
