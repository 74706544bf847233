/*
 * Runs the paint and erase skills on single bubbles and checks the colours left behind, the bubble
 * count, the sounds and the effects shown. Both skills are shared instances whose DoSkill takes a
 * bubble and a colour value and reports whether it accepted the bubble. The fixture supplies
 * pooled static bubbles, hand-built dynamic ones for the refusals, and a sound hook that writes to
 * a list. Effects are observed through the pools: a retrieve that has to make a new object means
 * that the earlier one is still out.
 */
#include "game/effects/PlaygroundFixture.h"
#include "game/effects/skills/EraseColorSkillAction.h"
#include "game/effects/skills/PaintSkillAction.h"
#include "game/field/FieldServices.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/bubbles/StaticBubbleComponent.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/hub/GameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// The sounds list holds one "colour turn" entry for each burst sound played during a test, so its
// length and order can be compared directly.
struct ColourSkillsTest : testing::PlaygroundTest {
    std::vector<std::string> sounds;

    void SetUp() override {
        PlaygroundTest::SetUp();
        // An empty entry for PAINT: the skill has settings to look up but no effect template,
        // until a test assigns one.
        settings.bubbles[BubbleColor::PAINT] = {};
        // Other sounds are dropped. A RED burst with turn -1 is stored as "1 -1".
        FieldServices::Get().PlaySound = [this](SoundId sound, int colour, int turn) {
            if (sound == SoundId::BubbleExplose) {
                sounds.push_back(std::to_string(BubbleColorExtension::Value(static_cast<BubbleColor>(colour))) + " " +
                                 std::to_string(turn));
            }
        };
    }

    /// A hanging plain bubble from the pools.
    StaticBubbleComponent* Static(BubbleColor colour, BubbleColor second = BubbleColor{},
                                  BubbleDecorator decorators = BubbleDecorator::None) {
        // The bubbles all get the same cell, row 2 and column 3, as the skills are applied to them
        // directly and not through a board.
        StaticBubbleComponent* bubble = Pools().RetrieveStaticBubble();
        Pools().SetLocation(*bubble, CellExtension::RowId(2, 3));
        Pools().Initialize(*bubble, colour, second, BubbleAttachment::None, decorators, BubbleFlags::None);
        return bubble;
    }
    /// A hanging special bubble of that colour.
    DynamicBubbleComponent* Special(BubbleColor colour, BubbleColor second = BubbleColor{}) {
        // Made without the pools, so its fields are set by hand. HANG matters: a refusal then
        // comes from the kind of bubble and not from its state.
        auto* bubble = engine::SceneObject::Create("special")->AddComponent<DynamicBubbleComponent>();
        bubble->ColorType = colour;
        bubble->ComposeColor = second;
        bubble->State = BubbleState::HANG;
        return bubble;
    }
};

// One accepted paint raises the count from 10 to 11. The three refusals that follow, for a
// falling, a RED and a dynamic bubble, must leave both the colour and the count alone.
TEST_F(ColourSkillsTest, PaintDyesOnlyAHangingPlainPaintBubble) {
    GameData& data = GameManager::GameData();
    data.SetBubblesCount(10);
    StaticBubbleComponent* paint = Static(BubbleColor::PAINT);
    ASSERT_TRUE(PaintSkillAction::Instance().DoSkill(*paint, BubbleColorExtension::BLUE_VALUE));
    EXPECT_EQ(paint->ColorType, BubbleColor::BLUE);
    EXPECT_EQ(paint->ComposeColor, BubbleColor{});
    EXPECT_EQ(data.BubblesCount(), 11) << "one more bubble to clear";
    EXPECT_EQ(Made("skill-PAINT"), 0) << "no paint effect template here: nothing is shown";

    StaticBubbleComponent* falling = Static(BubbleColor::PAINT);
    // The state is changed after setup, so falling is the one difference from the bubble that was
    // dyed above.
    falling->State = BubbleState::FALLING;
    EXPECT_FALSE(PaintSkillAction::Instance().DoSkill(*falling, BubbleColorExtension::RED_VALUE));
    EXPECT_EQ(falling->ColorType, BubbleColor::PAINT);
    EXPECT_FALSE(PaintSkillAction::Instance().DoSkill(*Static(BubbleColor::RED), BubbleColorExtension::BLUE_VALUE));
    DynamicBubbleComponent* special = Special(BubbleColor::PAINT);
    EXPECT_FALSE(PaintSkillAction::Instance().DoSkill(*special, BubbleColorExtension::RED_VALUE));
    EXPECT_EQ(special->ColorType, BubbleColor::PAINT);
    EXPECT_EQ(data.BubblesCount(), 11);
}

TEST_F(ColourSkillsTest, PaintWithRandomGivesAPlainColourAndStillCounts) {
    GameData& data = GameManager::GameData();
    data.SetBubblesCount(0);
    StaticBubbleComponent* paint = Static(BubbleColor::PAINT);
    ASSERT_TRUE(PaintSkillAction::Instance().DoSkill(*paint, BubbleColorExtension::RANDOM_VALUE));
    // The colour drawn can't be predicted, so the test checks that it belongs to the simple
    // colours, which also rules out a bubble left as PAINT.
    EXPECT_TRUE(BubbleColorExtension::SimpleColorBubble(BubbleColorExtension::Value(paint->ColorType)))
        << BubbleColorExtension::Value(paint->ColorType);
    EXPECT_EQ(data.BubblesCount(), 1);
}

TEST_F(ColourSkillsTest, ThePaintEffectShowsAtTheBubbleForAWhile) {
    // Assigned before DoSkill, since the skill shows its effect during that call.
    settings.bubbles[BubbleColor::PAINT].skill = Template<>("skill-PAINT");
    StaticBubbleComponent* paint = Static(BubbleColor::PAINT);
    ASSERT_TRUE(PaintSkillAction::Instance().DoSkill(*paint, BubbleColorExtension::RED_VALUE));
    ASSERT_EQ(Made("skill-PAINT"), 1);
    engine.StepFrames(11, 0.05);
    // With the first effect still out, the pool has to make a second one, which raises the count
    // to 2.
    engine::SceneObject* effect = Pools().RetrieveBubbleSkill(BubbleColor::PAINT);
    EXPECT_EQ(Made("skill-PAINT"), 2) << "still shown after 0.55 s";
    // Puts the probe object back, so that the pool holds two once the first effect returns.
    Pools().RecycleBubbleSkill(BubbleColor::PAINT, effect);
    engine.StepFrames(2, 0.05);
    Pools().RetrieveBubbleSkill(BubbleColor::PAINT);
    // 13 frames make 0.65 s. Two retrieves in a row without a third object being made prove that
    // both were in the pool.
    Pools().RetrieveBubbleSkill(BubbleColor::PAINT);
    EXPECT_EQ(Made("skill-PAINT"), 2) << "back in the pool after 0.6 s";
}

TEST_F(ColourSkillsTest, EraseLeavesTheOtherColour) {
    struct Case {
        const char* name;
        BubbleColor main;
        BubbleColor second;
        BubbleColor erased;
        // The expected result of DoSkill; left is the main colour expected afterwards. Erasing RED
        // from RED and BLUE moves BLUE into the main place.
        bool taken;
        BubbleColor left;
    };
    const Case cases[] = {
        {"the second colour", BubbleColor::RED, BubbleColor::BLUE, BubbleColor::BLUE, true, BubbleColor::RED},
        {"the main colour", BubbleColor::RED, BubbleColor::BLUE, BubbleColor::RED, true, BubbleColor::BLUE},
        {"a colour it lacks", BubbleColor::RED, BubbleColor::BLUE, BubbleColor::GREEN, false, BubbleColor::RED},
        {"a single-colour bubble", BubbleColor::RED, BubbleColor{}, BubbleColor::RED, false, BubbleColor::RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaticBubbleComponent* bubble = Static(c.main, c.second);
        EXPECT_EQ(EraseColorSkillAction::Instance().DoSkill(*bubble, BubbleColorExtension::Value(c.erased)), c.taken);
        EXPECT_EQ(bubble->ColorType, c.left);
        // The second colour is empty after a successful erase only; the bubble that lacks GREEN,
        // for instance, keeps its BLUE.
        if (c.taken) {
            EXPECT_EQ(bubble->ComposeColor, BubbleColor{});
        }
    }
    // Two of the four cases are accepted, and just those make a sound. Both entries carry 1 for
    // RED although the first case erased BLUE, so the sound doesn't follow the erased colour.
    EXPECT_EQ(sounds, (std::vector<std::string>{"1 -1", "1 -1"})) << "the red burst sound, once per erase";
}

// The order of checks inside the skill shows here: a treasure is turned away before the sound
// plays, a dynamic bubble after it. In both cases the second colour stays.
TEST_F(ColourSkillsTest, ATreasureIsNeverErasedAndASpecialKindIsRefusedAfterTheSound) {
    StaticBubbleComponent* treasure = Static(BubbleColor::RED, BubbleColor{}, BubbleDecorator::Treasure);
    // Set by hand so that there is a BLUE to erase; otherwise the refusal could be the one given
    // to single-colour bubbles.
    treasure->ComposeColor = BubbleColor::BLUE;
    EXPECT_FALSE(EraseColorSkillAction::Instance().DoSkill(*treasure, BubbleColorExtension::BLUE_VALUE));
    EXPECT_EQ(treasure->ComposeColor, BubbleColor::BLUE);
    EXPECT_TRUE(sounds.empty());

    DynamicBubbleComponent* special = Special(BubbleColor::RED, BubbleColor::BLUE);
    EXPECT_FALSE(EraseColorSkillAction::Instance().DoSkill(*special, BubbleColorExtension::BLUE_VALUE));
    EXPECT_EQ(special->ComposeColor, BubbleColor::BLUE);
    EXPECT_EQ(sounds, (std::vector<std::string>{"1 -1"})) << "the sound has already played";
}

TEST_F(ColourSkillsTest, EraseShowsATwoColourBurstInTheErasedColour) {
    // This factory does its own counting under "taiji", which is what Made reads below. The
    // particle system gives the burst a length, so the first one is still out when the next is
    // retrieved.
    settings.taijiErase = [this] {
        ++made["taiji"];
        engine::SceneObject* object = engine::SceneObject::Create("taiji");
        object->AddComponent<engine::ParticleSystem>()->duration = ParticleSeconds;
        object->AddComponent<TaijiExplosionComponent>();
        return object;
    };
    StaticBubbleComponent* bubble = Static(BubbleColor::RED, BubbleColor::BLUE);
    ASSERT_TRUE(EraseColorSkillAction::Instance().DoSkill(*bubble, BubbleColorExtension::BLUE_VALUE));
    ASSERT_EQ(Made("taiji"), 1);
    TaijiExplosionComponent* burst = Pools().RetrieveTaijiExplosion();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(Made("taiji"), 2) << "the first is still bursting";

    EndSession();
    StaticBubbleComponent* outside = Static(BubbleColor::RED, BubbleColor::BLUE);
    // The result is true even though the bubble keeps both colours, so a caller can't take true as
    // proof of a change.
    EXPECT_TRUE(EraseColorSkillAction::Instance().DoSkill(*outside, BubbleColorExtension::BLUE_VALUE));
    EXPECT_EQ(outside->ComposeColor, BubbleColor::BLUE) << "outside a play nothing changes";
}

} // namespace
} // namespace game
