#include "engine/formats/CultureInfo.h"

#include "engine/core/ResetRegistry.h"

#include <charconv>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

std::mutex& CultureMutex() {
    static std::mutex mutex;
    return mutex;
}

CultureInfo& Current() {
    static CultureInfo culture;
    return culture;
}

// At start-up, not on first use: the culture is read from worker threads.
const ResetOnce resetCulture{"engine::CultureInfo", [] { CultureInfo::ResetForTests(); }};

std::string WithSeparator(std::string text, const std::string& separator) {
    if (separator == ".") {
        return text;
    }
    if (auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, separator);
    }
    return text;
}

} // namespace

CultureInfo CultureInfo::CurrentCulture() {
    std::lock_guard lock(CultureMutex());
    return Current();
}

void CultureInfo::SetCurrentCulture(CultureInfo culture) {
    std::lock_guard lock(CultureMutex());
    Current() = std::move(culture);
}

std::string CultureInfo::FormatSingle(float value) const {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == 0.0f) {
        return "0"; // negative zero too
    }
    char buffer[48];
    // Formatted from the double the float widens to: the same digits, without the locale.
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, 7);
    if (error != std::errc()) {
        return "0";
    }
    std::string text(buffer, end);
    if (auto e = text.find('e'); e != std::string::npos) {
        // "1.5e+07" becomes "1.5E+07"; the exponent keeps at least two digits, as to_chars gives.
        text[e] = 'E';
    }
    return WithSeparator(std::move(text), NumberDecimalSeparator);
}

std::string CultureInfo::FormatDecimal(const Decimal& value) const {
    return WithSeparator(value.ToString(), NumberDecimalSeparator);
}

} // namespace engine
