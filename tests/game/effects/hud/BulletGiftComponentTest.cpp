/*
 * Drives the gift widget through its two entries, StartProps for a booster and StartGiven for the
 * bullets, and checks what is shown at chosen moments of the flight and the burst. The fixture
 * builds the widget by hand and answers, over the event bus, where a booster's button is and which
 * object it is. Time moves only when a test steps the engine, so each check depends on the frames
 * stepped before it. A gift ends by calling its callback and switching its own object off.
 */
#include "game/effects/hud/BulletGiftComponent.h"

#include "HudFixture.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/ISkillButton.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

struct CountButton final : engine::Behaviour, ISkillButton {
    void SetSkillCountVisible(bool visible) override { countVisible = visible; }
    // Starts as true, so a test can see the count being hidden when the gift begins and given back
    // at its end.
    bool countVisible = true;
};

/// The widget as the play screen sets it up: its spotlight raw image, target, icon, glow, burst and
/// booster picture; the bottom bar answers the booster button queries.
struct BulletGiftTest : testing::HudTest {
    BulletGiftComponent* gift = nullptr;
    std::shared_ptr<engine::Material> spotlight = std::make_shared<engine::Material>("Spotlight");
    CountButton* rocket = nullptr;

    void SetUp() override {
        HudTest::SetUp();
        BubbleScreen::Configure(ScreenFacts{});
        engine::SceneObject* object = engine::SceneObject::Create("BulletGift");
        // The widget stays off until a gift starts, so the tests can tell that starting one
        // switches it on.
        object->SetActive(false);
        object->AddComponent<engine::RawImage>()->material = spotlight;
        gift = object->AddComponent<BulletGiftComponent>();
        gift->_Target = Child(object, "Target");
        gift->_Icon = Child(gift->_Target.Get(), "Icon");
        gift->_SunShine = Child(gift->_Target.Get(), "SunShine");
        gift->_Particles = Child(object, "Particles");
        gift->_Particles->SetActive(false);
        gift->_SkillSprite = Child(gift->_Target.Get(), "SkillSprite")->AddComponent<engine::Image>();
        gift->sprites = {"bomb", "rainbow", "laser", "rocket"};

        rocket = engine::SceneObject::Create("RocketButton")->AddComponent<CountButton>();
        EventBus& bus = EventBus::Instance();
        // Only the rocket has a place and a button. Other boosters get the origin and a null
        // button, and a gift must still run to its end with these.
        bus.EnableCall(Events::GetPropPosition, Call<engine::Vector3, LevelProps>::From([](LevelProps mode) {
                           return mode == LevelProps::Rocket ? engine::Vector3{1.5f, -6, 0} : engine::Vector3{};
                       }));
        bus.EnableCall(Events::GetPropButton, Call<ISkillButton*, LevelProps>::From([this](LevelProps mode) {
                           return mode == LevelProps::Rocket ? static_cast<ISkillButton*>(rocket) : nullptr;
                       }));
    }
    void TearDown() override {
        // The button handler captures this fixture, so both handlers have to leave the shared bus
        // before the fixture is destroyed.
        EventBus::Instance().DisableCall(Events::GetPropPosition);
        EventBus::Instance().DisableCall(Events::GetPropButton);
        HudTest::TearDown();
    }
    static engine::SceneObject* Child(engine::SceneObject* parent, const char* name) {
        engine::SceneObject* child = engine::SceneObject::Create(name);
        child->SetParent(parent);
        return child;
    }
};

TEST_F(BulletGiftTest, EachBoosterHasItsPicture) {
    struct Case {
        LevelProps mode;
        int index;
    };
    for (const Case c : {Case{LevelProps::Laser, 2}, Case{LevelProps::Rocket, 3}, Case{LevelProps::Bomb, 0},
                         Case{LevelProps::Nectar, 1}, Case{LevelProps::None, -1}, Case{LevelProps{3}, -1}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(BulletGiftComponent::SpriteIndex(c.mode), c.index);
        gift->StartProps(c.mode, {});
        EXPECT_EQ(gift->_SkillSprite->sprite, c.index >= 0 ? gift->sprites[c.index] : "");
        // Three seconds let one gift run out before the next case starts on the same widget; a
        // booster gift is done within 2.1 s.
        engine.StepFrames(30, 0.1);
    }
}

TEST_F(BulletGiftTest, TheSpotlightCentresInCanvasUnitsAndOpensOverAFewFrames) {
    gift->gameObject()->SetActive(true);
    gift->ResetState();
    gift->Circle(1, -2, 160);
    const auto centre = spotlight->GetVector("_Center");
    ASSERT_TRUE(centre.has_value());
    EXPECT_FLOAT_EQ(centre->x, BubbleScreen::PhysicSize2Dimension(1));
    EXPECT_FLOAT_EQ(centre->y, BubbleScreen::PhysicSize2Dimension(-2));
    EXPECT_EQ(centre->z, 0);
    // The radius is checked part of the way after two frames and at its exact end value after
    // five, so neither a jump to 160 nor an opening that stops short passes.
    engine.StepFrames(2, 0.1);
    const int opening = spotlight->GetInt("_Radius").value_or(-1);
    EXPECT_GT(opening, 0);
    EXPECT_LT(opening, 160);
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(spotlight->GetInt("_Radius"), 160);
    EXPECT_EQ(BulletGiftComponent::LinearInterpolator(0, 10, 0.57f), 5); // truncated, not rounded
    // Falling from 10 by 5.5 leaves 4.5, which becomes 4. The cut is made on the final value;
    // cutting the 5.5 first would give 5. In the next line -5.7 becomes -5, where rounding down
    // would give -6.
    EXPECT_EQ(BulletGiftComponent::LinearInterpolator(10, 0, 0.55f), 4);
    EXPECT_EQ(BulletGiftComponent::LinearInterpolator(0, -10, 0.57f), -5); // towards zero
}

TEST_F(BulletGiftTest, ABoosterGiftLandsInItsButtonAndGivesItsCountBack) {
    bool done = false;
    gift->StartProps(LevelProps::Rocket, [&] { done = true; });
    EXPECT_TRUE(gift->gameObject()->activeSelf());
    EXPECT_FALSE(rocket->countVisible);
    engine.StepFrames(15, 0.1); // 1.5 s: the flight is over, the burst shows
    EXPECT_TRUE(gift->_Particles->activeSelf());
    EXPECT_NEAR(gift->_Target->position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(gift->_Target->position().y, -6, 1e-3f);
    EXPECT_FALSE(done);
    // These frames bring the time to 2.1 s. The callback, the count and the switching off all
    // belong to the end of the burst, not to the landing.
    engine.StepFrames(6, 0.1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(rocket->countVisible);
    EXPECT_FALSE(gift->gameObject()->activeSelf());
    EXPECT_FALSE(gift->_Particles->activeSelf());
}

TEST_F(BulletGiftTest, AFiveBulletGiftEndsAfterItsBurstAndTheNextStartsAfresh) {
    // A counter and not a flag, so a callback that ran twice would be noticed.
    int done = 0;
    gift->StartGiven([&] { ++done; });
    EXPECT_TRUE(gift->_Icon->activeSelf());
    EXPECT_FALSE(gift->_SkillSprite->gameObject()->activeSelf());
    engine.StepFrames(16, 0.1); // 0.6 + 0.6 s of flight, part of the burst
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(gift->_Icon->localScale.x, 0.4f, 1e-3f);
    EXPECT_NEAR(gift->_SunShine->localScale.x, 0, 1e-3f);
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(gift->gameObject()->activeSelf());

    // A second gift: icon, glow and target are back where a gift starts.
    gift->StartProps(LevelProps::Bomb, {});
    // No frame has been stepped since the start, so these values come from the reset inside
    // StartProps and not from an animation. Without it the icon would still be at 0.4 and the glow
    // at 0 from the last gift.
    EXPECT_EQ(gift->_Icon->localScale.x, 1);
    EXPECT_EQ(gift->_SunShine->localScale.x, 1);
    EXPECT_EQ(gift->_Target->position().y, 0);
    EXPECT_FALSE(gift->_Icon->activeSelf());
    EXPECT_TRUE(gift->_SkillSprite->gameObject()->activeSelf());
    EXPECT_EQ(gift->_SkillSprite->sprite, "bomb");
}

} // namespace
} // namespace game
