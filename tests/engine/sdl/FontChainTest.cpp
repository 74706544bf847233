/*
 * Checks how FontChain breaks parsed rich text into lines that fit a width in pixels. The tests
 * measure their own strings with Width to choose the box, so the expected breaks follow the fonts
 * in use instead of fixed pixel counts. Texts joins the runs of each line, which lets a wrap be
 * compared as plain strings.
 */
#include "engine/sdl/FontChain.h"

#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::RichText;

std::vector<std::string> Texts(const std::vector<RichText::Line>& lines) {
    std::vector<std::string> out;
    for (const RichText::Line& line : lines) {
        std::string text;
        for (const RichText::Run& run : line) {
            text += run.text;
        }
        out.push_back(text);
    }
    return out;
}

TEST(FontChain, WrapBreaksBetweenWordsToFitTheWidthAndKeepsColours) {
    engine::sdl::FontChain fonts;
    const auto lines = RichText::Parse("Add <color=#FF652F>5</color> moves to continue", engine::Color::white());
    const int pixels = 40;
    const int whole = fonts.Width("Add 5 moves to continue", pixels);
    const int narrow = fonts.Width("Add 5 moves", pixels) + 4;

    EXPECT_EQ(Texts(fonts.Wrap(lines, pixels, 0, whole + 2)), std::vector<std::string>{"Add 5 moves to continue"});
    const auto wrapped = fonts.Wrap(lines, pixels, 0, narrow);
    EXPECT_EQ(Texts(wrapped), (std::vector<std::string>{"Add 5 moves", "to continue"}));
    // The run indexed below must exist, so a wrong count stops the test here. The runs are "Add ",
    // "5" and " moves".
    ASSERT_EQ(wrapped[0].size(), 3u);
    EXPECT_EQ(wrapped[0][1].text, "5");
    EXPECT_EQ(wrapped[0][1].color, *RichText::ParseColor("#FF652F"));
    for (const auto& line : wrapped) {
        int width = 0;
        for (const auto& run : line) {
            width += fonts.Width(run.text, pixels);
        }
        EXPECT_LE(width, narrow);
    }
}

TEST(FontChain, WrapGivesAWordWiderThanTheBoxItsOwnLineAndBreaksChineseAnywhere) {
    engine::sdl::FontChain fonts;
    const auto longWord = RichText::Parse("a extraordinarily b", engine::Color::white());
    // The box is three "a" wide, far less than the long word, which is kept whole and not cut.
    EXPECT_EQ(Texts(fonts.Wrap(longWord, 40, 0, fonts.Width("a", 40) * 3)),
              (std::vector<std::string>{"a", "extraordinarily", "b"}));
    const auto chinese = RichText::Parse("每日挑战开始", engine::Color::white());
    // Two spare pixels are too few for a fourth character, so the break falls where the text has
    // no space.
    const auto broken = fonts.Wrap(chinese, 40, 0, fonts.Width("每日挑", 40) + 2);
    EXPECT_EQ(Texts(broken), (std::vector<std::string>{"每日挑", "战开始"}));
}

} // namespace
