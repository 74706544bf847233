/*
 * Checks how event parameters and event records become stored values and log text. Parameter
 * values collapse to a string, a 64-bit integer or a double, decimals keep a point under any
 * numeric locale, and events, transactions and tokens print in exact text forms.
 */
#include "runtime/services/IAnalysis.h"

#include <gtest/gtest.h>

#include <clocale>

using Kelvra::EventParameter;

TEST(EventParameter, ValuesConvertToTheThreeKinds) {
    const char* missing = nullptr;
    struct Case {
        EventParameter parameter;
        EventParameter::Variant expected;
    };
    // Variant equality compares the held kind as well as the value, so the int 3 must arrive as
    // std::int64_t. A float is widened, not rounded: 0.3f becomes 0.30000001192092896, which
    // differs from the double 0.3.
    const Case cases[] = {
        {{"first_status", true}, std::string("True")},
        {{"status", 3}, std::int64_t{3}},
        {{"big", std::int64_t{1} << 40}, std::int64_t{1} << 40},
        {{"x", 1.5f}, 1.5},
        {{"f", 0.3f}, 0.30000001192092896},
        {{"none", nullptr}, std::string("null")},
        {{"text", missing}, std::string("null")},
        {{"price", Kelvra::FormatDecimal(2.0, 2)}, std::string("2.00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter.Key);
        EXPECT_EQ(c.parameter.Value, c.expected);
    }
}

TEST(EventParameter, FormatDecimalUsesAPointWhateverTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the string behind the returned
    // pointer.
    const std::string saved = previous != nullptr ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be missing; the point must hold either way
    EXPECT_EQ(Kelvra::FormatDecimalExtension::ToFormatDecimal(1234.5f, 1).ToString(), "1234.5");
    EXPECT_EQ(Kelvra::FormatDecimal(0.125, 0).ToString(), "0");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(EventInfo, TextFormsForLogLines) {
    const Kelvra::EventInfo event{"coin_get", false, {{"amount", 5}, {"rate", 0.5}, {"scene", "shop"}}};
    EXPECT_EQ(event.ToString(), "coin_get => {amount:5,rate:0.5,scene:shop}");
    EXPECT_EQ((Kelvra::Analysis::Transaction{"t-1", "abc", 2, "USD"}).ToString(),
              "{TransactionId:t-1, EventToken:abc, Revenue:2, Currency:USD}");
    EXPECT_EQ(Kelvra::EventToken{"x"}.ToString(), "[Token:x]");
}
