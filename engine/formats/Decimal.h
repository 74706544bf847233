#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// An exact decimal number: a 96-bit magnitude with a sign and a power-of-ten scale of 0 to 28.
/// Prices and revenues use it so that 9.2 / 0.92 is exactly 10.
class Decimal {
public:
    static constexpr int MaxScale = 28;

    constexpr Decimal() = default;
    Decimal(std::int64_t value); // NOLINT: whole numbers convert implicitly, as they do in the store's code

    /// Invariant text: optional sign, digits, optional '.' and digits, optional exponent. Digits beyond
    /// what 96 bits and scale 28 hold are rounded half to even; nothing when the text is not a number
    /// or its whole part does not fit.
    static std::optional<Decimal> Parse(std::string_view text);

    /// The double rounded to 15 significant digits, trailing zeros dropped (1.99 gives 1.99).
    /// Throws std::overflow_error for NaN, infinities and magnitudes of 2^96 or more.
    static Decimal FromDouble(double value);

    double ToDouble() const;
    /// Invariant text with the number's own scale ("1.990" stays "1.990"); "-" only for a non-zero value.
    std::string ToString() const;

    /// Rounded half to even to at most `decimals` places (0 to 28); a number with fewer places keeps its own.
    Decimal Round(int decimals) const;

    int Scale() const noexcept { return m_scale; }
    bool IsNegative() const noexcept { return m_negative; }
    bool IsZero() const noexcept { return m_mantissa == 0; }

    /// Exact quotient rounded half to even to what 96 bits and scale 28 hold, at the smallest scale
    /// not below the operands' scale difference that keeps it exact.
    /// Throws std::domain_error on a zero divisor, std::overflow_error when the quotient does not fit.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a);

    friend bool operator==(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) == 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) < 0; }
    friend bool operator>(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) > 0; }
    friend bool operator<=(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) <= 0; }
    friend bool operator>=(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) >= 0; }
    static int Compare(const Decimal& a, const Decimal& b) noexcept;

private:
    using U128 = unsigned __int128;
    static std::optional<Decimal> FromDigits(std::string digits, int scale, bool sticky, bool negative);

    U128 m_mantissa = 0;
    int m_scale = 0;
    bool m_negative = false;
};

} // namespace engine
