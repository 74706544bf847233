#include "engine/formats/Regex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RegexTest, MatchesAnywhereAndReportsPatternsThatDoNotCompile) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    const Case cases[] = {
        {"a.b", "xacby", true},     {"a.b", "a.b", true},           {"a.b", "ab", false},
        {"^ab$", "ab", true},       {"(a)(b)(c)(d)", "abcd", true}, // more groups than the offsets kept
        {"泡+", "空泡泡:26", true}, {"x", "\xff\xfe", false},       // text that is not UTF-8 matches nothing
    };
    for (const Case& c : cases) {
        const auto regex = engine::Regex::Compile(c.pattern);
        ASSERT_TRUE(regex.has_value()) << c.pattern;
        EXPECT_EQ(regex->IsMatch(c.text), c.match) << c.pattern << " in " << c.text;
    }
    std::string error;
    EXPECT_FALSE(engine::Regex::Compile("a(b", &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(RegexTest, AMatchPastItsLimitFails) {
    // Nested repetition against a near miss backtracks exponentially: the limit ends it as no match.
    const auto regex = engine::Regex::Compile("^(a+)+$");
    ASSERT_TRUE(regex.has_value());
    EXPECT_FALSE(regex->IsMatch(std::string(40, 'a') + "b"));
    EXPECT_TRUE(regex->IsMatch(std::string(40, 'a')));
}

} // namespace
