// The strikes that pick their own targets, in the play scene as the game composes it: the
// lightning chain, the burning meteor, the fire-power flame and the mesh net. Bursts are set off by
// hand on the manual clock, as the cascade would.

#include "BoardPlay.h"
#include "game/effects/attachments/AttachmentKinds.h"
#include "game/effects/follow/FirePowerFollowOperator.h"
#include "game/effects/follow/LightningChainOperator.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/AttackLogics.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/play/session/ISessionPool.h"
#include "game/play/shooter/BubbleShooter.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace game::app::test {
namespace {

/// A cell: R Y B G plain, Z lightning chain, S stone, '.' empty; then modifiers: m burning meteor,
/// h mesh, i ice, f the FirePower decorator.
BubbleData ParseCell(const std::string& token) {
    // All fields start at zero, so a cell without modifiers has no attachment and no decorator
    // bits set.
    BubbleData cell{};
    auto value = [](BubbleColor colour) { return BubbleColorExtension::Value(colour); };
    switch (token[0]) {
    // Returns before the modifier loop, so whatever follows a dot is dropped unread.
    case '.': return cell;
    case 'R': cell.colors = value(BubbleColor::RED); break;
    case 'Y': cell.colors = value(BubbleColor::YELLOW); break;
    case 'B': cell.colors = value(BubbleColor::BLUE); break;
    case 'G': cell.colors = value(BubbleColor::GREEN); break;
    case 'Z': cell.colors = value(BubbleColor::LIGHTING_CHAIN); break;
    case 'S': cell.colors = value(BubbleColor::STONE); break;
    // An empty token lands here too: reading index 0 of an empty string gives the null character,
    // so substr(1) below is never reached with one.
    default: throw std::invalid_argument("unknown cell " + token);
    }
    // Modifiers are OR-ed in, so they combine in either order: "Rmi" is a red bubble with both the
    // meteor and the ice bit. 'f' goes to the separate decorators field and leaves attachments
    // alone.
    for (char modifier : token.substr(1)) {
        switch (modifier) {
        case 'm': cell.attachments |= BubbleAttachExtension::Value(BubbleAttachment::BURNING_METEOR); break;
        case 'h': cell.attachments |= BubbleAttachExtension::Value(BubbleAttachment::MESH); break;
        case 'i': cell.attachments |= BubbleAttachExtension::Value(BubbleAttachment::ICE); break;
        case 'f': cell.decorators |= static_cast<int>(BubbleDecorator::FirePower); break;
        default: throw std::invalid_argument("unknown modifier in " + token);
        }
    }
    return cell;
}

// Even rows take the eleven-cell string and odd rows the ten-cell one, so Full(7) holds 4 * 11 + 3
// * 10 = 74 bubbles. A test that swaps a row must keep that row's width: row 3 has ten tokens,
// rows 0 and 4 have eleven.
std::vector<std::string> Full(int rows, const char* even = "R R R R R R R R R R R",
                              const char* odd = "R R R R R R R R R R") {
    std::vector<std::string> board;
    for (int row = 0; row < rows; ++row) {
        board.emplace_back(row % 2 == 0 ? even : odd);
    }
    return board;
}

struct Strikes : BoardPlayTest {
    BubbleData ParseToken(const std::string& token) const override { return ParseCell(token); }

    void SetUp() override {
        PlayTest::SetUp();
        engine::Application::SetIdentifier("com.bubble.shooter.test"); // the developer log writes
        Quenmark::Log::Reinitialize();
    }
    void TearDown() override {
        // The random source is static, and the flame test replaces it. It is emptied here rather
        // than in that test because TearDown also runs after a failed ASSERT has left the test
        // body early.
        FieldRandom::SetSource({});
        PlayTest::TearDown();
    }

    // Counts occupied table slots, not live objects: a bubble taken out with ClearBubble stops
    // counting although a test still holds its pointer. Empty slots give null and are skipped.
    int Bubbles() {
        int count = 0;
        for (int id = 0; id < Table().Count() * CellExtension::Columns; ++id) {
            count += Table().GetBubble(id) != nullptr ? 1 : 0;
        }
        return count;
    }
    /// Lets the shot's round end with a miss.
    void Settle(const AsyncSemaphorePtr& signal, int row, int column) {
        // Builds the missing shot by hand: a bubble from the pool is placed, initialised and put
        // in the table, then handed to the session with the signal that Fire returned. Green is
        // used because no board here has three greens meeting at the cells passed in, so nothing
        // matches.
        play::ISessionPool* pool = session->PoolManager();
        BubbleComponent* bubble = pool->RetrieveBubble(BubbleColor::GREEN);
        // The location comes before AddBubble, which is given nothing but the bubble and so has to
        // take the cell from it.
        pool->SetLocation(*bubble, CellExtension::RowId(row, column));
        pool->Initialize(*bubble, BubbleColor::GREEN, BubbleColor{}, BubbleAttachment::None, BubbleDecorator::None,
                         BubbleFlags::None);
        Table().AddBubble(bubble);
        session->CalculateExplosive(*bubble, {0, 1, 0}, signal);
        // Gives the round time on the manual clock to finish; the first lightning test checks
        // Ready() straight after this.
        Run(3.0f);
    }
};

// Lightning chain.

TEST_F(Strikes, ALightningChainStrikesSixBubblesOnItsOwnChainThenEndsIt) {
    std::vector<std::string> rows = Full(7);
    // Row 3 is odd, so ten tokens. The chain sits in the middle of an all-red board, with far more
    // bubbles around it than it can strike.
    rows[3] = "R R R R Z R R R R R";
    Start(rows);
    // The full board counts 74. The chain's own burst leaves 73, and six strikes of one bubble
    // each leave 67.
    const int before = Bubbles();
    AsyncSemaphorePtr signal = Fire();
    Burst(At(3, 4));
    // Checked before any time runs: the burst itself opens the extra chain, not the first bolt.
    EXPECT_EQ(LoopManager::Instance().CurrentLoop().ExtraChainCount(), 1);
    Run(0.15f);
    EXPECT_EQ(Bubbles(), before - 1) << "nothing struck before the first bolt's wait";
    Run(1.5f);
    EXPECT_EQ(Bubbles(), before - 1 - LightningChainOperator::MaxStrikes) << "six strikes, one bubble each";
    EXPECT_EQ(LoopManager::Instance().CurrentLoop().ExtraChainCount(), 0) << "the lightning's chain ended";
    EXPECT_TRUE(console.Contains("寻路完成!"));
    // Rows 0 to 6 are the board, so row 7 is the first one below it.
    Settle(signal, 7, 5);
    EXPECT_TRUE(Ready()) << "the shot's round completed";
}

TEST_F(Strikes, AStrikeThatFindsThePlayChangedCommitsNothingAndTheChainStillEnds) {
    std::vector<std::string> rows = Full(7);
    rows[3] = "R R R R Z R R R R R";
    Start(rows);
    const int before = Bubbles();
    AsyncSemaphorePtr signal = Fire();
    Burst(At(3, 4));
    Run(0.2f); // the first bolt is out, its burst not yet
    // Held by reference, so the change below reaches the running game and can be undone at the
    // end.
    GameData& data = GameManager::GameData();
    data.SessionId += 1; // another play of the level
    Run(1.5f);
    // The one bubble missing is the chain itself, which burst before the session id changed.
    EXPECT_EQ(Bubbles(), before - 1) << "no strike landed";
    // The extra chain has to be closed on this path too, although no strike was committed.
    EXPECT_EQ(LoopManager::Instance().CurrentLoop().ExtraChainCount(), 0);
    for (int id = 0; id < Table().Count() * CellExtension::Columns; ++id) {
        if (BubbleComponent* bubble = Table().GetBubble(id); bubble != nullptr) {
            EXPECT_EQ(bubble->State, BubbleState::HANG) << "a struck bubble keeps its behaviour";
        }
    }
    // Restores the id first, so that the settling shot belongs to the play that was started.
    data.SessionId -= 1;
    Settle(signal, 7, 5);
}

// Burning meteor.

TEST_F(Strikes, AMeteorFallsOnIceAndBurstsEverythingWithinTwoCells) {
    std::vector<std::string> rows = Full(7);
    rows[0] = "Rm R R R R R R R R R R";
    // The one iced bubble on the board, which fixes the meteor's target at row 4, column 5.
    rows[4] = "R R R R R Ri R R R R R";
    Start(rows);
    // Taken while the bubble still hangs, because the checks below read the attachment after its
    // bubble has burst.
    auto meteor = At(0, 0)->FindAttach<BurningMeteorAttachment>();
    ASSERT_NE(meteor, nullptr);
    AsyncSemaphorePtr signal = Fire();
    Burst(At(0, 0));
    // The burst only queues the skill. Nothing flies until the test executes the release, whose
    // semaphore completes when the skill is over.
    ASSERT_TRUE(LoopManager::Instance().HasHangSkillReleases());
    SemaphorePtr release = LoopManager::Instance().ExecuteHangSkillRelease(Transaction());
    EXPECT_EQ(MeteorAttackLogic::Instance().ConcurrentMeteor(), 1) << "the release is counted";
    // The two runs bracket the landing: still in flight after 0.7 s, finished by 1.2 s.
    Run(0.7f);
    EXPECT_FALSE(release->IsCompleted()) << "still falling";
    EXPECT_TRUE(meteor->IsRecycled) << "the meteor itself left at the exit";
    Run(0.5f);
    EXPECT_TRUE(release->IsCompleted());
    int left = 0;
    // Six cells in the first ring and twelve in the second make the eighteen. From row 4 they
    // reach rows 2 to 6, all within the seven-row board, so no cell is cut off by an edge.
    for (int cell : BubbleExtension::GetTwoTilesNeighbours(4, 5)) {
        left += Table().GetBubble(cell) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(left, 0) << "the target and the eighteen cells around it burst";
    Settle(signal, 7, 5);
}

TEST_F(Strikes, LeavingDuringTheMeteorsFlightCompletesTheSkill) {
    std::vector<std::string> rows = Full(7);
    rows[0] = "Rm R R R R R R R R R R";
    Start(rows);
    auto meteor = At(0, 0)->FindAttach<BurningMeteorAttachment>();
    AsyncSemaphorePtr signal = Fire();
    Burst(At(0, 0));
    SemaphorePtr release = LoopManager::Instance().ExecuteHangSkillRelease(Transaction());
    Run(0.3f);
    // Counted after the burst and the release, so a landing is what could still lower it.
    const int before = Bubbles();
    LoopManager::Instance().CancelLoopEvent();
    // No time runs between the cancel and this check: the semaphore must complete inside
    // CancelLoopEvent, or whoever waits for the skill would stay waiting.
    EXPECT_TRUE(release->IsCompleted());
    EXPECT_TRUE(meteor->IsRecycled);
    // Longer than the 1.2 s in which the meteor of the test above has landed.
    Run(1.5f);
    EXPECT_EQ(Bubbles(), before) << "no landing after the cancel";
    signal->Notify(); // the shot's routine wakes, finds the cascade cancelled and stops
    Run(0.5f);
}

// Fire power and mesh.

TEST_F(Strikes, AFlameWhoseTargetVanishedFliesOnToAnother) {
    Start({"Rf R R Y Y Y B B B G G", "R R Y Y Y B B B G G", "R R Y Y Y B B B G G"});
    // Returns the lower bound for each draw, so the flame's choices are the same in every run.
    FieldRandom::SetSource([](int min, int) { return min; });
    AsyncSemaphorePtr signal = Fire();
    Burst(At(0, 0));
    SemaphorePtr release = LoopManager::Instance().ExecuteHangSkillRelease(Transaction());
    Run(0.5f); // swelling, then 0.2 s before the release
    // The first target is marked with its group; take it away under the flame.
    BubbleComponent* first = nullptr;
    // Stops at the lowest marked id that still holds a bubble; a marked but empty slot leaves the
    // pointer null and the search goes on.
    for (int id = 0; id < Table().Count() * CellExtension::Columns && first == nullptr; ++id) {
        if (LoopManager::Instance().IsAttackMarked(id)) {
            first = Table().GetBubble(id);
        }
    }
    ASSERT_NE(first, nullptr) << "the flame has a target";
    const int firstId = first->ID;
    // Clearing the slot takes the bubble off the board but leaves the object usable through the
    // pointer. The BOOM state tells code that still holds the bubble that it no longer hangs.
    Table().ClearBubble(firstId);
    first->State = BubbleState::BOOM;
    const int before = Bubbles();
    Run(2.0f);
    EXPECT_TRUE(release->IsCompleted());
    // Strictly less than before - 1 asks for at least two more bubbles gone: from 29, at most 27
    // may remain. A lone bubble would not show that a group burst.
    EXPECT_LT(Bubbles(), before - 1) << "a second target burst with its group";
    // The test removed this bubble by hand, so it also puts it back, hanging again, before the
    // round is settled.
    first->State = BubbleState::HANG;
    Table().AddBubble(first);
    Settle(signal, 3, 5);
}

TEST_F(Strikes, ANetWithNothingLeftToFlyToStillStrikesAroundItsTarget) {
    // Apart from the net's own bubble, the red at row 2, column 3 is the single bubble that is not
    // stone, so removing it leaves the net no other target.
    Start({"Rh S S S S S S", "S S S S S S", "S S S R S S S", "S S S S S S"});
    AsyncSemaphorePtr signal = Fire();
    Burst(At(0, 0));
    SemaphorePtr release = LoopManager::Instance().ExecuteHangSkillRelease(Transaction());
    Run(0.3f); // the net swells, then flies
    BubbleComponent* target = At(2, 3);
    ASSERT_TRUE(LoopManager::Instance().IsAttackMarked(target->ID)) << "the only plain bubble";
    Table().ClearBubble(target->ID);
    target->State = BubbleState::BOOM;
    // Taken from the neighbour list of the target's cell, whose cells all hold stones: the strike
    // has to burst them although the net would not choose them as targets.
    const int around = static_cast<int>(BubbleExtension::GetNeighbors(2, 3).size());
    const int before = Bubbles();
    Run(2.0f);
    EXPECT_TRUE(release->IsCompleted());
    // An upper bound, not an exact count, so further bubbles lost along with the six do not fail
    // the test.
    EXPECT_LE(Bubbles(), before - around) << "the six cells around the target's cell burst";
    target->State = BubbleState::HANG;
    Table().AddBubble(target);
    Settle(signal, 5, 5);
}

} // namespace
} // namespace game::app::test
