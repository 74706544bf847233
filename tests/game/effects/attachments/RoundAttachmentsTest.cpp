// The metal shell, the nest, the vine and the tree hole: the attachments that change the board
// between shots, driven through the round stages and the event bus on the playground pools.

#include "game/effects/attachments/RoundAttachments.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/scene/ParticleSystem.h"
#include "game/effects/PlaygroundFixture.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using CellExtension::RowId;

// Each test gets its own table, published through FieldContext, where attachments look up their
// neighbours. Time moves only when a test calls Stage or Seconds, so delays and round stages can
// be checked one at a time.
struct RoundAttachmentsTest : testing::PlaygroundTest {
    BubbleTable table;
    int nestSounds = 0;

    void SetUp() override {
        PlaygroundTest::SetUp();
        BubbleScreen::Configure(ScreenFacts{});
        // The shell needs both named children and a collider: opening hides the closed child,
        // shows the open one and switches the collider off, and the metal test reads all three
        // from this object.
        settings.attachments[BubbleAttachment::METAL].prefab = [this] {
            ++made["metal"];
            engine::SceneObject* object = engine::SceneObject::Create("metal");
            for (const char* name : {MetalAttachment::ClosedName, MetalAttachment::OpenName}) {
                engine::SceneObject::Create(name)->SetParent(object);
            }
            object->AddComponent<engine::CircleCollider2D>();
            return object;
        };
        settings.attachments[BubbleAttachment::TREE_HOLE].prefab = [this] {
            ++made["tree-hole"];
            engine::SceneObject* object = engine::SceneObject::Create("tree-hole");
            engine::SceneObject* particle = engine::SceneObject::Create(TreeHoleAttachment::ParticleName);
            // With playOnAwake off, a playing particle system proves that a bullet change started
            // it, not the activation of its object.
            particle->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
            particle->SetParent(object);
            return object;
        };
        // GREEN, PINK and STONE take a copy of RED's settings so that the pools can build them.
        // The copies are made here, after the base SetUp, because the base fills in RED.
        settings.bubbles[BubbleColor::GREEN] = settings.bubbles[BubbleColor::RED];
        settings.bubbles[BubbleColor::PINK] = settings.bubbles[BubbleColor::RED];
        settings.bubbles[BubbleColor::STONE] = settings.bubbles[BubbleColor::RED];
        FieldServices::Get().PlaySound = [this](SoundId sound, int, int) {
            // The comparison adds 1 for the nest's sound and 0 for others, so unrelated sounds
            // played in a round don't disturb the count.
            nestSounds += sound == SoundId::NestPlayRound;
        };
        GameManager::Instance()->State = GameState::STARTED;
        // The table must be current before a test places bubbles or runs a stage. TearDown resets
        // the context again, since the table is a member and dies with the fixture.
        FieldContext::SetCurrentTable(&table);
        // A fixed seed makes draws from FieldRandom repeat from run to run, so a test with random
        // rounds gives the same result each time.
        FieldRandom::Seed(7);
    }
    void TearDown() override {
        // LoopManager is a single instance shared by all tests, so a pending loop event would
        // otherwise run on into the next one.
        LoopManager::Instance().CancelLoopEvent();
        FieldContext::Reset();
        PlaygroundTest::TearDown();
    }

    // The order matters: the bubble learns its cell first, then Initialize creates its
    // attachments, and only a finished bubble enters the table. Attachments can be looked up as
    // soon as this returns.
    BubbleComponent* Place(int row, int column, BubbleColor colour,
                           BubbleAttachment attachments = BubbleAttachment::None,
                           BubbleFlags flags = BubbleFlags::None) {
        BubbleComponent* bubble = Pools().RetrieveBubble(colour);
        Pools().SetLocation(*bubble, RowId(row, column));
        Pools().Initialize(*bubble, colour, BubbleColor{}, attachments, BubbleDecorator::None, flags);
        table.AddBubble(bubble);
        return bubble;
    }
    static void Stage(RoundLifecycle stage) { (void)RoundManager::Instance().SyncRoundState(stage); }
    void Seconds(float seconds) {
        // The small slack absorbs float rounding in the running sum, so a call doesn't take one
        // step too many: Seconds(0.25f) runs exactly five steps of 0.05.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            engine.Step(0.05);
        }
    }
    /// Empty rows below, so that the first rows lie above the visible band.
    void Deepen(int rows) {
        // The visible band follows the bottom of the table. With 40 rows, bubbles in rows 0 to 2
        // lie above it, while the same bubbles in a three-row table are on screen. A table that is
        // already deep enough is left as it is.
        while (table.Count() < rows) {
            table.AppendRow();
        }
    }
};

// Metal.

TEST_F(RoundAttachmentsTest, AClosedShellOpensAfterTheFirstPostEffectAndClosesAfterTheSecond) {
    // The MetalState flag makes the shell start closed. The flag on the bubble and the state of
    // the shell must change together, because the flood fill reads the flag.
    BubbleComponent* bubble = Place(0, 3, BubbleColor::RED, BubbleAttachment::METAL, BubbleFlags::MetalState);
    auto shell = bubble->FindAttach<MetalAttachment>();
    ASSERT_NE(shell, nullptr);
    auto* collider = shell->SceneObject()->GetComponent<engine::CircleCollider2D>();
    engine::SceneObject* closed = shell->SceneObject()->FindChild(MetalAttachment::ClosedName);
    EXPECT_TRUE(shell->IsBoomInterrupted());
    EXPECT_TRUE(closed->activeSelf());
    EXPECT_TRUE(collider->enabled());

    Stage(RoundLifecycle::PostEffect);
    EXPECT_FALSE(shell->IsBoomInterrupted());
    EXPECT_FALSE(bubble->HasFlag(BubbleFlags::MetalState)) << "the flood fill passes an open shell";
    EXPECT_FALSE(closed->activeSelf());
    EXPECT_TRUE(shell->SceneObject()->FindChild(MetalAttachment::OpenName)->activeSelf());
    EXPECT_FALSE(collider->enabled());

    Stage(RoundLifecycle::EndRound);
    EXPECT_FALSE(shell->IsBoomInterrupted()) << "only PostEffect toggles it";
    Stage(RoundLifecycle::PostEffect);
    EXPECT_TRUE(shell->IsBoomInterrupted());
    EXPECT_TRUE(bubble->HasFlag(BubbleFlags::MetalState));

    // Gone with its bubble, it toggles nothing any more.
    shell->Recycle(false, false, -1, false);
    // This third PostEffect would open the shell and clear the flag if the shell were still
    // registered: the first opened it, the second closed it. The flag staying set shows that
    // Recycle ended the registration.
    Stage(RoundLifecycle::PostEffect);
    EXPECT_TRUE(bubble->HasFlag(BubbleFlags::MetalState));
}

// Nest.

TEST(NestAttachment, ChoosesTheMostFrequentColourWithTheFirstCountedWinningATie) {
    struct Case {
        const char* name;
        std::vector<std::pair<BubbleColor, int>> counted;
        BubbleColor expected;
    };
    const Case cases[] = {
        {"red counted first, tie with blue", {{BubbleColor::RED, 2}, {BubbleColor::BLUE, 2}}, BubbleColor::RED},
        {"blue more often", {{BubbleColor::RED, 1}, {BubbleColor::BLUE, 3}}, BubbleColor::BLUE},
        {"nothing counted", {}, BubbleColor{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NestAttachment::MostFrequent(c.counted), c.expected);
    }
}

// The counted bubbles lie within two tiles of (0, 5). Expected are red 1 from (1, 4), blue 2 from
// (1, 5) and (0, 3), and yellow 1 from the second colour at (0, 3); the green bubble and the stone
// add nothing.
TEST_F(RoundAttachmentsTest, ANestCountsOtherPlainColoursAndSecondColoursSkippingSpecialKinds) {
    Place(1, 4, BubbleColor::RED);
    Place(1, 5, BubbleColor::BLUE);
    BubbleComponent* two = Place(0, 3, BubbleColor::BLUE);
    // A bubble with two colours counts once for each, so this one adds to both blue and yellow.
    two->ComposeColor = BubbleColor::YELLOW;
    Place(0, 6, BubbleColor::GREEN); // the nest's own colour: not counted
    BubbleComponent* stone = Place(2, 5, BubbleColor::STONE);
    stone->ComposeColor = BubbleColor::RED; // not a plain colour: skipped whole
    std::vector<int> cells;
    for (int id : BubbleExtension::GetTwoTilesNeighbours(0, 5)) {
        cells.push_back(id);
    }
    const auto counted = NestAttachment::CountColors(table, cells, BubbleColor::GREEN, BubbleColor{});
    // The order of the counted colours is not under test here, so they go into a set and only
    // blue's number is checked.
    std::set<BubbleColor> seen;
    int blue = 0;
    for (const auto& [colour, count] : counted) {
        seen.insert(colour);
        blue += colour == BubbleColor::BLUE ? count : 0;
    }
    EXPECT_EQ(seen, (std::set<BubbleColor>{BubbleColor::RED, BubbleColor::BLUE, BubbleColor::YELLOW}));
    EXPECT_EQ(blue, 2);
}

TEST_F(RoundAttachmentsTest, ANestTurnsToTheMostFrequentColourThenAlternatesWithARandomOne) {
    // Two red and two blue around the nest; red comes first in the neighbour order (bottom first).
    auto* nest = dynamic_cast<StaticBubbleComponent*>(Place(0, 5, BubbleColor::GREEN, BubbleAttachment::NEST));
    // Red and blue tie at two each, so the first change depends on the tie rule: the red bubbles
    // in row 1 are counted before the blue ones in row 0.
    Place(1, 4, BubbleColor::RED);
    Place(1, 5, BubbleColor::RED);
    Place(0, 4, BubbleColor::BLUE);
    Place(0, 6, BubbleColor::BLUE);
    auto handle = nest->FindAttach<NestAttachment>();
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(handle->IsRandom()) << "a new nest starts with the most frequent colour";

    Stage(RoundLifecycle::EndRound);
    EXPECT_EQ(nestSounds, 1);
    EXPECT_EQ(nest->ColorType, BubbleColor::GREEN) << "the colour changes 0.2 s later";
    // Five steps of 0.05 s carry the clock past the 0.2 s delay, after which the new colour must
    // be set and the rule switched to random.
    Seconds(0.25f);
    EXPECT_EQ(nest->ColorType, BubbleColor::RED);
    EXPECT_TRUE(handle->IsRandom());
    // The effect needs time to return to its pool before the next round asks for one. Without this
    // pause a second object could be made and the count at the end would be more than 1.
    Seconds(1.0f);

    std::set<BubbleColor> picked;
    // IsRandom is true on entry, so the twelve rounds are six random ones and six by frequency, in
    // turn. The colours are collected in a set because a single random round promises no
    // particular colour.
    for (int round = 0; round < 12; ++round) {
        Stage(RoundLifecycle::EndRound); // random, then most frequent, ...
        Seconds(1.0f);
        picked.insert(nest->ColorType);
    }
    EXPECT_TRUE(picked.contains(BubbleColor::BLUE)) << "the random rounds reach the other colour";
    EXPECT_EQ(Made("attach-skill-16"), 1) << "the skill effect goes back to its pool after each round";
}

// The nest's own colour isn't counted, so a nest with only red neighbours has nothing to choose
// from: no sound and no new colour. The switch between the two rules still happens, which keeps
// the alternation tied to rounds, not to changes.
TEST_F(RoundAttachmentsTest, ANestDoesNothingAmongItsOwnColourOrWhenThePaintSkippedIt) {
    auto* nest = Place(0, 5, BubbleColor::RED, BubbleAttachment::NEST);
    Place(1, 4, BubbleColor::RED);
    Place(0, 4, BubbleColor::RED);
    Stage(RoundLifecycle::EndRound);
    Seconds(1.0f);
    EXPECT_EQ(nestSounds, 0);
    EXPECT_EQ(nest->ColorType, BubbleColor::RED);
    EXPECT_TRUE(nest->FindAttach<NestAttachment>()->IsRandom()) << "the rule still alternates";

    // Blue is now the one neighbouring colour that differs from the nest's own, so a nest that is
    // free to change can be expected to turn blue.
    Place(0, 6, BubbleColor::BLUE);
    // The mark is kept by cell ID in LoopManager and lasts until the next StartLoop. While it is
    // set, EndRound leaves the nest's colour alone.
    LoopManager::Instance().PaintIgnore(nest->ID);
    Stage(RoundLifecycle::EndRound);
    Seconds(1.0f);
    EXPECT_EQ(nest->ColorType, BubbleColor::RED) << "a bubble the ripple painted keeps its colour";
    LoopManager::Instance().StartLoop(); // a new loop forgets what the last one painted
    Stage(RoundLifecycle::EndRound);
    Seconds(1.0f);
    EXPECT_EQ(nest->ColorType, BubbleColor::BLUE);
}

// Vine.

TEST_F(RoundAttachmentsTest, AVineGrowsOnlyAboveTheVisibleBandIntoNeighboursWithoutAttachments) {
    // Row 2 is even: its upper neighbours are (1, 4) and (1, 5).
    BubbleComponent* root = Place(2, 5, BubbleColor::RED, BubbleAttachment::VINE);
    BubbleComponent* left = Place(1, 4, BubbleColor::BLUE);
    // The ice blocks the upper right neighbour, so only the left one can take a vine and the
    // root's slot 1 must stay empty.
    BubbleComponent* right = Place(1, 5, BubbleColor::BLUE, BubbleAttachment::ICE);
    Place(0, 4, BubbleColor::YELLOW);
    Place(0, 5, BubbleColor::YELLOW);
    // Three rows all fit on screen. The assertion guards that premise, since the missing growth
    // below would otherwise prove nothing.
    ASSERT_TRUE(root->VisibleInScreen());
    Stage(RoundLifecycle::PostEffect);
    EXPECT_FALSE(left->ContainsAttachment(BubbleAttachment::VINE)) << "inside the visible band it waits";

    Deepen(40);
    ASSERT_FALSE(root->VisibleInScreen());
    Stage(RoundLifecycle::PostEffect);
    auto vine = root->FindAttach<VineAttachment>();
    auto grown = left->FindAttach<VineAttachment>();
    ASSERT_NE(grown, nullptr);
    EXPECT_FALSE(right->ContainsAttachment(BubbleAttachment::VINE)) << "a bubble with an attachment is passed";
    // Vines are linked both ways: NextNodes holds the upper left neighbour in slot 0 and the upper
    // right one in slot 1, LastNode points back, and Index names the slot in the parent. The links
    // are weak, so each is locked before use.
    EXPECT_EQ(vine->NextNodes[0].lock(), grown);
    EXPECT_EQ(vine->NextNodes[1].lock(), nullptr);
    EXPECT_EQ(grown->LastNode.lock(), vine);
    EXPECT_EQ(grown->Index, 0);
    EXPECT_TRUE(grown->Grown());
    // The variant follows the parity of the column: column 4 gives 0.
    EXPECT_EQ(grown->Variant(), 4 % 2);
    EXPECT_FALSE(left->ContainsAttachment(BubbleAttachment::MESH));
    EXPECT_FALSE(table.MeshSet().Contains(left->ID)) << "a grown vine anchors nothing";

    // The grown vine grows in its turn at the next PostEffect (row 1 is odd: up to (0, 4), (0, 5)).
    Stage(RoundLifecycle::PostEffect);
    EXPECT_TRUE(table.GetBubble(0, 4)->ContainsAttachment(BubbleAttachment::VINE));
    EXPECT_TRUE(table.GetBubble(0, 5)->ContainsAttachment(BubbleAttachment::VINE));
    // (0, 5) is the upper right neighbour of (1, 4), so its vine sits in slot 1 of the vine it
    // grew from.
    EXPECT_EQ(grown->NextNodes[1].lock()->Index, 1);
}

TEST_F(RoundAttachmentsTest, AVineThatGrowsDownwardsTakesTheLowerNeighboursSecondSlotFirst) {
    Deepen(40);
    // Row 1 is odd, so the cells below (1, 5) are (2, 5) and (2, 6). Only (2, 6), the lower right
    // one, holds a bubble, and its vine must land in slot 1.
    BubbleComponent* root = Place(1, 5, BubbleColor::RED, BubbleAttachment::VINE, BubbleFlags::VineGrowBottom);
    BubbleComponent* lowRight = Place(2, 6, BubbleColor::BLUE);
    Stage(RoundLifecycle::PostEffect);
    auto vine = root->FindAttach<VineAttachment>();
    auto grown = lowRight->FindAttach<VineAttachment>();
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(vine->NextNodes[1].lock(), grown) << "BottomRight is slot 1";
    EXPECT_TRUE(lowRight->HasFlag(BubbleFlags::VineGrowBottom)) << "the direction is handed on";
    EXPECT_EQ(grown->Variant(), 0);
}

// Two PostEffect stages build a branch of three vines, since growth moves up one row per stage:
// (2, 5), then (1, 4), then (0, 4). Recycling the root has to reach the last of them through the
// links.
TEST_F(RoundAttachmentsTest, RemovingARootVineRemovesItsBranchAndItsAnchor) {
    Deepen(40);
    BubbleComponent* root = Place(2, 5, BubbleColor::RED, BubbleAttachment::VINE);
    BubbleComponent* left = Place(1, 4, BubbleColor::BLUE);
    BubbleComponent* top = Place(0, 4, BubbleColor::YELLOW);
    ASSERT_TRUE(table.MeshSet().Contains(root->ID)) << "a root vine's cell anchors the field";
    Stage(RoundLifecycle::PostEffect);
    Stage(RoundLifecycle::PostEffect);
    ASSERT_TRUE(top->ContainsAttachment(BubbleAttachment::VINE));
    // The count is taken before the removal so that the difference covers only this branch: root,
    // left and top make 3. Three new objects also mean that the effects were out at the same time,
    // none reused from the pool.
    const int explosions = Made("attach-explosion-4096");

    root->FindAttach<VineAttachment>()->Recycle(true, true, -1, false);
    EXPECT_FALSE(left->ContainsAttachment(BubbleAttachment::VINE));
    EXPECT_FALSE(top->ContainsAttachment(BubbleAttachment::VINE)) << "the whole branch goes";
    EXPECT_FALSE(table.MeshSet().Contains(root->ID));
    EXPECT_EQ(Made("attach-explosion-4096") - explosions, 3) << "each vine with its effect";
    EXPECT_EQ(root->FindAttach<VineAttachment>(), nullptr);
}

// The opposite direction to removing a root: the parent's slot must no longer lead to the removed
// vine, while the root and its anchor stay.
TEST_F(RoundAttachmentsTest, RemovingAGrownVineUnlinksItFromTheVineItGrewFrom) {
    Deepen(40);
    BubbleComponent* root = Place(2, 5, BubbleColor::RED, BubbleAttachment::VINE);
    BubbleComponent* left = Place(1, 4, BubbleColor::BLUE);
    Stage(RoundLifecycle::PostEffect);
    auto vine = root->FindAttach<VineAttachment>();
    left->FindAttach<VineAttachment>()->Recycle(false, false, -1, false);
    EXPECT_EQ(vine->NextNodes[0].lock(), nullptr);
    EXPECT_TRUE(table.MeshSet().Contains(root->ID)) << "the root still anchors";
}

// Tree hole.

TEST_F(RoundAttachmentsTest, ATreeHoleTakesEachNewBulletColourAndIgnoresOthers) {
    BubbleComponent* bubble = Place(0, 2, BubbleColor::RED, BubbleAttachment::TREE_HOLE);
    auto hole = bubble->FindAttach<TreeHoleAttachment>();
    ASSERT_NE(hole, nullptr);
    engine::SceneObject* particle = hole->SceneObject()->FindChild(TreeHoleAttachment::ParticleName);
    EXPECT_FALSE(particle->activeSelf());
    // The second colour is set only so that the event has something to clear: a bullet colour
    // replaces both colours of the bubble, not just the first.
    bubble->ComposeColor = BubbleColor::YELLOW;

    EventBus::Instance().PostEvent<int>(Events::ID_CHANGE_BULLET, BubbleColorExtension::BLUE_VALUE);
    EXPECT_EQ(bubble->ColorType, BubbleColor::BLUE);
    EXPECT_EQ(bubble->ComposeColor, BubbleColor{}) << "no second colour";
    EXPECT_TRUE(particle->activeSelf());
    EXPECT_TRUE(particle->GetComponent<engine::ParticleSystem>()->isPlaying());

    // 0 and 8 lie directly outside the accepted range and so test both of its edges. The values
    // are posted after a valid BLUE, which has to survive all four.
    for (int bad : {0, 8, BubbleColorExtension::RANDOM_VALUE, -3}) {
        EventBus::Instance().PostEvent<int>(Events::ID_CHANGE_BULLET, bad);
    }
    EXPECT_EQ(bubble->ColorType, BubbleColor::BLUE) << "no colour outside 1 to 7 is taken";

    hole->Recycle(false, false, -1, false);
    EXPECT_FALSE(hole->IsListening());
    // GREEN is a colour the hole would accept, so the unchanged bubble shows that the listener is
    // gone and not that the range check refused the value.
    EventBus::Instance().PostEvent<int>(Events::ID_CHANGE_BULLET, BubbleColorExtension::GREEN_VALUE);
    EXPECT_EQ(bubble->ColorType, BubbleColor::BLUE);
}

TEST_F(RoundAttachmentsTest, ATreeHoleOnASpecialBubbleOnlyLogs) {
    // The Dynamic style makes the pool hand out a bubble that is not a StaticBubbleComponent. It
    // must be set before RetrieveBubble, which picks the kind from these settings.
    settings.bubbles[BubbleColor::THREE_SHOOTS].style = BubbleStyle::Dynamic;
    BubbleComponent* bubble = Pools().RetrieveBubble(BubbleColor::THREE_SHOOTS);
    Pools().SetLocation(*bubble, RowId(0, 1));
    Pools().Initialize(*bubble, BubbleColor::THREE_SHOOTS, BubbleColor{}, BubbleAttachment::TREE_HOLE,
                       BubbleDecorator::None, BubbleFlags::None);
    auto hole = bubble->FindAttach<TreeHoleAttachment>();
    ASSERT_NE(hole, nullptr);
    // The attachment still exists on such a bubble. It reports the error and never registers, so
    // the valid BLUE posted below changes nothing.
    EXPECT_FALSE(hole->IsListening());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, TreeHoleAttachment::NotStaticError));
    EventBus::Instance().PostEvent<int>(Events::ID_CHANGE_BULLET, BubbleColorExtension::BLUE_VALUE);
    EXPECT_EQ(bubble->ColorType, BubbleColor::THREE_SHOOTS);
}

} // namespace
} // namespace game
