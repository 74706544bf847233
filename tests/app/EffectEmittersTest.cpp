// The pooled effects' particles as the play templates make them from the shipped emitter settings:
// what flies leaves a trail of particles behind it, what bursts bursts once and stops.

#include "PlayFixture.h"
#include "app/PlayTemplates.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/attachments/BurningMeteor.h"
#include "game/effects/pools/ObjectPoolSettings.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/settings/BubblesManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace game::app::test {
namespace {

// The tests make an effect's object from a template, find one particle system in it, step the
// engine and judge the effect by how many particles live and where they are. The templates are
// factories, so a case gets an object of its own by calling one, and the table tests destroy it
// before the next case. Shown switches the holding child on before it hands out the particle
// system, because an effect may keep that child hidden until its moment; a missing child or system
// comes back as null and fails the test's assertion.
struct EffectEmitters : PlayTest {
    ObjectPoolSettings templates = PlayTemplates::PoolSettings(nullptr);

    /// The particle system of the object's child `child` (the object's own for none), shown.
    static engine::ParticleSystem* Shown(engine::SceneObject* object, const std::string& child) {
        engine::SceneObject* holder = child.empty() ? object : object->FindChild(child);
        if (holder == nullptr) {
            return nullptr;
        }
        holder->SetActive(true);
        return holder->GetComponent<engine::ParticleSystem>();
    }
};

TEST_F(EffectEmitters, WhatFliesLeavesATrailOfParticlesBehindIt) {
    // An empty child name stands for a system on the effect's own object; the other names lead to
    // a child that carries the trail.
    const struct {
        const char* effect;
        std::function<engine::SceneObject*()> make;
        std::string child;
    } cases[] = {
        {"falling bubble to the bomb", templates.fallingTrail, ""},
        {"booster's flight", [] { return PlayTemplates::PropPrefab("prefab_prop_bomb_loop"); }, "Hj_TrailFX"},
        {"booster's sparkles", [] { return PlayTemplates::PropPrefab("prefab_prop_rocket_loop"); }, "Word_Par"},
        {"bought booster into its button", templates.buyPropFly, "SkillSprite"},
        {"burning meteor", templates.attachments.at(BubbleAttachment::BURNING_METEOR).prefab, "TrailFX"},
        {"fire-power flame", templates.decorators.at(BubbleDecorator::FirePower).skill, "FX_Special_FireFW_Trails"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        engine::SceneObject* object = c.make();
        ASSERT_NE(object, nullptr);
        engine::ParticleSystem* trail = Shown(object, c.child);
        ASSERT_NE(trail, nullptr);
        // Four units to the right in two thirds of a second.
        for (int frame = 0; frame <= 40; ++frame) {
            // One step of 0.1 for each of 41 frames, from -2 at frame 0 to -2 + 0.1 * 40 = 2 at
            // frame 40. The position changes before the step, so the system sees the new place in
            // that same frame.
            object->SetPosition({-2 + 0.1f * static_cast<float>(frame), 0, 0});
            engine.Step();
        }
        EXPECT_TRUE(trail->isPlaying()) << "a trail keeps emitting while it flies";
        ASSERT_GT(trail->particleCount(), 5);
        // The start values lie far outside the path from -2 to 2, so the first particle replaces
        // both of them.
        float left = 100;
        float right = -100;
        for (const engine::Particle& particle : trail->particles()) {
            // Positions are compared in world space, since the object itself has moved and its own
            // coordinates would hide that.
            left = std::min(left, trail->WorldPosition(particle).x);
            right = std::max(right, trail->WorldPosition(particle).x);
        }
        // Particles carried along with the object would stay bunched around it. Left behind, they
        // spread over part of the four units travelled.
        EXPECT_GT(right - left, 1.0f) << "the particles stay where they were left";
        engine::Object::Destroy(object);
        engine.Step();
    }
}

TEST_F(EffectEmitters, WhatBurstsBurstsOnceAndStops) {
    // Wraps a prefab name in a factory, so the table can hold it beside the templates. The inner
    // lambda keeps just the pointer, which is fine for the string literals passed here.
    auto prop = [](const char* name) { return [name] { return PlayTemplates::PropPrefab(name); }; };
    const struct {
        const char* effect;
        std::function<engine::SceneObject*()> make;
        std::string child;
    } cases[] = {
        {"bomb booster", prop("prefab_fx_prop_bomb_explosion"), ""},
        {"nectar booster", prop("prefab_fx_prop_nectar_explosion"), ""},
        {"laser booster", prop("prefab_fx_prop_laser_explosion"), ""},
        {"laser booster's ring", prop("prefab_fx_prop_laser_explosion"), "Circle"},
        {"rocket booster", prop("prefab_fx_prop_rocket_explosion"), ""},
        {"bought booster's arrival", templates.buyPropFly, "FXProp_Click_Common"},
        {"lightning's bolt", templates.bubbles.at(BubbleColor::LIGHTING_CHAIN).skill, ""},
        {"lightning's strike", templates.bubbles.at(BubbleColor::LIGHTING_CHAIN).killed, ""},
        {"meteor's strike", templates.attachments.at(BubbleAttachment::BURNING_METEOR).skill, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        engine::SceneObject* object = c.make();
        ASSERT_NE(object, nullptr);
        engine::ParticleSystem* burst = Shown(object, c.child);
        ASSERT_NE(burst, nullptr);
        burst->Play(); // as the effect's owner does for a system that waits for its moment
        engine.Step();
        // A looping system would start over and never reach the stopped state checked below.
        EXPECT_FALSE(burst->loop);
        EXPECT_GT(burst->particleCount(), 5) << "a burst at once";
        // The count after the first frame is the measure for the next one: a system that went on
        // emitting would raise it, while particles that die may lower it.
        const int first = burst->particleCount();
        engine.Step();
        EXPECT_LE(burst->particleCount(), first) << "and no more after it";
        // Ninety frames outlast the particles, so the system must have stopped by itself and hold
        // none.
        engine.StepFrames(90);
        EXPECT_TRUE(burst->isStopped());
        EXPECT_EQ(burst->particleCount(), 0);
        engine::Object::Destroy(object);
        engine.Step();
    }
}

TEST_F(EffectEmitters, AMeteorsTrailBurnsInItsBubblesColour) {
    engine::SceneObject* meteor = templates.attachments.at(BubbleAttachment::BURNING_METEOR).prefab();
    auto* component = meteor->GetComponent<BurningMeteorComponent>();
    ASSERT_NE(component, nullptr);
    // The colour is set before the trail is shown and stepped, so the particle examined below was
    // emitted with it.
    component->SetSprite(BubbleColor::BLUE);
    engine::ParticleSystem* trail = Shown(meteor, "TrailFX");
    ASSERT_NE(trail, nullptr);
    engine.StepFrames(10);
    ASSERT_GT(trail->particleCount(), 0);
    const engine::Color blue = BubblesManager::GetRenderColor(static_cast<int>(BubbleColor::BLUE));
    // Just the three colour channels are compared below; the alpha is left open.
    const engine::Color shown = trail->particles().front().color;
    EXPECT_FLOAT_EQ(shown.r, blue.r);
    EXPECT_FLOAT_EQ(shown.g, blue.g);
    EXPECT_FLOAT_EQ(shown.b, blue.b);
}

} // namespace
} // namespace game::app::test
