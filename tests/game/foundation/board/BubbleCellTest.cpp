/*
 * Pins how packed level words decode into bubble cells: the masks for colour, arrow, attachment
 * and decorator bits first, then BubbleCell::Read, which combines them. Mostly table-driven: each
 * row holds an input with its expected results, and SCOPED_TRACE names the failing row. The tests
 * share no state, so they can run in any order. Rows use raw integers where bit positions matter,
 * because a changed enum value or shift must show up as a failure here.
 */
#include "game/foundation/board/BubbleCell.h"

#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleData.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/board/BubbleFlags.h"
#include "game/foundation/board/BubbleProp.h"
#include "game/foundation/board/BubbleTreasure.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/levels/LevelAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

TEST(BubbleData, EmptyAndClone) {
    // Emptiness depends on the colour word alone. 0x0200 has a zero low byte yet counts as filled,
    // while a zero colour word is empty even with the four other fields set.
    EXPECT_TRUE(BubbleData{}.Empty());
    EXPECT_FALSE((BubbleData{0x0200, 0, 0, 0, 0}.Empty()));
    EXPECT_TRUE((BubbleData{0, 9, 1, 1, 1}.Empty()));

    // Clone copies every field except exColor, which restarts at 0: the 5 stored here is gone from
    // the copy.
    BubbleData stored{0x0203, 5, 0x41, 2, 0x181};
    BubbleData copy = stored.Clone();
    EXPECT_EQ(copy.exColor, 0);
    EXPECT_EQ(copy, (BubbleData{0x0203, 0, 0x41, 2, 0x181}));
}

TEST(LevelAssets, ColorsWordMasks) {
    struct Case {
        int colors;
        int kind;
        int compose;
    };
    // The low byte is the kind and bits 8 to 10 are the second colour, so 0x0F6F gives kind 0x6F
    // and second colour 7, with bit 11 ignored. The row with -1 shows that a negative word is
    // masked the same way and yields no negative result.
    const Case cases[] = {
        {0x0000, 0, 0}, {0x0203, 3, 2},    {0x0200, 0, 2}, {0x00FF, 0xFF, 0}, {0x0700, 0, 7},
        {0x0800, 0, 0}, {0x0F6F, 0x6F, 7}, {-1, 0xFF, 7},  {0x0111, 0x11, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("colors " + std::to_string(c.colors));
        EXPECT_EQ(LevelAssets::GetColor(c.colors), c.kind);
        EXPECT_EQ(LevelAssets::GetComposeColor(c.colors), c.compose);
    }
}

TEST(BubbleFlagsExtension, DefaultArrowBits) {
    using namespace BubbleFlagsExtension;
    struct Case {
        int flags;
        int arrow;
    };
    // The arrow is read from bits 7 and 8 only, giving 0 to 3. Bit 9 is ignored: 0x280 is 0x200
    // plus 0x80 and reads as 1.
    const Case gets[] = {
        {0, 0}, {0x7F, 0}, {0x80, 1}, {0x100, 2}, {0x180, 3}, {0x181, 3}, {0x200, 0}, {0x280, 1}, {-1, 3},
    };
    for (const Case& c : gets) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        EXPECT_EQ(GetDefaultArrow(c.flags), c.arrow);
    }

    // This call passes BubbleFlags where the table below passes plain ints; writing an arrow must
    // leave the named flag set in both forms.
    BubbleFlags adhesion = SetDefaultArrow(BubbleFlags::Adhesion, 3);
    EXPECT_EQ(GetDefaultArrow(adhesion), 3);
    EXPECT_TRUE(HasFlags(adhesion, BubbleFlags::Adhesion));

    struct SetCase {
        int flags;
        int val;
        int result;
    };
    // The result is the low seven bits of flags combined with val shifted left by 7. For {0x01,
    // 5}, 5 << 7 is 0x280, giving 0x281; GetDefaultArrow would read that back as 1, so only values
    // 0 to 3 survive the round trip.
    const SetCase sets[] = {
        {0x7F, 2, 0x17F},  // flag bits stay
        {0x180, 1, 0x080}, // the old arrow is replaced
        {0x3FF, 0, 0x07F}, // bits above the flags are dropped
        {0x01, 5, 0x281},  // the arrow takes bits 7 and up, unmasked
    };
    for (const SetCase& c : sets) {
        SCOPED_TRACE("flags " + std::to_string(c.flags) + " val " + std::to_string(c.val));
        EXPECT_EQ(SetDefaultArrow(c.flags, c.val), c.result);
    }
}

TEST(BubbleAttachExtension, FlatAttachAndIndex) {
    using A = BubbleAttachment;
    struct Case {
        A attach;
        std::vector<A> flat;
        int index;
    };
    // FlatAttach splits the mask into single bits from lowest to highest, whatever order the row
    // combines them in. Index is the position of the lowest set bit, so ICE | METAL | MUD gives 0,
    // and no bits gives -1. The last row uses bit 31, the sign bit, to show that a negative mask
    // is still split and indexed.
    const Case cases[] = {
        {A::None, {}, -1},
        {A::ICE | A::METAL | A::MUD, {A::ICE, A::MUD, A::METAL}, 0},
        {A::MEMBRANE, {A::MEMBRANE}, 13},
        {A::VINE | A::TREE_HOLE, {A::TREE_HOLE, A::VINE}, 8},
        {A::MESH | A::EARTH_DRAGON | A::SNOW | A::NEST, {A::MESH, A::EARTH_DRAGON, A::SNOW, A::NEST}, 1},
        {BubbleAttachExtension::ToAttachment(1 << 31), {BubbleAttachExtension::ToAttachment(1 << 31)}, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("attach " + std::to_string(BubbleAttachExtension::Value(c.attach)));
        EXPECT_EQ(BubbleAttachExtension::FlatAttach(c.attach), c.flat);
        EXPECT_EQ(BubbleAttachExtension::Index(c.attach), c.index);
    }
}

// Each single-member index, and the rejection of everything else, for the four checked families.
TEST(CellVocabulary, IndexTables) {
    struct Case {
        const char* family;
        int value;
        int index; // -100: rejected
        std::string param;
    };
    // Decorators and flags are indexed by bit position, so 16 gives 4 and the combination 3 is
    // rejected. Props are plain numbers, so 3 is valid and gives 2. Level props follow an order of
    // their own: 4, 8, 1, 2 map to 0, 1, 2, 3. Their error names the parameter "prop", not the
    // family.
    const Case cases[] = {
        {"decorator", 1, 0, ""},
        {"decorator", 2, 1, ""},
        {"decorator", 4, 2, ""},
        {"decorator", 8, 3, ""},
        {"decorator", 16, 4, ""},
        {"decorator", 0, -100, "decorator"},
        {"decorator", 3, -100, "decorator"},
        {"decorator", 32, -100, "decorator"},
        {"flags", 1, 0, ""},
        {"flags", 2, 1, ""},
        {"flags", 4, 2, ""},
        {"flags", 8, 3, ""},
        {"flags", 16, 4, ""},
        {"flags", 32, 5, ""},
        {"flags", 64, -100, "flags"},
        {"flags", 0, -100, "flags"},
        {"flags", 3, -100, "flags"},
        {"prop", 1, 0, ""},
        {"prop", 2, 1, ""},
        {"prop", 3, 2, ""},
        {"prop", 4, 3, ""},
        {"prop", 0, -100, "prop"},
        {"prop", 5, -100, "prop"},
        {"levelprops", 4, 0, ""},
        {"levelprops", 8, 1, ""},
        {"levelprops", 1, 2, ""},
        {"levelprops", 2, 3, ""},
        {"levelprops", 5, -100, "prop"},
        {"levelprops", 0, -100, "prop"},
        {"levelprops", 16, -100, "prop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.value));
        // The lookup is wrapped in a lambda so that the throw happens inside the try block below.
        // A family string that matches none of the three checks falls through to LevelProps, so a
        // new family needs its own branch.
        auto index = [&c] {
            std::string family = c.family;
            if (family == "decorator")
                return BubbleDecoratorExtension::Index(static_cast<BubbleDecorator>(c.value));
            if (family == "flags")
                return BubbleFlagsExtension::Index(static_cast<BubbleFlags>(c.value));
            if (family == "prop")
                return BubblePropExtension::Index(static_cast<BubbleProp>(c.value));
            return LevelPropsExtension::Index(static_cast<LevelProps>(c.value));
        };
        if (c.index == -100) {
            try {
                index();
                // Reached only when the lookup returned instead of throwing. The failure is
                // non-fatal, so the remaining rows still run.
                ADD_FAILURE() << "no error";
            } catch (const ArgumentOutOfRangeError& e) {
                EXPECT_EQ(e.ParamName(), c.param);
                EXPECT_NE(std::string(e.what()).find(c.param), std::string::npos);
            }
        } else {
            EXPECT_EQ(index(), c.index);
        }
    }
    // The same error must also be catchable as std::out_of_range, for callers that don't know the
    // project's own type.
    EXPECT_THROW(LevelPropsExtension::Index(LevelProps::Bomb | LevelProps::Laser), std::out_of_range);
}

TEST(CellVocabulary, TreasureIndexIsUnchecked) {
    EXPECT_EQ(BubbleTreasureExtension::Index(BubbleTreasure::DIAMOND_RED), 0);
    EXPECT_EQ(BubbleTreasureExtension::Index(BubbleTreasure::DIAMOND_GREEN), 6);
    // Unlike the checked families, a value of 0 yields -1 here instead of an exception, so a
    // caller must check before using the result as a subscript.
    EXPECT_EQ(BubbleTreasureExtension::Index(BubbleTreasureExtension::ToTreasure(0)), -1);
}

TEST(LevelPropsExtension, Labels) {
    EXPECT_EQ(LevelPropsExtension::Meaning(LevelProps::Laser), "横向打穿");
    EXPECT_EQ(LevelPropsExtension::Meaning(LevelProps::Rocket), "极速火箭");
    EXPECT_EQ(LevelPropsExtension::Meaning(LevelProps::Bomb), "范围爆炸");
    EXPECT_EQ(LevelPropsExtension::Meaning(LevelProps::Nectar), "多色消除");
    // A combination has no label and gives an empty string, whereas Index throws for the same
    // input.
    EXPECT_TRUE(LevelPropsExtension::Meaning(LevelProps::Bomb | LevelProps::Laser).empty());
}

TEST(BubbleCell, ReadRules) {
    using A = BubbleAttachment;
    using D = BubbleDecorator;
    struct Case {
        const char* name;
        BubbleData data;
        BubbleColor color;
        int compose;
        D decorators;
        std::vector<A> attachments;
    };
    const int treasure = static_cast<int>(D::Treasure);
    // With a zero low byte the second colour moves into the kind and is cleared: 0x0200 becomes
    // YELLOW with compose 0. That happens before the treasure check, which is why 0x0500 becomes
    // ORANGE and keeps its treasure. On STONE only the treasure bit is removed and the 4 stays as
    // Electricity. The attachments row also sets exColor to 7, which leaves the result unchanged.
    const Case cases[] = {
        {"two colours", {0x0203, 0, 0, 0, 0}, BubbleColor::BLUE, 2, D::None, {}},
        {"second colour alone becomes the kind", {0x0200, 0, 0, 0, 0}, BubbleColor::YELLOW, 0, D::None, {}},
        {"treasure drops the second colour", {0x0203, 0, 0, treasure, 0}, BubbleColor::BLUE, 0, D::Treasure, {}},
        {"treasure only on simple colours", {0x0009, 0, 0, treasure | 4, 0}, BubbleColor::STONE, 0, D::Electricity, {}},
        {"treasure on a promoted colour stays", {0x0500, 0, 0, treasure, 0}, BubbleColor::ORANGE, 0, D::Treasure, {}},
        {"attachments in bit order",
         {0x0001, 7, int(A::METAL | A::ICE | A::MUD), 0, 0},
         BubbleColor::RED,
         0,
         D::None,
         {A::ICE, A::MUD, A::METAL}},
        {"special kind keeps its decorators",
         {0x000A, 0, 0, 2 | 16, 0},
         BubbleColor::BOOM,
         0,
         D::FirePower | D::Energy,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = BubbleCell::Read(c.data);
        // The fatal assertion guards the dereferences below, since Read returns an empty optional
        // for an empty cell.
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->color, c.color);
        EXPECT_EQ(cell->composeColor, c.compose);
        EXPECT_EQ(cell->decorators, c.decorators);
        EXPECT_EQ(cell->attachments, c.attachments);
    }
    // A zero colour word means no cell, even when the other fields carry data.
    EXPECT_FALSE(BubbleCell::Read(BubbleData{0, 3, 1, 1, 1}).has_value());
}

TEST(BubbleCell, KeepsTheWholeFlagsWord) {
    // Arrow 2 adds 0x100 to the two flag bits. The cell must keep the combined word, because
    // DefaultArrow takes its answer from the same word that holds the flags.
    int flags = BubbleFlagsExtension::SetDefaultArrow(int(BubbleFlags::Adhesion | BubbleFlags::Clockwise), 2);
    auto cell = BubbleCell::Read(BubbleData{int(BubbleColor::SWITCH_ARROW), 0, 0, 0, flags});
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(cell->flags, flags);
    EXPECT_EQ(cell->DefaultArrow(), 2);
}

} // namespace
} // namespace game
