/*
 * Steps an engine by hand to pin down when a particle system plays and when its stop notice
 * reaches the behaviours on its object. The fixture puts a counter beside the system, and the
 * tests compare the play state with the number of notices. Stop changes the state at once but the
 * notice goes out during a later step, so the tests step a frame before counting.
 */
#include "engine/ParticleSystem.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct StopCounter : Behaviour {
    int stops = 0;
    void OnParticleSystemStopped() override { ++stops; }
};

struct ParticleSystemTest : ::testing::Test {
    // Declared first, so it exists before the members below create their objects and is destroyed
    // after them.
    Engine engine;
    SceneObject* object = SceneObject::Create("effect");
    StopCounter* counter = object->AddComponent<StopCounter>();
    ParticleSystem* particles = object->AddComponent<ParticleSystem>();

    // Lies between two frame ends: four steps of 0.1 reach 0.4 and still play, the fifth reaches
    // 0.5 and stops. No check depends on rounding at the exact end.
    void SetUp() override { particles->duration = 0.45f; }
};

TEST_F(ParticleSystemTest, PlaysOnActivationAndStopsAfterItsDuration) {
    EXPECT_TRUE(particles->isPlaying());
    engine.StepFrames(4, 0.1);
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(counter->stops, 0);
    engine.Step(0.1);
    EXPECT_TRUE(particles->isStopped());
    EXPECT_EQ(counter->stops, 1);
    engine.StepFrames(5, 0.1);
    EXPECT_EQ(counter->stops, 1); // one notice per play

    object->SetActive(false);
    object->SetActive(true); // a pooled object taken again plays again
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_FLOAT_EQ(particles->time(), 0);
    engine.StepFrames(6, 0.1);
    EXPECT_EQ(counter->stops, 2);
}

TEST_F(ParticleSystemTest, FollowsTheGameTimeScale) {
    engine.SetTimeScale(0);
    // A full second of frames, over twice the duration, adds no play time at scale 0.
    engine.StepFrames(10, 0.1);
    EXPECT_TRUE(particles->isPlaying());
    engine.SetTimeScale(1);
    engine.StepFrames(6, 0.1);
    EXPECT_EQ(counter->stops, 1);
}

TEST_F(ParticleSystemTest, StopNoticeComesWithTheNextFrame) {
    engine.Step(0.1);
    particles->Stop();
    EXPECT_TRUE(particles->isStopped());
    EXPECT_EQ(counter->stops, 0);
    engine.Step(0.1);
    EXPECT_EQ(counter->stops, 1);
    particles->Stop(); // already stopped
    engine.Step(0.1);
    EXPECT_EQ(counter->stops, 1);
}

TEST_F(ParticleSystemTest, LoopingOrDeactivatedSystemsSendNoNotice) {
    particles->loop = true;
    // Two seconds, more than four durations, so a system that ignored loop would have stopped.
    engine.StepFrames(20, 0.1);
    EXPECT_TRUE(particles->isPlaying());
    particles->Stop();
    object->SetActive(false); // deactivated before the notice went out
    engine.StepFrames(2, 0.1);
    EXPECT_EQ(counter->stops, 0);

    particles->playOnAwake = false;
    object->SetActive(true);
    EXPECT_TRUE(particles->isStopped());
    particles->Play();
    EXPECT_TRUE(particles->isPlaying());
    // The notice dropped at deactivation must not turn up after the object is active again.
    EXPECT_EQ(counter->stops, 0);
}

TEST_F(ParticleSystemTest, AReceiverMayDestroyTheObject) {
    struct Destroyer : Behaviour {
        void OnParticleSystemStopped() override { Object::Destroy(gameObject()); }
    };
    struct Recorder : Behaviour {
        int* stops = nullptr;
        void OnParticleSystemStopped() override { ++*stops; }
    };
    int later = 0;
    SceneObject* other = SceneObject::Create("other");
    // Added before the Recorder so that it is reached first; the order of these two lines is what
    // the test relies on.
    other->AddComponent<Destroyer>();
    other->AddComponent<Recorder>()->stops = &later;
    other->AddComponent<ParticleSystem>()->duration = 0.1f;
    // The handle can still be asked about the object after its destruction, which the raw pointer
    // cannot.
    Handle<SceneObject> otherHandle(other);
    engine.Step(0.15);
    EXPECT_FALSE(otherHandle.IsAlive());
    EXPECT_EQ(later, 0); // the object went before the later receiver was reached
}

} // namespace
} // namespace engine
