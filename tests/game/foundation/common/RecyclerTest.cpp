/*
 * Checks the object pool and the containers that are pooled with it. CountingRecycler logs each
 * producer call, callback and virtual hook, so the pool tests can compare the exact sequence of
 * steps for taking, returning, refusing and disposing of items. The Recycles and
 * CollectionRecycler tests then show that lists, sets and bit arrays come back cleared, and where
 * capacity or length limits apply. The last tests cover BitArray and IntSet on their own, because
 * a pool that hands out used containers relies on them clearing properly.
 */
#include "game/foundation/common/Recycler.h"

#include "game/foundation/common/BitArray.h"
#include "game/foundation/common/CollectionRecycler.h"
#include "game/foundation/common/IntSet.h"
#include "game/foundation/common/Recycles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using Log = std::vector<std::string>;

struct Item {
    int id;
};

// Accepts a null item, since a pool may be handed one.
std::string Name(const std::shared_ptr<Item>& i) { return i ? std::to_string(i->id) : "null"; }

// Counts every hook so the order of callbacks and disposals shows.
struct CountingRecycler : Recycler<std::shared_ptr<Item>> {
    std::vector<std::string>* log;
    // These two flags are the answers the hooks give, so a test can make the pool refuse items on
    // either side.
    bool acceptRetrieve = true;
    bool acceptRecycle = true;

    // The lambdas capture the log parameter and not the member, because the base class is
    // constructed before the member is set. The counter next lives inside the mutable producer, so
    // ids start at 1 for each new pool and show how many items were made.
    CountingRecycler(int max, std::vector<std::string>* log)
        : Recycler(
              max,
              [log, next = 0]() mutable {
                  log->push_back("produce");
                  return std::make_shared<Item>(Item{++next});
              },
              [log](std::shared_ptr<Item>& i) { log->push_back("recycled " + Name(i)); },
              [log](std::shared_ptr<Item>& i) { log->push_back("reused " + Name(i)); }),
          log(log) {}

protected:
    bool OnRetrieve(std::shared_ptr<Item>& i) override {
        log->push_back("onRetrieve " + Name(i));
        return acceptRetrieve;
    }
    bool OnRecycle(std::shared_ptr<Item>& i) override {
        log->push_back("onRecycle " + Name(i));
        return acceptRecycle;
    }
    // Only writes to the log. The item itself lives on for as long as a test still holds a
    // shared_ptr to it.
    void OnDestroy(std::shared_ptr<Item>& i) override { log->push_back("destroy " + Name(i)); }
};

TEST(Recycler, ProducedItemsSkipTheReuseHooks) {
    Log log;
    CountingRecycler pool(2, &log);
    auto a = pool.Retrieve();
    // A new item goes straight to the caller; OnRetrieve and the reuse callback are for items that
    // were idle.
    EXPECT_EQ(log, (Log{"produce"}));

    log.clear();
    EXPECT_TRUE(pool.Recycle(a));
    auto again = pool.Retrieve();
    EXPECT_EQ(again, a);
    // On both ways the virtual hook is asked first, and the callback runs only after it has
    // accepted.
    EXPECT_EQ(log, (Log{"onRecycle 1", "recycled 1", "onRetrieve 1", "reused 1"}));
}

TEST(Recycler, KeepsAtMostMaxAndDisposesOfTheRest) {
    Log log;
    CountingRecycler pool(2, &log);
    auto a = pool.Retrieve(), b = pool.Retrieve(), c = pool.Retrieve();
    log.clear();
    EXPECT_TRUE(pool.Recycle(a));
    EXPECT_TRUE(pool.Recycle(b));
    // Two items are idle and the maximum is 2, so c is refused and disposed of.
    EXPECT_FALSE(pool.Recycle(c));
    // A full pool disposes without asking OnRecycle.
    EXPECT_EQ(log, (Log{"onRecycle 1", "recycled 1", "onRecycle 2", "recycled 2", "destroy 3"}));
    EXPECT_EQ(pool.IdleCount(), 2);

    // Last in, first out.
    EXPECT_EQ(pool.Retrieve()->id, 2);

    log.clear();
    // One item was just taken out, so there is room again and the refusal below comes from
    // OnRecycle and not from a full pool.
    pool.acceptRecycle = false;
    EXPECT_FALSE(pool.Recycle(c));
    EXPECT_EQ(log, (Log{"onRecycle 3", "destroy 3"}));
}

TEST(Recycler, RefusedIdleItemsAreDroppedThenTheProducerRuns) {
    Log log;
    CountingRecycler pool(3, &log);
    auto a = pool.Retrieve(), b = pool.Retrieve();
    pool.Recycle(a);
    pool.Recycle(b);
    pool.Recycle(nullptr); // an absent item is dropped on the way out, never handed to OnRetrieve
    pool.acceptRetrieve = false;
    log.clear();
    auto fresh = pool.Retrieve();
    // Ids 1 and 2 were made earlier, so 3 proves that the producer ran.
    EXPECT_EQ(fresh->id, 3);
    // Idle items are tried from the newest to the oldest. A refused one leaves the pool without a
    // "destroy" entry, and the null item on top leaves no trace.
    EXPECT_EQ(log, (Log{"onRetrieve 2", "onRetrieve 1", "produce"}));
    EXPECT_EQ(pool.IdleCount(), 0);
}

TEST(Recycler, ClearForgetsWithoutDisposing) {
    Log log;
    CountingRecycler pool(3, &log);
    pool.Recycle(pool.Retrieve());
    log.clear();
    pool.Clear();
    EXPECT_EQ(pool.IdleCount(), 0);
    // No "destroy" entry is written, so items that need disposal must not rely on Clear for it.
    EXPECT_TRUE(log.empty());
}

TEST(Recycler, ASecondRecycleOfAnIdleItemLeavesItIdle) {
    Log log;
    CountingRecycler pool(3, &log);
    auto a = pool.Retrieve();
    EXPECT_TRUE(pool.Recycle(a));
    log.clear();
    EXPECT_FALSE(pool.Recycle(a));
    EXPECT_TRUE(log.empty()); // neither asked, nor recycled, nor disposed of
    EXPECT_EQ(pool.IdleCount(), 1);
    EXPECT_EQ(pool.Retrieve(), a);
    // The item was kept once, so the second Retrieve has to produce a new one. Had it been stored
    // twice, two callers would now share one object.
    EXPECT_NE(pool.Retrieve(), a);
}

TEST(Recycler, EqualValuesAreNotTakenForTheSameItem) {
    auto lists = Recycles::NewList<int>(3);
    EXPECT_TRUE(lists->Recycle({}));
    EXPECT_TRUE(lists->Recycle({})); // two empty lists, two items
    EXPECT_EQ(lists->IdleCount(), 2);
}

TEST(Recycler, NeedsAProducer) {
    try {
        // The missing producer is reported by the constructor and not by the first Retrieve.
        Recycler<int> pool(2, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Producer Can not be null");
    }
}

TEST(Recycles, ListsAndSetsComeBackEmpty) {
    auto lists = Recycles::NewList<int>(1);
    std::vector<int> list = lists->Retrieve();
    list.assign({1, 2, 3});
    // The address is remembered to show that the same storage makes the round trip and only the
    // contents are cleared.
    const int* buffer = list.data();
    // Moving hands over the buffer. A copy would leave it with the caller, and the address check
    // below would fail.
    EXPECT_TRUE(lists->Recycle(std::move(list)));
    std::vector<int> back = lists->Retrieve();
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(back.data(), buffer); // the buffer is reused

    auto sets = Recycles::NewSet<int>(1);
    IntSet set = sets->Retrieve();
    set.Add(4);
    sets->Recycle(std::move(set));
    EXPECT_TRUE(sets->Retrieve().Empty());

    auto simple = Recycles::NewSimple<Item>(1);
    auto item = simple->Retrieve();
    ASSERT_NE(item, nullptr);
    // Taken before the move, after which item no longer points to the object.
    Item* raw = item.get();
    simple->Recycle(std::move(item));
    EXPECT_EQ(simple->Retrieve().get(), raw);
}

// CollectionRecycler's pools are process-wide: each test drains them first.
struct CollectionRecyclerTest : ::testing::Test {
    void SetUp() override {
        CollectionRecycler::ListIntRecycler().Clear();
        CollectionRecycler::SetIntRecycler().Clear();
        CollectionRecycler::BitArrayRecycler().Clear();
    }
};

TEST_F(CollectionRecyclerTest, AFullListPoolDropsTheListWithItsContents) {
    std::vector<std::vector<int>> taken;
    // Six lists are held at once, one more than the pool keeps, and none is empty when it is
    // returned.
    for (int i = 0; i < 6; ++i) {
        taken.push_back(CollectionRecycler::RetrieveIntList());
        taken.back().push_back(i);
    }
    for (auto& list : taken) {
        CollectionRecycler::RecycleIntList(std::move(list));
    }
    EXPECT_EQ(CollectionRecycler::ListIntRecycler().IdleCount(), 5);
    // Takes out exactly the five kept lists, so each one checked here is a reused list.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(CollectionRecycler::RetrieveIntList().empty());
    }
}

TEST_F(CollectionRecyclerTest, IntSetsComeBackEmpty) {
    IntSet set = CollectionRecycler::RetrieveIntSet();
    set.Add(3);
    CollectionRecycler::RecycleIntSet(std::move(set));
    IntSet again = CollectionRecycler::RetrieveIntSet();
    EXPECT_TRUE(again.Empty());
    EXPECT_FALSE(again.Contains(3));
}

TEST_F(CollectionRecyclerTest, LongBitArraysAreCutBackBeforeTheyAreKept) {
    BitArray big = CollectionRecycler::RetrieveBitArray(500);
    EXPECT_EQ(big.Length(), 500);
    big.Set(499, true);
    big.Set(3, true);
    CollectionRecycler::RecycleBitArray(std::move(big));

    // Taken from the pool directly, because RetrieveBitArray would set a length of its own and
    // hide the one that was kept.
    BitArray idle = CollectionRecycler::BitArrayRecycler().Retrieve();
    EXPECT_EQ(idle.Length(), 32);
    // Put back so that the next RetrieveBitArray has an idle array to shorten from 32 to 10 bits.
    CollectionRecycler::BitArrayRecycler().Recycle(std::move(idle));

    BitArray small = CollectionRecycler::RetrieveBitArray(10);
    EXPECT_EQ(small.Length(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(small.Get(i)) << i;
    }

    // Up to 288 bits the length is kept; bits are cleared either way.
    BitArray mid = CollectionRecycler::RetrieveBitArray(288);
    // The highest valid index for 288 bits, so clearing is checked at the very end of the array.
    mid.Set(287, true);
    CollectionRecycler::RecycleBitArray(std::move(mid));
    BitArray kept = CollectionRecycler::BitArrayRecycler().Retrieve();
    EXPECT_EQ(kept.Length(), 288);
    EXPECT_FALSE(kept.Get(287));
}

TEST(BitArray, GrowingRevealsFalseBits) {
    // Bits 65 to 69 start out true, are cut off, and then come back into range. They must read
    // false, so shrinking and growing cannot just change the length; bit 64 was never cut off and
    // stays true.
    BitArray bits(70, true);
    bits.SetLength(65);
    bits.SetLength(130);
    EXPECT_TRUE(bits.Get(64));
    for (int i = 65; i < 130; ++i) {
        EXPECT_FALSE(bits.Get(i)) << i;
    }
    // With 130 bits the valid indexes are 0 to 129.
    EXPECT_THROW(bits.Get(130), std::out_of_range);
    EXPECT_THROW(bits.Set(-1, true), std::out_of_range);
    EXPECT_THROW(bits.SetLength(-1), std::out_of_range);
}

TEST(IntSet, ListsMembersInInsertionOrder) {
    IntSet set;
    const int values[] = {50, 3, 77, 12, 0, -4, 1000, 39};
    for (int v : values) {
        EXPECT_TRUE(set.Add(v));
    }
    EXPECT_FALSE(set.Add(3));
    EXPECT_EQ(set.Items(), (std::vector<int>{50, 3, 77, 12, 0, -4, 1000, 39}));
    EXPECT_TRUE(set.Remove(12));
    EXPECT_FALSE(set.Remove(12));
    // A member that was removed and added again goes to the end, not back to its old place between
    // 77 and 0.
    EXPECT_TRUE(set.Add(12));
    EXPECT_EQ(set.Items(), (std::vector<int>{50, 3, 77, 0, -4, 1000, 39, 12}));

    // Many adds and removes: membership stays exact.
    IntSet churn;
    // Each round covers 40 numbers and starts 7 higher than the last, so the ranges overlap. Round
    // 0 removes 8, for example, and round 1 adds it again and keeps it, which exercises reuse of
    // removed places.
    for (int round = 0; round < 50; ++round) {
        for (int v = 0; v < 40; ++v) {
            churn.Add(round * 7 + v);
        }
        for (int v = 0; v < 40; v += 2) {
            churn.Remove(round * 7 + v);
        }
    }
    // The highest number added is 49 * 7 + 39 = 382, so the range also tests numbers below and
    // above anything that was ever a member.
    for (int v = -5; v < 400; ++v) {
        // The expected answer comes from a linear search of the listed members, which checks
        // Contains against the set's own iteration.
        bool expected = std::find(churn.begin(), churn.end(), v) != churn.end();
        EXPECT_EQ(churn.Contains(v), expected) << v;
    }
    churn.Clear();
    EXPECT_EQ(churn.Count(), 0);
    EXPECT_FALSE(churn.Contains(7));
}

} // namespace
} // namespace game
