// The furnace and its lava drop, the dolphin's membranes, the mud splash and the silo's blast, on
// the playground pools with a small board.

#include "engine/media/SkeletonAnimation.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/effects/PlaygroundFixture.h"
#include "game/effects/attachments/AttachmentKinds.h"
#include "game/effects/attachments/MudEffect.h"
#include "game/effects/follow/DolphinBubble.h"
#include "game/effects/follow/FieldBlastOperators.h"
#include "game/effects/follow/FurnaceBubble.h"
#include "game/effects/pools/Magma.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// Dolphin and furnace templates carry their real components, so the tests can cast placed bubbles
// to them and dispatch round stages directly. The lava drop and the mud splash are built by hand
// with just the parts that their scripts use.
struct RoundStageEffects : testing::PlaygroundTest {
    BubbleTable table;

    void SetUp() override {
        PlaygroundTest::SetUp();
        BubbleConfig& dolphin = settings.bubbles[BubbleColor::DOLPHIN];
        dolphin.style = BubbleStyle::Dynamic;
        dolphin.bubble = Template<DolphinBubble>("bubble-DOLPHIN");
        settings.bubbles[BubbleColor::FURNACE].bubble = Template<FurnaceBubble>("bubble-FURNACE");
        settings.bubbles[BubbleColor::FURNACE].skill = [this] {
            ++made["lava-drop"];
            engine::SceneObject* object = engine::SceneObject::Create("lava-drop");
            object->SetLayer(2);
            // A kinematic body with a trigger collider reports touches without being pushed by
            // them, so the drop can meet two bubbles and keep its course.
            object->AddComponent<engine::Rigidbody2D>()->SetIsKinematic(true);
            auto* trigger = object->AddComponent<engine::CircleCollider2D>();
            trigger->radius = 0.1f;
            trigger->isTrigger = true;
            engine::SceneObject* glow = engine::SceneObject::Create("glow");
            auto* particles = glow->AddComponent<engine::ParticleSystem>();
            // The glow loops and would not stop by itself. It is handed to Magma through Effects,
            // which is why the component is added after the particles exist.
            particles->loop = true;
            glow->SetParent(object);
            object->AddComponent<Magma>()->Effects.emplace_back(particles);
            return object;
        };
        settings.attachments[BubbleAttachment::MUD].explosion = [this] {
            ++made["mud-splash"];
            engine::SceneObject* object = engine::SceneObject::Create("mud-splash");
            auto* skeleton = object->AddComponent<engine::SkeletonAnimation>();
            // The hide animation lasts 0.25 s, so the tests wait 0.3 s before they expect the
            // splash to be back in its pool.
            skeleton->durations[MudEffect::HideAnimation] = 0.25f;
            object->AddComponent<MudEffect>();
            return object;
        };
        GameManager::Instance()->State = GameState::STARTED;
        FieldContext::SetCurrentTable(&table);
        // LoopManager outlives each test, so a loop that is still pending is cancelled both before
        // and after.
        LoopManager::Instance().CancelLoopEvent();
    }
    void TearDown() override {
        LoopManager::Instance().CancelLoopEvent();
        FieldContext::Reset();
        PlaygroundTest::TearDown();
    }

    BubbleComponent* Place(int row, int column, BubbleColor colour) {
        BubbleComponent* bubble = Pools().RetrieveBubble(colour);
        Pools().SetLocation(*bubble, CellExtension::RowId(row, column));
        Pools().Initialize(*bubble, colour, BubbleColor{}, BubbleAttachment::None, BubbleDecorator::None,
                           BubbleFlags::None);
        table.AddBubble(bubble);
        return bubble;
    }
    /// A plain bubble with a collider at a world position, outside the table's geometry.
    BubbleComponent* Target(engine::Vector3 at, BubbleColor colour = BubbleColor::RED) {
        // The tag and the collider are set by hand because this bubble skips Initialize and the
        // table. Its position is free, which lets a test put it exactly in or out of a drop's way.
        StaticBubbleComponent* bubble = Pools().RetrieveStaticBubble();
        bubble->ColorType = colour;
        bubble->gameObject()->SetTag("BubbleComponent");
        bubble->gameObject()->SetPosition(at);
        bubble->gameObject()->AddComponent<engine::CircleCollider2D>()->radius = 0.33f;
        return bubble;
    }
    // Takes a drop straight from the furnace's skill pool, without a furnace. The chain may be
    // null when a test doesn't care about the end of the drop.
    Magma* Drop(engine::Vector3 at, Chain* chain) {
        engine::SceneObject* object = Pools().RetrieveBubbleSkill(BubbleColor::FURNACE);
        object->SetActive(true);
        auto* magma = object->GetComponent<Magma>();
        magma->Initialize(nullptr, chain);
        object->SetPosition(at);
        return magma;
    }
    void Seconds(float seconds) {
        // The steps are finer than in the other fixtures, because the dolphin test checks moments
        // only 0.03 s apart. The slack again keeps rounding from adding a step.
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) {
            engine.Step(0.01);
        }
    }
};

// Silo.

TEST(SiloFollowOperator, ListsUpToThreeCellsAlongEachDiagonalInsideTheField) {
    using CellExtension::RowId;
    struct Case {
        const char* name;
        int id;
        std::vector<int> cells;
    };
    // Cells come diagonal by diagonal, nearest first: up left, up right, down left, down right. A
    // diagonal that leaves the field just ends, so the corner (0, 0) has only its way down right,
    // and (1, 5) gives 1 + 1 + 3 + 3 = 8 cells.
    const Case cases[] = {
        {"top-left corner", RowId(0, 0), {RowId(1, 0), RowId(2, 1), RowId(3, 1)}},
        {"top-right corner", RowId(0, 10), {RowId(1, 9), RowId(2, 9), RowId(3, 8)}},
        {"row 1: one cell up each way",
         RowId(1, 5),
         {RowId(0, 5), RowId(0, 6), RowId(2, 5), RowId(3, 4), RowId(4, 4), RowId(2, 6), RowId(3, 6), RowId(4, 7)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twelve is the upper limit: four diagonals of three cells each.
        const CellArray<12> cells = SiloFollowOperator::DiagonalCells(c.id);
        EXPECT_EQ(std::vector<int>(cells.begin(), cells.end()), c.cells);
    }
}

// Mud.

TEST_F(RoundStageEffects, AMudSplashLivesThreePostEffectStages) {
    auto* splash = dynamic_cast<MudEffect*>(Pools().RetrieveAttachmentExplose(BubbleAttachment::MUD));
    ASSERT_NE(splash, nullptr);
    splash->Initialize(3);
    auto* skeleton = splash->gameObject()->GetComponent<engine::SkeletonAnimation>();
    EXPECT_EQ(skeleton->Current(0)->name, MudEffect::ShowAnimation);
    for (int stage = 1; stage <= 3; ++stage) {
        // Living is checked before each stage, so the splash must still live after two stages and
        // be finished right after the third.
        EXPECT_TRUE(splash->Living()) << stage;
        RoundManager::Instance().SyncRoundState(RoundLifecycle::PostEffect);
    }
    EXPECT_FALSE(splash->Living());
    EXPECT_EQ(skeleton->Current(0)->name, MudEffect::HideAnimation);
    // The object stays active while the hide animation plays. Switching it off with the last turn
    // would cut the animation short.
    EXPECT_TRUE(splash->gameObject()->activeSelf());
    Seconds(0.3f);
    EXPECT_FALSE(splash->gameObject()->activeSelf()); // back in its pool
    RoundManager::Instance().SyncRoundState(RoundLifecycle::PostEffect);
    // A splash that still listened would count below zero here, which would also spoil its next
    // use from the pool.
    EXPECT_EQ(splash->LiveTurns(), 0); // no longer counting
}

TEST_F(RoundStageEffects, ANewLevelDestroysAMudSplashAtOnce) {
    auto* splash = dynamic_cast<MudEffect*>(Pools().RetrieveAttachmentExplose(BubbleAttachment::MUD));
    ASSERT_NE(splash, nullptr);
    splash->Initialize(3);
    // Two of the three turns are used up, so one is left when the new level arrives and the end
    // can't come from the count.
    RoundManager::Instance().SyncRoundState(RoundLifecycle::PostEffect);
    RoundManager::Instance().SyncRoundState(RoundLifecycle::PostEffect);
    EventBus::Instance().PostEvent<bool>(Events::ID_NEW_LEVEL, false);
    EXPECT_FALSE(splash->Living());
    Seconds(0.3f);
    EXPECT_FALSE(splash->gameObject()->activeSelf());
    // It is unregistered: later stages and levels leave it alone.
    EventBus::Instance().PostEvent<bool>(Events::ID_NEW_LEVEL, false);
    RoundManager::Instance().SyncRoundState(RoundLifecycle::PostEffect);
    // 3 - 2 = 1: neither the new level nor the stage after it took another turn.
    EXPECT_EQ(splash->LiveTurns(), 1);
}

// Lava drop.

TEST_F(RoundStageEffects, ALavaDropTouchingTwoBubblesBurstsBothAndEndsItsChain) {
    Chain& chain = LoopManager::Instance().StartLoop().DefaultChain().StartNewChain();
    bool ended = false; // a pooled chain opens again once its loop is done: listen instead
    chain.OnCompleted([&ended] { ended = true; });
    BubbleComponent* left = Target({-0.3f, 0, 0}, BubbleColor::RED);
    BubbleComponent* right = Target({0.3f, 0, 0}, BubbleColor::BLUE);
    // The drop falls midway between the bubbles. With radii 0.1 and 0.33 it touches at a distance
    // of 0.43, and with 0.3 sideways that is at a height of about 0.31, the same for both. A drop
    // that stopped at its first touch would leave one bubble hanging.
    Magma* drop = Drop({0, 0.5f, 0}, &chain);
    Seconds(0.1f);
    EXPECT_TRUE(drop->Recycled());
    EXPECT_NE(left->State, BubbleState::HANG);
    EXPECT_NE(right->State, BubbleState::HANG);
    EXPECT_EQ(Made("furnace-explosion-red"), 1);
    EXPECT_EQ(Made("furnace-explosion-blue"), 1);
    // The bursts changed the field, so the loop's data must be marked.
    EXPECT_TRUE(LoopManager::Instance().DataDirty());
    EXPECT_FALSE(drop->gameObject()->activeSelf()); // back in the furnace's pool
    Seconds(0.5f);
    EXPECT_TRUE(ended);
    Seconds(0.3f); // the splashes go back 0.7 s after the drop
    // The mark sits in the shared LoopManager, so it is cleared here and doesn't reach the next
    // test.
    LoopManager::Instance().MakeDataClearly();
}

TEST_F(RoundStageEffects, ALavaDropWithNothingBelowFadesThenEndsItsChain) {
    Chain& chain = LoopManager::Instance().StartLoop().DefaultChain().StartNewChain();
    bool ended = false;
    chain.OnCompleted([&ended] { ended = true; });
    // There is no bubble in this test, so the drop finds nothing below and starts to fade within
    // the first steps.
    Magma* drop = Drop({5, 0, 0}, &chain);
    Seconds(0.05f);
    EXPECT_TRUE(drop->Fading());
    EXPECT_TRUE(console.Contains(Magma::FadeOutLog));
    EXPECT_FALSE(drop->Recycled());
    // The chain has to stay open during the fade; it ends only after the drop has been recycled.
    EXPECT_FALSE(ended);
    Seconds(0.5f);
    EXPECT_TRUE(drop->Recycled());
    Seconds(0.1f);
    EXPECT_TRUE(ended);
    int fadeLogs = 0;
    // Contains only tells that the message appeared. Counting the lines shows that later steps
    // without a hit don't start the fade again.
    for (const auto& line : console.Lines()) {
        fadeLogs += line.text.find(Magma::FadeOutLog) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(fadeLogs, 1); // one fade per drop, however many steps miss
}

TEST_F(RoundStageEffects, ALavaDropAboveY8StaysOpaqueUntilItPassesIt) {
    // The drop starts 0.5 above the limit. It is still above it after 0.02 s and has passed it by
    // 0.12 s.
    Magma* drop = Drop({0, 8.5f, 0}, nullptr);
    auto* sprite = drop->gameObject()->GetComponent<engine::SpriteRenderer>();
    Target({0, -20, 0}); // something far below keeps it from fading out
    Seconds(0.02f);
    EXPECT_FLOAT_EQ(drop->FadeProgress(), 0);
    Seconds(0.1f); // below 8 now
    EXPECT_GT(drop->FadeProgress(), 0);
    // The alpha is checked only if the drop has a sprite; FadeProgress decides the test in either
    // case.
    if (sprite != nullptr) {
        EXPECT_LT(sprite->color.a, 1);
    }
}

// Furnace.

TEST_F(RoundStageEffects, AFurnaceAboveTheVisibleRowsSpillsNothing) {
    // Thirty rows put row 0 above the visible band and row 29 inside it. The two end cells are
    // then cleared to make room for the furnaces.
    for (int row = 0; row < 30; ++row) {
        Place(row, 5, BubbleColor::RED);
    }
    table.ClearBubble(CellExtension::RowId(0, 5));
    table.ClearBubble(CellExtension::RowId(29, 5));
    BubbleComponent* hidden = Place(0, 5, BubbleColor::FURNACE);
    RoundManager::Instance().SyncRoundState(RoundLifecycle::PostSkill);
    // The hidden furnace is tested alone first, so HasPostSkills can't be true because of the
    // visible one.
    EXPECT_FALSE(LoopManager::Instance().HasPostSkills());
    EXPECT_FALSE(dynamic_cast<FurnaceBubble*>(hidden)->Subscribed());

    auto* shown = dynamic_cast<FurnaceBubble*>(Place(29, 5, BubbleColor::FURNACE));
    RoundManager::Instance().SyncRoundState(RoundLifecycle::PostSkill);
    EXPECT_TRUE(shown->Subscribed());
    EXPECT_TRUE(LoopManager::Instance().HasPostSkills());
    shown->gameObject()->SetActive(false); // disabled: it lets go of the post-skill loop
    EXPECT_FALSE(LoopManager::Instance().HasPostSkills());
}

TEST_F(RoundStageEffects, AFurnaceSpillsItsDropOnTheExtraChainOfThePostSkillLoop) {
    auto* furnace = dynamic_cast<FurnaceBubble*>(Place(2, 5, BubbleColor::FURNACE));
    BubbleLoop& loop = LoopManager::Instance().StartLoop();
    furnace->Dispatch(RoundLifecycle::PostSkill);
    // Dispatch only subscribed the furnace; this call starts the spill. The furnace unsubscribes
    // at once, but its drop appears only when its animation is over.
    LoopManager::Instance().ExecutePostSkill(loop.DefaultChain().Transaction());
    EXPECT_FALSE(furnace->Subscribed());
    EXPECT_EQ(Made("lava-drop"), 0);
    // The three parts add up to 0.25 + 0.49 + 0.45 = 1.19 s.
    Seconds(0.25f + 7 * 0.07f + 0.45f); // the squash, the wobble and the stretch
    EXPECT_EQ(Made("lava-drop"), 1);
    EXPECT_FALSE(LoopManager::Instance().HasPostSkills());
}

// Dolphin.

TEST_F(RoundStageEffects, ADolphinWithoutTargetsCompletesAtOnce) {
    auto* dolphin = dynamic_cast<DolphinBubble*>(Place(2, 5, BubbleColor::DOLPHIN));
    // Nothing else is on the board to wrap, so the returned semaphore must already be complete, or
    // the round stage would wait for a membrane that never flies.
    EXPECT_TRUE(dolphin->Dispatch(RoundLifecycle::PostEffect)->IsCompleted());
}

TEST_F(RoundStageEffects, ADolphinWrapsTwoBubblesAt0Point25And0Point65Seconds) {
    auto* dolphin = dynamic_cast<DolphinBubble*>(Place(2, 5, BubbleColor::DOLPHIN));
    BubbleComponent* a = Place(3, 2, BubbleColor::RED);
    BubbleComponent* b = Place(3, 8, BubbleColor::BLUE);
    // Counts both bubbles together, because the test doesn't fix which of the two is wrapped
    // first.
    auto wrapped = [&] {
        return (a->ContainsAttachment(BubbleAttachment::MEMBRANE) ? 1 : 0) +
               (b->ContainsAttachment(BubbleAttachment::MEMBRANE) ? 1 : 0);
    };
    SemaphorePtr stage = dolphin->Dispatch(RoundLifecycle::PostEffect);
    EXPECT_FALSE(stage->IsCompleted());
    // The waits add up to 0.24, 0.27, 0.64 and 0.67 s, which puts one check just before and one
    // just after each of the two moments, 0.25 s and 0.65 s.
    Seconds(0.24f);
    EXPECT_EQ(wrapped(), 0);
    Seconds(0.03f);
    EXPECT_EQ(wrapped(), 1);
    Seconds(0.37f);
    EXPECT_EQ(wrapped(), 1);
    Seconds(0.03f);
    EXPECT_EQ(wrapped(), 2);
    EXPECT_FALSE(stage->IsCompleted()); // the membranes are still flying
    // The stage completes only when the flights are over, not when the last bubble is wrapped, so
    // the next stage can't start under flying membranes.
    Seconds(3.0f);
    EXPECT_TRUE(stage->IsCompleted());
}

} // namespace
} // namespace game
