/*
 * Checks how RichText::Parse turns marked-up text into lines of coloured runs, and what
 * RichText::Plain gives for markup that does not read. Parse is handed the colour for untagged
 * text, and its result is indexed by line, then by run. The line count is asserted first, so a
 * wrong split ends the test before a missing line is indexed.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::RichText;

constexpr Color White = Color::white();
constexpr Color Yellow{1, 0.92f, 0.016f, 1};

TEST(RichText, ColourTagsSplitRunsAndBreaksSplitLines) {
    // Three spellings of a break give four lines: a backslash followed by the letter n, the br tag
    // and a real newline.
    const auto lines = RichText::Parse("Get <color=yellow>3 stars</color>!\\nNext<br>line\nend", White);
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(lines[0].size(), 3u);
    EXPECT_EQ(lines[0][0], (RichText::Run{"Get ", White}));
    EXPECT_EQ(lines[0][1], (RichText::Run{"3 stars", Yellow}));
    EXPECT_EQ(lines[0][2], (RichText::Run{"!", White}));
    EXPECT_EQ(lines[1][0].text, "Next");
    EXPECT_EQ(lines[2][0].text, "line");
    EXPECT_EQ(lines[3][0].text, "end");
}

TEST(RichText, NestedAndHexColours) {
    const auto lines = RichText::Parse("<color=#FF000080>a<color=blue>b</color>c</color>d", White);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 4u);
    EXPECT_FLOAT_EQ(lines[0][0].color.r, 1);
    // The fourth hex pair is alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(lines[0][0].color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(lines[0][1].color, (Color{0, 0, 1, 1}));
    // Closing the inner tag brings back the enclosing colour, not the base one.
    EXPECT_EQ(lines[0][2].color, lines[0][0].color);
    EXPECT_EQ(lines[0][3].color, White);
}

TEST(RichText, MalformedMarkupIsShownAsWritten) {
    struct Case {
        const char* text;
        const char* plain;
    } cases[] = {
        {"<color=nosuch>x</color>", "<color=nosuch>x</color>"},
        {"<color=#12>x", "<color=#12>x"},
        {"<color=red", "<color=red"},
        {"x</color>", "x</color>"},
        {"<b>bold</b>", "<b>bold</b>"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichText::Plain(c.text), c.plain);
    }
}

TEST(RichText, WithoutMarkupOnlyLineBreaksCount) {
    const auto lines = RichText::Parse("<color=red>a</color>\nb", White, false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][0], (RichText::Run{"<color=red>a</color>", White}));
}

} // namespace
