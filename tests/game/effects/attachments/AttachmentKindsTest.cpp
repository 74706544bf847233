/*
 * Covers what single attachment kinds add to the common handle: snow's spaced sound, the
 * membrane's flight, the mud splash, the canary's relocation, and the meteor's late recycling and
 * colour. The fixture supplies templates for mud and meteor, counts snow sounds apart from the
 * kinds' own detach sounds, and makes a table current for code that reaches the board through the
 * context. Timed behaviour is driven by stepping the engine by hand, so checks fall at chosen
 * moments before and after an animation ends. A final test looks up meteor colours in a plain
 * config object, without the fixture.
 */
#include "game/effects/attachments/AttachmentKinds.h"

#include "engine/tween/Tweens.h"
#include "game/effects/PlaygroundFixture.h"
#include "game/effects/attachments/BurningMeteor.h"
#include "game/effects/attachments/MudEffect.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game {
namespace {

using engine::SceneObject;
using State = AttachmentHandle::State;

struct AttachmentKindsTest : testing::PlaygroundTest {
    std::vector<BubbleAttachment> sounds;
    int snowSounds = 0;
    BubbleTable table;

    void SetUp() override {
        PlaygroundTest::SetUp();
        // Mud and meteor need templates that carry their own components, because the tests look up
        // MudEffect and BurningMeteorComponent on the objects made from them.
        settings.attachments[BubbleAttachment::MUD].explosion = Template<MudEffect>("mud-splash", ParticleSeconds);
        settings.attachments[BubbleAttachment::BURNING_METEOR].prefab = Template<BurningMeteorComponent>("meteor");
        FieldServices::Get().PlaySound = [this](SoundId sound, int kind, int) {
            if (sound == SoundId::AttachmentDetach) {
                sounds.push_back(static_cast<BubbleAttachment>(kind));
            } else if (sound == SoundId::SnowFall) {
                ++snowSounds;
            }
        };
        // The time is static and outlives a test. Set far in the past, it lets the first snow hit
        // sound whatever an earlier test left there.
        SnowAttachment::_lastPlayAudioTime = -1000;
        FieldContext::SetCurrentTable(&table);
    }
    void TearDown() override {
        // The callback captures the fixture and the context points at its table. Both are released
        // here, before the fixture is destroyed.
        FieldServices::Get().PlaySound = nullptr;
        FieldContext::Reset();
        PlaygroundTest::TearDown();
    }
    StaticBubbleComponent* Bubble(int id = 0, engine::Vector3 at = {}) {
        StaticBubbleComponent* bubble = Pools().RetrieveStaticBubble();
        bubble->SetID(id);
        bubble->gameObject()->SetPosition(at);
        return bubble;
    }
    // Gives null both when nothing was added and when the newest handle is not a T, so one null
    // check in a test covers both.
    template <typename T>
    std::shared_ptr<T> Attached(BubbleAttachment kind, StaticBubbleComponent* bubble) {
        bubble->AddAttachment(kind);
        return bubble->AttachObjects().empty() ? nullptr : std::dynamic_pointer_cast<T>(bubble->AttachObjects().back());
    }
    void Seconds(float seconds) {
        // Steps are an eighth of a second, so Seconds(1) makes 8 of them. The fraction is exact in
        // binary and the sum does not drift; a length between two steps is rounded up.
        for (float t = 0; t < seconds; t += 0.125f) {
            engine.Step(0.125);
        }
    }
};

TEST_F(AttachmentKindsTest, SnowHitsInOneBurstPlayTheSnowSoundOnce) {
    std::vector<std::shared_ptr<SnowAttachment>> snow;
    for (int i = 0; i < 4; ++i) {
        snow.push_back(Attached<SnowAttachment>(BubbleAttachment::SNOW, Bubble(i)));
        ASSERT_NE(snow.back(), nullptr);
    }
    engine.Step(0.125);
    // No engine step lies between these three hits, so they share one moment and only the first
    // may sound.
    for (int i = 0; i < 3; ++i) {
        snow[i]->OnHit();
        EXPECT_EQ(snow[i]->state(), State::Recycled);
    }
    EXPECT_EQ(snowSounds, 1);
    EXPECT_TRUE(sounds.empty());              // the kind's own sound is not played
    EXPECT_EQ(Made("attach-explosion-8"), 3); // each hit still plays its effect
    // Two steps move the clock on by 0.2 seconds, which is enough for the next hit to sound again.
    engine.Step(0.1);
    engine.Step(0.1);
    snow[3]->OnHit();
    EXPECT_EQ(snowSounds, 2);
}

TEST_F(AttachmentKindsTest, TheBubbleFindsItsHittableAttachments) {
    StaticBubbleComponent* bubble = Bubble();
    auto snow = Attached<SnowAttachment>(BubbleAttachment::SNOW, bubble);
    // The cast yields the address of the interface part of the object, which is what the bubble
    // returns.
    EXPECT_EQ(bubble->FindHittable(BubbleAttachment::SNOW), static_cast<IHittable*>(snow.get()));
    EXPECT_EQ(bubble->FindHittable(BubbleAttachment::MEMBRANE), nullptr);
    EXPECT_EQ(bubble->FindHittable(BubbleAttachment::ICE), nullptr);
}

TEST_F(AttachmentKindsTest, AHitMembraneGoesBackSilentlyAndAStrayHitDoesNothing) {
    StaticBubbleComponent* bubble = Bubble();
    auto membrane = Attached<MembraneAttachment>(BubbleAttachment::MEMBRANE, bubble);
    ASSERT_NE(membrane, nullptr);
    // A hit skips the usual recycle with its effect and sound: the membrane leaves its bubble and
    // goes straight to the pool.
    membrane->OnHit();
    EXPECT_FALSE(bubble->ContainsAttachment(BubbleAttachment::MEMBRANE));
    EXPECT_TRUE(bubble->AttachObjects().empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(Made("attach-explosion-8192"), 0);
    EXPECT_EQ(Pools().RetrieveAttachment(BubbleAttachment::MEMBRANE), membrane); // back in its pool
    membrane->OnHit();                                                           // no longer on a bubble
    EXPECT_TRUE(sounds.empty());
}

TEST_F(AttachmentKindsTest, AMembraneFliesInFromBesideItsParent) {
    StaticBubbleComponent* parent = Bubble(0, {0, 0, 0});
    StaticBubbleComponent* bubble = Bubble(1, {1, 0, 0});
    auto membrane = Attached<MembraneAttachment>(BubbleAttachment::MEMBRANE, bubble);
    SceneObject* object = membrane->SceneObject();
    int arrived = 0;
    membrane->StartFly(parent->gameObject(), [&] { ++arrived; });
    // The flight starts at a fixed offset from the parent, not at the bubble. With the parent at
    // the origin that gives (-0.37, 0.21), and the scale starts at 0.
    EXPECT_FLOAT_EQ(object->position().x, -0.37f);
    EXPECT_FLOAT_EQ(object->position().y, 0.21f);
    EXPECT_FLOAT_EQ(object->localScale.x, 0);
    // One step is too short for the flight, and the following second completes it. The callback
    // must have run exactly once by then, with the object at the bubble's x = 1 and at full scale.
    Seconds(0.125f);
    EXPECT_EQ(arrived, 0);
    Seconds(1);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(object->position().x, 1, 1e-4);
    EXPECT_FLOAT_EQ(object->localScale.x, 1);
}

TEST_F(AttachmentKindsTest, RemovedMudLeavesASplashOfThreeTurnsEvenSilently) {
    for (bool effect : {false, true}) {
        SCOPED_TRACE(effect);
        auto mud = Attached<MudAttachment>(BubbleAttachment::MUD, Bubble());
        ASSERT_NE(mud, nullptr);
        // The splash is part of the mud's removal and not an optional effect, so it must appear in
        // the pass with effect off as well.
        mud->Recycle(effect, false, -1, false);
        EXPECT_EQ(mud->state(), State::Recycled);
        auto* splash = engine.FindObjectOfType<MudEffect>();
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->LiveTurns(), 3);
        EXPECT_TRUE(splash->playActive);
        EXPECT_TRUE(splash->Living());
        Seconds(1); // its particles stop; the splash stays for its turns
        EXPECT_TRUE(splash->Living());
        EXPECT_TRUE(splash->gameObject()->activeSelf());
        // The splash does not end by time, so it has to be removed by hand. Otherwise the search
        // in the second pass could find the first pass's splash.
        splash->DestroyThis(); // leaves the way the level reset makes it
        Seconds(1);
    }
}

TEST_F(AttachmentKindsTest, ACanaryFliesItsBubbleToAFreeCell) {
    StaticBubbleComponent* bubble = Bubble(0, BubbleComponent::GetLocalPosition(0, 0));
    // The checks at the end compare local positions, so the local one is set too, besides the
    // world position set by Bubble.
    bubble->gameObject()->localPosition = BubbleComponent::GetLocalPosition(0, 0);
    table.AddBubble(bubble);
    StaticBubbleComponent* other = Bubble(1);
    table.AddBubble(other);
    auto canary = Attached<CanaryAttachment>(BubbleAttachment::CANARY, bubble);
    ASSERT_NE(canary, nullptr);
    EXPECT_TRUE(canary->IsPlayIdleAnim());
    EXPECT_EQ(bubble->GetFallingReLocator(), static_cast<IFallingReLocator*>(canary.get()));

    // Falling frees cell 0 in the table at once, before a new cell is chosen.
    canary->StartFalling(bubble);
    EXPECT_FALSE(canary->IsPlayIdleAnim());
    EXPECT_EQ(table.GetBubble(0), nullptr);
    SemaphorePtr signal = canary->Relocate(bubble);
    ASSERT_NE(signal, nullptr);
    EXPECT_FALSE(signal->IsCompleted());
    // Relocate has already given the bubble its new ID and entered it in the table, although the
    // flight has only begun. The cell is thus taken from the start, and the signal completes
    // later, on arrival.
    const int target = bubble->ID;
    EXPECT_EQ(table.GetBubble(target), bubble);
    EXPECT_TRUE(table.IsRelocateID(target));
    Seconds(3);
    EXPECT_TRUE(signal->IsCompleted());
    EXPECT_TRUE(canary->IsPlayIdleAnim());
    // IDs count along rows of 11, so an ID of 25 would mean row 2, column 3.
    const engine::Vector3 cell = BubbleComponent::GetLocalPosition(target / 11, target % 11);
    EXPECT_NEAR(bubble->gameObject()->localPosition.x, cell.x, 1e-4);
    EXPECT_NEAR(bubble->gameObject()->localPosition.y, cell.y, 1e-4);
    // The canary followed its bubble.
    EXPECT_NEAR(canary->SceneObject()->position().x, bubble->gameObject()->position().x, 1e-4);
}

TEST_F(AttachmentKindsTest, ABurstMeteorStaysInTheSceneAndAFallingOneExplodes) {
    StaticBubbleComponent* bubble = Bubble(0, {1, 1, 0});
    auto meteor = Attached<BurningMeteorAttachment>(BubbleAttachment::BURNING_METEOR, bubble);
    ASSERT_NE(meteor, nullptr);
    SceneObject* object = meteor->SceneObject();
    // The handle counts as recycled, yet its object stays active at the scene root and no
    // explosion is made, although the effect was asked for. RecycleImpl finishes the job.
    meteor->Recycle(true, true, -1, false);
    EXPECT_EQ(meteor->state(), State::Recycled);
    EXPECT_EQ(object->parent(), nullptr); // at the scene root
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FLOAT_EQ(object->position().x, 1);
    EXPECT_EQ(Made("attach-explosion-32"), 0);
    // The second call must change nothing: the recycle and both of these calls together give a
    // single sound.
    meteor->RecycleImpl(true);
    meteor->RecycleImpl(true);
    EXPECT_EQ(sounds, std::vector<BubbleAttachment>{BubbleAttachment::BURNING_METEOR}); // once
    EXPECT_FALSE(object->activeSelf());

    StaticBubbleComponent* falling = Bubble(1);
    auto dropped = Attached<BurningMeteorAttachment>(BubbleAttachment::BURNING_METEOR, falling);
    ASSERT_NE(dropped, nullptr);
    EXPECT_FALSE(dropped->IsRecycled);
    // Falling takes the other path. The effect argument is false, but the explosion is made at
    // once.
    dropped->Recycle(false, false, -1, true);
    EXPECT_EQ(Made("attach-explosion-32"), 1); // the effect is forced on
}

TEST_F(AttachmentKindsTest, TheMeteorTakesItsBubblesColour) {
    StaticBubbleComponent* bubble = Bubble();
    auto meteor = Attached<BurningMeteorAttachment>(BubbleAttachment::BURNING_METEOR, bubble);
    auto* component = meteor->SceneObject()->GetComponent<BurningMeteorComponent>();
    auto* system = meteor->SceneObject()->AddComponent<engine::ParticleSystem>();
    // Recolouring must keep the alpha a particle system already has, so a value other than 1 is
    // set first.
    system->startColor.a = 0.25f;
    component->particleSystems.emplace_back(system);
    meteor->SetColor(BubbleColor::RED);
    EXPECT_EQ(meteor->Color(), BubbleColor::RED);
    EXPECT_FLOAT_EQ(system->startColor.a, 0.25f);
}

TEST_F(AttachmentKindsTest, ARecolouredBubblesMeteorFollowsTheNewColour) {
    StaticBubbleComponent* bubble = Bubble();
    bubble->SetBubbleColor(BubbleColor::RED, BubbleColor{}, true);
    auto meteor = Attached<BurningMeteorAttachment>(BubbleAttachment::BURNING_METEOR, bubble);
    // Starting from a known RED ensures that the BLUE below can only come from the bubble's
    // repaint.
    meteor->SetColor(BubbleColor::RED);

    bubble->SetBubbleColor(BubbleColor::BLUE, BubbleColor{}, true); // a colour skill repaints it
    EXPECT_EQ(meteor->Color(), BubbleColor::BLUE);
}

TEST_F(AttachmentKindsTest, AFallingBubbleDropsOnlyTheAttachmentsAFallRemoves) {
    struct Case {
        BubbleAttachment kind;
        // Expected to match the kind's IsFallingRecycle: true for MESH, SNOW and VINE, false for
        // ICE, MUD and BURNING_METEOR.
        bool removed;
    } cases[] = {{BubbleAttachment::ICE, false}, {BubbleAttachment::MUD, false},
                 {BubbleAttachment::MESH, true}, {BubbleAttachment::SNOW, true},
                 {BubbleAttachment::VINE, true}, {BubbleAttachment::BURNING_METEOR, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(BubbleAttachExtension::Value(c.kind));
        StaticBubbleComponent* bubble = Bubble();
        bubble->AddAttachment(c.kind);
        ASSERT_TRUE(bubble->ContainsAttachment(c.kind));
        // Cleared for each row, so a sound is blamed on the kind that caused it.
        snowSounds = 0;
        sounds.clear();
        EXPECT_TRUE(bubble->StartFalling(1));
        EXPECT_EQ(bubble->State, BubbleState::FALLING);
        EXPECT_EQ(bubble->ContainsAttachment(c.kind), !c.removed);
        EXPECT_TRUE(sounds.empty()); // a fall removes silently
        EXPECT_EQ(snowSounds, 0);
        if (!c.removed) {
            bubble->DropTo({0, -2, 0}); // it falls along
            EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<AttachmentHandle>(bubble->AttachObjects().back())
                                ->SceneObject()
                                ->position()
                                .y,
                            -2);
        }
    }
}

TEST(BurningMeteorConfig, AnUnlistedColourTakesTheFirstItem) {
    BurningMeteorConfig config;
    // With no items there is no first one to fall back on, so the lookup throws.
    EXPECT_THROW(config.GetProjectile(BubbleColor::RED), std::out_of_range);
    // BLUE comes first on purpose of the lookup below: RED finds its own second entry, while the
    // unlisted YELLOW falls back to this one and reads b = 1.
    config.items.push_back({BubbleColor::BLUE, {}, {}, engine::Color{0, 0, 1, 1}});
    config.items.push_back({BubbleColor::RED, {}, {}, engine::Color{1, 0, 0, 1}});
    EXPECT_FLOAT_EQ(config.GetProjectileColor(BubbleColor::RED).r, 1);
    EXPECT_FLOAT_EQ(config.GetProjectileColor(BubbleColor::YELLOW).b, 1);
}

} // namespace
} // namespace game
