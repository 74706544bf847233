/*
 * Checks the earth dragon's body and wings, and the crash animation that starts a short real-time
 * delay after its trigger. Components are wired by hand to objects in a local engine, which is
 * then stepped frame by frame to look at both sides of the delay.
 */
#include "game/effects/attachments/EarthDragon.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/media/Animator.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(EarthDragonComponent, SettlingShowsTheBodyAndTheWingsAreItsAnimators) {
    engine::Engine engine;
    auto* dragon = engine::SceneObject::Create("EarthDragon")->AddComponent<EarthDragonComponent>();
    engine::SceneObject* body = engine::SceneObject::Create("Body");
    body->SetActive(false);
    dragon->_body = body;
    dragon->_leftWing = engine::SceneObject::Create("Left")->AddComponent<engine::Animator>();
    dragon->_rightWing = engine::SceneObject::Create("Right")->AddComponent<engine::Animator>();

    // Flying leaves the body hidden; it is Settle that turns it on.
    dragon->Fly();
    EXPECT_FALSE(body->activeSelf());
    dragon->Settle();
    EXPECT_TRUE(body->activeSelf());
    EXPECT_EQ(dragon->LeftWing(), dragon->_leftWing.Get());
    EXPECT_EQ(dragon->RightWing(), dragon->_rightWing.Get());
}

TEST(EarthDargonCrash, TheCrashShowsAndPlaysOnceAMomentAfterTheTrigger) {
    engine::Engine engine;
    auto* crash = engine::SceneObject::Create("Crash")->AddComponent<EarthDargonCrash>();
    auto* skeleton = engine::SceneObject::Create("CrashAnimation")->AddComponent<engine::SkeletonAnimation>();
    crash->animation = skeleton;

    crash->Trigger();
    EXPECT_FALSE(skeleton->gameObject()->activeSelf());
    engine::Time::SetTimeScale(0); // real time: a paused game does not hold it
    // Three frames make 0.15 seconds, still inside the delay; two more make 0.25, which is past
    // it.
    engine.StepFrames(3, 0.05);
    EXPECT_FALSE(skeleton->gameObject()->activeSelf());
    EXPECT_EQ(skeleton->SetCount(), 0);
    engine.StepFrames(2, 0.05);
    // The scale is set through a static call, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(skeleton->gameObject()->activeSelf());
    ASSERT_NE(skeleton->Current(0), nullptr);
    EXPECT_EQ(skeleton->Current(0)->name, "animation");
    EXPECT_FALSE(skeleton->Current(0)->loop);
    EXPECT_EQ(skeleton->SetCount(), 1);
}

TEST(EarthDargonCrash, ACrashGoneBeforeTheDelayEndsIsLeftAlone) {
    engine::Engine engine;
    auto* crash = engine::SceneObject::Create("Crash")->AddComponent<EarthDargonCrash>();
    engine::SceneObject* object = engine::SceneObject::Create("CrashAnimation");
    crash->animation = object->AddComponent<engine::SkeletonAnimation>();
    crash->Trigger();
    // The delay is still running here. Ten frames, 0.5 seconds, carry it past its end, where the
    // dead animation must be noticed and skipped.
    engine::Object::Destroy(object);
    engine.StepFrames(10, 0.05); // nothing to show, nothing touched
    EXPECT_FALSE(crash->animation.IsAlive());
}

} // namespace
} // namespace game
