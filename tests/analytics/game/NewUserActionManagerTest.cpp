/*
 * Checks the "move" event that describes one shot: the board before and after it, the seats it
 * could have used, and its counters. Snapshot copies a window of at most twelve rows into static
 * arrays, Encode writes an array as two texts of six rows each, and TextParameters and SendEvent
 * combine these with the counters. GetColliderResult searches a given table for shootable seats.
 * All of this state is static, so the order of the calls within a test matters, and the fixture
 * resets it afterwards.
 */
#include "analytics/game/NewUserActionManager.h"

#include "GameAnalyticsFixture.h"
#include "TelemetryBoard.h"
#include "analytics/game/TelemetrySeams.h"
#include "engine/core/ResetRegistry.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/play/PlayServices.h"

#include <algorithm>

namespace analytics_test {
namespace {

using game::NewUserActionManager;
using game::CellExtension::RowId;
using Moves = NewUserActionManager;

// Tests hand the address of board to FieldContext, so the destructor withdraws it before the
// member goes away. Otherwise the global pointer would outlive its table.
struct NewUserActionManagerTest : GameAnalyticsTest {
    TelemetryBoard board;

    ~NewUserActionManagerTest() override {
        game::FieldContext::SetCurrentTable(nullptr);
        engine::ResetRegistry::ResetAll();
    }

    // An encoded text is 6 rows of 11 cells, 66 characters. Window row 11, column 7 is character 5
    // * 11 + 7 = 62 of the second text; the caller has to pass the text that holds the row.
    static char At(const std::string& text, int windowRow, int column) {
        return text.at(static_cast<std::size_t>((windowRow % 6) * 11 + column));
    }
    // A missing key is reported as a test failure and gives an empty text, so the comparison at
    // the call still runs.
    static std::string Parameter(const std::vector<std::pair<std::string, std::string>>& parameters,
                                 const std::string& key) {
        for (const auto& [k, v] : parameters) {
            if (k == key) {
                return v;
            }
        }
        ADD_FAILURE() << "no parameter " << key;
        return {};
    }
};

TEST_F(NewUserActionManagerTest, AFiveRowBoardFillsTheTopOfTheWindowWithItsEncodings) {
    board.Put(0, 0, 1);
    board.Put(2, 5, 80);       // not a character any more
    board.Put(4, 10, 2, 3, 2); // a second colour and the mesh attachment
    board.Put(3, 9, 4, 0, 3);  // ice and mesh: the lowest bit counts
    Moves::Snapshot(board.table);
    // The start row is included and the end row is not: rows 0 to 4 are the whole board.
    EXPECT_EQ(Moves::startBubbleRow, 0);
    EXPECT_EQ(Moves::endBubbleRow, 5);
    const std::string color = Moves::Encode(Moves::beforeColor, false, false);
    EXPECT_EQ(At(color, 0, 0), '1');
    // '0' is character 48, so counting 80 on from it gives 128, past the end of ASCII; the text
    // carries '?' in its place.
    EXPECT_EQ(At(color, 2, 5), '?');
    EXPECT_EQ(At(color, 4, 10), '2');
    EXPECT_EQ(At(Moves::Encode(Moves::beforeExColor, false, false), 4, 10), '3');
    const std::string attachment = Moves::Encode(Moves::beforeAttachment, false, true);
    EXPECT_EQ(At(attachment, 4, 10), '2');
    EXPECT_EQ(At(attachment, 3, 9), '1');
    // The second text covers window rows 6 to 11, which a five-row board does not reach, so its 66
    // cells are all empty.
    EXPECT_EQ(Moves::Encode(Moves::beforeColor, true, false), std::string(66, '0'));
    // Until a bubble is removed, the after arrays hold the same board as the before arrays.
    EXPECT_EQ(Moves::Encode(Moves::afterColor, false, false), color);
    EXPECT_EQ(Parameter(Moves::TextParameters(), "key20_key21"), "0,0");
}

TEST_F(NewUserActionManagerTest, AFifteenRowBoardKeepsItsLowestTwelveRows) {
    board.Put(2, 3, 5);  // above the window
    board.Put(3, 0, 6);  // window row 0
    board.Put(14, 7, 7); // window row 11
    Moves::Snapshot(board.table);
    // 15 rows less the 12 of the window put its top at row 3. Board row 14 becomes window row 11,
    // the last row of the second text.
    EXPECT_EQ(Moves::startBubbleRow, 3);
    EXPECT_EQ(Moves::endBubbleRow, 15);
    const std::string first = Moves::Encode(Moves::beforeColor, false, false);
    const std::string second = Moves::Encode(Moves::beforeColor, true, false);
    // 65 zeros among 66 cells leave room for the bubble of row 3 alone, so the one in row 2 was
    // left out and not moved to the edge.
    EXPECT_EQ(std::count(first.begin(), first.end(), '0'), 65);
    EXPECT_EQ(At(first, 0, 0), '6');
    EXPECT_EQ(At(second, 11, 7), '7');
    // The second number is the window's first board row, which is needed to turn window rows back
    // into board rows.
    EXPECT_EQ(Parameter(Moves::TextParameters(), "key20_key21"), "0,3");
}

TEST_F(NewUserActionManagerTest, AttachmentsAreTheirLowestBitCountedFromOne) {
    // 12 is binary 1100, whose lowest set bit is the third, hence 3. 8192 is the fourteenth bit
    // and the last one counted; 16384 is the fifteenth and gives 0, like no attachment.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {12, 3}, {8192, 14}, {16384, 0}};
    for (const auto& [attachment, expected] : cases) {
        EXPECT_EQ(Moves::GetAttachment(attachment), expected) << attachment;
    }
}

TEST_F(NewUserActionManagerTest, ASeatIsShootableWhenAnOfferedColourReachesTwoOfItsBubbles) {
    // The seat (3, 4) and the cells around it.
    const int seat = RowId(3, 4);
    const auto around = game::BubbleExtension::GetNeighbors(3, 4);
    const int first = around[4]; // top-left
    const int firstRow = game::CellExtension::Row(first);
    const int firstColumn = game::CellExtension::Column(first);
    int beyond = -1; // a neighbour of the first bubble that does not touch the seat
    // The second bubble must be reachable only through the first. If it touched the seat too, a
    // search that looked no further than the seat's own neighbours would also find two bubbles.
    for (int cell : game::BubbleExtension::GetNeighbors(firstRow, firstColumn)) {
        if (cell != seat && std::find(around.begin(), around.end(), cell) == around.end()) {
            beyond = cell;
            break;
        }
    }
    // Without a cell found, beyond would still be -1 and the row and column worked out from it
    // below would be meaningless.
    ASSERT_GE(beyond, 0);
    struct Case {
        const char* name;
        int firstColor;
        int beyondColor;
        std::array<int, 2> offered;
        bool shootable;
    };
    // Both parts of the rule are varied: two connected bubbles of colour 1 or 2 count when that
    // colour is offered in either place, a lone bubble does not, and a pair of colour 4 does not
    // because 4 is not offered.
    const Case cases[] = {
        {"a pair through the touched bubble", 1, 1, {1, 3}, true},
        {"a single bubble of the colour", 1, 2, {1, 3}, false},
        {"the next bullet's colour", 2, 2, {1, 2}, true},
        {"no offered colour", 4, 4, {1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TelemetryBoard local;
        local.Put(firstRow, firstColumn, c.firstColor);
        // A cell id is row * 11 + column, so division and remainder give the position back.
        local.Put(beyond / 11, beyond % 11, c.beyondColor);
        Moves::givenChoice = c.offered;
        // Both lists are static and each case uses the same seat, so a seat left over from the
        // previous case would be skipped as already evaluated.
        Moves::endseatids.clear();
        Moves::reseatids.clear();
        Moves::GetColliderResult(local.table, seat);
        EXPECT_EQ(Moves::reseatids, c.shootable ? std::vector<int>{seat} : std::vector<int>{});
        Moves::GetColliderResult(local.table, seat); // an evaluated seat is not evaluated again
        EXPECT_EQ(Moves::reseatids.size(), c.shootable ? 1u : 0u);
    }
}

TEST_F(NewUserActionManagerTest, RecordingFollowsMoveLevelMaxAndARetryCountsItsTry) {
    // Installs the telemetry behind the play services, so the calls below go through the same
    // hooks that gameplay uses.
    game::InstallTelemetrySeams();
    auto& play = game::play::PlayServices::Get();
    game::ExperimentModule::moveLevelMax = 3;
    for (int level = 1; level <= 4; ++level) {
        hooks::Call(play.NewUserStartLevel, level, false);
        // Unlike stepLevelMax, this limit is included: level 3 is still recorded.
        EXPECT_EQ(Moves::isHave, level <= 3) << level;
    }
    hooks::Call(play.NewUserStartLevel, 2, false);
    EXPECT_FALSE(hooks::Ask(play.IsRetryTry));
    // The flag marks a retry of the level just started, so the try count goes on to 2 instead of
    // beginning again.
    hooks::Call(play.NewUserStartLevel, 2, true);
    EXPECT_TRUE(hooks::Ask(play.IsRetryTry));
    EXPECT_EQ(Moves::TryCount, 2);
    game::ExperimentModule::moveLevelMax = 0;
    hooks::Call(play.NewUserStartLevel, 1, false);
    EXPECT_FALSE(Moves::isHave);
}

TEST_F(NewUserActionManagerTest, AMoveEventCarriesItsTwentyThreeParametersAndTheRemovals) {
    board.Put(0, 0, 1);
    board.Put(0, 1, 1);
    board.Put(1, 0, 2);
    // The test makes no Snapshot call of its own; the board reaches the event through the current
    // table, which therefore has to be set before the round begins.
    game::FieldContext::SetCurrentTable(&board.table);
    game::ExperimentModule::moveLevelMax = 5;
    Moves::TryCount = 2;
    Moves::StartLevel(4);
    Moves::NewEachRound();
    Moves::BubbleCount = 3;
    Moves::BulletCount = 9;
    Moves::givenChoice = {1, 2};
    Moves::UseProp = 0;
    Moves::BulletColor = 1;
    Moves::Angle = 75;
    Moves::BouceCount = 1;
    Moves::PropCount = {1, 0, 2, 0};
    Moves::SeatPosition = RowId(1, 1);
    Moves::StartRemoveBubble();
    // Removals enter the after window only while this flag is on, so it is set around the two
    // calls that should count.
    Moves::isRemove = true;
    Moves::RemoveBubble(RowId(0, 0));
    Moves::RemoveBubble(RowId(0, 1));
    Moves::isRemove = false;
    Moves::RemoveBubble(RowId(1, 0)); // not while removals are recorded
    Moves::MissCount = 1;
    Moves::SendEvent();

    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].EventName, "move");
    ASSERT_EQ(sent[0].Parameters.size(), 23u);
    const char* keys[] = {"key1_key5",
                          "move_time",
                          "given_choice",
                          "key12_key16",
                          "achieved_first_res",
                          "key20_key21",
                          "prop_count",
                          "equivalent_positiony",
                          "equivalent_positionx",
                          "shootable_positiony",
                          "shootable_positionx",
                          "state_before_color",
                          "state_before_exColor",
                          "state_before_attachment",
                          "state_before_color1",
                          "state_before_exColor1",
                          "state_before_attachment1",
                          "state_after_color",
                          "state_after_exColor",
                          "state_after_attachment",
                          "state_after_color1",
                          "state_after_exColor1",
                          "state_after_attachment1"};
    for (std::size_t i = 0; i < 23; ++i) {
        EXPECT_EQ(sent[0].Parameters[i].Key, keys[i]);
        // The index is the variant's alternative: move_time alone holds a number, and the others
        // hold text.
        EXPECT_EQ(sent[0].Parameters[i].Value.index(), i == 1 ? 1u : 2u) << keys[i];
    }
    const auto text = [&](std::size_t i) { return std::get<std::string>(sent[0].Parameters[i].Value); };
    // The first four are TryCount, the level, BubbleCount and BulletCount. Their values all
    // differ, so swapped fields would show.
    EXPECT_EQ(text(0), "2,4,3,9,1");
    EXPECT_EQ(text(2), "1,2");
    EXPECT_EQ(text(3), "0,0,1,75,1");
    EXPECT_EQ(text(4), "(1,1)-1");
    EXPECT_EQ(text(6), "1,0,2,0");
    // The matched seat joins the shootable and the equivalent seats.
    EXPECT_EQ(text(9), "1");
    EXPECT_EQ(text(10), "1");
    EXPECT_EQ(text(7), "1");
    EXPECT_EQ(text(8), "1");
    // Eleven characters are row 0 and the twelfth is row 1, column 0. Afterwards the two 1s are
    // gone but the 2 remains, because its RemoveBubble call came after isRemove was switched off.
    EXPECT_EQ(text(11).substr(0, 12), "110000000002");
    EXPECT_EQ(text(17).substr(0, 12), "000000000002");
}

TEST_F(NewUserActionManagerTest, AShotThatRemovesNothingLeavesTheAfterWindowAsBefore) {
    board.Put(0, 3, 2);
    game::FieldContext::SetCurrentTable(&board.table);
    game::ExperimentModule::moveLevelMax = 1;
    Moves::StartLevel(1);
    Moves::NewEachRound();
    const auto parameters = Moves::TextParameters();
    // With no seat set in this round, row and column are written as -1.
    EXPECT_EQ(Parameter(parameters, "achieved_first_res"), "(-1,-1)-0");
    EXPECT_EQ(Parameter(parameters, "state_after_color"), Parameter(parameters, "state_before_color"));
    EXPECT_EQ(Parameter(parameters, "equivalent_positiony"), "");
}

} // namespace
} // namespace analytics_test
