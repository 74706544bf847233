/*
 * Checks how attacks choose the bubbles they strike, from the weights in the settings through
 * same-coloured groups to the separate pickers. Boards are drawn as text, one string per row with
 * odd rows shifted, and a test then alters single cells before it asks for a target. The pickers
 * are shared instances that remember their last pick and how many shots were released, so the
 * order of GetTarget and OnReleased calls within a test matters. Cells already aimed at are marked
 * in the current loop, which the fixture empties before and after every test.
 */
#include "game/field/cascade/AttackLogics.h"

#include "../BoardFixture.h"
#include "engine/core/Console.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/cascade/AttackWeightRegistry.h"
#include "game/field/cascade/LoopManager.h"
#include "game/foundation/common/ArgumentError.h"
#include "game/foundation/settings/GameSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace game::test {
namespace {

// Beside the cap of 3 and the fire power of 5 there are three attachment weights and eleven bubble
// weights, the sizes checked after a reload. nlohmann::json sorts its keys, which would put ice
// before snow, so the meteor, snow, ice order the tests expect comes from the registry and not
// from this text.
GameSettings WeightSettings() {
    GameSettings gs;
    gs.attackWeightSettings = nlohmann::json::parse(R"({
        "bulletAttackCount": 3, "firePower": 5, "threeShootBubble": 6, "burningMeteorAttach": 4,
        "siloBubble": 7, "lightningBubble": 6, "boomBubble": 8, "timeBubble": 8, "jumpBubble": 7,
        "hLaserBubble": 6, "switchArrowBubble": 5, "rippleBubble": 6, "cloudBubble": 3,
        "hurricaneBubble": 5, "snowAttach": 2, "iceAttach": 1})");
    return gs;
}

struct AttackTest : FieldTest {
    void SetUp() override {
        FieldTest::SetUp();
        LoopManager::Instance().StartLoop(); // empties the attack marks
        LoopManager::Instance().CurrentLoop().Reset();
    }
    // The loop manager is a shared instance, so marks left here would hide cells from a later
    // test.
    void TearDown() override {
        LoopManager::Instance().StartLoop();
        LoopManager::Instance().CurrentLoop().Reset();
        FieldTest::TearDown();
    }
    static void FirePower(BubbleComponent* bubble) { bubble->Decorators |= BubbleDecorator::FirePower; }
    static void Meteor(BubbleComponent* bubble) { bubble->Attachment |= BubbleAttachment::BURNING_METEOR; }
};

// Sorts a copy so that comparisons do not depend on the order in which the search reached the
// cells.
std::vector<int> Sorted(const IntSet& set) {
    std::vector<int> ids = set.Items();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Registry.

TEST_F(AttackTest, WeightsGoFirePowerThenColourThenTheFirstAttachmentInTableOrder) {
    const GameSettings gs = WeightSettings();
    AttackWeightRegistry::SaveSettings(&gs);
    EXPECT_EQ(AttackWeightRegistry::MaxAttackCount, 3);
    Board board({"R R R R R R"});
    TestBubble* b = board.At(0, 0);
    // The cell now qualifies for 8 as BOOM and for 5 through fire power. The answer 5 shows that
    // precedence decides, not the larger weight, and the later cells show that weights are not
    // added up: snow 2 with ice 1 gives 2, not 3.
    b->ColorType = BubbleColor::BOOM;
    FirePower(b);
    EXPECT_EQ(AttackWeightRegistry::GetWeight(b), 5) << "fire power wins over a weighted colour";
    board.At(0, 1)->ColorType = BubbleColor::BOOM;
    board.At(0, 1)->Attachment |= BubbleAttachment::ICE;
    EXPECT_EQ(AttackWeightRegistry::GetWeight(board.At(0, 1)), 8) << "the colour wins over attachments";
    board.At(0, 2)->Attachment |= BubbleAttachment::ICE | BubbleAttachment::SNOW;
    EXPECT_EQ(AttackWeightRegistry::GetWeight(board.At(0, 2)), 2) << "snow is consulted before ice";
    board.At(0, 3)->Attachment |= BubbleAttachment::ICE;
    Meteor(board.At(0, 3));
    EXPECT_EQ(AttackWeightRegistry::GetWeight(board.At(0, 3)), 4) << "the meteor before ice";
    board.At(0, 4)->Attachment |= BubbleAttachment::ICE;
    EXPECT_EQ(AttackWeightRegistry::GetWeight(board.At(0, 4)), 1);
    EXPECT_EQ(AttackWeightRegistry::GetWeight(board.At(0, 5)), 0) << "a plain bubble";
    EXPECT_EQ(AttackWeightRegistry::GetWeight(nullptr), 0);

    // A second load keeps each key's place and takes the new values.
    GameSettings again = WeightSettings();
    again.attackWeightSettings["snowAttach"] = 9;
    AttackWeightRegistry::SaveSettings(&again);
    ASSERT_EQ(AttackWeightRegistry::AttachmentWeights.size(), 3u);
    EXPECT_EQ(AttackWeightRegistry::AttachmentWeights[1].first, BubbleAttachment::SNOW);
    EXPECT_EQ(AttackWeightRegistry::AttachmentWeights[1].second, 9);
    EXPECT_EQ(AttackWeightRegistry::BubbleWeights.size(), 11u);
}

TEST_F(AttackTest, SaveSettingsRefusesMissingPiecesAndLogsTheCap) {
    DebugPackage debug;
    engine::ConsoleCapture console;
    // EXPECT_THROW checks only the type, so the inner catch compares the message and throws again;
    // without the rethrow the outer check would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                AttackWeightRegistry::SaveSettings(nullptr);
            } catch (const ArgumentError& error) {
                EXPECT_STREQ(error.what(), "参数错误！GameSettings 不可为空!");
                throw;
            }
        },
        ArgumentError);
    GameSettings empty;
    EXPECT_THROW(
        {
            try {
                AttackWeightRegistry::SaveSettings(&empty);
            } catch (const ArgumentError& error) {
                EXPECT_STREQ(error.what(), "参数错误！attackWeightSettings 不可为空!");
                throw;
            }
        },
        ArgumentError);
    const GameSettings gs = WeightSettings();
    AttackWeightRegistry::SaveSettings(&gs);
    EXPECT_TRUE(console.Contains("Remote value for attack = 3"));
}

TEST_F(AttackTest, ARemoteCapCountsOnlyWithinItsRange) {
    engine::ConsoleCapture console;
    struct Case {
        const char* name;
        std::optional<std::int64_t> remote;
        int expected;
    };
    // The accepted range is 0 to 100 with both ends included, and anything outside it falls back
    // to the second argument, here 3. The range has to be tested on the 64-bit value: 2147483648
    // does not fit in an int.
    const Case cases[] = {
        {"no remote value", std::nullopt, 3},
        {"zero stops weighted attacks on purpose", 0, 0},
        {"in range", 7, 7},
        {"the largest accepted", AttackWeightRegistry::MaxRemoteAttackCount, 100},
        {"negative", -1, 3},
        {"above the maximum", 101, 3},
        {"cut to 32 bits would turn negative", std::int64_t{1} << 31, 3},
        {"huge", std::numeric_limits<std::int64_t>::max(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AttackWeightRegistry::ChooseMaxAttackCount(c.remote, 3), c.expected);
    }
    // The four are -1, 101, 2147483648 and the 64-bit maximum. A missing remote value also falls
    // back to 3 but is not a refusal, so it logs nothing.
    EXPECT_EQ(console.Count(engine::LogType::Warning), 4u) << "each refused value is logged";
}

// Groups.

TEST_F(AttackTest, GroupsLeaveOutMetalPaintAndTheStartCell) {
    Board board({"R R Rm R . .", " R ~ R B . ."});
    // From (0,0): (0,1) and (1,0) join; (0,2) is in metal state, (1,1) is paint.
    EXPECT_EQ(Sorted(AttackConnectionLogic::GetConnections(board.table, Id(0, 0), 1, 0, board.table.Count())),
              (std::vector<int>{Id(0, 1), Id(1, 0)}));
    // A second colour matches too, and the band of rows limits the search.
    board.At(1, 2)->ComposeColor = BubbleColor::RED;
    // This cell is BLUE and joins the RED group through its second colour alone; (1,2) is RED
    // already.
    board.At(1, 3)->ComposeColor = BubbleColor::RED;
    EXPECT_EQ(Sorted(AttackConnectionLogic::GetConnections(board.table, Id(0, 3), 1, 0, 2)),
              (std::vector<int>{Id(1, 2), Id(1, 3)}));
    // The last argument is the row where the search stops, not included. With 1 only row 0
    // remains, where the left neighbour is metal and the right one is empty, so nothing joins.
    EXPECT_TRUE(AttackConnectionLogic::GetConnections(board.table, Id(0, 3), 1, 0, 1).Empty());
}

TEST_F(AttackTest, OfEqualLargestGroupsTheFirstFoundStaysAndMarkedCellsGo) {
    Board board({"B B B . Y Y Y . R R .", " . . . . . . . . . ."});
    // The group excludes the cell the search started from.
    EXPECT_EQ(AttackConnectionLogic::GetMaxConnections(board.table), (std::vector<int>{Id(0, 1), Id(0, 2)}));
    // The group is chosen by its full size and marked cells are removed afterwards. Blue therefore
    // still wins and shrinks to (0,1), although yellow now has two unmarked cells to offer.
    LoopManager::Instance().MarkAttackTarget(Id(0, 2));
    EXPECT_EQ(AttackConnectionLogic::GetMaxConnections(board.table), (std::vector<int>{Id(0, 1)}));
    // With a count the call returns a list of groups. Yellow comes second, again without (0,4),
    // the cell its search started from.
    const auto three = AttackConnectionLogic::GetMaxConnections(board.table, 2);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[1], (std::vector<int>{Id(0, 5), Id(0, 6)}));

    Board empty;
    EXPECT_TRUE(AttackConnectionLogic::GetMaxConnections(empty.table).empty());
    // No group is reported as a null pointer here, while GetMaxConnections gives an empty list, so
    // callers of this one must check for null.
    EXPECT_EQ(AttackConnectionLogic::SelectMaxConnectionSet(empty.table), nullptr);
}

// Pickers.

TEST_F(AttackTest, FirePowerTakesTurnsAndAvoidsChainsWhenSeveralAreReleased) {
    Board board({"R R Y Y B B . . . . .", " G G . . . . . . . ."});
    FirePower(board.At(0, 0));
    FirePowerAttackLogic& logic = FirePowerAttackLogic::Instance();

    // Alone in its round it may strike another fire power, then the next pick skips that step.
    EXPECT_EQ(logic.GetTarget(board.table), board.At(0, 0));
    EXPECT_TRUE(logic.FirePowerAttack());
    BubbleComponent* quiet = logic.GetTarget(board.table);
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(logic.FirePowerAttack());
    EXPECT_NE(quiet->Row() == 0 && quiet->Column() <= 1, true) << "not the fire power nor its group";

    // Two released in one round: both skip the fire-power step.
    logic.OnReleased();
    logic.OnReleased();
    EXPECT_EQ(logic.ConcurrentFirePower(), 2);
    for (int i = 0; i < 2; ++i) {
        BubbleComponent* picked = logic.GetTarget(board.table);
        ASSERT_NE(picked, nullptr);
        EXPECT_FALSE(picked->ContainsDecorator(BubbleDecorator::FirePower));
    }
    // Clears both the count and the turn, which is why the next pick strikes the fire power at
    // once.
    logic.ResetFirePowerData();
    EXPECT_EQ(logic.GetTarget(board.table), board.At(0, 0));

    Board empty;
    EXPECT_EQ(logic.GetTarget(empty.table), nullptr);
}

TEST_F(AttackTest, MeteorsStrikeIceFirstThenAlternateWithOtherMeteors) {
    Board board({"R R R R R R R R R R R", " Y Y Y Y Y Y Y Y Y Y", "B B B B B B B B B B B"});
    Meteor(board.At(0, 0));
    board.At(2, 10)->Attachment |= BubbleAttachment::ICE;
    MeteorAttackLogic& logic = MeteorAttackLogic::Instance();
    EXPECT_EQ(logic.GetTarget(board.table), board.At(2, 10));
    EXPECT_EQ(logic.GetTarget(board.table), board.At(2, 10)) << "ice whenever there is some";
    board.At(2, 10)->Attachment = BubbleAttachment::None;

    // The two ice picks did not use up a turn: the first pick without ice still goes to the
    // meteor, and only the one after it keeps away.
    EXPECT_EQ(logic.GetTarget(board.table), board.At(0, 0));
    EXPECT_TRUE(logic.MeteorAttack());
    BubbleComponent* quiet = logic.GetTarget(board.table);
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(logic.MeteorAttack());
    const auto near = BubbleExtension::GetTwoTilesNeighbours(0, 0);
    EXPECT_FALSE(near.Contains(quiet->ID)) << "nothing within two cells of a meteor";

    // It would be the meteor's turn again after the quiet pick, but two releases in one round rule
    // that step out.
    logic.OnReleased();
    logic.OnReleased();
    EXPECT_NE(logic.GetTarget(board.table), board.At(0, 0));
}

TEST_F(AttackTest, TheWeightedPickLeavesOutTheTwoTopRowsOnlyWhenRowsAreHidden) {
    const GameSettings gs = WeightSettings();
    AttackWeightRegistry::SaveSettings(&gs);
    // Even rows hold eleven cells and odd rows ten, the shifted layout the board text needs.
    std::vector<std::string> rows(12, "R R R R R R R R R R R");
    for (std::size_t i = 1; i < rows.size(); i += 2) {
        rows[i] = " R R R R R R R R R R";
    }
    Board board(rows);
    ASSERT_EQ(board.table.FirstVisibleRow(), 3);   // 12 rows, 9 on screen
    board.At(3, 0)->ColorType = BubbleColor::BOOM; // first visible row: left out
    board.At(6, 0)->ColorType = BubbleColor::CLOUD;
    // BOOM weighs 8 and CLOUD only 3, so the hidden-row rule and not the weight must decide.
    // Repeating the pick makes a lucky pass less likely should the choice vary.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(WeightAttackLogic::Instance().GetTarget(board.table), board.At(6, 0));
    }
    Board low({"R R * R"});
    EXPECT_EQ(WeightAttackLogic::Instance().GetTarget(low.table), low.At(0, 2)) << "no hidden rows: every row counts";
    Board empty;
    EXPECT_EQ(WeightAttackLogic::Instance().GetTarget(empty.table), nullptr);
}

TEST_F(AttackTest, ThreeTargetsAreWeightedFirstThenFromTheLargestGroupsThenRandom) {
    const GameSettings gs = WeightSettings();
    AttackWeightRegistry::SaveSettings(&gs);
    Board board({"R R R R . Y Y . G . .", " . . . . . . . . . ."});
    board.At(0, 8)->ColorType = BubbleColor::BOOM;
    const auto slots = ThreeShootAttackLogic::Instance().GetTarget(board.table);
    EXPECT_EQ(slots[0], board.At(0, 8)) << "the only weighted bubble";
    ASSERT_NE(slots[1], nullptr);
    EXPECT_EQ(slots[1]->ColorType, BubbleColor::RED) << "then the largest group";
    // GetTarget has a side effect: the cell taken from the red group is marked in the current
    // loop, so later picks in that loop leave it out.
    EXPECT_TRUE(LoopManager::Instance().IsAttackMarked(Id(0, 1)));
    ASSERT_NE(slots[2], nullptr);
    EXPECT_EQ(slots[2]->ColorType, BubbleColor::YELLOW) << "then the next largest";

    Board one({"R . . . ."});
    const auto few = ThreeShootAttackLogic::Instance().GetTarget(one.table);
    EXPECT_EQ(few[0], one.At(0, 0)) << "a lone bubble has no group: a random candidate";
    // Slots that cannot be filled stay null, so a caller must check each of the three.
    EXPECT_EQ(few[1], nullptr);
    EXPECT_EQ(few[2], nullptr);
}

} // namespace
} // namespace game::test
