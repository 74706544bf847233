// The big coin's end, the quick sand's swallow and the counter bubbles, in the play scene as the
// game composes it: its templates, pools, round stages and follow operators. Shots are landed by
// hand.

#include "BoardPlay.h"
#include "engine/media/Animator.h"
#include "game/effects/follow/BigCoinBubbles.h"
#include "game/effects/follow/QuickSandBubble.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/kinds/NumberBubbles.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/play/PlayServices.h"
#include "game/play/session/ISessionPool.h"
#include "game/play/shooter/BubbleShooter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace game::app::test {
namespace {

// Turns one letter of a board drawing into a cell; only the first character is looked at. A dot
// gives an empty default cell, and an unknown letter throws, so that a typing error in a board
// stops the test instead of leaving a gap.
BubbleData ParseCell(const std::string& token) {
    auto kind = [](BubbleColor colour) { return BubbleData{BubbleColorExtension::Value(colour), 0, 0, 0, 0}; };
    switch (token[0]) {
    case '.': return {};
    case 'R': return kind(BubbleColor::RED);
    case 'Y': return kind(BubbleColor::YELLOW);
    case 'B': return kind(BubbleColor::BLUE);
    case 'Q': return kind(BubbleColor::QUICK_SAND);
    case 'M': return kind(BubbleColor::BIG_COIN_MAIN);
    case 'E': return kind(BubbleColor::BIG_COIN_EDGE);
    case 'N': return kind(BubbleColor::BULLET_NUM);
    case '$': return kind(BubbleColor::GOLD_NUM);
    default: throw std::invalid_argument("unknown cell " + token);
    }
}

// Adds this file's letters to the board fixture and counts the input locks, unlocks and game-state
// checks that a coin's end causes. Tests that win call Finish so that nothing of the play is still
// running when the next one starts.
struct CoinAndSandPlay : BoardPlayTest {
    BubbleData ParseToken(const std::string& token) const override { return ParseCell(token); }
    int locks = 0;
    int unlocks = 0;
    int checks = 0;
    // Held as a member because the callback captures this: the registration must not outlive the
    // fixture.
    ScopedEventConnection checked;
    bool won = false;
    ScopedEventConnection victory;

    void Start(const std::vector<std::string>& rows) {
        BoardPlayTest::Start(rows);
        // A failed ASSERT inside the base method only returns from that method, so the failure is
        // checked here before the services of a play that did not open are touched.
        if (::testing::Test::HasFatalFailure())
            return;
        FieldServices& services = FieldServices::Get();
        // Replaces the two hooks by counters, so in these tests a lock is only counted. This comes
        // after the base Start, once the play has been opened.
        services.Lock = [this] { ++locks; };
        services.UnLock = [this] { ++unlocks; };
        checked =
            EventBus::Instance().Register<>(Events::ID_CHECK_GAME_STATE, EventCallback<>::From([this] { ++checks; }));
        victory = EventBus::Instance().Register<>(Events::ID_UI_VICTOTY, EventCallback<>::From([this] { won = true; }));
    }
    /// The won play's closing presentation (the level-end bullets, the victory window) and the
    /// background save of its record run out before the next play.
    void Finish() {
        // Waits at most 150 steps of 0.1 s, 15 seconds, for the victory event and stops as soon as
        // it arrives. Without a victory the closing time below still runs.
        for (int i = 0; i < 150 && !won; ++i) {
            Run(0.1f);
        }
        Run(HeadlessPlayer::EndOfPlaySeconds);
        Settle();
    }
    // Counts the cells whose bubble is still attached. A cell can be empty, so the pointer is
    // tested before the state is read.
    int Hanging() {
        int count = 0;
        for (int row = 0; row < Table().Count(); ++row) {
            for (int column = 0; column < CellExtension::Columns; ++column) {
                count += At(row, column) != nullptr && At(row, column)->State == BubbleState::HANG ? 1 : 0;
            }
        }
        return count;
    }
};

// Big coin.

TEST(BigCoinMainBubble, TheWaveReachesTheCoinsNeighboursFirst) {
    using CellExtension::RowId;
    struct Case {
        const char* name;
        int row, column;
        int distance;
    };
    // The coin in an odd row (3, 5): all six neighbours are at 0.
    const Case odd[] = {
        {"left", 3, 4, 0},        {"right", 3, 6, 0},        {"top-left", 2, 5, 0},        {"top-right", 2, 6, 0},
        {"bottom-left", 4, 5, 0}, {"bottom-right", 4, 6, 0}, {"two to the left", 3, 3, 1}, {"far corner", 0, 0, 7}};
    // Rows are offset by half a cell. The neighbours of (3, 5) above and below are in columns 5
    // and 6, while those of (2, 5) are in columns 4 and 5, which is why both kinds of row have
    // their own table.
    for (const Case& c : odd) {
        SCOPED_TRACE(std::string("odd row: ") + c.name);
        EXPECT_EQ(BigCoinMainBubble::WaveDistance(3, 5, c.row, c.column), c.distance);
    }
    // The coin in an even row (2, 5): top-left and bottom-left at 1, the other four at 0.
    const Case even[] = {{"left", 2, 4, 0},      {"right", 2, 6, 0},       {"top-left", 1, 4, 1},
                         {"top-right", 1, 5, 0}, {"bottom-left", 3, 4, 1}, {"bottom-right", 3, 5, 0}};
    // The even row is not symmetric: (1, 5) is at 0 but (1, 4), also a neighbour, is at 1, so the
    // wave reaches the two left diagonals one step later.
    for (const Case& c : even) {
        SCOPED_TRACE(std::string("even row: ") + c.name);
        EXPECT_EQ(BigCoinMainBubble::WaveDistance(2, 5, c.row, c.column), c.distance);
    }
}

// The drawing puts the coin at (2, 5) with its ring at (1, 4), (1, 5), (2, 4), (2, 6), (3, 4) and
// (3, 5). The checks then follow the ending through its phases: bursting, slide, wave, end of the
// level.
TEST_F(CoinAndSandPlay, BurstingEdgesEndsTheCoinLevelOnceWithAWaveThatKillsEveryBubble) {
    Start({"R Y B R Y B R Y B R Y", "R Y B R E E Y B R Y", "B Y R R E M E B Y R B", "Y R B Y E E R B Y R",
           "B Y R B Y R B Y R B Y"});
    auto* main = dynamic_cast<BigCoinMainBubble*>(At(2, 5));
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->bigCoinEdgeBubbles.size(), 6u) << "the level build linked the ring";
    EXPECT_EQ(BigCoinMainBubble::Current(), main);
    EXPECT_FALSE(CoinLevelManager::Ins().IsCoinLevelEnd());
    // The lookup hook must name the same coin; were the hook not set, CallOr would return the
    // empty selection instead.
    EXPECT_EQ(hooks::CallOr(play::PlayServices::Get().BigCoinLookup, BigCoinSelection{}).id, main->ID);

    AsyncSemaphorePtr signal = Fire();
    Burst(At(1, 4));
    Burst(At(1, 5)); // two edges in one step: two commits of the main piece
    // The bursts belong to the fired shot's round, so the signal is notified only after both of
    // them.
    signal->Notify();
    Run(0.1f);
    EXPECT_TRUE(main->IsExploding);
    EXPECT_TRUE(CoinLevelManager::Ins().IsCoinExploding()) << "the shooter takes no touch now";
    Run(1.5f);
    // By now 1.6 s have passed. Both edges reported to the main piece, but a second ending would
    // have raised the count to 2.
    EXPECT_EQ(locks, 1) << "one ending got past the slide";
    Run(4.0f);
    EXPECT_EQ(Hanging(), 0) << "the wave killed every bubble";
    // Compared with each other, not with a number: what matters is that each lock has been
    // released.
    EXPECT_EQ(unlocks, locks);
    EXPECT_TRUE(CoinLevelManager::Ins().IsCoinLevelEnd());
    EXPECT_FALSE(CoinLevelManager::Ins().IsCoinExploding());
    // At least one, because the test does not fix how often the state is checked, only that the
    // check is asked for.
    EXPECT_GE(checks, 1) << "the level play decides the end";
    Finish();
    EXPECT_TRUE(won) << "no bubble is left: a victory";
}

// The coin stands here without its ring and still touches the row above, so the fall is requested
// by hand. StartFalling answers false, and the request starts the coin's explosion instead.
TEST_F(CoinAndSandPlay, ACoinCutOffFromTheCeilingNeverFallsButEndsTheLevel) {
    Start({"R Y B R Y B R Y B R Y", "R Y B R Y B Y B R Y", "B Y R R . M . B Y R B"});
    auto* main = dynamic_cast<BigCoinMainBubble*>(At(2, 5));
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->StartFalling(1));
    EXPECT_TRUE(main->IsExploding);
    EXPECT_EQ(At(2, 5), main) << "it stays in its cell";
    Run(5.0f);
    EXPECT_TRUE(CoinLevelManager::Ins().IsCoinLevelEnd());
    Finish();
}

TEST_F(CoinAndSandPlay, ARetryDuringTheWaveLeavesTheNewPlaysBubblesAlone) {
    Start({"R Y B R Y B R Y B R Y", "R Y B R E E Y B R Y", "B Y R R E M E B Y R B", "Y R B Y E E R B Y R",
           "B Y R B Y R B Y R B Y"});
    AsyncSemaphorePtr signal = Fire();
    Burst(At(1, 4));
    signal->Notify();
    Run(0.8f); // the coin burst; its wave is scheduled
    session->Retry();
    // The retry takes some frames to build the new play, so the test steps until it is ready, at
    // most 600 times.
    for (int i = 0; i < 600 && !Ready(); ++i) {
        engine.Step(HeadlessPlayer::FrameSeconds);
    }
    ASSERT_TRUE(Ready());
    // Counted only once the new board stands. The 3 seconds that follow give a kill left over from
    // the old wave time to land, which would lower the number.
    const int placed = Hanging();
    Run(3.0f);
    EXPECT_EQ(Hanging(), placed) << "no kill of the old wave reaches the new play";
    EXPECT_EQ(unlocks, locks) << "the input lock is released";
    EXPECT_FALSE(CoinLevelManager::Ins().IsCoinLevelEnd()) << "the new play has its own coin";
}

// Quick sand.

TEST_F(CoinAndSandPlay, AShotThatMatchesNothingBesideQuickSandIsSwallowedAndTheRoundGoesOnLater) {
    // The sand is at (1, 2). The shot's cell (2, 3) touches it and the red at (1, 3), so a blue
    // shot has the sand beside it but no group to join.
    Start({"R Y B R Y B R Y B R Y", "R Y Q R Y B Y B R Y"});
    auto* sand = dynamic_cast<QuickSandBubble*>(At(1, 2));
    ASSERT_NE(sand, nullptr);
    AsyncSemaphorePtr signal = Fire();
    BubbleComponent* shot = Place(2, 3, BubbleColor::BLUE); // beside the sand, no blue group
    ASSERT_EQ(QuickSandBubble::QueryQuickSandComponent(Table(), *shot), sand);
    // The test does not notify the signal itself: whether and when the swallow completes it is
    // what is measured.
    session->CalculateExplosive(*shot, {0, 1, 0}, signal);
    EXPECT_EQ(At(2, 3), nullptr) << "the shot vanishes at once";
    EXPECT_EQ(sand->RootAnimator()->playingState, engine::Animator::StringToHash(QuickSandBubble::RecycleState));
    // The two steps bracket the delay: at 0.75 s the round still waits, at 0.85 s it has gone on.
    Run(0.75f);
    EXPECT_FALSE(signal->IsCompleted());
    Run(0.1f);
    EXPECT_TRUE(signal->IsCompleted()) << "0.8 s later";
    Run(3.0f);
    EXPECT_EQ(At(1, 2), sand) << "the quick sand itself stays";
}

TEST_F(CoinAndSandPlay, AShotThatMatchesBesideQuickSandBurstsNormally) {
    Start({"R Y B R Y B R Y B R Y", "R Y Q R Y B Y B R Y"});
    AsyncSemaphorePtr signal = Fire();
    // With the shot the group has three reds, enough to burst, so the match takes precedence over
    // the sand next to it.
    BubbleComponent* shot = Place(2, 3, BubbleColor::RED); // joins the reds at (1, 3), (0, 3)
    session->CalculateExplosive(*shot, {0, 1, 0}, signal);
    // Complete before any time has run, unlike the swallow with its 0.8 s delay.
    EXPECT_TRUE(signal->IsCompleted());
    Run(2.0f);
    EXPECT_EQ(At(1, 3), nullptr);
    EXPECT_NE(At(1, 2), nullptr);
}

// Counter bubbles.

TEST_F(CoinAndSandPlay, NumberBubblesGiveOrTakeOneByTheSignTheyShowAndNeverGoBelowZero) {
    // The first pair of counters is at (1, 1) and (1, 2), the second at (2, 5) and (2, 6). The
    // first is burst before a shot has ended and the second after one, so the two show opposite
    // signs.
    Start({"R Y B R Y B R Y B R Y", "R N $ R Y B Y B R Y", "B Y R R Y N $ B Y R B"});
    GameData& data = GameManager::GameData();
    RoleComponent* role = GameManager::Role();
    ASSERT_NE(role, nullptr);
    role->SetGoldAmount(0);
    const int bullets = data.BulletCount;

    AsyncSemaphorePtr signal = Fire();
    Burst(At(1, 1)); // "+1"
    Burst(At(1, 2));
    EXPECT_EQ(data.BulletCount, bullets + 1);
    EXPECT_EQ(role->GoldAmount(), 1);
    // Lets the round run to its end, which is where the remaining counters change their sign.
    signal->Notify();
    Run(3.0f);

    // After the shot's PostEffect the others show "-1"; at 0 they take nothing.
    auto* bullet = dynamic_cast<BulletNumBubble*>(At(2, 5));
    ASSERT_NE(bullet, nullptr);
    ASSERT_FALSE(bullet->isAdd());
    // Both amounts are put at 0 so that taking one would give -1 if the floor were missing.
    data.BulletCount = 0;
    role->SetGoldAmount(0);
    signal = Fire();
    Burst(At(2, 5));
    Burst(At(2, 6));
    EXPECT_EQ(data.BulletCount, 0);
    EXPECT_EQ(role->GoldAmount(), 0);
    signal->Notify();
    Run(3.0f);
}

TEST_F(CoinAndSandPlay, ANumberBubbleBurstAfterTwoShotsHasItsStartingSignAgain) {
    Start({"R Y B R Y B R Y B R Y", "R N R R Y B Y B R Y"});
    // Runs the PostEffect stage twice without firing. Each pass turns the sign, from +1 to -1 and
    // back to +1, so the burst below has to give a bullet again.
    for (int shot = 0; shot < 2; ++shot) {
        (void)RoundManager::Instance().SyncRoundState(RoundLifecycle::PostEffect);
    }
    const int bullets = GameManager::GameData().BulletCount;
    AsyncSemaphorePtr signal = Fire();
    Burst(At(1, 1));
    EXPECT_EQ(GameManager::GameData().BulletCount, bullets + 1);
    signal->Notify();
    Run(3.0f);
}

} // namespace
} // namespace game::app::test
