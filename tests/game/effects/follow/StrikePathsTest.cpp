// The board rules of the strikes that need no play: the lightning's distance, path and target, the
// meteor's exit curve and the fire-power flame's swell.

#include "../../field/BoardFixture.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/follow/FirePowerFollowOperator.h"
#include "game/effects/follow/LightChain.h"
#include "game/effects/follow/LightningChainOperator.h"
#include "game/effects/follow/MeteorFollowOperator.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/cascade/AttackWeightRegistry.h"
#include "game/field/cascade/LoopManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace game::test {
namespace {

using Cells = std::vector<int>;

// A cell's place is its column, plus half a cell on odd rows, with rows one full cell apart. From
// (2,3) to (3,3) that is 0.5 across and 1 down, the root of 1.25 or about 1.118 cells, given as 11
// tenths. Cell (3,2) lies the same half cell to the other side. Without the shift the two would
// give 10 and 14.
TEST(LightningChain, DistanceIsInTenthsOfACellWithOddRowsHalfACellRight) {
    struct Case {
        const char* name;
        int from, to, tenths;
    };
    const Case cases[] = {
        {"itself", Id(2, 3), Id(2, 3), 0},
        {"next in the row", Id(2, 3), Id(2, 4), 10},
        {"the odd-row cell below right", Id(2, 3), Id(3, 3), 11},
        {"two even rows apart", Id(0, 5), Id(2, 5), 20},
        {"the odd-row cell below left", Id(2, 3), Id(3, 2), 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LightningChainOperator::GetDistance(c.from, c.to), c.tenths);
    }
}

TEST(LightningChain, APathCrossesOnlyOccupiedCells) {
    Board board({"Y R R . R R", " . . R R . ."});
    // (0,0) to (0,2) along the row; the start cell is not in the path.
    EXPECT_EQ(LightningChainOperator::GetReachNode(board.table, Id(0, 0), Id(0, 2)), (Cells{Id(0, 1), Id(0, 2)}));
    // (0,4) is reached only round the gap, through the row below.
    EXPECT_EQ(LightningChainOperator::GetReachNode(board.table, Id(0, 0), Id(0, 4)),
              (Cells{Id(0, 1), Id(0, 2), Id(1, 2), Id(1, 3), Id(0, 4)}));
    // Cell (1,3) was the only link across the gap at (0,3). The target bubble is still there, but
    // the answer is an empty list and not the part of the way that could be walked.
    board.table.ClearBubble(Id(1, 3));
    EXPECT_TRUE(LightningChainOperator::GetReachNode(board.table, Id(0, 0), Id(0, 4)).empty()) << "cut off";
}

// The weights and the loop are static or shared through an instance, so they outlive a single
// test. Each test here begins with one weighted colour and a newly reset loop, and the loop is
// reset again at the end so that marks do not carry over.
struct LightningTargets : FieldTest {
    void SetUp() override {
        FieldTest::SetUp();
        AttackWeightRegistry::BubbleWeights = {{BubbleColor::BOOM, 8}};
        LoopManager::Instance().StartLoop();
        LoopManager::Instance().CurrentLoop().Reset();
    }
    void TearDown() override {
        LoopManager::Instance().StartLoop();
        LoopManager::Instance().CurrentLoop().Reset();
        FieldTest::TearDown();
    }
};

TEST_F(LightningTargets, AWeightedBubbleIsTriedBeforePlainOnesAndMarkedCellsAreSkipped) {
    Board board(
        {"R R R R R R R R R", " R R R R R R R R", "R R R R R R R R R", " R R R R R R R R", "R R R R R R R R R"});
    board.table.ClearBubble(Id(2, 4));             // the lightning has left its cell
    board.At(0, 4)->ColorType = BubbleColor::BOOM; // two rows up: in the second ring
    // The weight outranks ring order: the plain bubbles of the third ring lose to the bomb in the
    // second. The path leaves out the empty start cell, so it holds one first-ring cell and then
    // the target.
    Cells path = LightningChainOperator::GetBubbles(board.table, Id(2, 4));
    ASSERT_EQ(path.size(), 2u) << "a second-ring target is two cells away";
    EXPECT_EQ(path.back(), Id(0, 4));

    // With the bomb marked, the plain bubbles go from the last appended: the third ring's.
    LoopManager::Instance().MarkAttackTarget(Id(0, 4));
    path = LightningChainOperator::GetBubbles(board.table, Id(2, 4));
    ASSERT_FALSE(path.empty());
    const auto third = BubbleExtension::GetThirdTileNeighbours(Id(2, 4));
    int lastHeld = -1;
    // The ring's list may name cells without a bubble, so the expected target is the last cell in
    // list order that the table holds. This ties the search to the order in which
    // GetThirdTileNeighbours appends its cells.
    for (int cell : third) {
        if (board.table.GetBubble(cell) != nullptr) {
            lastHeld = cell;
        }
    }
    EXPECT_EQ(path.back(), lastHeld);
    EXPECT_EQ(path.size(), 3u);
    for (int cell : path) {
        EXPECT_NE(board.table.GetBubble(cell), nullptr);
    }
}

TEST_F(LightningTargets, NothingInTheOuterRingsMeansNoStrike) {
    Board board({"R Y R . . . ."});
    // Both neighbours of (0,1) are occupied, yet they touch the start and so are no targets. Only
    // the second and third rings are searched.
    EXPECT_TRUE(LightningChainOperator::GetBubbles(board.table, Id(0, 1)).empty());
    board.Put(0, 4, "R");
    LoopManager::Instance().MarkAttackTarget(Id(0, 4));
    EXPECT_TRUE(LightningChainOperator::GetBubbles(board.table, Id(0, 1)).empty()) << "only a marked bubble";
    // The nearest bubbles lie five rows above (5,5), outside the rings, and a search without a
    // find answers null.
    EXPECT_EQ(LightningChainOperator::GetNextBubble(board.table, Id(5, 5)), nullptr);
}

// The sign of x picks the side, and x = 0 counts as right. With w = 8 and h = 14 the area reaches
// 4 to each side and 7 up, and the end lies 2 outside the side edge and 2 below the top. Starting
// at x = -1, the second control point would be at -6.16 and is clamped to -4; with a width of 20
// the limit is -10 and -6.16 stays.
TEST(MeteorExit, LeavesOnTheSideOfItsBubbleAndBendsByItsHeight) {
    const float w = 8, h = 14;
    const auto left = MeteorFollowOperator::GetExitPath({-1, 0, 0}, w, h);
    EXPECT_FLOAT_EQ(left.End.x, -w / 2 - 2);
    EXPECT_FLOAT_EQ(left.End.y, h / 2 - 2);
    EXPECT_FLOAT_EQ(left.Control1.y, -3.3f) << "low down it bends downward first";
    EXPECT_FLOAT_EQ(left.Control2.x, -w / 2) << "-1 - 5.16, kept inside the area";
    const auto right = MeteorFollowOperator::GetExitPath({0, 0, 0}, w, h);
    EXPECT_FLOAT_EQ(right.End.x, w / 2 + 2);
    EXPECT_FLOAT_EQ(right.Control2.x, w / 2);
    const auto middle = MeteorFollowOperator::GetExitPath({-1, 0, 0}, 20, h);
    EXPECT_FLOAT_EQ(middle.Control2.x, -1 - 5.16f) << "away from the exit when it lies to the left";
    const auto high = MeteorFollowOperator::GetExitPath({1, h / 2 - 2, 0}, w, h);
    EXPECT_FLOAT_EQ(high.Control1.y, h / 2) << "near the top it bends upward, clamped to the area";
    EXPECT_FLOAT_EQ(high.Control2.y, h / 2 - 2 + 1.77f);
}

// The samples lie on two straight pieces: up from 1.5 to 2 over the first half, then down from 2
// to 1 over the second, twice as steep. At 0.25 that gives 1.75, at 0.75 it gives 1.5.
TEST(FirePowerFlight, TheFlameSwellsThenShrinks) {
    const float cases[][2] = {{0, 1.5f}, {0.25f, 1.75f}, {0.5f, 2}, {0.75f, 1.5f}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_FLOAT_EQ(FirePowerFollowOperator::ScaleAt(c[0]), c[1]);
    }
}

} // namespace
} // namespace game::test

namespace game::test {
namespace {

TEST(LightChainStrip, ScrollsItsTextureInFifthsAndStartsAgainAfterOne) {
    engine::Engine engine;
    engine::SceneObject* object = engine::SceneObject::Create("Lightning");
    auto* line = object->AddComponent<engine::LineRenderer>();
    auto* strip = object->AddComponent<LightChain>();
    strip->StartLightingChain(engine::Vector3{0, 0, 0}, engine::Vector3{3, 4, 0}, 10, 2, 0.5f);
    ASSERT_NE(line->material, nullptr);
    EXPECT_FLOAT_EQ(line->material->GetTextureScale("_MainTex").x, 2);
    EXPECT_FLOAT_EQ(line->material->GetTextureScale("_MainTex").y, 0.2f);
    EXPECT_FLOAT_EQ(line->startWidth, 0.5f);
    EXPECT_EQ(line->GetPosition(1).x, 3);
    std::vector<float> offsets;
    for (int step = 0; step < 6; ++step) {
        engine.Step(0.1); // one texture step at 10 a second
        offsets.push_back(line->material->GetTextureOffset("_MainTex").y);
    }
    // The offset climbs by one fifth a step up to 1.0, and the sixth step goes on at 0.2, not at
    // 0.
    const std::vector<float> expected{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.2f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(offsets[i], expected[i], 1e-4) << "step " << i;
    }
    // A strip still running would show 0.4 after the next step, so an unchanged 0.2 proves the
    // stop.
    strip->StopLightingChain(false);
    engine.Step(0.1);
    EXPECT_NEAR(line->material->GetTextureOffset("_MainTex").y, 0.2f, 1e-4) << "stopped";
}

} // namespace
} // namespace game::test
