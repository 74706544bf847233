// The three-shoot beams, the round wind's flight and the jump bomb's hops, in the play scene as
// the game composes it: its templates, pools, follow operators and the hang-skill round. Shots
// are landed by hand on the manual clock.

#include "BoardPlay.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SortingGroup.h"
#include "game/effects/follow/JumpBombFollowOperator.h"
#include "game/effects/follow/RoundWindFollowOperator.h"
#include "game/effects/follow/ThreeShootFollowOperator.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/kinds/RoundWindBubble.h"
#include "game/field/kinds/SpecialKinds.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/board/BubbleFlags.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/play/session/ISessionPool.h"
#include "game/play/shooter/BubbleShooter.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace game::app::test {
namespace {

using CellExtension::RowId;

/// A plain colour by letter, a kind by sign; '.' is empty. A round wind "Wc" turns clockwise.
BubbleData ParseCell(const std::string& token) {
    // The first character chooses the kind. An empty token reads as a null character, matches no
    // case and throws like any unknown sign.
    auto kind = [](BubbleColor colour) { return BubbleColorExtension::Value(colour); };
    switch (token[0]) {
    case '.': return {};
    case 'R': return {kind(BubbleColor::RED), 0, 0, 0, 0};
    case 'Y': return {kind(BubbleColor::YELLOW), 0, 0, 0, 0};
    case 'B': return {kind(BubbleColor::BLUE), 0, 0, 0, 0};
    case 'S': return {kind(BubbleColor::STONE), 0, 0, 0, 0};
    case '3': return {kind(BubbleColor::THREE_SHOOTS), 0, 0, 0, 0};
    case 'J': return {kind(BubbleColor::JUMPBOMB), 0, 0, 0, 0};
    case 'W':
        // Only the presence of a second character is tested, so any suffix makes the wind
        // clockwise; a bare "W" keeps flag 0 and turns counter-clockwise.
        return {kind(BubbleColor::ROUND_WIND), 0, 0, 0,
                token.size() > 1 ? BubbleFlagsExtension::Value(BubbleFlags::Clockwise) : 0};
    // A mistyped board stops the test here instead of quietly leaving a hole in the grid.
    default: throw std::invalid_argument("unknown cell " + token);
    }
}

// The tests that fire a shot share one shape: Start lays out the rows, Fire returns the shot's
// signal, and Burst sets off the special bubble while that shot is still open. Land or
// OnInvalidateShoot then settles the shot, and the clock is run until RoundEnded. Table, loop and
// round state are shared, so the order of these calls matters.
struct HangSkillsPlay : BoardPlayTest {
    BubbleData ParseToken(const std::string& token) const override { return ParseCell(token); }

    /// The level play has run the shot's last stage.
    static bool RoundEnded() { return RoundManager::Instance().CurrentCycle == RoundLifecycle::EndRound; }
    /// Replaces the bubble's follow operators with `op`, so a test can watch it.
    template <typename Op>
    static void Watch(BubbleComponent* bubble, const std::shared_ptr<Op>& op) {
        // The existing operators are cleared first, otherwise they would act beside the watched
        // one. The lambda keeps a shared_ptr, so op lives as long as the delegate does, while the
        // test reads its lists through its own copy.
        bubble->FollowOperator.clear();
        bubble->AddFollowOperator(FollowOperatorDelegate::From(
            [op](Chain* chain, BubbleComponent* component) { return op->DoFollowAction(chain, component); }));
    }
    int Count(BubbleColor colour) {
        int count = 0;
        // Ids run row after row with Columns ids to a row, so this bound covers the whole table.
        // Empty cells give null, which is tested before the colour is read.
        for (int id = 0; id < Table().Count() * CellExtension::Columns; ++id) {
            BubbleComponent* bubble = Table().GetBubble(id);
            count += bubble != nullptr && bubble->ColorType == colour ? 1 : 0;
        }
        return count;
    }
};

// Three-shoot.

TEST(ThreeShootFollowOperator, TurnsAndStretchesItsBeamTowardsTheTarget) {
    // Angles are measured from straight up, counter-clockwise positive. The scale is the distance
    // over a beam length of 5 units: 10 gives 2, and 2.5 gives 0.5.
    struct Case {
        engine::Vector3 to;
        float angle;
        float scale;
    };
    const Case cases[] = {
        {{0, 10, 0}, 0, 2},  // straight up, 10 units: twice a beam's length
        {{-5, 0, 0}, 90, 1}, // to the left: a quarter turn counter-clockwise
        {{5, 0, 0}, -90, 1},
        {{0, -2.5f, 0}, 180, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Straight down may come out as 180 or -180, which is the same turn, so the sign is
        // checked for the other directions only.
        EXPECT_NEAR(std::abs(ThreeShootFollowOperator::BeamAngle({0, 0, 0}, c.to)), std::abs(c.angle), 1e-4f);
        if (c.angle != 180) {
            EXPECT_NEAR(ThreeShootFollowOperator::BeamAngle({0, 0, 0}, c.to), c.angle, 1e-4f);
        }
        const float distance = std::sqrt(c.to.x * c.to.x + c.to.y * c.to.y);
        EXPECT_FLOAT_EQ(ThreeShootFollowOperator::BeamScale(distance), c.scale);
    }
}

// R and Y in the top corners are the only plain colours. The 18 stones around the three-shoot are
// the other kind, and 17 must be left.
TEST_F(HangSkillsPlay, TwoPlainBubblesAndOneOtherAreStruckAndTheOtherBurstsAlone) {
    Start({"R S S S S S S S S S Y", "S S S S 3 S S S S S"});
    auto op = std::make_shared<ThreeShootFollowOperator>();
    Watch(At(1, 4), op);
    const int stones = Count(BubbleColor::STONE);
    AsyncSemaphorePtr signal = Fire();
    Burst(At(1, 4));
    EXPECT_EQ(At(1, 4), nullptr) << "held off the grid";
    // Settles the shot without adding a bubble, so that the changes on the board come from the
    // beams alone.
    session->OnInvalidateShoot(signal); // a shot that placed nothing
    ASSERT_TRUE(RunUntil([&] { return !op->SkillObjects().empty(); })) << "the beams were never fired";
    EXPECT_EQ(op->SkillObjects().size(), 3u) << "two plain targets and one other";
    EXPECT_TRUE(op->KilledObjects().empty());
    // Steps just past the 0.15 s delay. The next 0.05 s brings the time to about 0.21 s, when the
    // beams must be gone while the hit effects may still show; these get a further 1.2 s to
    // finish.
    Run(0.16f);
    EXPECT_EQ(op->KilledObjects().size(), 3u) << "the hits show after 0.15 s";
    Run(0.05f);
    EXPECT_TRUE(op->SkillObjects().empty()) << "the beams went back";
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 10), nullptr);
    EXPECT_EQ(Count(BubbleColor::STONE), stones - 1) << "one stone burst alone";
    Run(1.2f);
    EXPECT_TRUE(op->KilledObjects().empty());
    EXPECT_TRUE(RoundEnded());
}

// The cancel comes after the beams appear and before their hits are due, the moment at which a
// pending delay could still strike a board that is being left.
TEST_F(HangSkillsPlay, LeavingDuringTheWaitShowsNoHitsAndFreesTheCascade) {
    Start({"R Y B R Y B R Y B R Y", "Y B R Y 3 Y B R Y B"});
    auto op = std::make_shared<ThreeShootFollowOperator>();
    Watch(At(1, 4), op);
    AsyncSemaphorePtr signal = Fire();
    Burst(At(1, 4));
    Land(signal, 2, 0);
    ASSERT_TRUE(RunUntil([&] { return !op->SkillObjects().empty(); }));
    // Kept as a pointer, so a different bubble in the same cell would fail the later check as
    // well.
    BubbleComponent* target = At(0, 0);
    LoopManager::Instance().CancelEvent.Invoke(); // the level is left
    EXPECT_TRUE(op->SkillObjects().empty()) << "the beams went back at once";
    // Half a second is well beyond the 0.15 s delay, so a hit that had survived the cancel would
    // have shown by now.
    Run(0.5f);
    EXPECT_TRUE(op->KilledObjects().empty()) << "no hit effect after a cancel";
    EXPECT_EQ(At(0, 0), target) << "nothing struck";
    EXPECT_TRUE(RunUntil([&] { return RoundEnded(); })) << "the cascade is not kept waiting";
}

// Round wind.

TEST(RoundWindFollowOperator, ThePathBendsTowardsTheMiddle) {
    // In these cases x is the start's x moved by 0.33 towards 0, or to the right when it is
    // already 0: 0.5 gives 0.17 and -1 gives -0.67. The target's x plays no part in them. y is the
    // midpoint, (1 + 5) / 2 = 3.
    EXPECT_FLOAT_EQ(RoundWindFollowOperator::MiddlePoint({0, 1, 0}, {2, 5, 0}).x, 0.33f);
    EXPECT_FLOAT_EQ(RoundWindFollowOperator::MiddlePoint({0.5f, 1, 0}, {2, 5, 0}).x, 0.17f);
    EXPECT_FLOAT_EQ(RoundWindFollowOperator::MiddlePoint({0.5f, 1, 0}, {2, 5, 0}).y, 3);
    EXPECT_FLOAT_EQ(RoundWindFollowOperator::MiddlePoint({-1, 1, 0}, {2, 5, 0}).x, -0.67f);
}

/// The only target a wind can take: (2,5), the lone bubble from row 2 down. Its ring holds the
/// bubbles at (1,4) and (1,5).
const std::vector<std::string> WindBoard{"W R Y B R Y B R Y B R", "Y B R Y B R Y B R Y", ". . . . . Y"};

TEST_F(HangSkillsPlay, TheWindFliesToItsTargetBurstsItAndTurnsTheRing) {
    Start(WindBoard);
    // The bubbles are remembered by pointer before anything moves, because the test has to tell
    // which bubble ends up in a cell, not merely that the cell is filled.
    BubbleComponent* wind = At(0, 0);
    BubbleComponent* upLeft = At(1, 4);
    BubbleComponent* upRight = At(1, 5);
    AsyncSemaphorePtr signal = Fire();
    Burst(wind);
    EXPECT_EQ(At(0, 0), wind) << "the held wind keeps its cell";
    Land(signal, 2, 0);
    ASSERT_TRUE(RunUntil([&] { return At(2, 5) == nullptr; })) << "the target never burst";
    EXPECT_EQ(At(0, 0), nullptr) << "the wind left its cell on arrival";
    ASSERT_TRUE(RunUntil([&] { return RoundEnded(); }));
    // Counter-clockwise on screen: each bubble moves one place on along the ring.
    EXPECT_EQ(At(1, 4), upRight);
    // The ring around (2,5) passes (1,5), (1,4) and (2,4) in this direction: the right bubble
    // takes the left one's place, the left one drops to (2,4), and (1,5) is left empty.
    EXPECT_EQ(At(2, 4), upLeft);
    EXPECT_EQ(At(1, 5), nullptr);
    for (BubbleComponent* moved : {upLeft, upRight}) {
        // The table's filing and the drawn position are separate state. A turn must leave both in
        // agreement, or the bubble would be shown in one cell and hit in another.
        const engine::Vector3 at = moved->gameObject()->localPosition;
        const engine::Vector3 cell = BubbleComponent::GetLocalPosition(moved->Row(), moved->Column());
        EXPECT_NEAR(at.x, cell.x, 1e-3f);
        EXPECT_NEAR(at.y, cell.y, 1e-3f);
        EXPECT_FALSE(moved->RoundFlag) << "the ring's reservation is cleared";
    }
    EXPECT_NE(wind->State, BubbleState::BOOM) << "the spent wind ended";
}

TEST_F(HangSkillsPlay, AClockwiseWindTurnsTheOtherWay) {
    std::vector<std::string> board = WindBoard;
    // Turns the first token into "Wc". The board is a copy because WindBoard is shared with other
    // tests.
    board[0].insert(1, "c");
    Start(board);
    BubbleComponent* upLeft = At(1, 4);
    BubbleComponent* upRight = At(1, 5);
    AsyncSemaphorePtr signal = Fire();
    Burst(At(0, 0));
    Land(signal, 2, 0);
    ASSERT_TRUE(RunUntil([&] { return RoundEnded() && At(2, 5) == nullptr; }));
    // The mirror of the counter-clockwise case: (1,4) moves to (1,5), and (1,5) moves on to (2,6).
    EXPECT_EQ(At(2, 6), upRight);
    EXPECT_EQ(At(1, 5), upLeft);
    EXPECT_EQ(At(1, 4), nullptr);
}

// The targets (2,4) and (2,5) are neighbours, so each lies in the other's ring. Were both taken,
// two turns would move the same bubbles at once.
TEST_F(HangSkillsPlay, TwoWindsReleasedTogetherNeverShareATargetsRing) {
    // Two neighbouring candidates: whichever the first wind takes reserves the other.
    Start({"W R Y B R Y B R Y B W", "Y B R Y B R Y B R Y", ". . . . Y Y"});
    BubbleComponent* left = At(0, 0);
    BubbleComponent* right = At(0, 10);
    AsyncSemaphorePtr signal = Fire();
    Burst(left);
    Burst(right);
    Land(signal, 2, 0);
    // A flying wind keeps its cell until it arrives, while one without a target gives its cell up
    // earlier. The first cell to empty therefore belongs to the wind that found nothing, which the
    // two untouched targets below confirm.
    ASSERT_TRUE(RunUntil([&] { return At(0, 0) == nullptr || At(0, 10) == nullptr; }));
    EXPECT_NE(At(2, 4), nullptr) << "no target reached yet";
    EXPECT_NE(At(2, 5), nullptr);
    // Comparing the two booleans with != means exactly one wind is still in place.
    EXPECT_TRUE((At(0, 0) == left) != (At(0, 10) == right)) << "one wind flies, the other found nothing";
    ASSERT_TRUE(RunUntil([&] { return RoundEnded(); }));
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 10), nullptr);
}

// The rows stop at row 1, so the board itself offers no target from row 2 down. The round must
// still end, which it could not if the wind went on waiting for a flight.
TEST_F(HangSkillsPlay, AWindWithoutATargetEndsWhereItStands) {
    Start({"W R Y B R Y B R Y B R", "Y B R Y B R Y B R Y"});
    BubbleComponent* wind = At(0, 0);
    AsyncSemaphorePtr signal = Fire();
    Burst(wind);
    Land(signal, 2, 0);
    ASSERT_TRUE(RunUntil([&] { return RoundEnded(); }));
    EXPECT_EQ(At(0, 0), nullptr) << "its cell is free again";
    EXPECT_EQ(wind->State, BubbleState::DESTROYED);
}

TEST_F(HangSkillsPlay, ACancelDuringTheSpinLeavesTheMovedBubblesOnTheirNewCells) {
    Start(WindBoard);
    BubbleComponent* wind = At(0, 0);
    BubbleComponent* upRight = At(1, 5);
    AsyncSemaphorePtr signal = Fire();
    Burst(wind);
    Land(signal, 2, 0);
    ASSERT_TRUE(RunUntil([&] { return At(2, 5) == nullptr; }));
    // Long enough for the turn to have begun and too short for it to finish, so the cancel meets
    // the bubbles between two cells.
    Run(0.04f); // mid-turn
    LoopManager::Instance().CancelEvent.Invoke();
    // No frame is stepped between the cancel and these checks, so the snap and the return to the
    // pool have to happen inside Invoke.
    EXPECT_EQ(At(1, 4), upRight);
    const engine::Vector3 cell = BubbleComponent::GetLocalPosition(1, 4);
    EXPECT_NEAR(upRight->gameObject()->localPosition.x, cell.x, 1e-3f) << "snapped, not left half way";
    // The wind gave up its cell on arrival, so a reset that walks the table can no longer reach
    // it; the cancel has to hand it back.
    EXPECT_FALSE(wind->gameObject()->activeSelf()) << "the wind, out of the table, went back to its pool";
    EXPECT_TRUE(RunUntil([&] { return RoundEnded(); }));
}

// Jump bomb.

struct JumpCase {
    // One hop: from and lands are cell ids made by RowId, and after is the heading the bomb keeps
    // for its next hop, which differs from direction when it has bounced.
    const char* name;
    int from;
    HitAngle direction;
    int lands;
    HitAngle after;
};

// GetNextId works from the cell and heading passed to it, so one operator serves all the cases,
// and the cells need not hold a bubble.
TEST_F(HangSkillsPlay, AHopGoesTwoCellsAndBouncesOffTheWallsAndTheTop) {
    Start({"J R Y B R Y B R Y B R", "Y B R Y B R Y B R Y"});
    JumpBombFollowOperator op(*At(0, 0));
    // Each hop is two single steps, and a bounce changes the heading on the way. Left from (2,1)
    // reaches (2,0), meets the wall and returns to (2,1) heading right. Top-right from (0,5)
    // cannot rise, so it goes down through (1,5) to (2,6). Top-left from (2,0) turns right and
    // rises through (1,0) to (0,1).
    const JumpCase cases[] = {
        {"left from column 1 of an even row comes back", RowId(2, 1), HitAngle::Left, RowId(2, 1), HitAngle::Right},
        {"top-right in the first visible row turns down", RowId(0, 5), HitAngle::TopRight, RowId(2, 6),
         HitAngle::BottomRight},
        {"top-left below the top bounces off the left wall", RowId(2, 0), HitAngle::TopLeft, RowId(0, 1),
         HitAngle::TopRight},
        {"right, free", RowId(4, 3), HitAngle::Right, RowId(4, 5), HitAngle::Right},
        {"bottom-left from the left column", RowId(2, 0), HitAngle::BottomLeft, RowId(4, 1), HitAngle::BottomRight},
    };
    // The top bounce depends on the first visible row, so the expected cells hold only for a table
    // that has not scrolled.
    ASSERT_EQ(Table().FirstVisibleRow(), 0);
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [lands, after] = op.GetNextId(Table(), c.direction, c.from);
        EXPECT_EQ(lands, c.lands);
        EXPECT_EQ(after, c.after);
    }
    // 45 is no jump direction. The error is caught by hand because its text must name the
    // offending value, which a bare check of the type would miss.
    try {
        op.GetNextId(Table(), static_cast<HitAngle>(45), RowId(2, 2));
        ADD_FAILURE() << "no error";
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_NE(std::string(error.what()).find("jump direction = >45"), std::string::npos) << error.what();
    }
}

TEST_F(HangSkillsPlay, FiveBlockedStepsBurstTheBombInPlace) {
    // Top-left from the top right corner: the top, then down-right off the grid, and again.
    Start({"R Y B R Y B R Y B R J", "Y B R Y B R Y B R Y"});
    auto* bomb = dynamic_cast<JumpBombBubble*>(At(0, 10));
    // JumpAngle belongs to the derived type, so the cast is checked before the heading is set.
    ASSERT_NE(bomb, nullptr);
    bomb->JumpAngle = HitAngle::TopLeft;
    AsyncSemaphorePtr signal = Fire();
    Burst(bomb);
    // Checked before the shot lands and before any time passes, so the burst has to happen within
    // Burst itself.
    EXPECT_EQ(At(0, 10), nullptr) << "burst at once, no hop";
    // A landing would have taken this neighbour along; the bomb's own burst does not.
    EXPECT_EQ(At(0, 9)->ColorType, BubbleColor::RED) << "nothing around it burst";
    Land(signal, 2, 0);
    EXPECT_TRUE(RunUntil([&] { return RoundEnded(); }));
}

// Heading left from (2,8), the bomb lands at (2,6), (2,4) and (2,2). In this row each landing
// clears its cell and the one on either side: 5 to 7, 3 to 5 and 1 to 3, together columns 1 to 7.
TEST_F(HangSkillsPlay, ThreeHopsGiveThreeLandingsAndOneFinalBurst) {
    Start({"R Y B R Y B R Y B R Y", "B R Y B R Y B R Y B", "R Y B R Y B R Y J R Y", "B R Y B R Y B R Y B"});
    auto* bomb = dynamic_cast<JumpBombBubble*>(At(2, 8));
    ASSERT_NE(bomb, nullptr);
    auto* group = bomb->gameObject()->GetComponent<engine::SortingGroup>();
    ASSERT_NE(group, nullptr);
    bomb->JumpAngle = HitAngle::Left;
    AsyncSemaphorePtr signal = Fire();
    Burst(bomb);
    EXPECT_EQ(At(2, 8), bomb) << "held in its cell while it hops";
    EXPECT_EQ(bomb->State, BubbleState::PREPARED_BOOM);
    // The sorting group is switched on for the hops and must be off again once the bomb has ended,
    // as the last check shows.
    EXPECT_TRUE(group->enabled());
    Land(signal, 4, 0);
    // Long enough for the first landing and too short for the second, so (2,6) is empty while
    // (2,4) still stands.
    Run(0.55f);
    EXPECT_EQ(At(2, 6), nullptr) << "the first landing";
    EXPECT_NE(At(2, 4), nullptr);
    EXPECT_NE(At(2, 9), nullptr) << "its own neighbours stay";
    ASSERT_TRUE(RunUntil([&] { return RoundEnded(); }));
    for (int column : {1, 2, 3, 4, 5, 6, 7}) {
        EXPECT_EQ(At(2, column), nullptr) << "column " << column;
    }
    EXPECT_NE(At(2, 0), nullptr) << "two cells from the last landing";
    EXPECT_EQ(At(2, 8), nullptr) << "the bomb burst itself";
    EXPECT_NE(At(2, 9), nullptr);
    EXPECT_EQ(bomb->State, BubbleState::DESTROYED);
    EXPECT_FALSE(group->enabled());
}

TEST_F(HangSkillsPlay, ACancelMidAirLeavesTheBombToTheLevelReset) {
    Start({"R Y B R Y B R Y B R Y", "B R Y B R Y B R Y B", "R Y B R Y B R Y J R Y"});
    auto* bomb = dynamic_cast<JumpBombBubble*>(At(2, 8));
    bomb->JumpAngle = HitAngle::Left;
    AsyncSemaphorePtr signal = Fire();
    Burst(bomb);
    // Stops within the first hop. With the 0.5 s after the cancel, 0.7 s pass in all, more than
    // the 0.55 s by which the first landing shows in the test above.
    Run(0.2f);
    LoopManager::Instance().CancelEvent.Invoke();
    Run(0.5f);
    // Unlike a wind that has arrived, the bomb is still in the table, so a reset that walks the
    // cells finds it there. The cancel leaves both its cell and its state as they were.
    EXPECT_EQ(At(2, 8), bomb) << "still filed in its cell";
    EXPECT_NE(At(2, 6), nullptr) << "no landing after a cancel";
    EXPECT_EQ(bomb->State, BubbleState::PREPARED_BOOM);
    // The shot is still open after the cancel and has to be settled before the round can end.
    Land(signal, 3, 0);
    EXPECT_TRUE(RunUntil([&] { return RoundEnded(); })) << "the stopped hop does not keep the cascade waiting";
}

} // namespace
} // namespace game::app::test
