/*
 * Checks which localisation key stands behind each text of Language, and how the few composed
 * texts are put together. The fixture replaces the LocalisedText service with a lookup in its own
 * map, so a test decides what a key translates to and can change it between two reads. Guide
 * members are different: they hand out the key itself, and are tested without the fixture.
 */
#include "game/foundation/hub/Language.h"

#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/Locale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace game {
namespace {

// A key without a text comes back in square brackets. That tells a member that went through the
// service apart from one that returned its bare key.
struct LanguageTest : ::testing::Test {
    // The transparent comparator std::less<> lets find take the string_view directly, without
    // building a std::string for each lookup.
    std::map<std::string, std::string, std::less<>> texts;
    LanguageTest() {
        FoundationServices::Get().LocalisedText = [this](std::string_view key) {
            auto it = texts.find(key);
            return it != texts.end() ? it->second : "[" + std::string(key) + "]";
        };
    }
    // The service is global and its callback holds a pointer to this fixture, so it has to be
    // removed before the fixture is gone.
    ~LanguageTest() override { FoundationServices::Get().LocalisedText = nullptr; }
};

TEST_F(LanguageTest, TextMembersReadTheirKeysInTheCurrentLanguage) {
    struct Case {
        // A pointer to the member function, so the text is read inside the loop and not while the
        // table is being built.
        std::string (*member)();
        const char* key;
    };
    // Names and keys are not one to one. BMOB_FUNC and SKILL_BOOM_DESC share
    // PlaygroundPromptSkillBomb, for example, so changing that text changes both members.
    const Case cases[] = {
        {&Language::GUIDE_DRAG, "PlaygroundPromptDrag"},
        {&Language::Loading, "CommonLoading"},
        {&Language::Playground_Prompt_Pop, "PlaygroundPromptPop"},
        {&Language::Playground_Prompt_Collect, "PlaygroundPromptCollect"},
        {&Language::Playground_Prompt_Boss, "BossGuideBeat"},
        {&Language::Common_Level, "CommonLevel"},
        {&Language::Common_LV, "CommonLv"},
        {&Language::VICTORY_BUBBLES, "PlaygroundPromptSucceedBubble"},
        {&Language::VICTORY_TREASURE, "PlaygroundPromptSucceedTreasure"},
        {&Language::OUT_BUBBLES, "PlaygroundPromptOutOfBubble"},
        {&Language::REFLECT_GUIDE, "PlaygroundPromptBouncing"},
        {&Language::SKILL_BOOM, "SkillBomb"},
        {&Language::SKILL_PAINT, "SkillNectar"},
        {&Language::SKILL_HLASER, "SkillLaser"},
        {&Language::SKILL_VLASER, "SkillRocket"},
        {&Language::SKILL_BOOM_DESC, "PlaygroundPromptSkillBomb"},
        {&Language::BMOB_FUNC, "PlaygroundPromptSkillBomb"},
        {&Language::SKILL_PAINT_DESC, "PlaygroundPromptSkillNectar"},
        {&Language::RAINBOW_FUNC, "PlaygroundPromptSkillNectar"},
        {&Language::SKILL_HLASER_DESC, "PlaygroundPromptSkillLaser"},
        {&Language::HLASER_FUNC, "PlaygroundPromptSkillLaser"},
        {&Language::SKILL_VLASER_DESC, "PlaygroundPromptSkillRocket"},
        {&Language::VLASER_FUNC, "PlaygroundPromptSkillRocket"},
        {&Language::BMOB_GUIDE, "PlaygroundPromptBombCollection"},
        {&Language::RAINBOW_GUIDE, "PlaygroundPromptSkillNectarUnlock"},
        {&Language::HLASER_GUIDE, "PlaygroundPromptSkillLaserUnlock"},
        {&Language::VLASER_GUIDE, "PlaygroundPromptRocketCollection"},
        {&Language::PlaygroundPromptBubbleTreasure, "PlaygroundPromptBubbleTreasure"},
        {&Language::Playground_Prompt_Switch, "PlaygroundPromptSwitch"},
        {&Language::TapToNext, "CommonTapToNext"},
        {&Language::TapToClose, "DialogRewardClose"},
        {&Language::Next, "PlaygroundDialogNext"},
        {&Language::CoinLevel, "CoinLevelGuideTitle"},
        {&Language::AddMovesContinue, "AddMovesContinue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.member(), "[" + std::string(c.key) + "]");
    }
}

// Members ask the service on every call and keep no copy, so a switch of language needs no
// notification. Caching a text inside Language would break the second expectation.
TEST_F(LanguageTest, ANewLanguageShowsAtTheNextRead) {
    texts["CommonLoading"] = "Loading";
    EXPECT_EQ(Language::Loading(), "Loading");
    texts["CommonLoading"] = "Chargement";
    EXPECT_EQ(Language::Loading(), "Chargement");
    FoundationServices::Get().LocalisedText = nullptr;
    EXPECT_EQ(Language::Loading(), "CommonLoading"); // no localisation: the key itself
}

// The line break and the x are added by the code; the translated text holds just the word.
TEST_F(LanguageTest, ComboPrefixEndsWithALineBreakAndX) {
    texts["PlaygroundPromptCombo"] = "Combo";
    EXPECT_EQ(Language::COMBO_PREFIX(), "Combo\nx");
}

// The subject is the application name, a dash and the title. Only the title is lowered, so the
// capitals in Bubble SHOOTER must survive.
TEST_F(LanguageTest, EmailSubjectLowersOnlyTheTitle) {
    struct Case {
        const char* title;
        const char* lower;
    };
    // Lowering has to work on Unicode characters, not bytes, since Ü or Г takes two bytes in
    // UTF-8. The sigma depends on its place: ΣΑΣ becomes σας, with another form at the end of the
    // word. İ becomes i plus a combining dot, three bytes instead of two, so the text can grow and
    // can't be lowered in place. Japanese has no case and stays as it is.
    const Case cases[] = {
        {"Feedback", "feedback"},
        {"RÜCKMELDUNG ÄUSSERN", "rückmeldung äussern"},
        {"ГЛАВНОЕ МЕНЮ", "главное меню"},
        {"ΣΧΌΛΙΑ ΣΑΣ", "σχόλια σας"},                       // final sigma
        {"ÇÖZÜM ÖNERİSİ", "çözüm öneri\xCC\x87si\xCC\x87"}, // dotted capital I keeps its dot
        {"フィードバック", "フィードバック"},
    };
    texts["CommonApplicationName"] = "Bubble SHOOTER";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        texts["FeedbackTitle"] = c.title;
        EXPECT_EQ(Language::EMAIL_SUBJECT(), std::string("Bubble SHOOTER - ") + c.lower);
    }
}

// These members give the raw key, so no service is needed. Whoever looks up a guide text depends
// on the exact spelling, and it can't be derived from the member's name: VINE_GUIDE stands for
// PlaygroundPromptAttachKnot.
TEST(Language, GuideKeysAreSpelledAsTheGuidesExpect) {
    struct Case {
        std::string_view member;
        std::string_view key;
    };
    // Most entries are functions and are called here, while those from CHAIN_LIGHTING_GUIDE on are
    // constants read without parentheses. Turning one kind into the other breaks the callers that
    // use it.
    const Case cases[] = {
        {Language::BOOM_GUIDE(), "PlaygroundPromptBubbleBomb"},
        {Language::STONE_GUIDE(), "PlaygroundPromptBubbleStone"},
        {Language::PAINT_GUIDE(), "PlaygroundPromptBubbleGray"},
        {Language::ICE_GUIDE(), "PlaygroundPromptAttachIce"},
        {Language::MESH_GUIDE(), "PlaygroundPromptAttachMesh"},
        {Language::CHINAWARE_GUIDE(), "PlaygroundPromptBubbleChinaware"},
        {Language::FIREPOWER_GUIDE(), "PlaygroundPromptFlagFirepower"},
        {Language::HLASER_BUBBLE_GUIDE(), "PlaygroundPromptBubbleHlaser"},
        {Language::SWITCH_ARROW_GUIDE(), "PlaygroundPromptBubbleSwitchArrow"},
        {Language::TAIJI_GUIDE(), "PlaygroundPromptBubbleTaichi"},
        {Language::RIPPLE_GUIDE(), "PlaygroundPromptBubbleRipple"},
        {Language::SANDQUICK_GUIDE(), "PlaygroundPromptBubbleSandquick"},
        {Language::THREE_SHOOTS_GUIDE(), "PlaygroundPromptBubbleThreeShoot"},
        {Language::FREEZING_GUIDE(), "PlaygroundPromptBubbleFreezing"},
        {Language::HURRICANE_GUIDE(), "PlaygroundPromptBubbleHurricane"},
        {Language::TIMEBOMB_GUIDE(), "PlaygroundPromptBubbleTimeBomb"},
        {Language::HORIZONTAL_WIND_GUIDE(), "PlaygroundPromptBubbleHorizontalWind"},
        {Language::MUD_ATTACH_GUIDE(), "PlaygroundPromptAttachMud"},
        {Language::NEST_ATTACH_GUIDE(), "PlaygroundPromptAttachNest"},
        {Language::SOIL_BLOCK_GUIDE(), "PlaygroundPromptBubbleSoilBlock"},
        {Language::ICE_BALL_GUIDE(), "PlaygroundPromptBubbleIceBall"},
        {Language::ROUND_WIND_GUIDE(), "PlaygroundPromptBubbleRoundWind"},
        {Language::JUMP_BOMB_GUIDE(), "PlaygroundPromptBubbleJumpBubble"},
        {Language::MUD_BOTTLE_GUIDE(), "PlaygroundPromptBubbleMudBottom"},
        {Language::METEOR_GUIDE(), "PlaygroundPromptAttachMeteor"},
        {Language::TORNADO_GUIDE(), "PlaygroundPromptBubbleTornade"},
        {Language::SNOW_GUIDE(), "PlaygroundPromptAttachSnow"},
        {Language::SILO_GUIDE(), "PlaygroundPromptBubbleSilo"},
        {Language::STATIC_ELECTRIC_GUIDE(), "PlaygroundPromptBubbleStaticElectric"},
        {Language::ICE_BUTTERFLY_GUIDE(), "PlaygroundPromptAttachIceButterfly"},
        {Language::CLOUD_MACHINE(), "PlaygroundPromptBubbleCloudMachine"},
        {Language::TREE_HOLE_GUIDE(), "PlaygroundPromptAttachTreeHole"},
        {Language::CHAIN_LIGHTING_GUIDE, "PlaygroundPromptBubbleChainLighting"},
        {Language::BOUND_ELECTRIC_GUIDE, "PlaygroundPromptBubbleBoundElectric"},
        {Language::FURNACE_GUIDE, "PlaygroundPromptBubbleFurnace"},
        {Language::EARTH_DRAGON_GUIDE, "PlaygroundPromptAttachEarthDargon"},
        {Language::VINE_GUIDE, "PlaygroundPromptAttachKnot"},
        {Language::METAL_GUIDE, "PlaygroundPromptBubbleMetal"},
        {Language::CANARY_GUIDE, "PlaygroundPromptAttachCanary"},
        {Language::FLUTTER_GUIDE, "PlaygroundPromptBubbleFlutterCloud"},
        {Language::ENERGY_GUIDE, "BubbleGuideEnergy"},
        {Language::FLURRYZONE_GUIDE, "Flurryzoneguide"},
    };
    for (const auto& c : cases) {
        // Two string_views compare by their characters, not by address, so it doesn't matter where
        // the member's text is stored.
        EXPECT_EQ(c.member, c.key);
    }
}

} // namespace
} // namespace game
