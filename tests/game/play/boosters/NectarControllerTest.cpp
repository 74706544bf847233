/*
 * Checks the rules by which a rainbow shot picks its bubbles, then plays the shot through.
 * CalculateRainbow puts the breakable neighbours of the seat in the first ring and sorts the other
 * bubbles of the colours found there into later rings by their distance band. DoSkill sends trails
 * out ring by ring, bursts a bubble when its trail arrives and completes the signal at the end.
 * The NectarRules tests call static functions without a board, while the fixture tests work from a
 * seat under laid-out rows.
 */
#include "game/play/boosters/NectarController.h"

#include "BoosterFixture.h"
#include "game/field/bubbles/BubbleSkill.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game::play::test {
namespace {

int Id(int row, int column) { return CellExtension::RowId(row, column); }

/// The cells of each ring in ascending order (a ring links its later bubbles behind its head).
std::vector<std::vector<int>> Rings(const Algorithm::RoundResult& result) {
    std::vector<std::vector<int>> rings;
    for (auto* ring = result.LoopGroups(); ring != nullptr; ring = ring->Next.get()) {
        std::vector<int>& cells = rings.emplace_back();
        for (auto* node = ring->Value.BubbleNode.get(); node != nullptr; node = node->Next.get()) {
            cells.push_back(node->Bubble()->ID);
        }
        // Sorting is done inside a ring only, where the link order is of no interest; the order of
        // the rings themselves is kept, because the tests check it.
        std::sort(cells.begin(), cells.end());
    }
    return rings;
}

TEST(NectarRules, DistanceIsInTenthsWithOddRowsHalfACellRight) {
    struct Case {
        int from;
        int to;
        int distance;
    };
    const Case cases[] = {
        {Id(2, 5), Id(2, 8), 30},                            // same row: columns only
        {Id(2, 5), Id(2, 5), 0},  {Id(2, 5), Id(0, 5), 20},  // rows count as whole cells
        {Id(2, 5), Id(0, 2), 36},                            // sqrt(9 + 4) = 3.605…, truncated
        {Id(2, 5), Id(1, 5), 11},                            // odd row half a cell right: sqrt(0.25 + 1)
        {Id(1, 5), Id(2, 5), 11}, {Id(1, 0), Id(4, 10), 99}, // dx 9.5, dy 3: sqrt(99.25) = 9.962…
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        EXPECT_EQ(NectarController::GetDistance(c.from, c.to), c.distance);
    }
}

TEST(NectarRules, BandsStartAtThirtyAndEachTenAfter) {
    // A band includes its upper end: 30 is still band 0, 31 to 40 is band 1 and 41 to 50 is band
    // 2. A bubble at distance 36 therefore goes one band after one at 30.
    const std::pair<int, int> cases[] = {{0, 0}, {29, 0}, {30, 0}, {31, 1}, {40, 1}, {41, 2}, {50, 2}, {51, 3}};
    for (auto [distance, key] : cases) {
        EXPECT_EQ(NectarController::GetKey(distance), key) << distance;
    }
}

TEST(NectarRules, RingRadiiGrowInThreeGroups) {
    auto radius = [](int count, int index) {
        return NectarController::GetRingRadius(count, NectarController::MaxTurn, index, NectarController::MaxRadius);
    };
    EXPECT_FLOAT_EQ(radius(1, 0), 2.0f);
    EXPECT_FLOAT_EQ(radius(2, 1), 2.0f);
    // Six rings split evenly, two to each radius. With seven the extra ring joins the last group,
    // so rings 4, 5 and 6 share 3.0.
    const std::vector<float> six{2.0f, 2.0f, 2.5f, 2.5f, 3.0f, 3.0f};
    const std::vector<float> seven{2.0f, 2.0f, 2.5f, 2.5f, 3.0f, 3.0f, 3.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(radius(6, i), six[static_cast<std::size_t>(i)]) << "6 rings, ring " << i;
    }
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(radius(7, i), seven[static_cast<std::size_t>(i)]) << "7 rings, ring " << i;
    }
    // The maximum passed in is 1.0, yet the result is 1.5: the lower bound wins over the caller's
    // limit.
    EXPECT_FLOAT_EQ(NectarController::GetRingRadius(4, 3, 0, 1.0f), 1.5f) << "a radius below the floor";
}

// The seat (2, 5) lands under a red and a blue; on its left a stone carries green as its second
// colour, so the greens of row 0 follow in distance bands while the stone itself stays.
class RainbowTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        Play({"G G G G G G G G G G G", "Y Y Y Y R B Y Y Y Y"});
        // The expected rings leave the stone out, which holds only while a hit does not break a
        // stone. A change to that rule fails here first.
        ASSERT_FALSE(BubbleColorExtension::HitBroken(BubbleColor::STONE));
        Place(2, 4, BubbleColor::STONE)->ComposeColor = BubbleColor::GREEN;
    }
    const int seat = Id(2, 5);
};

TEST_F(RainbowTest, RingsHoldTheNeighboursThenTheDistanceBands) {
    auto result = Algorithm::RoundResult::Retrieve();
    // The greens at (0, 3) and (0, 7) are two columns and two rows from the seat: sqrt(8) = 2.828
    // gives 28, which is band 0. In the same way (0, 1) gives sqrt(20), or 44, and (0, 0) gives
    // sqrt(29), or 53.
    NectarController::CalculateRainbow(*result, session->DataSet(), seat);
    const std::vector<std::vector<int>> expected{
        {Id(1, 4), Id(1, 5)},                               // red and blue; not the stone
        {Id(0, 3), Id(0, 4), Id(0, 5), Id(0, 6), Id(0, 7)}, // up to 30
        {Id(0, 2), Id(0, 8)},                               // 36
        {Id(0, 1), Id(0, 9)},                               // 44
        {Id(0, 0), Id(0, 10)},                              // 53
    };
    EXPECT_EQ(Rings(*result), expected);
    EXPECT_EQ(result->GetEliminateCount(), 13);
    EXPECT_TRUE(result->Matches());
    // Results are pooled: what Retrieve handed out is moved back here, so result must not be used
    // after this call.
    Algorithm::RoundResult::Recycle(std::move(result));
}

TEST_F(RainbowTest, ThePreviewListsEveryCarrierWithoutASeenSet) {
    std::vector<BubbleComponent*> components;
    std::vector<int> ids;
    // The preview fills two parallel lists in board order, where the same index means the same
    // bubble. It finds 14 cells against the 13 of CalculateRainbow, because the stone is listed
    // here and left out there.
    NectarController::Rainbow(components, ids, session->DataSet(), seat, 0);
    std::vector<int> expected;
    for (int column = 0; column < 11; ++column) {
        expected.push_back(Id(0, column));
    }
    expected.insert(expected.end(), {Id(1, 4), Id(1, 5), Id(2, 4)});
    EXPECT_EQ(ids, expected) << "the stone carries green and is listed by the scan";
    ASSERT_EQ(components.size(), ids.size());
    EXPECT_EQ(components.back()->ID, Id(2, 4));
}

TEST_F(RainbowTest, ACoinBringsOnlyItsOwnKind) {
    auto result = Algorithm::RoundResult::Retrieve();
    // A seat below row 2 touches only the stone (2, 4) and nothing else that burst: green rings only.
    Place(3, 5, BubbleColor::SMALL_GOLDCOIN_1);
    Place(0, 0, BubbleColor::SMALL_GOLDCOIN_1);
    NectarController::CalculateRainbow(*result, session->DataSet(), Id(4, 5));
    const auto rings = Rings(*result);
    ASSERT_FALSE(rings.empty());
    EXPECT_EQ(rings.front(), (std::vector<int>{Id(3, 5)}));
    // Row 1 holds plain yellow, red and blue only, so a cell from it in a later ring would mean
    // that the coin had drawn in a colour not its own.
    for (std::size_t i = 1; i < rings.size(); ++i) {
        for (int cell : rings[i]) {
            EXPECT_NE(CellExtension::Row(cell), 1) << "no plain red follows a coin: " << cell;
        }
    }
    Algorithm::RoundResult::Recycle(std::move(result));
}

TEST_F(RainbowTest, NothingAroundTheSeatIsNoMatch) {
    auto result = Algorithm::RoundResult::Retrieve();
    NectarController::CalculateRainbow(*result, session->DataSet(), Id(6, 5));
    // The ring count is 1 although nothing was found, so it cannot tell a hit from a miss; Matches
    // can.
    EXPECT_EQ(result->RingCount(), 1);
    EXPECT_FALSE(result->Matches());
    Algorithm::RoundResult::Recycle(std::move(result));
}

// Yellow holds the ceiling; the seat (2, 5) lands under a red and a blue, whose kin wait far off in row 0.
const std::vector<std::string> Ceiling{"Y Y R Y Y Y Y Y Y Y B", "G G G G R B G G G G"};

TEST_F(BoosterTest, TrailsCarryEveryRingToTheCascadeAndTheShotEnds) {
    Play(Ceiling);
    auto* rainbow = Make<NectarController>();
    rainbow->trail = "trail";
    const AsyncSemaphorePtr signal = Fire();
    rainbow->DoSkill(session, Id(2, 5), signal);
    // All of this is logged inside DoSkill, before a frame runs. Seat 27 is the id of cell (2, 5),
    // 2 * 11 + 5, and the 4 is the two neighbours plus their kin at (0, 2) and (0, 10).
    EXPECT_EQ(calls, (std::vector<std::string>{"seat 27", "remove", "no remove", "miss 4"}));
    EXPECT_EQ(rainbow->TrailsInFlight(), 2) << "ring 0 flies at once";
    EXPECT_TRUE(Holds(1, 4)) << "a neighbour bursts when its trail arrives";
    Run(4.0f);
    EXPECT_EQ(rainbow->TrailsInFlight(), 0);
    EXPECT_TRUE(signal->IsCompleted());
    for (auto [row, column] : {std::pair{1, 4}, {1, 5}, {0, 2}, {0, 10}}) {
        EXPECT_FALSE(Holds(row, column)) << row << "," << column;
    }
    EXPECT_TRUE(Holds(0, 0)) << "yellow is no colour of the seat";
    EXPECT_TRUE(Holds(1, 3)) << "green is no colour of the seat";
}

TEST_F(BoosterTest, APaintNextToARainbowBubbleIsDyedWhenItsTrailArrives) {
    Play(Ceiling);
    ASSERT_FALSE(BubbleColorExtension::HitBroken(BubbleColor::PAINT));
    // A paint below the red (1, 4), beside the seat, that records its dye.
    std::vector<std::pair<int, int>> dyes;
    struct Paint final : BubbleComponent {
        std::vector<std::pair<int, int>>* dyes = nullptr;
        bool OnSkill(int skill, int argument) override {
            if (skill != static_cast<int>(BubbleSkill::Paint)) {
                return false;
            }
            dyes->emplace_back(ID, argument);
            return true;
        }
    } paint;
    paint.dyes = &dyes;
    paint.ID = Id(2, 4);
    paint.ColorType = BubbleColor::PAINT;
    session->DataSet().AddBubble(&paint);
    auto* rainbow = Make<NectarController>();
    rainbow->trail = "trail";
    const AsyncSemaphorePtr signal = Fire();
    rainbow->DoSkill(session, Id(2, 5), signal);
    // With no trail in the air, the next check would pass without proving that the dye waits for
    // an arrival.
    ASSERT_GT(rainbow->TrailsInFlight(), 0);
    EXPECT_TRUE(dyes.empty()) << "nothing is dyed while the red's trail flies";
    Run(4.0f);
    // Only the red dyes the paint. Cell (2, 4) touches (1, 3) and (1, 4) in the row above; the
    // green (1, 3) does not burst, and the blue (1, 5) does but lies one and a half columns to the
    // side, out of reach.
    const std::vector<std::pair<int, int>> expected{{Id(2, 4), BubbleColorExtension::Value(BubbleColor::RED)}};
    EXPECT_EQ(dyes, expected) << "the paint takes the colour of the bubble that burst beside it";
    // The data set was given the address of a local object, so the paint is taken out before it
    // goes out of scope and the fixture tears down.
    session->DataSet().ClearBubble(paint.ID);
}

TEST_F(BoosterTest, AResetWhileTrailsFlyStillEndsTheShot) {
    Play(Ceiling);
    auto* rainbow = Make<NectarController>();
    rainbow->trail = "trail";
    const AsyncSemaphorePtr signal = Fire();
    rainbow->DoSkill(session, Id(2, 5), signal);
    ASSERT_EQ(rainbow->TrailsInFlight(), 2);
    rainbow->ResetSkillState();
    EXPECT_EQ(rainbow->TrailsInFlight(), 0);
    Run(2.0f);
    EXPECT_TRUE(signal->IsCompleted()) << "killed trails count as arrived";
    EXPECT_TRUE(Holds(1, 4)) << "a killed trail bursts nothing";
    EXPECT_TRUE(Holds(0, 2)) << "rings after the reset never fly";
}

TEST_F(RainbowTest, ASeatWithNothingToTakeBreaksTheCombo) {
    auto* rainbow = Make<NectarController>();
    const AsyncSemaphorePtr signal = Fire();
    // No frame runs in this test: a seat without neighbours and the seat -1 both have to complete
    // their signal within DoSkill itself.
    rainbow->DoSkill(session, Id(6, 5), signal);
    EXPECT_TRUE(signal->IsCompleted());
    const AsyncSemaphorePtr none = AsyncSemaphore::Await();
    rainbow->DoSkill(session, -1, none);
    EXPECT_TRUE(none->IsCompleted());
}

TEST(NectarRules, TheTangentReachedFirstCounterClockwise) {
    const engine::Vector3 center{0, 0, 0};
    const engine::Vector3 from{1, 0, 0};
    const engine::Vector3 up{0, 1, 0};
    const engine::Vector3 down{0, -1, 0};
    // Counter-clockwise from angle 0, up is a quarter turn away and down three quarters. Passing
    // the tangents in both orders shows that the angle decides and not the argument position.
    EXPECT_EQ(NectarController::FirstTangentCounterClockwise(center, from, down, up), up);
    EXPECT_EQ(NectarController::FirstTangentCounterClockwise(center, from, up, down), up);
}

} // namespace
} // namespace game::play::test
