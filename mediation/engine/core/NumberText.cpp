/*
 * Writes numbers as text without using the locale. Floating-point values go through one template,
 * which takes the shortest round-trip digits in scientific form and lays them out again in fixed
 * or exponent notation. Micros are split with integer arithmetic instead, so no rounding enters an
 * amount.
 */
#include "mediation/engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace OrvanMediation {

namespace {

// Kept as a template so a float gets the shortest digits for a float: 0.1f gives "0.1", where
// widening it to double first would give "0.10000000149011612".
template <typename T>
std::string Format(T value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == 0) {
        return std::signbit(value) ? "-0" : "0";
    }
    // The shortest digits and their exponent, from the scientific form ("-1.2345e+07").
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    bool negative = text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    // The exponent text has a sign and at least two digits; atoi reads "+07" as 7 and "-05" as -5.
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    std::string out = negative ? "-" : "";
    // 1e15 becomes "1E+15" and 0.000012 becomes "1.2E-05"; the exponent is padded to two digits.
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += exponent < 0 ? "E-" : "E+";
        int magnitude = std::abs(exponent);
        if (magnitude < 10) {
            out += '0';
        }
        out += std::to_string(magnitude);
        return out;
    }
    if (exponent < 0) {
        out += "0.";
        // 0.00012 has the digits "12" and exponent -4, so three zeros follow the point: "0.00012".
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    // 1500 has the digits "15" and exponent 3, so four integer digits are needed and two zeros are
    // added. 12.5 has "125" and exponent 1, so the point goes after two digits.
    auto intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
    } else {
        out += digits.substr(0, intDigits);
        out += '.';
        out += digits.substr(intDigits);
    }
    return out;
}

} // namespace

std::string FormatNumber(double value) { return Format(value); }
std::string FormatNumber(float value) { return Format(value); }

std::string MicrosAsAmount(std::int64_t micros) {
    const bool negative = micros < 0;
    // Unsigned, so the most negative value has a magnitude too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(micros) : static_cast<std::uint64_t>(micros);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 1000000);
    std::string fraction = std::to_string(magnitude % 1000000);
    // Leading zeros must come back before the trailing ones go: 300 micros leave "300", padded to
    // "000300" and trimmed to "0003". For a whole amount no other digit is found, npos + 1 wraps
    // to 0 and the fraction is erased entirely.
    fraction.insert(0, 6 - fraction.size(), '0');
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return fraction.empty() ? text : text + "." + fraction;
}

} // namespace OrvanMediation
