/*
 * Puts treasures, fire power, static electricity and colour effects on pooled bubbles and checks
 * what becomes of each when its bubble falls, bursts or is recycled, or when the electricity runs
 * out. A recycled treasure asks the CALL_GAME_LOC call for its goal, flies there as a tween and
 * posts ID_GEM_COLLECTED, which the fixture counts in gems. Static electricity is driven by
 * EndRound stages instead of time, and marks LoopManager's data when it ends. The flight needs a
 * running play, so SetUp starts the game and matches the session ids before any bubble is made.
 */
#include "game/effects/decorators/BubbleDecorators.h"

#include "../PlaygroundFixture.h"
#include "engine/tween/Tweens.h"
#include "game/effects/decorators/TreasureComponent.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game::testing {
namespace {

// Bubbles made here are not added to the table. The table is needed for its adhesion set, which
// static electricity changes through FieldContext.
struct DecoratorTest : PlaygroundTest {
    BubbleTable table;
    int gems = 0;
    ScopedEventConnection gemCounter;
    // The callback registered in SetUp reads this member when it is called, so a test can move the
    // goal as long as it does so before the flight starts.
    engine::Vector3 goal{0, 6, 0};

    void SetUp() override {
        PlaygroundTest::SetUp();
        settings.decorators[BubbleDecorator::Electricity].active = Template<StaticElectricity>("electricity-active");
        GameManager::Instance()->State = GameState::STARTED;
        GameManager::GameData().SessionId = 0; // the last shot belongs to this play
        LoopManager::Instance().LoopSessionId = 0;
        FieldContext::SetCurrentTable(&table);
        gemCounter =
            EventBus::Instance().Register<>(Events::ID_GEM_COLLECTED, EventCallback<>::From([this] { ++gems; }));
        EventBus::Instance().EnableCall(Events::CALL_GAME_LOC, Call<engine::Vector3>::From([this] { return goal; }));
    }
    void TearDown() override {
        // The call captures the fixture, so it has to be disabled before the fixture goes away.
        EventBus::Instance().DisableCall(Events::CALL_GAME_LOC);
        FieldContext::Reset();
        PlaygroundTest::TearDown();
    }
    StaticBubbleComponent* Bubble(int id, engine::Vector3 at = {}) {
        StaticBubbleComponent* bubble = Pools().RetrieveStaticBubble();
        bubble->SetID(id);
        bubble->gameObject()->SetPosition(at);
        return bubble;
    }
    // The treasure is moved to the bubble before it is attached, so its later flight starts where
    // the bubble hangs.
    TreasureComponent* Treasure(BubbleComponent* bubble) {
        TreasureComponent* treasure = TreasureComponent::Create(&Pools(), 3);
        treasure->Move(bubble->gameObject()->position());
        bubble->AddDecorator(treasure);
        return treasure;
    }
    void Seconds(float seconds) {
        // 0.125 has an exact float value, so the sum carries no rounding error and no slack is
        // needed: Seconds(1.0f) takes 8 steps and Seconds(0.5f) takes 4.
        for (float t = 0; t < seconds; t += 0.125f) {
            engine.Step(0.125);
        }
    }
};

TEST_F(DecoratorTest, ATreasureBubbleBurstsWhereItHangsAndItsGemFliesToTheGoal) {
    StaticBubbleComponent* bubble = Bubble(3, {-1, 2, 0});
    TreasureComponent* treasure = Treasure(bubble);
    EXPECT_TRUE(bubble->ContainsDecorator(BubbleDecorator::Treasure));
    // False means that the bubble doesn't fall: a treasure bubble is destroyed in place, which
    // also recycles its treasure and starts the gem's flight.
    EXPECT_FALSE(bubble->StartFalling(1));
    EXPECT_EQ(bubble->State, BubbleState::BOOM); // destroyed where it hangs, with the falling score
    EXPECT_FALSE(bubble->ContainsDecorator(BubbleDecorator::Treasure));
    EXPECT_EQ(treasure->SpriteRenderer(), nullptr); // the template has no sprite: nothing to paint
    // The two checks bracket the length of the flight: not collected after 1.0 s, collected by 1.5
    // s.
    Seconds(1.0f);
    EXPECT_EQ(gems, 0);
    Seconds(0.5f);
    EXPECT_EQ(gems, 1);
    EXPECT_FALSE(engine::Tweens::IsTweening(treasure->gameObject()));
}

TEST_F(DecoratorTest, TheGemCurvesTowardsTheMiddleOfTheScreen) {
    struct Case {
        float x;
        bool curvesRight;
    } cases[] = {{-1, true}, {0, true}, {1, false}};
    // Start and goal share the same x, so a straight flight would never leave it and a shift of
    // more than 0.1 must come from the curve. A gem at x = 0 has no nearer side and is expected to
    // bend right.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        goal = {c.x, 6, 0};
        StaticBubbleComponent* bubble = Bubble(3, {c.x, 2, 0});
        TreasureComponent* treasure = Treasure(bubble);
        engine::SceneObject* object = treasure->gameObject();
        treasure->Recycle(false);
        float lowest = c.x, highest = c.x;
        // Twelve steps of 0.125 s make 1.5 s, enough for the whole flight. Both extremes are
        // tracked because the gem comes back to its starting x at the goal.
        for (int i = 0; i < 12; ++i) {
            engine.Step(0.125);
            lowest = std::min(lowest, object->position().x);
            highest = std::max(highest, object->position().x);
        }
        if (c.curvesRight) {
            EXPECT_GT(highest, c.x + 0.1f);
        } else {
            EXPECT_LT(lowest, c.x - 0.1f);
        }
    }
}

// A tween can end early when all tweens are killed. The gem must still be counted then, exactly
// once, and the scale put back, because the pooled object would otherwise start its next use
// enlarged.
TEST_F(DecoratorTest, AKilledFlightCollectsOnceAndResetsTheScale) {
    StaticBubbleComponent* bubble = Bubble(3);
    TreasureComponent* treasure = Treasure(bubble);
    engine::SceneObject* object = treasure->gameObject();
    EXPECT_TRUE(GameManager::Instance()->TheSessionPlaying());
    treasure->Recycle(false);
    EXPECT_TRUE(engine::Tweens::IsTweening(object));
    engine.Step(0.125);
    EXPECT_GT(object->localScale.x, 1.0f);
    engine::Tweens::KillAll();
    EXPECT_EQ(gems, 1);
    EXPECT_FLOAT_EQ(object->localScale.x, 1.0f);
    // Two more seconds exceed the full flight, so a completion that was still pending would show
    // up as a second gem.
    Seconds(2);
    EXPECT_EQ(gems, 1);
}

TEST_F(DecoratorTest, OutsideThePlayTheTreasureGoesStraightBack) {
    StaticBubbleComponent* bubble = Bubble(3);
    TreasureComponent* treasure = Treasure(bubble);
    // The state changes before Recycle, since Recycle is where the treasure chooses between flying
    // and going straight back.
    GameManager::Instance()->State = GameState::DEFEAT;
    treasure->Recycle(false);
    EXPECT_FALSE(engine::Tweens::IsTweening(treasure->gameObject()));
    Seconds(2);
    EXPECT_EQ(gems, 0);
}

TEST_F(DecoratorTest, AFirePowerBubbleDropsItsFirePowerSilentlyAndFalls) {
    StaticBubbleComponent* bubble = Bubble(3);
    // Constructing the decorator already takes an object from the pool and parents it to the
    // bubble. AddDecorator then only makes the bubble responsible for it.
    auto fire = std::make_shared<FirePowerDecorator>(bubble);
    engine::Handle<engine::SceneObject> object(fire->GetSceneObject());
    ASSERT_NE(object.Get(), nullptr);
    EXPECT_EQ(object.Get()->parent(), bubble->gameObject());
    bubble->AddDecorator(fire);
    EXPECT_TRUE(bubble->StartFalling(1));
    EXPECT_EQ(bubble->State, BubbleState::FALLING);
    EXPECT_FALSE(bubble->ContainsDecorator(BubbleDecorator::FirePower));
    EXPECT_EQ(fire->GetSceneObject(), nullptr);
    // Getting the same object from the pool again is the proof that it was returned; a pool
    // without it would have to hand out a different one.
    EXPECT_EQ(Pools().RetrieveDecorator(BubbleDecorator::FirePower), object.Get()); // back in its pool
}

TEST_F(DecoratorTest, AnExplodingBubbleHandsItsFirePowerToTheSkill) {
    StaticBubbleComponent* bubble = Bubble(3);
    auto fire = std::make_shared<FirePowerDecorator>(bubble);
    bubble->AddDecorator(fire);
    // Unlike a fall, an explosion clears the bubble's decorators but leaves the fire power its
    // object. The shared pointer held here keeps the decorator alive after the bubble has let go
    // of it.
    bubble->RecycleDecorators(true);
    EXPECT_EQ(bubble->Decorators, BubbleDecorator::None);
    EXPECT_EQ(bubble->DecoratorCount(), 0);
    ASSERT_NE(fire->GetSceneObject(), nullptr); // kept for the hang skill
    fire->Detach();
    EXPECT_EQ(fire->GetSceneObject()->parent(), nullptr);
}

// Electricity survives three EndRound stages and ends on the fourth: the shot that charged it plus
// three more. On a bubble that also has fire power, cell 14 stays in the adhesion set after the
// electricity is gone.
TEST_F(DecoratorTest, StaticElectricityHoldsForTheChargingShotAndThreeMore) {
    struct Case {
        bool firePower;
        bool anchoredAfter;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firePower);
        LoopManager& loops = LoopManager::Instance();
        loops.MakeDataClearly();
        // Reads the dirty mark and clears it, so each call reports only what changed since the one
        // before.
        auto modified = [&loops] {
            const bool dirty = loops.DataDirty();
            loops.MakeDataClearly();
            return dirty ? 1 : 0;
        };
        StaticBubbleComponent* bubble = Bubble(14);
        if (c.firePower) {
            bubble->AddDecorator(std::make_shared<FirePowerDecorator>(bubble));
        }
        engine::SceneObject* object = Pools().RetrieveDecoratorActive(BubbleDecorator::Electricity);
        auto* electricity = object->GetComponent<StaticElectricity>();
        electricity->SetStaticElectricity(bubble);
        EXPECT_TRUE(table.AdhesionSet().Contains(14));
        EXPECT_TRUE(bubble->ContainsDecorator(BubbleDecorator::Electricity));
        for (int shot = 1; shot <= 3; ++shot) {
            RoundManager::Instance().SyncRoundState(RoundLifecycle::EndRound);
            EXPECT_TRUE(bubble->ContainsDecorator(BubbleDecorator::Electricity));
        }
        RoundManager::Instance().SyncRoundState(RoundLifecycle::EndRound); // shot 4
        EXPECT_FALSE(bubble->ContainsDecorator(BubbleDecorator::Electricity));
        EXPECT_EQ(table.AdhesionSet().Contains(14), c.anchoredAfter);
        EXPECT_EQ(modified(), 1); // the field changed: the loop's data is marked
        // A fifth stage must find nothing left to do: if the expired electricity still reacted,
        // the loop's data would be marked again.
        RoundManager::Instance().SyncRoundState(RoundLifecycle::EndRound);
        EXPECT_EQ(modified(), 0);
        // Both cases use cell 14 of the same table, so the anchor that fire power leaves behind is
        // taken out before another case could see it.
        table.RemoveAdhesionBubble(14);
    }
}

TEST_F(DecoratorTest, AColourEffectFollowsItsBubbleAndGoesBackToItsPool) {
    // The fixture has no colour effect for PINK, and the factory answers with null instead of an
    // empty decorator, so callers have to check.
    EXPECT_EQ(BubbleEffect::FromBubbleColor(&Pools(), BubbleColor::PINK), nullptr);
    auto effect = BubbleEffect::FromBubbleColor(&Pools(), BubbleColor::RED);
    ASSERT_NE(effect, nullptr);
    engine::SceneObject* object = effect->GetSceneObject();
    StaticBubbleComponent* bubble = Bubble(3);
    bubble->AddDecorator(effect);
    // The bubble moves its decorators along, so the effect is expected at the new place without a
    // step of the engine.
    bubble->DropTo({1, 2, 0});
    EXPECT_FLOAT_EQ(object->position().x, 1);
    EXPECT_FLOAT_EQ(object->position().y, 2);
    bubble->RecycleBubble(); // the bubble object is recycled
    EXPECT_EQ(bubble->Decorators, BubbleDecorator::None);
    EXPECT_EQ(Pools().RetrieveBubbleEffect(BubbleColor::RED), object);
}

TEST_F(DecoratorTest, APlainBubbleGetsItsTreasureAndColourEffect) {
    struct Case {
        BubbleColor colour;
        bool treasure;
        BubbleDecorator expected;
    } cases[] = {{BubbleColor::RED, true, BubbleDecorator::Treasure | BubbleDecorator::Effect},
                 {BubbleColor::RED, false, BubbleDecorator::Effect},
                 {BubbleColor::PINK, true, BubbleDecorator::Treasure},
                 {BubbleColor::PINK, false, BubbleDecorator::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.colour));
        StaticBubbleComponent* bubble = Bubble(3, {2, 1, 0});
        bubble->ColorType = c.colour;
        bubble->TreasureBubble = c.treasure;
        // InitDecorators chooses from ColorType and TreasureBubble, so both must be set first. The
        // four cases combine a colour with or without an effect and a bubble with or without a
        // treasure.
        bubble->InitDecorators();
        EXPECT_EQ(bubble->Decorators, c.expected);
        // The lookups return null where a case expects no such decorator. Where one exists, x = 2
        // shows that it was placed on its bubble and not left at the origin.
        if (IBubbleDecorator* effect = bubble->FindDecorator(BubbleDecorator::Effect); effect != nullptr) {
            EXPECT_FLOAT_EQ(effect->GetSceneObject()->position().x, 2);
        }
        if (IBubbleDecorator* treasure = bubble->FindDecorator(BubbleDecorator::Treasure); treasure != nullptr) {
            EXPECT_FLOAT_EQ(treasure->GetSceneObject()->position().x, 2);
        }
        bubble->RecycleDecorators(false);
    }
}

TEST_F(DecoratorTest, WithoutAPlayScreenDecoratorsReleaseTheirObjects) {
    auto effect = BubbleEffect::FromBubbleColor(&Pools(), BubbleColor::RED);
    engine::SceneObject* object = effect->GetSceneObject();
    // The session ends while the effect still holds its object. Recycling must then release the
    // object, as there is no pool left to take it.
    EndSession();
    effect->Recycle(false);
    EXPECT_TRUE(WasReleased(object));
}

} // namespace
} // namespace game::testing
