/*
 * Checks when a particle system plays, stops and tells the behaviours beside it, and how emitted
 * particles move, age and fade. The base fixture puts a counter and a particle system on one
 * object, and the tests step the engine by hand so that elapsed time is known exactly. A stop
 * notice goes out during an engine step, not from Stop() itself, so tests step before they count.
 * The emitter fixture first ends the automatic play, then sets fixed values. Its random numbers
 * come from a static seed, which has to be set again just before a run that is to repeat.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct StopCounter : Behaviour {
    int stops = 0;
    void OnParticleSystemStopped() override { ++stops; }
};

struct ParticleSystemTest : ::testing::Test {
    // Members are built in this order, so the engine exists before the object is created and
    // outlasts the other members.
    Engine engine;
    SceneObject* object = SceneObject::Create("effect");
    StopCounter* counter = object->AddComponent<StopCounter>();
    ParticleSystem* particles = object->AddComponent<ParticleSystem>();

    // 0.45 lies between the fourth and fifth frame of 0.1 s, so rounding in the summed time cannot
    // move the stop to another frame. The system is already playing by now, so a change of
    // duration must count in mid-play.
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
    // Reactivation sets the time back to zero and allows one more notice.
    object->SetActive(true); // a pooled object taken again plays again
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_FLOAT_EQ(particles->time(), 0);
    engine.StepFrames(6, 0.1);
    EXPECT_EQ(counter->stops, 2);
}

TEST_F(ParticleSystemTest, FollowsTheGameTimeScale) {
    // Ten frames at scale 0 add no game time; the 0.6 s that follow at scale 1 pass the 0.45 s
    // duration.
    engine.SetTimeScale(0);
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
    engine.StepFrames(20, 0.1);
    EXPECT_TRUE(particles->isPlaying());
    particles->Stop();
    // Stop() left a notice waiting, and deactivation drops it for good: the count is still zero
    // after the object is woken and played again.
    object->SetActive(false); // deactivated before the notice went out
    engine.StepFrames(2, 0.1);
    EXPECT_EQ(counter->stops, 0);

    particles->playOnAwake = false;
    object->SetActive(true);
    EXPECT_TRUE(particles->isStopped());
    particles->Play();
    EXPECT_TRUE(particles->isPlaying());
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
    // The count lives outside the component, since the recorder is gone by the time it is read.
    int later = 0;
    SceneObject* other = SceneObject::Create("other");
    other->AddComponent<Destroyer>();
    // Added after the destroyer, so its turn for the notice would come second.
    other->AddComponent<Recorder>()->stops = &later;
    other->AddComponent<ParticleSystem>()->duration = 0.1f;
    Handle<SceneObject> otherHandle(other);
    engine.Step(0.15);
    EXPECT_FALSE(otherHandle.IsAlive());
    EXPECT_EQ(later, 0); // the object went before the later receiver was reached
}

struct ParticleEmitterTest : ParticleSystemTest {
    // Replaces the base SetUp, so the 0.45 s duration is not applied here. The stop and the single
    // step use up the notice of the automatic play. Ranges with equal ends take chance out of
    // lifetime, speed and size, leaving the direction to the seed.
    void SetUp() override {
        ParticleSystem::SeedRandom(7);
        particles->Stop();
        engine.StepFrames(1, 0.1);
        particles->duration = 5;
        particles->burstCount = 12;
        particles->startLifetime = {1, 1};
        particles->startSpeed = {2, 2};
        particles->startSize = {0.2f, 0.2f};
        object->localPosition = {1, 1, 0};
    }
    std::vector<Vector3> Positions() const {
        std::vector<Vector3> at;
        for (const Particle& p : particles->particles()) {
            at.push_back(particles->WorldPosition(p));
        }
        return at;
    }
};

TEST_F(ParticleEmitterTest, ABurstSpreadsAtItsSpeedAndDiesWithItsLifetime) {
    particles->Play();
    engine.StepFrames(3, 0.1);
    ASSERT_EQ(particles->particleCount(), 12);
    object->localPosition = {2, 1, 0}; // local space: the particles go with their object
    for (const Vector3& at : Positions()) {
        // 2 units a second for the three frames since the burst, from the object.
        EXPECT_NEAR(Vector3::Distance(at, {2, 1, 0}), 0.6f, 1e-4f);
    }
    engine.StepFrames(7, 0.1);
    EXPECT_EQ(particles->particleCount(), 0) << "a second of life is over";
}

TEST_F(ParticleEmitterTest, TheSameSeedGivesTheSameParticles) {
    particles->Play();
    engine.StepFrames(2, 0.1);
    const std::vector<Vector3> first = Positions();
    // Stopping does not remove living particles; the 2 s that follow outlast their 1 s lifetime,
    // so the second run starts from none.
    particles->Stop();
    engine.StepFrames(20, 0.1);
    ASSERT_EQ(particles->particleCount(), 0);

    ParticleSystem::SeedRandom(7);
    particles->Play();
    engine.StepFrames(2, 0.1);
    const std::vector<Vector3> again = Positions();
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, because the same seed and the same steps repeat the same arithmetic.
        EXPECT_EQ(again[i].x, first[i].x);
        EXPECT_EQ(again[i].y, first[i].y);
    }
    particles->Stop();
    engine.StepFrames(20, 0.1);
    ParticleSystem::SeedRandom(8);
    particles->Play();
    engine.StepFrames(2, 0.1);
    EXPECT_NE(Positions()[0].x, first[0].x) << "another seed, other directions";
}

TEST_F(ParticleEmitterTest, GravityRateSpaceAndLifeCurves) {
    particles->burstCount = 0;
    particles->rateOverTime = 10;
    particles->startSpeed = {0, 0};
    particles->startLifetime = {10, 10};
    particles->gravityModifier = 1;
    particles->sizeOverLifetimeEnd = 0;
    particles->colorOverLifetime.SetKeys({}, {{1, 0}, {0, 1}});
    particles->simulationSpace = ParticleSimulationSpace::World;
    particles->Play();
    engine.StepFrames(5, 0.1);
    ASSERT_EQ(particles->particleCount(), 5) << "ten a second for half a second";
    // Emitted in the first frame, so it has aged 0.5 s of its 10 s: 5% of the way, which leaves
    // size 0.19 and alpha 0.95. The reference points into the system's own storage and must not be
    // used after the deactivation below empties it.
    const Particle& oldest = particles->particles().front();
    // Five steps of 0.1 s falling at 9.81: v grows by 0.981 a step, y drops by v × 0.1 each step.
    EXPECT_NEAR(particles->WorldPosition(oldest).y, 1 - 0.0981f * (1 + 2 + 3 + 4 + 5), 1e-4f);
    EXPECT_NEAR(particles->CurrentSize(oldest), 0.2f * (1 - 0.05f), 1e-5f);
    EXPECT_NEAR(particles->CurrentColor(oldest).a, 0.95f, 1e-5f);

    object->localPosition = {5, 5, 0};
    EXPECT_NEAR(particles->WorldPosition(oldest).x, 1, 1e-5f) << "world space: left behind by the object";

    object->SetActive(false);
    EXPECT_EQ(particles->particleCount(), 0) << "a deactivated effect shows nothing";
}

} // namespace
} // namespace engine
