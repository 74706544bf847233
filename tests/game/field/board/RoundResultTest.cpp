/*
 * Checks the linked lists in which a round's outcome is stored: first the bare node operations,
 * then the packed bubble nodes, then the result that gathers bubbles ring by ring. Bubbles go into
 * the ring opened last, directly behind its head, so the expected IDs read first bubble first and
 * then newest to oldest. Nodes own their successors through unique pointers but hold only plain
 * pointers to the bubbles, which live on each test's stack. Idle results are kept in a shared pool
 * and must come out of it emptied.
 */
#include "game/field/board/RoundResult.h"

#include "../BoardFixture.h"
#include "game/field/board/Node.h"
#include "game/field/cascade/Eliminate.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"

#include <gtest/gtest.h>

#include <vector>

namespace game::test {
namespace {

using namespace Algorithm;

template <typename T>
std::vector<T> Values(const Node<T>* node) {
    std::vector<T> values;
    for (; node != nullptr; node = node->Next.get()) {
        values.push_back(node->Value);
    }
    return values;
}

std::vector<int> BubbleIds(const BubbleNode* node) {
    std::vector<int> ids;
    for (; node != nullptr; node = node->Next.get()) {
        ids.push_back(node->bubble->ID);
    }
    return ids;
}

TEST(EliminateExtension, RegistryIndexes) {
    // Kinds 1 to 5 and 9 to 12 map to their value minus one, but kind 6 maps to 7, and kinds 7 and
    // 8 map to 5 and 6. A plain subtraction would therefore fail for the three in the middle.
    const int expected[] = {0, 1, 2, 3, 4, 7, 5, 6, 8, 9, 10, 11};
    for (int kind = 1; kind <= 12; ++kind) {
        EXPECT_EQ(EliminateExtension::Index(static_cast<Eliminate>(kind)), expected[kind - 1]) << kind;
    }
    for (int bad : {0, 13, -1}) {
        try {
            EliminateExtension::Index(static_cast<Eliminate>(bad));
            // Index has to throw before this point; without the explicit failure an accepted bad
            // value would pass unnoticed.
            ADD_FAILURE() << bad;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), "eliminate");
        }
    }
    EXPECT_EQ(ExplosionEffectExtension::Index(ExplosionEffect::Nectar), 0);
    EXPECT_EQ(ExplosionEffectExtension::Index(ExplosionEffect::FirePower), 3);
    EXPECT_THROW(ExplosionEffectExtension::Index(ExplosionEffect::None), ArgumentOutOfRangeError);
}

TEST(Node, LinkInsertsBehindTheHead) {
    std::unique_ptr<Node<int>> head;
    // The first Link creates the head, later ones insert right behind it: 1, then 1 2, then 1 3 2,
    // then 1 4 3 2.
    for (int v : {1, 2, 3, 4}) {
        NodeExtension::Link(head, v);
    }
    EXPECT_EQ(Values(head.get()), (std::vector<int>{1, 4, 3, 2}));
    EXPECT_EQ(head->Count(), 4);
    // Despite its name, Prepend puts the value after the node it is called on: 9 lands behind 4,
    // not in front of it.
    head->Next->Prepend(9);
    EXPECT_EQ(Values(head.get()), (std::vector<int>{1, 4, 9, 3, 2}));
    // Append replaces whatever followed the node, so 9, 3 and 2 are dropped, and it returns the
    // new last node.
    Node<int>* last = head->Next->Append(7);
    EXPECT_EQ(Values(head.get()), (std::vector<int>{1, 4, 7}));
    EXPECT_FALSE(last->HasNext());

    std::unique_ptr<IdNode> wave;
    NodeExtension::Link(wave, 5, 1);
    NodeExtension::Link(wave, 6, 1);
    NodeExtension::Link(wave, 7, 1);
    EXPECT_EQ(wave->Value, 5);
    EXPECT_EQ(wave->Next->Value, 7);
    EXPECT_EQ(wave->Count(), 3);
}

TEST(Node, LongListsAreFreedWithoutRecursion) {
    auto head = std::make_unique<Node<int>>(0);
    Node<int>* tail = head.get();
    // Append hands back the new tail, so building the million nodes takes one step per node
    // instead of a walk from the head.
    for (int i = 1; i < 1'000'000; ++i) {
        tail = tail->Append(i);
    }
    head.reset(); // a recursive destructor would overflow the stack here
}

TEST(BubbleNode, PacksKindAndColour) {
    TestBubble a, b, c;
    a.ID = 1;
    b.ID = 2;
    c.ID = 3;
    auto node = BubbleNode::FromEliminate(&a, 3, Eliminate::SkillNotDeepBoom);
    // The kind sits above the low three bits and the colour inside them: 8 * 8 + 3 = 67, from
    // which 67 & 7 gives colour 3 and 67 >> 3 gives kind 8.
    EXPECT_EQ(node->_symbol, 8 * 8 + 3);
    EXPECT_EQ(node->Color(), 3);
    EXPECT_EQ(node->Eliminate(), Eliminate::SkillNotDeepBoom);
    EXPECT_EQ(BubbleNode(&a, 15, Eliminate::Color).Color(), 7); // only the low three bits are kept

    // Insert places its bubble right behind the head, whereas Merge hangs the other list on the
    // end.
    node->Insert(&b, 1, Eliminate::Color);
    node->Merge(BubbleNode::FromEliminate(&c, 2, Eliminate::PropBomb));
    EXPECT_EQ(BubbleIds(node.get()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->Last()->bubble, &c);
    EXPECT_EQ(node->Count(), 3);

    ChainRing ring;
    EXPECT_TRUE(ring.IsEmptyBubble());
    // The empty ring takes over the whole list, so node must not be used afterwards. Link then
    // adds bubble 3 a second time, which shows that a ring does not filter duplicates.
    ring.Merge(std::move(node));
    ring.Link(&c, 1, Eliminate::Color);
    EXPECT_EQ(BubbleIds(ring.BubbleNode.get()), (std::vector<int>{1, 3, 2, 3}));
}

struct RoundResultTest : FieldTest {};

TEST_F(RoundResultTest, AddsCountAndLinkBehindTheHead) {
    TestBubble bubbles[7];
    for (int i = 0; i < 7; ++i) {
        bubbles[i].ID = i;
    }
    RoundResult result;
    result.AddColorBubble(1, &bubbles[0]); // no ring yet: ignored
    EXPECT_EQ(result.GetColorCount(), 0);
    result.StartRing();
    result.AddColorBubble(1, &bubbles[0]);
    result.AddEliminateBubble(1, &bubbles[1], Eliminate::Color);
    result.AddEliminateBubble(1, &bubbles[2], Eliminate::SkillLightning);
    result.AddHitBroken(&bubbles[3]);
    result.AddNectarBubble(2, &bubbles[4]);
    result.StartRing();
    result.AddLaserProp(&bubbles[5]);
    result.AddBombProp(&bubbles[6]);
    result.AddDyeingBubble(4, &bubbles[0]);
    result.AddColorBubble(1, nullptr);
    // Bubble 1 stays in the first ring, which it joined before it was destroyed; only the new
    // attempt to add it is ignored, like the null ones around it.
    bubbles[1].destroyed = true;
    result.AddColorBubble(1, &bubbles[1]);
    result.AddHittable(nullptr);

    // Bubbles 0 and 1 count as colour, bubbles 2 to 6 as eliminated. The dyed bubble is listed in
    // its ring but raises neither counter.
    EXPECT_EQ(result.GetColorCount(), 2);
    EXPECT_EQ(result.GetEliminateCount(), 5);
    EXPECT_TRUE(result.Matches());
    EXPECT_FALSE(result.EraseColor());
    // The rings hold 5 and 3 bubbles, yet the count is 0 while there are too few colour bubbles
    // for EraseColor.
    EXPECT_EQ(result.GetBubbleCount(), 0);
    EXPECT_EQ(result.RingCount(), 2);
    const BubbleNode* first = result.LoopGroups()->Value.BubbleNode.get();
    EXPECT_EQ(BubbleIds(first), (std::vector<int>{0, 4, 3, 2, 1}));
    std::vector<int> kinds;
    for (const BubbleNode* n = first; n != nullptr; n = n->Next.get()) {
        kinds.push_back(EliminateExtension::Value(n->Eliminate()));
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 8, 6, 1}));
    EXPECT_EQ(first->Next->Next->Color(), 0); // hit-broken bubbles carry no colour
    const BubbleNode* second = result.LoopGroups()->Next->Value.BubbleNode.get();
    EXPECT_EQ(BubbleIds(second), (std::vector<int>{5, 0, 6}));
    EXPECT_EQ(second->Next->Eliminate(), Eliminate::None);
    EXPECT_EQ(second->Next->Color(), 4);
}

TEST_F(RoundResultTest, MatchingThresholds) {
    TestBubble bubbles[3];
    RoundResult result;
    result.StartRing();
    result.AddColorBubble(1, &bubbles[0]);
    result.AddColorBubble(1, &bubbles[1]);
    // With nothing eliminated, two colour bubbles are no match; the third one reaches the
    // threshold.
    EXPECT_FALSE(result.Matches());
    result.AddColorBubble(1, &bubbles[2]);
    EXPECT_TRUE(result.Matches());
    EXPECT_TRUE(result.EraseColor());
    EXPECT_EQ(result.GetBubbleCount(), 3);
    result.Reset();
    EXPECT_EQ(result.GetColorCount(), 0);
    EXPECT_EQ(result.LoopGroups(), nullptr);
    EXPECT_FALSE(result.Matches());
}

TEST_F(RoundResultTest, PoolKeepsTwoIdleResultsAndResetsThem) {
    TestBubble bubble;
    // Three retrievals empty a pool that holds at most two, so results left idle by earlier tests
    // cannot disturb the check.
    auto a = RoundResult::Retrieve();
    auto b = RoundResult::Retrieve();
    auto c = RoundResult::Retrieve();
    a->StartRing();
    a->AddColorBubble(1, &bubble);
    // The addresses are noted before ownership moves into the pool. They are only compared, since
    // either idle result may come back first.
    RoundResult* kept[] = {a.get(), b.get()};
    RoundResult::Recycle(std::move(a));
    RoundResult::Recycle(std::move(b));
    RoundResult::Recycle(std::move(c)); // no room: dropped
    auto again = RoundResult::Retrieve();
    auto again2 = RoundResult::Retrieve();
    EXPECT_TRUE(again.get() == kept[0] || again.get() == kept[1]);
    EXPECT_TRUE(again2.get() == kept[0] || again2.get() == kept[1]);
    for (auto* r : {again.get(), again2.get()}) {
        EXPECT_EQ(r->GetColorCount(), 0);
        EXPECT_EQ(r->LoopGroups(), nullptr);
    }
    RoundResult::Recycle(std::move(again));
    RoundResult::Recycle(std::move(again2));
    RoundResult::Recycle(nullptr);
}

TEST_F(RoundResultTest, RingsCanBeHandedOver) {
    TestBubble bubble;
    auto result = RoundResult::Retrieve();
    result->StartRing();
    result->AddColorBubble(1, &bubble);
    result->StartRing();
    // Ownership of both rings, including the empty second one, passes to the caller, and the
    // result is left without rings.
    auto rings = result->TakeRings();
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->Count(), 2);
    EXPECT_EQ(result->LoopGroups(), nullptr);
    result->StartRing(); // the result stays usable
    EXPECT_EQ(result->RingCount(), 1);
    RoundResult::Recycle(std::move(result));
    EXPECT_EQ(rings->Value.BubbleNode->bubble, &bubble); // the handed-over rings outlive the result
}

} // namespace
} // namespace game::test
