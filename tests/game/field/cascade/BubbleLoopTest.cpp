/*
 * Drives single loops, chains and pools by hand to pin down when a loop completes and what happens
 * to its chains afterwards. Extra chains branch off the default chain, and each one that ends or
 * is reset returns to the loop's pool for reuse. A loop's completion callback fires when its last
 * open chain ends, or during a reset. Callbacks and chain references are checked right after each
 * call, as no clock is involved.
 */
#include "game/field/cascade/BubbleLoop.h"

#include "../CascadeFixture.h"
#include "game/field/cascade/ChainPool.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

namespace game::test {
namespace {

TEST(BubbleLoop, CompletesOnlyOnceTheDefaultChainAndEveryExtraChainHaveEnded) {
    BubbleLoop loop;
    loop.Start();
    Chain& main = loop.DefaultChain();
    main.Begin();
    Chain& first = main.StartNewChain();
    Chain& second = main.StartNewChain();
    int completions = 0;
    loop.OnCompleted([&] { ++completions; });

    // The default chain ends first on purpose: the two extra chains alone must hold the loop open.
    // Ending `first` leaves one extra running, and ending `second` leaves none, which fires the
    // callback.
    main.End();
    EXPECT_FALSE(loop.IsCompleted());
    first.End();
    EXPECT_FALSE(loop.IsCompleted());
    EXPECT_EQ(loop.ExtraChainCount(), 1);
    EXPECT_EQ(loop.Pool().IdleCount(), 1); // an ended extra chain goes back to the pool
    second.End();
    EXPECT_TRUE(loop.IsCompleted());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(loop.Pool().IdleCount(), 2);

    // A pooled chain comes back open for the next strand.
    main.Begin();
    Chain& again = main.StartNewChain();
    EXPECT_FALSE(again.IsCompleted());
    EXPECT_FALSE(again.HasNext());
}

TEST(BubbleLoop, ALoopWithoutExtraChainsCompletesWithItsDefaultChain) {
    BubbleLoop loop;
    loop.DefaultChain().Begin();
    int completions = 0;
    loop.OnCompleted([&] { ++completions; });
    loop.DefaultChain().End();
    EXPECT_EQ(completions, 1);
    loop.DefaultChain().End(); // the continuation was forgotten
    EXPECT_EQ(completions, 1);
}

TEST(BubbleLoop, AnEndedChainCannotStartAStrand) {
    BubbleLoop loop;
    loop.DefaultChain().End();
    try {
        loop.DefaultChain().StartNewChain();
        // Reached only if the call above did not throw. The count checked after the catch shows
        // that the refused call left no extra chain registered.
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Current Chain is Completed,Not support start a new chain");
    }
    EXPECT_EQ(loop.ExtraChainCount(), 0);
}

TEST(BubbleLoop, ResetPoolsTheRunningChainsAndWakesWhoWaited) {
    BubbleLoop loop;
    loop.Start();
    loop.DefaultChain().Begin();
    loop.DefaultChain().Transaction().TurnInRound = 4;
    Chain& extra = loop.DefaultChain().StartNewChain();
    extra.Transaction().TurnInRound = 2;
    int woken = 0;
    loop.OnCompleted([&] {
        ++woken;
        EXPECT_FALSE(loop.IsStarted()); // the waiter finds the loop reset
    });
    loop.Reset();
    EXPECT_EQ(woken, 1);
    EXPECT_EQ(loop.ExtraChainCount(), 0);
    // Only the extra chain is pooled; the default chain stays with its loop and is just cleared.
    EXPECT_EQ(loop.Pool().IdleCount(), 1);
    EXPECT_EQ(loop.DefaultChain().Transaction().TurnInRound, 0);
    EXPECT_EQ(extra.Transaction().TurnInRound, 0);
}

TEST(Chain, IdsCountUpAcrossTheProcess) {
    // Read before the loop is built, because building it uses up an id. Comparing relative to this
    // value keeps the test independent of chains made earlier: if it is 12, the default chain gets
    // 12 and the extra one 13.
    const int next = Chain::NextChainId();
    BubbleLoop loop; // its default chain takes the next id
    EXPECT_EQ(loop.DefaultChain().ChainId, next);
    EXPECT_TRUE(loop.DefaultChain().IsDefault);
    loop.DefaultChain().Begin();
    Chain& extra = loop.DefaultChain().StartNewChain();
    EXPECT_EQ(extra.ChainId, next + 1);
    EXPECT_FALSE(extra.IsDefault);
}

TEST(ChainPool, KeepsAtMostTenIdleChainsAndEachOnce) {
    BubbleLoop loop;
    ChainPool pool(loop);
    std::vector<ChainPtr> chains;
    // All eleven are taken before any is returned, so they are distinct chains. Recycling inside
    // this loop would hand the same one out again and never reach the limit.
    for (int i = 0; i < 11; ++i) {
        chains.push_back(pool.RetrieveChain());
    }
    chains[0]->Transaction().TurnInRound = 3;
    for (const ChainPtr& chain : chains) {
        pool.RecycleChain(chain);
    }
    EXPECT_EQ(pool.IdleCount(), ChainPool::MaxChainCacheSize);
    EXPECT_EQ(chains[10]->Transaction().TurnInRound, 0); // reset even when not kept
    EXPECT_EQ(chains[0]->Transaction().TurnInRound, 0);

    ChainPool small(loop);
    ChainPtr chain = small.RetrieveChain();
    small.RecycleChain(chain);
    small.RecycleChain(chain);
    small.RecycleChain(nullptr);
    EXPECT_EQ(small.IdleCount(), 1);
    EXPECT_EQ(small.RetrieveChain(), chain);
    EXPECT_NE(small.RetrieveChain(), chain); // the pool is empty again: a new chain

    // The pool was emptied by the two retrievals above, so a count of 0 shows that a default chain
    // is refused.
    ChainPtr defaultChain = std::make_shared<Chain>(loop, true);
    small.RecycleChain(defaultChain);
    EXPECT_EQ(small.IdleCount(), 0);
}

} // namespace
} // namespace game::test
