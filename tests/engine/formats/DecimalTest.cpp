/*
 * Checks a decimal number that keeps its own count of decimal places, up to 28, beside a
 * coefficient of up to 96 bits. Many cases go in as text through D and come out through ToString,
 * so the printed places are compared as well as the value; operator== alone would treat 1.0 and
 * 1.00 as equal. Excess fraction digits are rounded half to even, while a value too large to hold
 * is refused: Parse returns nothing, and division and FromDouble throw.
 */
#include "engine/formats/Decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

using engine::Decimal;

namespace {
Decimal D(const char* text) {
    auto parsed = Decimal::Parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    // Falls back to zero so that a text that fails to parse is recorded as a failure without
    // ending the test.
    return parsed.value_or(Decimal{});
}
} // namespace

TEST(Decimal, ParsesAndPrintsWithItsOwnScale) {
    // In the last two rows one decimal place is all that could fit. 33.46 at the end becomes 33.5,
    // whose coefficient is exactly the 96-bit maximum; 33.56 would become 33.6, one above it, so
    // the last place goes too and the result ends in 34.
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"0", "0"},
        {"1.99", "1.99"},
        {"1.990", "1.990"},
        {"-0.92", "-0.92"},
        {"+4.99", "4.99"},
        {"-0", "0"},
        {".5", "0.5"},
        {"7.", "7"},
        {"9.2e-1", "0.92"},
        {"1.5E2", "150"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        // Past scale 28 the extra digits round half to even.
        {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.000000000000000000000000000051", "0.0000000000000000000000000001"},
        // Past 96 bits the fraction gives way.
        {"7922816251426433759354395033.46", "7922816251426433759354395033.5"},
        {"7922816251426433759354395033.56", "7922816251426433759354395034"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D(c.text).ToString(), c.printed) << c.text;
    }
}

TEST(Decimal, RejectsWhatIsNotANumberOrDoesNotFit) {
    for (const char* text : {"", "-", ".", "abc", "1.2.3", "1,5", " 1", "1 ", "1e", "0x10", "NaN",
                             "79228162514264337593543950336", "1e29"}) {
        EXPECT_FALSE(Decimal::Parse(text).has_value()) << text;
    }
    // Zero stays zero under any exponent, so even one this large must not be refused as out of
    // range.
    EXPECT_TRUE(Decimal::Parse("0e99999999999").has_value());
}

TEST(Decimal, DividesExactlyAtThePreferredScale) {
    // The quotient starts from the dividend's places less the divisor's, so 1.00 / 1 stays 1.00,
    // and takes more when needed, as in 10 / 4 = 2.5. At 28 places it rounds: 3 units of the last
    // place halved is a tie at 1.5 and goes to the even 2.
    const struct {
        const char* a;
        const char* b;
        const char* quotient;
    } cases[] = {
        {"9.2", "0.92", "10"},
        {"4.99", "1", "4.99"},
        {"1.00", "1", "1.00"},
        {"10", "4", "2.5"},
        {"1", "3", "0.3333333333333333333333333333"},
        {"2", "3", "0.6666666666666666666666666667"},
        {"-1", "8", "-0.125"},
        {"1", "-0.5", "-2"},
        {"100", "0.0001", "1000000"},
        {"79228162514264337593543950335", "1", "79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "2", "0.0000000000000000000000000000"},
        {"0.0000000000000000000000000003", "2", "0.0000000000000000000000000002"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((D(c.a) / D(c.b)).ToString(), c.quotient) << c.a << " / " << c.b;
    }
    EXPECT_THROW(D("1") / D("0.00"), std::domain_error);
    EXPECT_THROW(D("79228162514264337593543950335") / D("0.5"), std::overflow_error);
}

TEST(Decimal, FromDoubleKeepsFifteenDigits) {
    EXPECT_EQ(Decimal::FromDouble(1.99).ToString(), "1.99");
    // The sum is 0.30000000000000004 as a double; cut to fifteen significant digits it is 0.3
    // again.
    EXPECT_EQ(Decimal::FromDouble(0.1 + 0.2).ToString(), "0.3");
    EXPECT_EQ(Decimal::FromDouble(-2.5).ToString(), "-2.5");
    EXPECT_EQ(Decimal::FromDouble(0.0).ToString(), "0");
    // The first fifteen digits round up from ...345 to ...346, and zeros fill the remaining three
    // places.
    EXPECT_EQ(Decimal::FromDouble(123456789012345678.0).ToString(), "123456789012346000");
    EXPECT_EQ(Decimal::FromDouble(1e-30).ToString(), "0");
    EXPECT_THROW(Decimal::FromDouble(1e29), std::overflow_error);
    EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
    EXPECT_DOUBLE_EQ(D("0.92").ToDouble(), 0.92);
    EXPECT_DOUBLE_EQ(D("-4.99").ToDouble(), -4.99);
}

TEST(Decimal, ComparesValuesNotScales) {
    EXPECT_EQ(D("1.0"), D("1.00"));
    EXPECT_EQ(D("0"), D("-0.000"));
    EXPECT_EQ(Decimal(10), D("9.2") / D("0.92"));
    EXPECT_LT(D("-1"), D("0.5"));
    EXPECT_LT(D("-2"), D("-1.5"));
    // Bringing these two to a common scale would take far more than 96 bits, so the comparison
    // must not overflow in either direction.
    EXPECT_GT(D("79228162514264337593543950335"), D("0.0000000000000000000000000001"));
    EXPECT_LT(D("0.0000000000000000000000000001"), D("79228162514264337593543950335"));
    EXPECT_EQ(Decimal(-3).ToString(), "-3");
    EXPECT_EQ((-D("2.50")).ToString(), "-2.50");
}

TEST(Decimal, RoundsHalfToEvenWithoutAddingPlaces) {
    // The places are an upper limit, so 1.5 and 7 are not padded. A tie goes to the even digit,
    // 2.345 to 2.34 but 2.355 to 2.36; a carry may lengthen the number, 999.999 to 1000.00; and
    // -0.004 loses its sign as it becomes 0.00.
    const struct {
        const char* value;
        int places;
        const char* text;
    } cases[] = {
        {"4.990000", 2, "4.99"}, {"1.5", 2, "1.5"},    {"999.999", 2, "1000.00"},
        {"2.345", 2, "2.34"},    {"2.355", 2, "2.36"}, {"1999.00", 0, "1999"},
        {"0.5", 0, "0"},         {"1.5", 0, "2"},      {"-2.5", 0, "-2"},
        {"-0.004", 2, "0.00"},   {"7", 2, "7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D(c.value).Round(c.places).ToString(), c.text) << c.value << " to " << c.places;
    }
}
