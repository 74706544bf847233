/*
 * Runs booster effects frame by frame and checks what they look like, when they end and where they
 * go afterwards. An effect is taken from the pool manager, played, and stepped past its end; a
 * burst returns to its pool while there is a session and leaves the scene when there is none. The
 * bought-booster flight also reaches its button through two calls on the shared EventBus, which
 * its fixture enables and disables again. Tests fill in their settings before they call Pools().
 * The last test checks a clock that writes time into a shader value.
 */
#include "engine/core/Time.h"
#include "engine/media/Animator.h"
#include "game/effects/PlaygroundFixture.h"
#include "game/effects/follow/EffectShaderClock.h"
#include "game/effects/follow/TaijiExplosionComponent.h"
#include "game/effects/pools/BuyPropFlyComponent.h"
#include "game/effects/pools/EliminateExplosion.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/ISkillButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game {
namespace {

using engine::SceneObject;
using engine::Vector3;

struct BoosterEffectsTest : testing::PlaygroundTest {
    // 40 frames of 0.05 s are 2 s, enough for the bursts played here to end and leave.
    void RunOut() { engine.StepFrames(40, 0.05); }

    /// A taiji burst: its ring on the object, three sparks on its children.
    SceneObjectTemplate Taiji() {
        return [this] {
            // Counts each run of the template, so a test can tell a reused object from a new one.
            ++made["taiji"];
            SceneObject* object = SceneObject::Create("taiji");
            object->AddComponent<engine::ParticleSystem>()->duration = ParticleSeconds;
            for (int i = 0; i < 3; ++i) {
                SceneObject* spark = SceneObject::Create("spark");
                spark->AddComponent<engine::ParticleSystem>()->duration = ParticleSeconds;
                spark->SetParent(object);
            }
            // Added after the ring and the sparks, because no field is filled in here: the
            // component has to find its four particle systems on the object and its children.
            object->AddComponent<TaijiExplosionComponent>();
            return object;
        };
    }
};

TEST_F(BoosterEffectsTest, ATaijiBurstTakesTheNewColourOnEveryPlayAndGoesBack) {
    settings.taijiErase = Taiji();
    ObjectPoolManager& pools = Pools();
    TaijiExplosionComponent* burst = pools.RetrieveTaijiExplosion();
    ASSERT_NE(burst, nullptr);
    const engine::Color red{1, 0, 0, 1};
    const engine::Color blue{0, 0, 1, 1};
    // Two colours in turn, since the same object is reused and must not keep the red gradient when
    // it is played blue.
    for (engine::Color colour : {red, blue}) {
        burst->Play(colour, {1, 2, 0});
        for (engine::ParticleSystem* system : {burst->RingPS(), burst->SPS0(), burst->SPS1(), burst->SPS2()}) {
            ASSERT_NE(system, nullptr);
            EXPECT_EQ(system->colorOverLifetime.Evaluate(0), colour);
            // Only the alpha falls over the lifetime, from 1 through 0.5 at the middle to 0; the
            // colour itself stays.
            EXPECT_EQ(system->colorOverLifetime.Evaluate(1), (engine::Color{colour.r, colour.g, colour.b, 0}));
            EXPECT_FLOAT_EQ(system->colorOverLifetime.Evaluate(0.5f).a, 0.5f);
        }
        EXPECT_EQ(burst->gameObject()->position(), (Vector3{1, 2, 0}));
        RunOut();
        EXPECT_FALSE(burst->gameObject()->activeSelf());
        ASSERT_EQ(pools.RetrieveTaijiExplosion(), burst) << "back in its pool";
    }
    // Three retrievals, one before the loop and one in each of its two rounds, but a single object
    // made.
    EXPECT_EQ(Made("taiji"), 1);
}

TEST_F(BoosterEffectsTest, ATaijiBurstOutsideAPlayIsRemoved) {
    settings.taijiErase = Taiji();
    TaijiExplosionComponent* burst = Pools().RetrieveTaijiExplosion();
    const engine::Handle<SceneObject> object(burst->gameObject());
    burst->Play(engine::Color::white(), {});
    // The session ends while the burst is still playing, so at its end there is no pool to return
    // to.
    EndSession();
    RunOut();
    EXPECT_TRUE(WasReleased(object));
}

TEST_F(BoosterEffectsTest, AnEliminationBurstGoesBackToThePoolOfItsKind) {
    settings.eliminations[ExplosionEffect::Lightning] = [this] {
        ++made["eliminate-lightning"];
        SceneObject* object = SceneObject::Create("eliminate-lightning");
        object->AddComponent<engine::ParticleSystem>()->duration = ParticleSeconds;
        // The kind has to match the key in settings.eliminations, as it is what ties the burst to
        // its pool.
        object->AddComponent<EliminateExplosion>()->eliminate = ExplosionEffect::Lightning;
        return object;
    };
    ObjectPoolManager& pools = Pools();
    EliminateExplosion* burst = pools.RetrieveEliminate(ExplosionEffect::Lightning);
    ASSERT_NE(burst, nullptr);
    burst->gameObject()->SetActive(false);
    burst->Play(Vector3{0, 3, 0});
    EXPECT_TRUE(burst->gameObject()->activeSelf());
    EXPECT_TRUE(burst->playActive);
    EXPECT_EQ(burst->gameObject()->position(), (Vector3{0, 3, 0}));
    RunOut();
    EXPECT_EQ(pools.RetrieveEliminate(ExplosionEffect::Lightning), burst);

    engine::Handle<EliminateExplosion> held(burst);
    burst->Play(Vector3{});
    EndSession();
    RunOut();
    EXPECT_FALSE(held.IsAlive()) << "without a session it is destroyed";
}

/// A booster button that records its badge.
struct Button final : ISkillButton {
    // In call order: {false, true} means the count was hidden and later shown again.
    std::vector<bool> shown;
    void SetSkillCountVisible(bool visible) override { shown.push_back(visible); }
};

struct BuyFlightTest : BoosterEffectsTest {
    Button button;
    LevelProps asked = LevelProps::None;

    void SetUp() override {
        BoosterEffectsTest::SetUp();
        EventBus::Instance().EnableCall(Events::GetPropPosition, Call<Vector3, LevelProps>::From([](LevelProps) {
                                            return Vector3{-3, -6, 0};
                                        }));
        EventBus::Instance().EnableCall(Events::GetPropButton,
                                        Call<ISkillButton*, LevelProps>::From([this](LevelProps prop) -> ISkillButton* {
                                            asked = prop;
                                            return &button;
                                        }));
        settings.buyPropFly = [this] {
            ++made["buy"];
            SceneObject* object = SceneObject::Create("buy");
            // Goes in first: the test reaches its Animator through children().front().
            SceneObject* show = SceneObject::Create("show");
            show->AddComponent<engine::Animator>();
            show->SetParent(object);
            SceneObject* sprite = SceneObject::Create("sprite");
            sprite->AddComponent<engine::SpriteRenderer>();
            sprite->SetParent(object);
            SceneObject* arrival = SceneObject::Create(BuyPropFlyComponent::ArrivalName);
            arrival->SetActive(false); // its particles wait for the arrival
            auto* particles = arrival->AddComponent<engine::ParticleSystem>();
            // Otherwise the SetActive(true) below could start the particles long before the
            // arrival.
            particles->playOnAwake = false;
            particles->duration = 5;
            arrival->SetParent(object);
            arrival->SetActive(true);
            auto* flight = object->AddComponent<BuyPropFlyComponent>();
            // Indexed by Flight::sprite, so the order counts: Nectar gives 1, which is rainbow,
            // and Laser gives 2, which is laser.
            flight->_Sprites = {"bomb", "rainbow", "laser", "rocket"};
            flight->_SkillSprite = sprite;
            return object;
        };
    }
    void TearDown() override {
        // The bus is shared and outlives this fixture, while the GetPropButton call captures this;
        // left enabled, it would reach into a destroyed test.
        EventBus::Instance().DisableCall(Events::GetPropPosition);
        EventBus::Instance().DisableCall(Events::GetPropButton);
        BoosterEffectsTest::TearDown();
    }
};

TEST_F(BuyFlightTest, EachBoosterSwingsOutOnItsOwnSide) {
    struct Case {
        LevelProps mode;
        int sprite;
        engine::Vector2 control1;
        engine::Vector2 control2;
    };
    // A negative x bends the curve to the left, a positive one to the right; None has no sprite
    // and no bend.
    const Case cases[] = {{LevelProps::Laser, 2, {4, 1}, {2, -4}},
                          {LevelProps::Rocket, 3, {4, 2}, {3.5f, -2.5f}},
                          {LevelProps::Bomb, 0, {-4, 2}, {-3.5f, -2.5f}},
                          {LevelProps::Nectar, 1, {-4, 1}, {-2, -4}},
                          {LevelProps::None, -1, {0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        const BuyPropFlyComponent::Flight flight = BuyPropFlyComponent::FlightOf(c.mode);
        EXPECT_EQ(flight.sprite, c.sprite);
        EXPECT_EQ(flight.control1, c.control1);
        EXPECT_EQ(flight.control2, c.control2);
    }
}

TEST_F(BuyFlightTest, ABoughtRainbowFliesIntoItsButtonWhoseCountReturnsAfterwards) {
    BuyPropFlyComponent* flight = Pools().RetrieveBuyPropFlay();
    ASSERT_NE(flight, nullptr);
    engine::Handle<BuyPropFlyComponent> held(flight);
    SceneObject* sprite = flight->_SkillSprite.Get();
    SceneObject* arrival = flight->gameObject()->FindChild(BuyPropFlyComponent::ArrivalName);
    int called = 0;
    flight->PlayBuyPropFlayAnimation(static_cast<int>(LevelProps::Nectar), [&] { ++called; });
    EXPECT_EQ(sprite->GetComponent<engine::SpriteRenderer>()->sprite, "rainbow");
    engine.StepFrames(70, 0.01); // 0.7 s: the show animation still plays
    EXPECT_TRUE(button.shown.empty());
    EXPECT_TRUE(flight->gameObject()->children().front()->GetComponent<engine::Animator>()->enabled());
    // At 0.8 s the show is over: the Animator is off and the button, looked up by its booster, has
    // hidden its count.
    engine.StepFrames(10, 0.01);
    EXPECT_FALSE(flight->gameObject()->children().front()->GetComponent<engine::Animator>()->enabled());
    EXPECT_EQ(asked, LevelProps::Nectar);
    EXPECT_EQ(button.shown, (std::vector<bool>{false}));

    // 0.6 s of growth, 0.2 s of pause, then the curve: halfway through it the sprite is out on the
    // left, between the control points and the button.
    engine.StepFrames(110, 0.01);
    EXPECT_LT(sprite->position().x, -1.5f);
    EXPECT_FALSE(arrival->GetComponent<engine::ParticleSystem>()->isPlaying());
    engine.StepFrames(30, 0.01); // 1.3 s after the growth began
    EXPECT_TRUE(arrival->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(arrival->position(), (Vector3{-3, -6, 0}));
    // The sprite ends at the position that GetPropPosition gave, shrunk to a scale of 0.2.
    EXPECT_NEAR(sprite->position().x, -3, 0.01);
    EXPECT_NEAR(sprite->position().y, -6, 0.01);
    EXPECT_NEAR(sprite->localScale.x, 0.2f, 0.01);

    // Counted from the start this reaches 2.7 s, and the next 20 frames 2.9 s: the callback and
    // the returning count have to come in between.
    engine.StepFrames(50, 0.01);
    EXPECT_EQ(called, 0) << "the count waits 0.6 s after the flight";
    EXPECT_EQ(button.shown, (std::vector<bool>{false}));
    engine.StepFrames(20, 0.01);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(button.shown, (std::vector<bool>{false, true}));
    // A destroyed object leaves at a later step, so the handle is asked one frame on.
    engine.Step(0.01);
    EXPECT_FALSE(held.IsAlive()) << "its pool keeps none: it goes with the flight";
}

TEST_F(BoosterEffectsTest, TheShaderClockFeedsGameTimeSinceTheEffectStarted) {
    // A second passes before the effect exists; a clock counting from the scene's start would read
    // that second as well.
    engine.StepFrames(10, 0.1);
    SceneObject* object = SceneObject::Create("effect");
    auto material = std::make_shared<engine::Material>("effect");
    object->AddComponent<engine::SpriteRenderer>()->material = material;
    object->AddComponent<EffectShaderClock>();
    // Five frames give 0.4 s, not 0.5 s: the first one reads as zero.
    engine.StepFrames(5, 0.1);
    ASSERT_TRUE(material->GetFloat(EffectShaderClock::PastTime).has_value());
    const float running = *material->GetFloat(EffectShaderClock::PastTime);
    EXPECT_NEAR(running, 0.4f, 0.01f) << "from its first frame, not from the scene's start";
    engine.SetTimeScale(0);
    engine.StepFrames(5, 0.1);
    EXPECT_FLOAT_EQ(*material->GetFloat(EffectShaderClock::PastTime), running) << "a paused game holds it";
    engine.SetTimeScale(1);

    SceneObject* plain = SceneObject::Create("plain");
    plain->AddComponent<engine::SpriteRenderer>();
    plain->AddComponent<EffectShaderClock>();
    engine.StepFrames(2, 0.1); // without a material it does nothing
}

} // namespace
} // namespace game
