/*
 * Drives a LoopTransaction with bubbles that write every burst and dye into a shared log, so
 * order, turn numbers and omissions can be compared as plain strings. The fixture starts a loop
 * and begins the default chain; the tests then queue linked rings with MergeChainNode and step
 * through them with DoNextWithTimes, or burst one bubble directly through CommitBoom or
 * LoopBoomMayNewChain. LoopManager remembers which cells have burst for as long as the loop lasts,
 * so a test that runs several cases takes a new cell for each or removes the old ones from that
 * set.
 */
#include "game/field/cascade/LoopTransaction.h"

#include "../CascadeFixture.h"
#include "game/field/cascade/BubbleLoop.h"
#include "game/field/cascade/BubbleNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::test {
namespace {

using Algorithm::BubbleNode;
using Algorithm::ChainRing;
using Algorithm::Node;
using Rings = LoopTransaction::Rings;

/// A bubble that logs its bursts and dyes and hands on a prepared follow event.
class RecordingBubble : public BubbleComponent {
public:
    RecordingBubble(int id, Log& log) : m_log(&log) { ID = id; }
    FollowEvent follow;

    FollowEvent BangBubble(Chain*, const BoomCase& boomCase) override {
        m_log->push_back("burst " + Cell(ID) + " turn " + std::to_string(boomCase.TurnInRound));
        // The exchange leaves an empty event behind, so a prepared effect is handed out by the
        // first burst and not again by a later one.
        return std::exchange(follow, {});
    }
    bool DoLifeSkill(BubbleSkill, int color) override {
        m_log->push_back("dye " + Cell(ID) + " with " + std::to_string(color));
        return true;
    }

private:
    // Not owned: the log passed to the constructor has to outlive the bubble.
    Log* m_log;
};

// Input for one ring. The empty default for hits lets a test write {{a, b}} when the ring has
// nothing else to hit.
struct Bubbles {
    std::vector<BubbleComponent*> list;
    std::vector<IHittable*> hits = {};
};

/// Rings of the bubbles in list order, each as Color with colour 1.
Rings MakeRings(const std::vector<Bubbles>& rings) {
    // Owns the head, and each node owns the one after it through Next, so returning it hands over
    // the whole list. With no input rings it is returned empty.
    Rings first;
    Node<ChainRing>* last = nullptr;
    for (const Bubbles& ring : rings) {
        auto node = std::make_unique<Node<ChainRing>>(ChainRing{});
        for (BubbleComponent* bubble : ring.list) {
            node->Value.Merge(BubbleNode::FromEliminate(bubble, 1, Eliminate::Color));
        }
        for (IHittable* hit : ring.hits) {
            node->Value.LinkHittable(hit);
        }
        // Taken before the move, because node is null afterwards and the tail could no longer be
        // reached to link the next ring.
        Node<ChainRing>* raw = node.get();
        if (last == nullptr) {
            first = std::move(node);
        } else {
            last->Next = std::move(node);
        }
        last = raw;
    }
    return first;
}

struct CountingHit : IHittable {
    int hits = 0;
    void OnHit() override { ++hits; }
};

struct LoopTransactionTest : CascadeTest {
    BubbleLoop loop;
    Chain* chain = nullptr;
    std::vector<std::unique_ptr<RecordingBubble>> bubbles;

    void SetUp() override {
        CascadeTest::SetUp();
        Start();
        LoopManager::Instance().StartLoop(); // the burst set of a fresh loop
        chain = &loop.DefaultChain();
        chain->Begin();
    }
    void TearDown() override {
        loop.Reset();
        CascadeTest::TearDown();
    }
    LoopTransaction& Transaction() { return chain->Transaction(); }
    RecordingBubble* Bubble(int row, int column) {
        // The vector holds pointers, so a bubble stays at its address when the vector grows and
        // the returned pointer remains valid for the test.
        bubbles.push_back(std::make_unique<RecordingBubble>(CellExtension::RowId(row, column), log));
        return bubbles.back().get();
    }
};

TEST_F(LoopTransactionTest, AStepBurstsUpToItsCountOfRingsAndCountsOneTurn) {
    auto* a = Bubble(1, 0);
    auto* b = Bubble(1, 1);
    auto* c = Bubble(2, 0);
    auto* d = Bubble(3, 0);
    Transaction().MergeChainNode(MakeRings({{{a, b}}, {{c}}, {{d}}}));
    EXPECT_EQ(Transaction().GetRingTurns(), 3);

    // Two rings burst in this step, yet both log turn 1: TurnInRound rises once per
    // DoNextWithTimes, not once per ring.
    Transaction().DoNextWithTimes(2);
    EXPECT_EQ(log, (Log{"burst 1,0 turn 1", "burst 1,1 turn 1", "burst 2,0 turn 1"}));
    EXPECT_EQ(Transaction().TurnInRound, 1);
    EXPECT_TRUE(Transaction().HasNext());

    log.clear();
    Transaction().DoNextWithTimes(2); // one ring left: one call
    EXPECT_EQ(log, (Log{"burst 3,0 turn 2"}));
    EXPECT_FALSE(Transaction().HasNext());
    EXPECT_EQ(Transaction().GetRingTurns(), 0);
}

TEST_F(LoopTransactionTest, AHittableFreedBeforeItsRingIsNotHit) {
    // A membrane listed for the second ring goes with its bubble in the first.
    auto kept = std::make_unique<CountingHit>();
    auto freed = std::make_unique<CountingHit>();
    // Both hittables hang on the second ring. Resetting one between the two steps ends its life
    // while it is still queued, and the step must then reach just the other.
    Transaction().MergeChainNode(MakeRings({{{Bubble(1, 0)}}, {{Bubble(2, 0)}, {kept.get(), freed.get()}}}));
    Transaction().DoNextWithTimes(1);
    freed.reset();
    Transaction().DoNextWithTimes(1); // would call into freed memory
    EXPECT_EQ(kept->hits, 1);
}

TEST_F(LoopTransactionTest, FollowUpEffectsRunAfterTheNextCallsBursts) {
    struct Case {
        int count;
        Log expected;
    };
    const Case cases[] = {
        // The step's second call runs A's effect; its ring waits for a third call.
        {2, {"burst 1,0 turn 1", "pending", "follow of 1,0"}},
        {3, {"burst 1,0 turn 1", "pending", "follow of 1,0", "burst 2,0 turn 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        log.clear();
        // The first case leaves b's ring queued and the turn count at 1. Without the reset, the
        // second case would not start from an empty queue at turn 1.
        Transaction().Reset();
        // Both cases use the same two cells. A cell still in the burst set would be skipped for
        // Color, so the bursts of the second case would be absent from the log.
        LoopManager::Instance().RemoveIgnored(CellExtension::RowId(1, 0));
        LoopManager::Instance().RemoveIgnored(CellExtension::RowId(2, 0));
        auto* a = Bubble(1, 0);
        auto* b = Bubble(2, 0);
        // The effect queues a further ring while the transaction is being stepped. With a count of
        // 3 that ring bursts in the same step and so still logs turn 1.
        a->follow += [this, b](LoopTransaction& transaction) {
            log.push_back("follow of 1,0");
            transaction.MergeChainNode(MakeRings({{{b}}}));
        };
        // Pending before the step: it runs right after the step's first ring.
        Transaction().FollowEvent += [this](LoopTransaction&) { log.push_back("pending"); };
        Transaction().MergeChainNode(MakeRings({{{a}}}));
        Transaction().DoNextWithTimes(c.count);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(LoopTransactionTest, ACellBurstsOncePerLoopForTheKindsThatSaySo) {
    struct Case {
        Eliminate first;
        Eliminate second;
        bool secondBursts;
    };
    // A first Color burst blocks a second Color or HitBroken one, while SkillNotDeepBoom bursts
    // the cell again even after itself.
    const Case cases[] = {
        {Eliminate::Color, Eliminate::Color, false},
        {Eliminate::Color, Eliminate::HitBroken, false},
        {Eliminate::Color, Eliminate::SkillNotDeepBoom, true},
        {Eliminate::SkillNotDeepBoom, Eliminate::SkillNotDeepBoom, true},
        {Eliminate::SkillLightning, Eliminate::PropBomb, false},
    };
    int row = 1;
    for (const Case& c : cases) {
        // Packs both kinds into one number for the failure message: values 2 and 5 would read 205.
        SCOPED_TRACE(EliminateExtension::Value(c.first) * 100 + EliminateExtension::Value(c.second));
        // A new row per case, since the burst set is not cleared between them.
        auto* bubble = Bubble(row++, 0);
        log.clear();
        Transaction().CommitBoom(bubble, 1, c.first);
        Transaction().CommitBoom(bubble, 1, c.second);
        EXPECT_EQ(log.size(), c.secondBursts ? 2u : 1u);
        // The cell is recorded as burst even when both bursts were of the repeatable kind.
        EXPECT_TRUE(LoopManager::Instance().Ignored(bubble->ID));
    }
}

TEST_F(LoopTransactionTest, ADyeingContactDyesOnlyAPaintBubbleWithAColour) {
    struct Case {
        BubbleColor kind;
        int color;
        bool dyed;
    };
    const Case cases[] = {
        {BubbleColor::PAINT, 3, true},
        {BubbleColor::PAINT, 0, false},
        {BubbleColor::RED, 3, false},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(row);
        auto* bubble = Bubble(row++, 0);
        bubble->ColorType = c.kind;
        log.clear();
        Transaction().CommitBoom(bubble, c.color, Eliminate::None);
        // The literal 3 is enough because the one case that dyes uses colour 3.
        EXPECT_EQ(log, c.dyed ? Log{"dye " + Cell(bubble->ID) + " with 3"} : Log{});
        // A dye marks the cell as used up in this loop; a refused contact leaves it free.
        EXPECT_EQ(LoopManager::Instance().Ignored(bubble->ID), c.dyed);
    }
}

TEST_F(LoopTransactionTest, MergedRingsStayAlignedAndOnlyTheAppendedOnesKeepTheirHits) {
    auto* x = Bubble(1, 0);
    auto* a = Bubble(2, 0);
    auto* b = Bubble(3, 0);
    CountingHit onX, onA, onB;
    Transaction().MergeChainNode(nullptr); // ignored
    EXPECT_FALSE(Transaction().HasNext());
    Transaction().MergeChainNode(MakeRings({{{x}, {&onX}}}));
    Transaction().MergeChainNode(MakeRings({{{a}, {&onA}}, {{b}, {&onB}}}));
    // Lists are joined head to head, not end to end: one ring merged with two gives two turns,
    // with x and a sharing the first.
    EXPECT_EQ(Transaction().GetRingTurns(), 2);

    Transaction().DoNextWithTimes(1);
    EXPECT_EQ(log, (Log{"burst 1,0 turn 1", "burst 2,0 turn 1"}));
    EXPECT_EQ(onX.hits, 1);
    // Ring a was folded into an existing ring, which takes its bubbles but not its hittables. Ring
    // b had no counterpart and was appended whole, so onB is hit later.
    EXPECT_EQ(onA.hits, 0);
    Transaction().DoNextWithTimes(1);
    EXPECT_EQ(log.back(), "burst 3,0 turn 2");
    EXPECT_EQ(onB.hits, 1);
}

TEST_F(LoopTransactionTest, AnEndedChainRefusesBursts) {
    auto* bubble = Bubble(1, 0);
    chain->End();
    try {
        Transaction().CommitBoom(bubble, 1, Eliminate::Color);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        // The two entry points report an ended chain with different texts, and both are compared
        // to the letter.
        EXPECT_STREQ(error.what(), "Chain is Completed,may you want to start a new chain before it is end.");
    }
    try {
        Transaction().LoopBoomMayNewChain(bubble, 1, Eliminate::Color);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Chain is completed,may you want to start a new chain?");
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(LoopTransactionTest, ABurstThatSetsNothingOffStartsNoChain) {
    auto* bubble = Bubble(1, 0);
    Transaction().LoopBoomMayNewChain(bubble, 1, Eliminate::Color);
    // Turn 0, because the burst comes directly and no DoNextWithTimes has counted a turn.
    EXPECT_EQ(log, (Log{"burst 1,0 turn 0"}));
    EXPECT_EQ(loop.ExtraChainCount(), 0);
    EXPECT_FALSE(Transaction().HasNext()); // nothing was queued here either
}

TEST_F(LoopTransactionTest, ARingBubbleWhoseObjectIsGoneIsSkipped) {
    StaticBubbleComponent* gone = Put(1, 0, BubbleColor::RED);
    auto* kept = Bubble(1, 1);
    Transaction().MergeChainNode(MakeRings({{{gone, kept}}}));
    // The ring already refers to the bubble. The table entry is cleared first, as the ID has to be
    // read while the object still exists.
    table.ClearBubble(gone->ID);
    engine::Object::DestroyImmediate(gone->gameObject());
    Transaction().DoNextWithTimes(1);
    EXPECT_EQ(log, (Log{"burst 1,1 turn 1"}));
}

} // namespace
} // namespace game::test
