/*
 * Checks the life of a missile explosion and the setup of a target marker. An explosion is
 * retrieved from its pool, played at a position and stepped until its particles stop; it is then
 * held again if a session is running and released if not. The marker takes its place from the
 * bubble given at initialisation and stays hidden.
 */
#include "game/effects/tools/Missile.h"

#include "engine/scene/ParticleSystem.h"
#include "game/effects/PlaygroundFixture.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/StaticBubbleComponent.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct MissileTest : testing::PlaygroundTest {
    void SetUp() override {
        PlaygroundTest::SetUp();
        // With particles, so that their stop hands the effect back.
        settings.missileExplosion = Template<MissileExplosionComponent>("missile-explosion", ParticleSeconds);
    }
    // 20 frames of 0.05 s give 1 s, which has to outlast ParticleSeconds.
    void RunOut() { engine.StepFrames(20, 0.05); }
};

TEST_F(MissileTest, AnExplosionShowsWhereItIsPlayedAndGoesBackToItsPool) {
    auto* pool = Pools().MissileExplosionPool();
    ASSERT_NE(pool, nullptr);
    engine::Handle<MissileExplosionComponent> effect = pool->Retrieve();
    ASSERT_NE(effect.Get(), nullptr);
    // Switched off by hand, so that the active check after Play proves that Play itself turns the
    // object on.
    effect->gameObject()->SetActive(false);

    effect->Play({2, -3, 0});
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(effect->gameObject()->position().x, 2);
    EXPECT_FLOAT_EQ(effect->gameObject()->position().y, -3);
    EXPECT_TRUE(effect->gameObject()->GetComponent<engine::ParticleSystem>()->isPlaying());
    RunOut();
    EXPECT_FALSE(effect->gameObject()->activeSelf());
    // An inactive object could also have been released; this check and the retrieve below tell the
    // two apart.
    EXPECT_FALSE(WasReleased(effect->gameObject()));
    EXPECT_EQ(pool->Retrieve().Get(), effect.Get()); // held again
    EXPECT_EQ(Made("missile-explosion"), 1);
}

TEST_F(MissileTest, WithoutASessionAnExplosionIsReleased) {
    engine::Handle<MissileExplosionComponent> effect = Pools().MissileExplosionPool()->Retrieve();
    ASSERT_NE(effect.Get(), nullptr);
    engine::Handle<engine::SceneObject> object(effect->gameObject());
    effect->Play({});
    // Ended after Play but before the particles stop, because the session is what decides the
    // effect's fate at that moment.
    EndSession();
    RunOut();
    EXPECT_TRUE(WasReleased(object));
    EXPECT_FALSE(object.IsAlive());
}

TEST_F(MissileTest, ATargetMarkerSitsHiddenAtItsBubble) {
    engine::SceneObject* bubbleObject = engine::SceneObject::Create("bubble");
    bubbleObject->SetPosition({1.5f, 4, 0});
    auto* bubble = bubbleObject->AddComponent<StaticBubbleComponent>();
    auto* marker = engine::SceneObject::Create("MissileTarget")->AddComponent<MissileTarget>();

    // The bubble must already be in place, as the marker's position is compared with it straight
    // after this call, with no frame in between.
    marker->OnInitialize(BubbleElement::MISSILE_TARGET, bubble);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_FALSE(marker->IsVisible());
    EXPECT_EQ(marker->Bubble(), bubble);
    EXPECT_EQ(marker->ElementType(), BubbleElement::MISSILE_TARGET);
    EXPECT_FLOAT_EQ(marker->gameObject()->position().x, 1.5f);
    EXPECT_FLOAT_EQ(marker->gameObject()->position().y, 4);
    // Asking for visibility has no effect on a marker: IsVisible still answers false.
    marker->SetVisible(true);
    EXPECT_FALSE(marker->IsVisible());
}

} // namespace
} // namespace game
