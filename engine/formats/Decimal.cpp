/*
 * Does decimal arithmetic on a whole-number magnitude below 2^96 and a count of decimal places.
 * Parse and division both produce a string of digits with a scale and hand it to FromDigits, which
 * rounds it until it fits; FromDouble goes through text and Parse. Compare and Round work on the
 * 128-bit integers directly, whose spare bits above 96 leave room for scaling.
 */
#include "engine/formats/Decimal.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {

using U128 = unsigned __int128;
constexpr U128 Limit = U128{1} << 96; // magnitudes stay below 2^96

std::string DigitsOf(U128 value) {
    std::string out;
    do {
        out.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    std::reverse(out.begin(), out.end());
    return out;
}

/// Drops the last `count` digits, rounding half to even; `sticky` says a non-zero tail lies beyond them.
void DropDigits(std::string& digits, std::size_t count, bool& sticky) {
    if (count == 0) {
        return;
    }
    // More digits go than exist, so the value is below a tenth of the last kept place: it becomes
    // 0 and only sticky remembers it.
    if (count > digits.size()) {
        sticky = sticky || digits.find_first_not_of('0') != std::string::npos;
        digits = "0";
        return;
    }
    const std::size_t keep = digits.size() - count;
    const char first = digits[keep];
    // A 5 is a tie only when nothing non-zero follows: "125" less one digit gives "12" and "135"
    // gives "14", but "125" with sticky set gives "13".
    const bool rest = sticky || digits.find_first_not_of('0', keep + 1) != std::string::npos;
    sticky = first != '0' || rest;
    digits.resize(keep);
    if (digits.empty()) {
        digits = "0";
    }
    const bool odd = ((digits.back() - '0') & 1) != 0;
    if (first > '5' || (first == '5' && (rest || odd))) {
        std::size_t i = digits.size();
        // Carries through trailing nines: "999" becomes "000" and then "1000", so the text can
        // grow by one digit.
        while (i > 0 && digits[i - 1] == '9') {
            digits[--i] = '0';
        }
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
}

bool FitsMantissa(const std::string& digits) {
    // 2^96 has 29 digits, and any 29-digit number is far below 2^128, so the loop below cannot
    // overflow.
    if (digits.size() > 29) {
        return false;
    }
    U128 value = 0;
    for (char c : digits) {
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value < Limit;
}

} // namespace

// The magnitude is taken in 128 bits because the smallest int64 has no positive counterpart in 64
// bits.
Decimal::Decimal(std::int64_t value)
    : m_mantissa(value < 0 ? U128(0) - static_cast<U128>(static_cast<__int128>(value)) : static_cast<U128>(value)),
      m_negative(value < 0) {}

// The digits are read as a whole number with `scale` decimal places. A negative scale becomes
// trailing zeros, so "12" at -2 is 1200; places past MaxScale are rounded off. Gives nothing when
// the whole part alone is too large.
std::optional<Decimal> Decimal::FromDigits(std::string digits, int scale, bool sticky, bool negative) {
    const auto lead = digits.find_first_not_of('0');
    digits = lead == std::string::npos ? "0" : digits.substr(lead);
    if (scale < 0) {
        if (digits != "0") {
            digits.append(static_cast<std::size_t>(-scale), '0');
        }
        scale = 0;
    }
    if (scale > MaxScale) {
        DropDigits(digits, static_cast<std::size_t>(scale - MaxScale), sticky);
        scale = MaxScale;
    }
    while (!FitsMantissa(digits)) {
        if (scale == 0) {
            return std::nullopt;
        }
        // Each place given up makes the magnitude about ten times smaller; at scale 0 no places
        // are left to give.
        DropDigits(digits, 1, sticky);
        --scale;
    }
    Decimal out;
    for (char c : digits) {
        out.m_mantissa = out.m_mantissa * 10 + static_cast<unsigned>(c - '0');
    }
    out.m_scale = scale;
    // Zero is never stored as negative, so "-0" parses as plain 0.
    out.m_negative = negative && out.m_mantissa != 0;
    return out;
}

// Collects the digits without the point and counts those after it. "5." and ".5" are numbers, a
// lone sign or point is not, and anything left over, a space included, makes the text invalid.
std::optional<Decimal> Decimal::Parse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string digits;
    int fraction = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits.push_back(text[i]);
        any = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            digits.push_back(text[i]);
            ++fraction;
            any = true;
        }
    }
    if (!any) {
        return std::nullopt;
    }
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        const std::size_t start = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            exponent = std::min<long>(exponent * 10 + (text[i] - '0'), 100000); // clamped: far beyond any fit
        }
        if (i == start) {
            return std::nullopt;
        }
        exponent = expNegative ? -exponent : exponent;
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    // "1.5e3" has digits "15", one fraction digit and exponent 3, so its scale is -2 and
    // FromDigits makes 1500.
    const long scale = static_cast<long>(fraction) - exponent;
    if (scale < -60) { // a whole part of more than 29 digits, unless the number is zero
        if (digits.find_first_not_of('0') != std::string::npos) {
            return std::nullopt;
        }
        return Decimal{};
    }
    if (scale > 100000) {
        return Decimal{};
    }
    return FromDigits(std::move(digits), static_cast<int>(scale), false, negative);
}

Decimal Decimal::FromDouble(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 79228162514264337593543950335.0) {
        throw std::overflow_error("Value was either too large or too small for a Decimal.");
    }
    // One digit before the point and 14 after make 15 significant digits: 1.99 becomes
    // "1.99000000000000e+00", and the loop below strips it to 199 at scale 2.
    auto parsed = Parse(fmt::format("{:.14e}", value));
    if (!parsed) {
        throw std::overflow_error("Value was either too large or too small for a Decimal.");
    }
    while (parsed->m_scale > 0 && parsed->m_mantissa % 10 == 0) {
        parsed->m_mantissa /= 10;
        --parsed->m_scale;
    }
    return *parsed;
}

std::string Decimal::ToString() const {
    std::string digits = DigitsOf(m_mantissa);
    if (m_scale > 0) {
        // Pads so that a digit stands before the point: 5 at scale 3 becomes "0005" and then
        // "0.005".
        if (digits.size() <= static_cast<std::size_t>(m_scale)) {
            digits.insert(0, static_cast<std::size_t>(m_scale) + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - static_cast<std::size_t>(m_scale), 1, '.');
    }
    return m_negative ? "-" + digits : digits;
}

double Decimal::ToDouble() const { return std::strtod(ToString().c_str(), nullptr); }

Decimal operator-(const Decimal& a) {
    Decimal out = a;
    out.m_negative = !a.m_negative && a.m_mantissa != 0;
    return out;
}

// Long division on the magnitudes, one more digit for each step of the scale. 9.2 / 0.92 is 92 /
// 92 = 1 at scale 1 - 2 = -1, which FromDigits turns into 10.
Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.m_mantissa == 0) {
        throw std::domain_error("Attempted to divide by zero.");
    }
    const int preferred = a.m_scale - b.m_scale;
    std::string digits = DigitsOf(a.m_mantissa / b.m_mantissa);
    U128 remainder = a.m_mantissa % b.m_mantissa;
    int scale = preferred;
    // One digit past the largest scale is enough to round; the rest is the sticky remainder.
    while (remainder != 0 && scale <= Decimal::MaxScale) {
        remainder *= 10; // below 2^100: the divisor is below 2^96
        digits.push_back(static_cast<char>('0' + static_cast<int>(remainder / b.m_mantissa)));
        remainder %= b.m_mantissa;
        ++scale;
    }
    auto out = Decimal::FromDigits(std::move(digits), scale, remainder != 0, a.m_negative != b.m_negative);
    if (!out) {
        throw std::overflow_error("Value was either too large or too small for a Decimal.");
    }
    // Zeros are stripped only down to the operands' scale difference, never below scale 0.
    const int floor = std::max(preferred, 0);
    while (out->m_scale > floor && out->m_mantissa % 10 == 0) {
        out->m_mantissa /= 10;
        --out->m_scale;
    }
    return *out;
}

// Signs decide first, with zero counted as positive. Otherwise the magnitudes are compared at a
// common scale, so 1.5 equals 1.50 (15 becomes 150), and the answer is flipped for two negatives.
int Decimal::Compare(const Decimal& a, const Decimal& b) noexcept {
    const bool aNeg = a.m_negative && a.m_mantissa != 0;
    const bool bNeg = b.m_negative && b.m_mantissa != 0;
    if (aNeg != bNeg) {
        return aNeg ? -1 : 1;
    }
    // Bring both to the larger scale; a magnitude that would pass 2^128 is the larger one.
    U128 x = a.m_mantissa;
    U128 y = b.m_mantissa;
    int magnitude = 0;
    const U128 max = ~U128{0};
    for (int s = a.m_scale; s < b.m_scale && magnitude == 0; ++s) {
        if (x > max / 10) {
            magnitude = 1;
        } else {
            x *= 10;
        }
    }
    for (int s = b.m_scale; s < a.m_scale && magnitude == 0; ++s) {
        if (y > max / 10) {
            magnitude = -1;
        } else {
            y *= 10;
        }
    }
    if (magnitude == 0) {
        magnitude = x < y ? -1 : (x > y ? 1 : 0);
    }
    return aNeg ? -magnitude : magnitude;
}

Decimal Decimal::Round(int decimals) const {
    if (decimals < 0 || decimals >= m_scale) {
        return *this;
    }
    U128 divisor = 1;
    for (int i = decimals; i < m_scale; ++i) {
        divisor *= 10;
    }
    U128 quotient = m_mantissa / divisor;
    const U128 remainder = m_mantissa % divisor;
    const U128 twice = remainder * 2;
    // Half to even without fractions: 1.25 to one place leaves 12 and remainder 5, a tie on an
    // even digit, so 1.2; 1.35 gives 1.4.
    if (twice > divisor || (twice == divisor && (quotient & 1) != 0)) {
        ++quotient;
    }
    Decimal result;
    result.m_mantissa = quotient;
    result.m_scale = decimals;
    result.m_negative = m_negative && quotient != 0;
    return result;
}

} // namespace engine
