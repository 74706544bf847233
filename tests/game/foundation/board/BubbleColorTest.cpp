/*
 * Checks the bubble kind table against hand-written sets of values and against the helper
 * functions that classify a colour. The main test walks a range of integers wider than the table,
 * so gaps and values outside it are covered as well as listed kinds. Shipped kinds are compared
 * with the sets below; other listed kinds need only agree with their own table row. The smaller
 * tests pin edge cases and constants by name.
 */
#include "game/foundation/board/BubbleColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace game {
namespace {

using namespace BubbleColorExtension;

// The marks of the kinds that ship, written out apart from the code's table so that a typo in either
// shows. Their values are stored in levels and never change; a kind added later is held to its own row.
const std::set<int> kHitBroken{10, 13, 14, 15, 17, 18,  19,  21,  22,  23,  24,  25,  26,  27, 28,
                               29, 30, 31, 50, 51, 100, 101, 102, 103, 104, 105, 109, 110, 111};
// Close to kHitBroken but not interchangeable with it: 14 and 101 are only in kHitBroken, while
// 16, 20, 106, 107 and 108 are only here.
const std::set<int> kDynamic{10, 13, 15, 16, 17, 18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,
                             29, 30, 31, 50, 51, 100, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111};
// Disabled is independent of the other marks: 5 is listed here and still passes as a simple
// colour.
const std::set<int> kDisabled{5, 30, 31, 105, 106, 107, 108, 109};

// Covers 50 values in four groups: 31, 5, 2 and 12. A kind added later stays out of these ranges,
// so the sets above aren't applied to it.
bool IsShippedKindValue(int v) {
    return (v >= 1 && v <= 31) || (v >= 40 && v <= 44) || v == 50 || v == 51 || (v >= 100 && v <= 111);
}

/// The values the code's table lists.
std::set<int> TableValues() {
    std::set<int> values;
    for (const BubbleKindInfo& info : Kinds()) {
        values.insert(Value(info.color));
    }
    return values;
}

TEST(BubbleColorExtension, KindTableMatchesEveryValue) {
    const std::set<int> listed = TableValues();
    // The set silently merges duplicates, so a smaller size than the table's reveals a repeated
    // value. It is fatal because the index count below relies on unique values.
    ASSERT_EQ(listed.size(), Kinds().size()) << "a value listed twice";
    int kinds = 0;
    // Starts below zero and runs 20 past the largest listed value, so both ends and the gaps
    // between groups are tried.
    for (int v = -2; v <= *listed.rbegin() + 20; ++v) {
        SCOPED_TRACE("value " + std::to_string(v));
        auto color = ToBubble(v);
        EXPECT_EQ(IsKind(v), listed.contains(v));
        if (IsShippedKindValue(v)) {
            EXPECT_TRUE(listed.contains(v)) << "a shipped kind left the table";
            EXPECT_EQ(HitBroken(color), kHitBroken.contains(v));
        }
        EXPECT_EQ(SimpleColorBubble(v), v >= 1 && v <= 7);
        EXPECT_EQ(SimpleColorBubble(color), v >= 1 && v <= 7);
        // Counted bubbles are the simple colours plus 12.
        EXPECT_EQ(CountBubble(v), (v >= 1 && v <= 7) || v == 12);
        EXPECT_EQ(CountBubble(color), CountBubble(v));
        EXPECT_EQ(Value(color), v);
        EXPECT_EQ(Index(color), v);
        if (listed.contains(v)) {
            const BubbleKindInfo* info = Find(color);
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(HitBroken(color), info->hitBroken);
            EXPECT_EQ(Style(color), info->style);
            EXPECT_EQ(info->counts, CountBubble(v));
            if (IsShippedKindValue(v)) {
                EXPECT_EQ(info->style == BubbleStyle::Dynamic, kDynamic.contains(v));
                EXPECT_EQ(info->disabled, kDisabled.contains(v));
            }
            // The running count equals the number of listed kinds with a smaller value, so
            // EnumIndex must be the rank in ascending value order, with gaps closed up.
            EXPECT_EQ(EnumIndex(color), kinds);
            ++kinds;
        } else {
            EXPECT_EQ(Find(color), nullptr);
            EXPECT_FALSE(HitBroken(color));
            // An unlisted value falls back to v - 1 instead of an error.
            EXPECT_EQ(EnumIndex(color), v - 1);
        }
    }
    // Confirms the walk met every table entry; one lying below the starting value would leave the
    // count short.
    EXPECT_EQ(static_cast<std::size_t>(kinds), Kinds().size());
}

TEST(BubbleColorExtension, HitBrokenEdgeKinds) {
    struct Case {
        BubbleColor color;
        bool hitBroken;
    };
    const Case cases[] = {
        {BubbleColor::QUICK_SAND, false},   {BubbleColor::HURRICANE, false},     {BubbleColor::SCATTER_HIT, false},
        {BubbleColor::DRAGON_BOSS, false},  {BubbleColor::DRAGON_EGG, false},    {BubbleColor::TREASURE, false},
        {BubbleColor::BIG_COIN_EDGE, true}, {BubbleColor::DirectionArrow, true}, {BubbleColor::CHINAWARE, true},
        {BubbleColor::MUD_BOTTLE, true},
    };
    for (const Case& c : cases) {
        // The label is read through Find, which returns null for unlisted values, so each row must
        // name a listed kind.
        SCOPED_TRACE(Find(c.color)->name);
        EXPECT_EQ(HitBroken(c.color), c.hitBroken);
    }
}

TEST(BubbleColorExtension, EnumIndexAtTheGroupEdges) {
    struct Case {
        BubbleColor color;
        int index;
    };
    // Gaps are skipped: value 31 has index 30 and value 40 follows with 31. The unlisted 35 gives
    // 34, the same as kind 43, so an index alone doesn't prove that a colour is a kind.
    const Case cases[] = {
        {BubbleColor::RED, 0},
        {BubbleColor::GOLD_NUM, 30},
        {BubbleColor::SMALL_GOLDCOIN_1, 31},
        {BubbleColor::BIG_COIN_EDGE, 37},
        {BubbleColor::HORIZONTAL_WIND, 38},
        {BubbleColor::DirectionArrow, 49},
        {ToBubble(35), 34},
        {ToBubble(0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Value(c.color));
        EXPECT_EQ(EnumIndex(c.color), c.index);
    }
}

TEST(BubbleColorExtension, FlagValuesAreOneBitPerSimpleColour) {
    struct Case {
        BubbleColor color;
        int flag;
    };
    // Kinds outside the simple colours, and the value 0, have no bit and give 0, so combining them
    // into a mask changes nothing.
    const Case cases[] = {
        {BubbleColor::RED, RED_FLAG_VALUE},
        {BubbleColor::YELLOW, YELLOW_FLAG_VALUE},
        {BubbleColor::BLUE, BLUE_FLAG_VALUE},
        {BubbleColor::PINK, PINK_FLAG_VALUE},
        {BubbleColor::ORANGE, ORANGE_FLAG_VALUE},
        {BubbleColor::CYAN, CYAN_FLAG_VALUE},
        {BubbleColor::GREEN, GREEN_FLAG_VALUE},
        {BubbleColor::PAINT, 0},
        {BubbleColor::RANDOM, 0},
        {ToBubble(0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Value(c.color));
        EXPECT_EQ(FlagValue(c.color), c.flag);
    }
    // The rows above compare the function with named constants, which could shift together; the
    // literal 64, bit 6, fixes the top of the seven.
    EXPECT_EQ(GREEN_FLAG_VALUE, 64);
}

TEST(BubbleColorExtension, ValueConstantsFollowTheKinds) {
    EXPECT_EQ(QUICKSAND_VALUE, Value(BubbleColor::QUICK_SAND));
    EXPECT_EQ(THREESHOOTS_VALUE, Value(BubbleColor::THREE_SHOOTS));
    EXPECT_EQ(SWICHARROW_VALUE, Value(BubbleColor::SWITCH_ARROW));
    EXPECT_EQ(BIG_COIN_EDGE_VALUE, 51);
    EXPECT_EQ(HORIZONTAL_WIND_VALUE, 100);
    EXPECT_EQ(DRAGON_EGG_VALUE, 108);
    EXPECT_EQ(DOLPHIN, 109);
    EXPECT_EQ(Air, 110);
    // Unqualified, this is the integer constant from BubbleColorExtension, not the enumerator
    // BubbleColor::DirectionArrow.
    EXPECT_EQ(DirectionArrow, 111);
}

} // namespace
} // namespace game
