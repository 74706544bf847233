/*
 * Pins down which colour the factory loads next, from level presets, from the colours in the lower
 * rows of the field, or from a random draw. Product returns the next bullet and may rewrite the
 * current one through its reference, while CheckCurrentBullet decides about the last bullet alone.
 * The factory, the current table and the random sources are static state, so the fixture installs
 * them before each test and puts them back afterwards. With the low-end float source, a draw gives
 * the lowest colour number present. The numbers used are 1 red, 2 yellow, 3 blue, 4 pink, 5
 * orange, 6 cyan and 7 green.
 */
#include "game/play/shooter/BulletFactory.h"

#include "engine/core/Engine.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game::test {
namespace {

using C = BubbleColor;

struct Put {
    int row;
    int column;
    C color;
    // The default is the zero value, meaning no second colour.
    C compose = C{};
};

/// A field, a player at level 0 with the catalogue's preset bullets, and float draws that answer
/// the low end of their range (so the first colour band present wins).
struct BulletFactoryTest : ::testing::Test {
    engine::Engine engine;
    BubbleTable table;
    // Owns the bubbles, while the table is handed raw pointers. Being declared after the table,
    // they are destroyed before it.
    std::vector<std::unique_ptr<BubbleComponent>> bubbles;
    // Taken when the fixture is built, before SetUp overwrites the flag, so that TearDown can
    // restore it.
    bool indexModify = ExperimentModule::isLevelIndexModify;

    void SetUp() override {
        ExperimentModule::isLevelIndexModify = false;
        GameManager::CreateHub();
        FieldContext::SetCurrentTable(&table);
        BulletFactory::OnNewLevelLoaded(false);
        BulletFactory::SetFloatSource([](float min, float) { return min; });
    }
    void TearDown() override {
        BulletFactory::SetFloatSource({});
        FieldRandom::SetSource({});
        BulletFactory::OnNewLevelLoaded(false);
        FieldContext::SetCurrentTable(nullptr);
        ExperimentModule::isLevelIndexModify = indexModify;
    }
    // Replaces the whole catalogue with one level, so index 0 is the only valid CurrentLevel.
    void Presets(std::vector<std::int32_t> bullets) {
        std::vector<Level> levels(1);
        levels[0].bullets = std::move(bullets);
        LevelResources::Assets().SetLevels(std::move(levels));
        GameManager::Role()->CurrentLevel = 0;
    }
    // Adds to what is already there, so a test that loops over cases has to clear the bubbles and
    // the table first.
    void Field(const std::vector<Put>& cells) {
        for (const Put& cell : cells) {
            auto bubble = std::make_unique<BubbleComponent>();
            bubble->ID = CellExtension::RowId(cell.row, cell.column);
            bubble->ColorType = cell.color;
            bubble->ComposeColor = cell.compose;
            table.AddBubble(bubble.get());
            bubbles.push_back(std::move(bubble));
        }
    }
};

// Index 0 gives 3, index 1 holds 0 and falls back to the yellow field, index 2 gives 5. The fourth
// draw is past the end: it takes yellow again and leaves the index at 3.
TEST_F(BulletFactoryTest, PresetsComeFirstAndAnEmptyEntryUsesUpItsIndex) {
    Presets({3, 0, 5});
    Field({{0, 0, C::YELLOW}});
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) {
        int current = 0;
        drawn.push_back(BulletFactory::Product(current, 0));
    }
    EXPECT_EQ(drawn, (std::vector<int>{3, 2, 5, 2}));
    EXPECT_EQ(*BulletFactory::BulletIndex, 3);

    FieldContext::SetCurrentTable(&table);
    BulletFactory::OnNewLevelLoaded(true); // presets off, index back to 0
    int current = 0;
    // The first preset is 3, so an answer of 2 shows that the list was ignored.
    EXPECT_EQ(BulletFactory::Product(current, 0), 2);
    EXPECT_EQ(*BulletFactory::BulletIndex, 0);
}

TEST_F(BulletFactoryTest, StandardDrawReadsTheWeightedBottomRows) {
    struct Case {
        const char* name;
        std::vector<Put> field;
        int current;
        int next;
        int expectedCurrent;
        int expectedNext;
    };
    const C special = C::Air;
    std::vector<Put> tall{{0, 0, C::GREEN}};
    // Blue fills rows 1 to 11, the eleven rows that are read. Green in row 0 is the twelfth from
    // the bottom, so a current bullet of 7 counts as absent and becomes 3.
    for (int row = 1; row < 12; ++row) {
        tall.push_back({row, 0, C::BLUE});
    }
    const std::vector<Case> cases{
        {"both found: the next is kept", {{0, 0, C::RED}, {0, 1, C::BLUE}}, 1, 3, 1, 3},
        {"current absent: redrawn, next kept", {{0, 0, C::BLUE}}, 1, 3, 3, 3},
        {"no loaded bullet counts as found", {{0, 0, C::RED}, {0, 1, C::PINK}}, 0, 4, 0, 4},
        {"next absent: drawn from the weights", {{0, 0, C::PINK}, {0, 1, C::BLUE}}, 4, 7, 4, 3},
        {"the 12th row from the bottom is not read", tall, 7, 0, 3, 3},
        {"a second colour counts", {{0, 0, special, C::PINK}}, 0, 4, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bubbles.clear();
        table.ClearAll();
        Field(c.field);
        // Product writes to its first argument, so it gets a copy and the case stays constant.
        int current = c.current;
        EXPECT_EQ(BulletFactory::Product(current, c.next), c.expectedNext);
        EXPECT_EQ(current, c.expectedCurrent);
    }
}

TEST_F(BulletFactoryTest, OnlySpecialBubblesInRangeGiveTheFieldsRandomColours) {
    Field({{0, 0, C::Air}, {1, 3, C::SMALL_GOLDCOIN_1}});
    // Neither bubble has a plain colour, so both bullets are drawn as integers: 6 goes to the
    // current one first, then 2 to the next. The passed 1 and 5 are both dropped.
    std::vector<int> answers{6, 2};
    FieldRandom::SetSource([&](int min, int) {
        const int value = answers.empty() ? min : answers.front();
        if (!answers.empty()) {
            answers.erase(answers.begin());
        }
        return value;
    });
    int current = 1;
    EXPECT_EQ(BulletFactory::Product(current, 5), 2);
    EXPECT_EQ(current, 6);
}

TEST_F(BulletFactoryTest, RangeBandsReachJustAboveTheirBoundAndSkipEmptyColours) {
    // Colour 2 weighs 1, colour 5 weighs 0.5, the rest nothing.
    const std::array<float, 8> cw{0, 0, 1, 1, 1, 1.5f, 1.5f, 1.5f};
    struct Case {
        float value;
        int color;
    };
    for (const Case& c :
         {Case{0.005f, 2}, Case{0.02f, 2}, Case{1.005f, 2}, Case{1.2f, 5}, Case{1.505f, 5}, Case{5.0f, 5}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(BulletFactory::GetRangeType(c.value, cw), c.color);
    }
}

TEST_F(BulletFactoryTest, TheLastBulletKeepsAMatchingOrCoinFieldElseDraws) {
    struct Case {
        const char* name;
        std::vector<Put> field;
        int current;
        int expected;
    };
    const std::vector<Case> cases{
        {"current present", {{0, 0, C::BLUE}, {0, 1, C::RED}}, 1, 1},
        {"a coin in range keeps it", {{0, 0, C::BLUE}, {0, 1, C::SMALL_GOLDCOIN_3}}, 7, 7},
        {"second colour matches", {{0, 0, C::Air, C::ORANGE}}, 5, 5},
        {"absent: drawn", {{0, 0, C::BLUE}}, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bubbles.clear();
        table.ClearAll();
        Field(c.field);
        EXPECT_EQ(BulletFactory::CheckCurrentBullet(c.current), c.expected);
    }
    // The field left by the last case is blue, so 3 would have been kept without the preset.
    Presets({6});
    EXPECT_EQ(BulletFactory::CheckCurrentBullet(3), 6) << "a preset comes first";
}

TEST_F(BulletFactoryTest, ASeededGeneratorRepeatsThePlay) {
    BulletFactory::SetFloatSource({});
    Field({{0, 0, C::RED}, {0, 1, C::BLUE}, {0, 2, C::GREEN}, {1, 0, C::PINK}, {1, 1, C::CYAN}});
    // Seeding inside the lambda restarts the sequence on each call. The field does not change and
    // both bullets are passed as 0, so the generator is all that could make two runs differ.
    auto play = [] {
        BulletFactory::Seed(42);
        std::vector<int> colours;
        for (int i = 0; i < 20; ++i) {
            int current = 0;
            colours.push_back(BulletFactory::Product(current, 0));
        }
        return colours;
    };
    const std::vector<int> first = play();
    EXPECT_EQ(play(), first);
    for (int colour : first) {
        // Yellow (2) and orange (5) are not on the field, so neither may turn up.
        EXPECT_TRUE(colour == 1 || colour == 3 || colour == 4 || colour == 6 || colour == 7) << colour;
    }
}

} // namespace
} // namespace game::test
