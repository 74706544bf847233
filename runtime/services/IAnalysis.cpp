/*
 * Turns analytics values and events into text. Two helpers carry the number formats: ShortestText
 * for doubles in log lines, Fixed for numbers sent with a set count of decimals. The ToString
 * methods build on them, with an event joining the texts of its parameters.
 */
#include "runtime/services/IAnalysis.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace Kelvra {

namespace {

/// Shortest text that reads back as the same double, with a point.
std::string ShortestText(double value) {
    // Handled by hand because to_chars would write "nan" and "inf" instead of these spellings.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The shortest form of a double needs at most 24 characters, so 32 are enough. 2.50 gives
    // "2.5" and 3.0 gives "3".
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// A negative count is treated as zero: 3.14159 gives "3.14" with 2 decimals and "3" with -1.
std::string Fixed(double value, int decimalCount) {
    // fmt formats independently of the locale: a point, no group separators.
    return fmt::format("{:.{}f}", value, decimalCount < 0 ? 0 : decimalCount);
}

} // namespace

// Widening a float keeps its rounding error: 0.1f with 10 decimals gives "0.1000000015".
FormatDecimal::FormatDecimal(float value, int decimalCount) : _value(Fixed(static_cast<double>(value), decimalCount)) {}
FormatDecimal::FormatDecimal(double value, int decimalCount) : _value(Fixed(value, decimalCount)) {}

std::string EventParameter::ToString() const {
    std::string text = Key + ":";
    if (const auto* i = std::get_if<std::int64_t>(&Value)) {
        text += std::to_string(*i);
    } else if (const auto* d = std::get_if<double>(&Value)) {
        text += ShortestText(*d);
    } else {
        text += std::get<std::string>(Value);
    }
    return text;
}

// Parameters keep their order: id 7 and price 2.5 in event "buy" give "buy => {id:7,price:2.5}".
// Without parameters the braces stay empty.
std::string EventInfo::ToString() const {
    std::string text = EventName + " => {";
    for (std::size_t i = 0; i < Parameters.size(); ++i) {
        if (i != 0) {
            text += ",";
        }
        text += Parameters[i].ToString();
    }
    return text + "}";
}

std::string RevenueEvent::ToString() const {
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}", "EventToken", EventToken, "Value", ShortestText(Value),
                       "Currency", Currency);
}

std::string Analysis::Transaction::ToString() const {
    // The doubled braces are fmt's escape for literal ones around the text.
    return fmt::format("{{TransactionId:{0}, EventToken:{1}, Revenue:{2}, Currency:{3}}}", TransactionId, EventToken,
                       ShortestText(Revenue), Currency);
}

} // namespace Kelvra
