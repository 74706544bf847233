// The kinds that move bubbles or act after each shot, in the play scene as the game composes it:
// its templates, pools, round stages and follow operators. Shots are landed by hand.

#include "BoardPlay.h"
#include "engine/media/Animation.h"
#include "game/effects/follow/DolphinBubble.h"
#include "game/effects/follow/FurnaceBubble.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/kinds/CloudBubble.h"
#include "game/field/kinds/HurricaneBubble.h"
#include "game/field/kinds/NumberBubbles.h"
#include "game/field/kinds/RoundWindBubble.h"
#include "game/field/kinds/TornadoBubble.h"
#include "game/foundation/board/BubbleFlags.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/play/session/ISessionPool.h"
#include "game/play/shooter/BubbleShooter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace game::app::test {
namespace {

/// A plain colour by letter, a kind by sign; '.' is empty.
BubbleData ParseCell(const std::string& token) {
    // Every kind goes into the first field as its colour value; the other four fields stay zero,
    // so a board row can't set them.
    auto kind = [](BubbleColor colour) { return BubbleColorExtension::Value(colour); };
    // Only the first character counts, so "R2" would parse as a plain R. An empty token reads as a
    // null character and ends in the throw.
    switch (token[0]) {
    case '.': return {};
    case 'R': return {kind(BubbleColor::RED), 0, 0, 0, 0};
    case 'Y': return {kind(BubbleColor::YELLOW), 0, 0, 0, 0};
    case 'B': return {kind(BubbleColor::BLUE), 0, 0, 0, 0};
    case 'G': return {kind(BubbleColor::GREEN), 0, 0, 0, 0};
    case 'H': return {kind(BubbleColor::HURRICANE), 0, 0, 0, 0};
    case 'T': return {kind(BubbleColor::TORNADO), 0, 0, 0, 0};
    case 'C': return {kind(BubbleColor::CLOUD), 0, 0, 0, 0};
    case 'D': return {kind(BubbleColor::DOLPHIN), 0, 0, 0, 0};
    case 'F': return {kind(BubbleColor::FURNACE), 0, 0, 0, 0};
    case 'M': return {kind(BubbleColor::MUD_BOTTLE), 0, 0, 0, 0};
    case 'I': return {kind(BubbleColor::SILO), 0, 0, 0, 0};
    case 'W': return {kind(BubbleColor::ROUND_WIND), 0, 0, 0, 0};
    case 'N': return {kind(BubbleColor::BULLET_NUM), 0, 0, 0, 0};
    case '$': return {kind(BubbleColor::GOLD_NUM), 0, 0, 0, 0};
    default: throw std::invalid_argument("unknown cell " + token);
    }
}

struct RoundKindsPlay : BoardPlayTest {
    // Routes the fixture's tokens through ParseCell, so the signs used in these tests, such as 'H'
    // or '$', are the ones listed there.
    BubbleData ParseToken(const std::string& token) const override { return ParseCell(token); }

    /// A shot that misses, and the round after it.
    void Shot(int row, int column, float seconds = 3.0f) {
        // Fire comes first because CalculateExplosive needs its signal along with the placed
        // bubble.
        AsyncSemaphorePtr signal = Fire();
        // The result of Place is dereferenced at once, so the row and column must be ones where it
        // can put a bubble.
        session->CalculateExplosive(*Place(row, column, BubbleColor::GREEN), {0, 1, 0}, signal);
        Run(seconds);
    }
};

TEST_F(RoundKindsPlay, EachKindHasItsOwnBehaviour) {
    // The eight special kinds fill columns 0 to 7 of the top row, in the order checked below. No
    // shot is fired, so this sees the board just as Start built it.
    Start({"H T C D F W N $ R Y B", "R Y B R Y B R Y B R"});
    EXPECT_NE(KindAt<HurricaneBubble>(0, 0), nullptr);
    EXPECT_NE(KindAt<TornadoBubble>(0, 1), nullptr);
    EXPECT_NE(KindAt<CloudBubble>(0, 2), nullptr);
    EXPECT_NE(KindAt<DolphinBubble>(0, 3), nullptr);
    EXPECT_NE(KindAt<FurnaceBubble>(0, 4), nullptr);
    EXPECT_NE(KindAt<RoundWindBubble>(0, 5), nullptr);
    EXPECT_NE(KindAt<BulletNumBubble>(0, 6), nullptr);
    EXPECT_NE(KindAt<GoldNumBubble>(0, 7), nullptr);
    EXPECT_NE(KindAt<CloudBubble>(0, 2)->CloudAnimation(), nullptr);
}

TEST_F(RoundKindsPlay, AfterAShotTheHurricaneTurnsItsRingAndTheTornadoSwaps) {
    // In row 1 the hurricane is at column 1 and the tornado at column 7, so column 0 touches the
    // first, and columns 6 and 8 flank the second.
    Start({"R Y B R Y B R Y B R Y", "R H B G Y B Y T R Y", "B . . . . . B . G . ."});
    // The pointers are taken before the shot, so that the checks can follow the same bubbles to
    // their new cells.
    BubbleComponent* belowLeft = At(1, 0); // on the hurricane's ring
    BubbleComponent* left = At(1, 6);
    BubbleComponent* right = At(1, 8);
    ASSERT_NE(belowLeft, nullptr);
    Shot(3, 9);
    EXPECT_NE(belowLeft->ID, CellExtension::RowId(1, 0)) << "the hurricane's ring turned";
    // A moved bubble's ID and its table entry must change together: looking up the new ID has to
    // give back this very component.
    EXPECT_EQ(Table().GetBubble(belowLeft->ID), belowLeft);
    // The two IDs trade places: the bubble from column 6 now has column 8's, and the other way
    // round.
    EXPECT_EQ(left->ID, CellExtension::RowId(1, 8));
    EXPECT_EQ(right->ID, CellExtension::RowId(1, 6));
    EXPECT_TRUE(session->Shooter()->State == BubbleShooter::ShooterState::PREPARED) << "the round ended";
}

TEST_F(RoundKindsPlay, TheFurnaceSpillsLavaOntoTheBubbleBelowIt) {
    // The furnace is at (1, 4). Odd rows sit half a cell to the right, so the cells under it are
    // (2, 4) and (2, 5).
    Start({"R Y B R Y B R Y B R Y", "R Y B R F B Y B R Y", "B Y R G Y B B Y G R B", "Y . . . . . . . . ."});
    BubbleComponent* below = At(2, 5);
    // Without a bubble here at the start, finding the cell empty after the shot would prove
    // nothing.
    ASSERT_NE(below, nullptr);
    // The green lands under the yellow at (3, 0), away from the furnace, and this round gets four
    // seconds instead of the default three.
    Shot(4, 0, 4.0f);
    EXPECT_EQ(At(2, 5), nullptr) << "the lava drop burst the bubble below the furnace";
    EXPECT_NE(At(1, 4), nullptr) << "the furnace itself hangs on";
    EXPECT_TRUE(session->Shooter()->State == BubbleShooter::ShooterState::PREPARED) << "the round ended";
}

TEST_F(RoundKindsPlay, AMudBottleMudsItsPlainNeighboursAndASiloBlastsItsDiagonals) {
    Start({"R Y B R Y B R Y B R Y", "R M B R Y B R I R Y", "B Y R G Y B B Y G R B", "Y R B Y R B Y R B Y"});
    ASSERT_EQ(At(1, 1)->FollowOperator.size(), 1u);
    // The signal is taken before the bursts and handed over only after them, so both bursts happen
    // while the shot is still open.
    AsyncSemaphorePtr signal = Fire();
    Burst(At(1, 1));
    Burst(At(1, 7));
    // The silo's cells burst at once: up-left (0,7) and down-right (2,8), (3,8), ...
    EXPECT_EQ(At(0, 7), nullptr);
    // From the silo at (1, 7), down-right is column 8 in row 2, and column 8 again in row 3,
    // because of the half-cell shift.
    EXPECT_EQ(At(2, 8), nullptr);
    EXPECT_NE(At(1, 6), nullptr) << "beside the silo: not on a diagonal";
    // The mud lands at the default chain's next step, once the shot has landed.
    session->CalculateExplosive(*Place(4, 0, BubbleColor::GREEN), {0, 1, 0}, signal);
    // Half a second is enough for the mud to land.
    Run(0.5f);
    EXPECT_TRUE(At(1, 0)->ContainsAttachment(BubbleAttachment::MUD));
    EXPECT_TRUE(At(1, 2)->ContainsAttachment(BubbleAttachment::MUD));
    EXPECT_FALSE(At(0, 0)->ContainsAttachment(BubbleAttachment::MUD)) << "not a neighbour";
    // Nothing is checked after this; it gives the round the same three seconds that Shot allows by
    // default before the fixture is torn down.
    Run(3.0f);
}

} // namespace
} // namespace game::app::test
