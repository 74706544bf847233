/*
 * Plays pooled effects on simulated frames and checks where their objects end up: held by a pool
 * again, destroyed, or still out. Most tests take an effect from the pool manager or a template,
 * play it and step the engine past the end of its particles. Getting the same pointer from a
 * second retrieve proves that the object went back, while a handle tells whether it was destroyed.
 * The session matters at the moment the particles stop: with one running the effect can return to
 * its pool, without one it removes itself.
 */
#include "game/effects/PlaygroundFixture.h"
#include "game/effects/attachments/NestActiveEffect.h"
#include "game/effects/pools/AttachExploseComponent.h"
#include "game/effects/pools/BubbleExploseComponent.h"
#include "game/effects/pools/CollectComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace game {
namespace {

using engine::SceneObject;

// RunOut advances 40 frames of 0.05 s, 2 s in all, so templates built with ParticleSeconds must
// finish within that time for these tests to hold.
struct PooledEffectsTest : testing::PlaygroundTest {
    /// Long enough for every effect's particles to stop.
    void RunOut() { engine.StepFrames(40, 0.05); }
};

TEST_F(PooledEffectsTest, ABubbleExplosionReturnsToThePoolItCameFrom) {
    ObjectPoolManager& pools = Pools();
    struct Case {
        BubbleColor colour;
        bool treasure;
        BubbleColor pool;
    };
    // The cases share one set of pools and run in order. The treasure flag outweighs the colour:
    // RED with treasure goes to the TREASURE pool, and YELLOW with treasure then gets that same
    // object back.
    for (const Case& c :
         {Case{BubbleColor::RED, false, BubbleColor::RED}, Case{BubbleColor::RED, true, BubbleColor::TREASURE},
          Case{BubbleColor::YELLOW, true, BubbleColor::TREASURE}}) {
        // Packs both inputs into one number for the failure message; RED has value 1, so RED with
        // treasure shows as 11.
        SCOPED_TRACE(BubbleColorExtension::Value(c.colour) * 10 + c.treasure);
        BubbleExploseComponent* effect = pools.RetrieveBubbleExplose(c.colour, c.treasure);
        ASSERT_NE(effect, nullptr);
        effect->Play(c.colour, {1, -2, 0});
        EXPECT_EQ(effect->BubbleColorType(), c.colour);
        EXPECT_FLOAT_EQ(effect->gameObject()->position().y, -2);
        // 5 frames of 0.05 s make 0.25 s, which is still inside the burst.
        engine.StepFrames(5, 0.05);
        EXPECT_TRUE(effect->gameObject()->activeSelf()); // still bursting
        RunOut();
        EXPECT_FALSE(effect->gameObject()->activeSelf());
        EXPECT_EQ(effect->gameObject()->parent(), pools.ParticleParent());
        // The colour remembered by Play is cleared on the way back, so a held effect carries
        // nothing over from its last use.
        EXPECT_EQ(effect->BubbleColorType(), BubbleColor{});
        // Retrieving takes the object out again, so the next line must hand it back. Otherwise the
        // YELLOW case would find the TREASURE pool empty and the count of made objects below would
        // be 2.
        EXPECT_EQ(pools.RetrieveBubbleExplose(c.pool, c.pool == BubbleColor::TREASURE), effect);
        pools.RecycleBubbleExplosion(c.pool, effect);
    }
    EXPECT_EQ(Made("explosion-RED"), 1);
    EXPECT_EQ(Made("explosion-TREASURE"), 1);
}

TEST_F(PooledEffectsTest, AnEffectReturnsOncePerPlay) {
    ObjectPoolManager& pools = Pools();
    BubbleExploseComponent* effect = pools.RetrieveBubbleExplose(BubbleColor::BLUE, false);
    effect->Play(BubbleColor::BLUE, {});
    RunOut();
    // The effect is already in its pool here. If a second stop notice put it back again, the pool
    // would hold it twice and both retrieves below would return the same pointer.
    effect->OnParticleSystemStopped(); // a late notice
    engine.Step();
    ASSERT_EQ(pools.RetrieveBubbleExplose(BubbleColor::BLUE, false), effect);
    EXPECT_NE(pools.RetrieveBubbleExplose(BubbleColor::BLUE, false), effect); // it was held once
}

// Going back is triggered by a play that ends, not by time passing. A null parent shows that the
// explosion was not returned, since a returned one hangs under ParticleParent.
TEST_F(PooledEffectsTest, AnEffectTakenButNeverPlayedStaysOut) {
    ObjectPoolManager& pools = Pools();
    BubbleExploseComponent* effect = pools.RetrieveBubbleExplose(BubbleColor::RED, false);
    AttachExploseComponent* broken = pools.RetrieveAttachmentExplose(BubbleAttachment::ICE);
    RunOut();
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    EXPECT_EQ(effect->gameObject()->parent(), nullptr);
    EXPECT_TRUE(broken->gameObject()->activeSelf());

    // Asked to go back with no colour remembered, a bubble explosion destroys its object.
    engine::Handle<SceneObject> object(effect->gameObject());
    // The handle is taken before this call because the effect pointer can't be used once its
    // object is gone.
    effect->RecycleSceneObject();
    engine.Step();
    EXPECT_FALSE(object.IsAlive());
}

TEST_F(PooledEffectsTest, WithoutASessionEffectsRemoveThemselves) {
    ObjectPoolManager& pools = Pools();
    struct Case {
        const char* name;
        std::function<SceneObject*()> play;
        // The expected answer of WasReleased for the destroyed object; among these cases it is
        // true just for the attachment explosion.
        bool released;
    };
    const std::vector<Case> cases{
        {"bubble explosion",
         [&] {
             auto* e = pools.RetrieveBubbleExplose(BubbleColor::RED, false);
             e->Play(BubbleColor::RED, {});
             return e->gameObject();
         },
         false},
        {"attachment explosion",
         [&] {
             auto* e = pools.RetrieveAttachmentExplose(BubbleAttachment::MUD);
             e->Play(BubbleAttachment::MUD, {});
             return e->gameObject();
         },
         true},
        {"collected bubble",
         [&] {
             auto* e = pools.RetrieveFallingCollected();
             e->Play({0, 1, 0});
             return e->gameObject();
         },
         false},
        {"drop",
         [&] {
             // Template returns a factory, and the trailing call makes one instance at once, so
             // this drop doesn't come from a pool.
             auto* e = Template<DropComponent>("drop", ParticleSeconds)()->GetComponent<DropComponent>();
             e->Play({});
             return e->gameObject();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own session because the previous pass ended it. The play starts
        // inside the session and the particles stop after it, so the choice between return and
        // removal falls when no session exists.
        StartSession();
        engine::Handle<SceneObject> object(c.play());
        EndSession();
        RunOut();
        EXPECT_FALSE(object.IsAlive());
        EXPECT_EQ(WasReleased(object), c.released);
    }
}

TEST_F(PooledEffectsTest, AnAttachmentExplosionWithNoRoomIsDestroyed) {
    ObjectPoolManager& pools = Pools();
    std::vector<AttachExploseComponent*> effects;
    // All seven are retrieved before any goes back, so seven separate objects are out at once.
    // When they stop together six find room and the seventh is destroyed.
    for (int i = 0; i < 7; ++i) {
        effects.push_back(pools.RetrieveAttachmentExplose(BubbleAttachment::ICE));
        effects.back()->Play(BubbleAttachment::ICE, {});
    }
    // Handles are collected before the particles stop; afterwards the raw pointers in effects
    // can't be followed, as one of them belongs to a destroyed object.
    std::vector<engine::Handle<SceneObject>> objects;
    for (auto* effect : effects) {
        objects.emplace_back(effect->gameObject());
    }
    RunOut();
    int held = 0;
    for (const auto& object : objects) {
        if (object.IsAlive()) {
            ++held;
            EXPECT_EQ(object->parent(), pools.ParticleParent());
            EXPECT_EQ(object->GetComponent<AttachExploseComponent>()->attachment, BubbleAttachment::None);
        }
    }
    EXPECT_EQ(held, 6);
}

TEST_F(PooledEffectsTest, ACollectedEffectGoesBackToItsPoolAndADropStays) {
    ObjectPoolManager& pools = Pools();
    CollectComponent* collected = pools.RetrieveFallingCollected();
    collected->Play({2, 0, 0});
    EXPECT_FLOAT_EQ(collected->gameObject()->position().x, 2);
    auto* drop = Template<DropComponent>("drop", ParticleSeconds)()->GetComponent<DropComponent>();
    drop->Play({});
    RunOut();
    // Collected effects are parked under CommonPool, unlike the explosions, which go under
    // ParticleParent.
    EXPECT_EQ(collected->gameObject()->parent(), pools.CommonPool());
    EXPECT_FALSE(collected->gameObject()->activeSelf());
    EXPECT_EQ(pools.RetrieveFallingCollected(), collected);
    engine::Handle<DropComponent> dropHandle(drop);
    engine.Step();
    EXPECT_TRUE(dropHandle.IsAlive());
}

// The idle instance is the control: both live through the same 2 s, so the difference in outcome
// comes from Play and not from age.
TEST_F(PooledEffectsTest, ANestEffectDestroysItselfAfterAPlay) {
    auto* idle = Template<NestActiveEffect>("nest-idle", ParticleSeconds)()->GetComponent<NestActiveEffect>();
    auto* played = Template<NestActiveEffect>("nest", ParticleSeconds)()->GetComponent<NestActiveEffect>();
    engine::Handle<NestActiveEffect> idleHandle(idle), playedHandle(played);
    played->Play();
    RunOut();
    EXPECT_TRUE(idleHandle.IsAlive());
    EXPECT_FALSE(playedHandle.IsAlive());
}

TEST_F(PooledEffectsTest, AnExploseComponentStartsItsOwnParticles) {
    SceneObject* object = Template<ExploseComponent>("explose")();
    // The object is switched off while the particle system is added and set up, so playOnAwake is
    // already false when it becomes active. Otherwise the particles could be running before Play,
    // and the isStopped check would fail.
    object->SetActive(false);
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    particles->duration = ParticleSeconds;
    object->SetActive(true);
    auto* effect = object->GetComponent<ExploseComponent>();
    EXPECT_EQ(effect->P1(), particles);
    EXPECT_TRUE(particles->isStopped());
    effect->Play(BubbleColor::GREEN, {});
    EXPECT_TRUE(particles->isPlaying());
    engine::Handle<SceneObject> handle(object);
    RunOut(); // no session: destroyed when its particles stop
    EXPECT_FALSE(handle.IsAlive());
}

} // namespace
} // namespace game
