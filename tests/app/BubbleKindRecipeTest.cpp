// The contributing guide's bubble-kind recipe as one table: every special kind has its settings
// row, the play template of its class, and, where it has a new-element guide, its stored flag bit,
// its guide in the registry and the text that guide shows. A new kind without its row fails here.
#include "PlayFixture.h"
#include "app/PlayTemplates.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/follow/BigCoinBubbles.h"
#include "game/effects/follow/DolphinBubble.h"
#include "game/effects/follow/FurnaceBubble.h"
#include "game/effects/follow/QuickSandBubble.h"
#include "game/effects/follow/SwitchArrowComponent.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/bubbles/StaticBubbleComponent.h"
#include "game/field/kinds/AirBubble.h"
#include "game/field/kinds/CloudBubble.h"
#include "game/field/kinds/DelayedBurstBubble.h"
#include "game/field/kinds/HurricaneBubble.h"
#include "game/field/kinds/NumberBubbles.h"
#include "game/field/kinds/RoundWindBubble.h"
#include "game/field/kinds/SpecialKinds.h"
#include "game/field/kinds/TornadoBubble.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/settings/BubblesManager.h"
#include "tutorials/inlevel/NewBubbleGuide.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>
#include <typeindex>
#include <utility>

namespace game::app::test {
namespace {

using C = BubbleColor;

/// The one-time flag of a kind's new-element guide: its word and its bit, as players' devices store them.
struct Flag {
    // The defaults carry meaning: a row written with an empty {} keeps word -1 and bit 0, which is
    // exactly the pair GetFlag has to return for a kind without a guide.
    int word = -1;
    // Unsigned, so that a flag in the top bit such as TORNADO's 0x80000000 can be written in the
    // table without a narrowing conversion.
    std::uint32_t bit = 0;
};

// An aggregate filled in member order. A row may stop after its flag, which leaves the two string
// pointers null; the test reads them only after it has seen a flag word of 0 or more.
struct KindRow {
    BubbleColor kind;
    std::type_index bubbleClass; ///< what the kind's play template makes
    Flag flag;                   ///< word -1: the kind has no new-element guide
    const char* which = nullptr; ///< the guide's element name
    const char* text = nullptr;  ///< the key of the text the guide shows
};

using Static = StaticBubbleComponent;
using Dynamic = DynamicBubbleComponent;

// Ascending by value, as BubbleColor lists them.
const KindRow Rows[] = {
    {C::PAINT, typeid(Static), {0, 0x800}, "bub_white", "PlaygroundPromptBubbleGray"},
    {C::STONE, typeid(Static), {0, 0x100}, "bub_stone", "PlaygroundPromptBubbleStone"},
    {C::BOOM, typeid(BombComponent), {0, 0x1000}, "bub_bomb", "PlaygroundPromptBubbleBomb"},
    {C::TREASURE, typeid(Static), {}},
    {C::RANDOM, typeid(Static), {}},
    {C::HLASER, typeid(HLaserBubble), {0, 0x20000}, "bub_h", "PlaygroundPromptBubbleHlaser"},
    {C::CHINAWARE, typeid(Static), {0, 0x8000}, "bub_plates", "PlaygroundPromptBubbleChinaware"},
    {C::RIPPLE, typeid(RippleComponent), {0, 0x100000}, "bub_rainbow", "PlaygroundPromptBubbleRipple"},
    {C::QUICK_SAND, typeid(QuickSandBubble), {0, 0x200000}, "bub_sandwhirl", "PlaygroundPromptBubbleSandquick"},
    {C::THREE_SHOOTS, typeid(ThreeShootBubble), {0, 0x400000}, "bub_3_lightning", "PlaygroundPromptBubbleThreeShoot"},
    {C::FREEZING, typeid(Dynamic), {0, 0x800000}, "bub_forzen", "PlaygroundPromptBubbleFreezing"},
    {C::SWITCH_ARROW, typeid(SwitchArrowComponent), {0, 0x40000}, "bub_d", "PlaygroundPromptBubbleSwitchArrow"},
    {C::HURRICANE, typeid(HurricaneBubble), {0, 0x1000000}, "bub_hurricane", "PlaygroundPromptBubbleHurricane"},
    {C::ROUND_WIND, typeid(RoundWindBubble), {1, 0x8}, "bub_round_wind", "PlaygroundPromptBubbleRoundWind"},
    {C::TIMEBOMB, typeid(TimeBombBubble), {0, 0x2000000}, "bub_timebomb", "PlaygroundPromptBubbleTimeBomb"},
    {C::JUMPBOMB, typeid(JumpBombBubble), {1, 0x10}, "bub_jump_bomb", "PlaygroundPromptBubbleJumpBubble"},
    {C::SOIL_BLOCK, typeid(SoilBlockBubble), {1, 0x2}, "bub_soil_block", "PlaygroundPromptBubbleSoilBlock"},
    {C::ICE_BALL, typeid(Dynamic), {1, 0x4}, "bub_ice_ball", "PlaygroundPromptBubbleIceBall"},
    {C::STATIC_ELECTRICITY, typeid(Dynamic), {1, 0x20}, "bub_static_electric", "PlaygroundPromptBubbleStaticElectric"},
    {C::LIGHTING_CHAIN,
     typeid(LightChainBubble),
     {1, 0x200},
     "bub_chain_lighting",
     "PlaygroundPromptBubbleChainLighting"},
    {C::BOUND_CHARGE, typeid(Dynamic), {1, 0x400}, "bub_bound_electric", "PlaygroundPromptBubbleBoundElectric"},
    {C::CLOUD, typeid(CloudBubble), {1, 0x1}, "bub_cloud_machine", "PlaygroundPromptBubbleCloudMachine"},
    {C::BULLET_NUM, typeid(BulletNumBubble), {}},
    {C::GOLD_NUM, typeid(GoldNumBubble), {}},
    {C::SMALL_GOLDCOIN_1, typeid(Static), {}},
    {C::SMALL_GOLDCOIN_2, typeid(Static), {}},
    {C::SMALL_GOLDCOIN_3, typeid(Static), {}},
    {C::SMALL_GOLDCOIN_4, typeid(Static), {}},
    {C::SMALL_GOLDCOIN_5, typeid(Static), {}},
    {C::BIG_COIN_MAIN, typeid(BigCoinMainBubble), {}},
    {C::BIG_COIN_EDGE, typeid(BigCoinEdgeBubble), {}},
    {C::HORIZONTAL_WIND,
     typeid(Dynamic),
     {0, 0x4000000},
     "bub_horizontal_wind",
     "PlaygroundPromptBubbleHorizontalWind"},
    {C::MUD_BOTTLE, typeid(Static), {0, 0x20000000}, "bub_mud_bottle", "PlaygroundPromptBubbleMudBottom"},
    {C::FURNACE, typeid(FurnaceBubble), {1, 0x1000}, "bub_furnace", "PlaygroundPromptBubbleFurnace"},
    {C::TORNADO, typeid(TornadoBubble), {0, 0x80000000u}, "bub_tornado", "PlaygroundPromptBubbleTornade"},
    {C::SILO, typeid(SiloBubble), {1, 0x100}, "bub_silo", "PlaygroundPromptBubbleSilo"},
    {C::DOUBLE_HIT, typeid(Dynamic), {}},
    {C::SCATTER_HIT, typeid(Dynamic), {}},
    {C::DRAGON_BOSS, typeid(Dynamic), {}},
    {C::DRAGON_EGG, typeid(Dynamic), {}},
    {C::DOLPHIN, typeid(DolphinBubble), {}},
    {C::Air, typeid(AirBubble), {}},
    {C::DirectionArrow, typeid(DirectionArrowComponent), {}},
};

/// The texts of the shipped English file, by key.
nlohmann::json EnglishTexts() {
    // A file that parses but has no "texts" member gives an empty object here, so each guide row
    // then reports its own missing text.
    std::ifstream in(std::string(BUBBLE_DATA_DIR) + "/Localisation/LanguageEn.json");
    return nlohmann::json::parse(in, nullptr, false).value("texts", nlohmann::json::object());
}

// Looks a guide up by its flag key among the actions registered for PLAY_LEVEL and returns the
// first match. The pointer is borrowed from the registered action, so the caller must not delete
// it. Null means that no such guide is registered, which is the expected answer for rows without a
// flag.
const tutorials::FlagBubbleGuide* GuideOf(BubbleColor kind) {
    for (const auto& action : GuideManager::Instance().Actions(GuideTrigger::PLAY_LEVEL)) {
        const auto* guide = dynamic_cast<const tutorials::FlagBubbleGuide*>(action.get());
        // The trigger's actions can be of other types, for which the cast gives null, so the
        // pointer is tested before its Key is read.
        if (guide != nullptr && guide->Key == FlagKey(kind)) {
            return guide;
        }
    }
    return nullptr;
}

using BubbleKindRecipe = PlayTest;

// Works in two stages: the table is first compared as a whole with the kinds the game lists, then
// each row is followed through settings, template and guide. The EXPECT checks let the remaining
// checks go on, while a failed ASSERT ends the whole test, so the rows after it are not looked at.
TEST_F(BubbleKindRecipe, EverySpecialKindHasItsSettingsTemplateFlagAndGuide) {
    // Both sides are gathered into sets, so the comparison does not depend on the order of the
    // table or of Kinds(), and two rows for one kind count as one.
    std::set<BubbleColor> special;
    for (const BubbleKindInfo& kind : BubbleColorExtension::Kinds()) {
        // Simple colours are left out because the recipe covers special kinds only; a simple
        // colour added to the table would make the two sets differ.
        if (!BubbleColorExtension::SimpleColorBubble(kind.color)) {
            special.insert(kind.color);
        }
    }
    std::set<BubbleColor> rows;
    for (const KindRow& row : Rows) {
        rows.insert(row.kind);
    }
    // Fatal on purpose: the loop below dereferences Find(row.kind) without a null test, so it
    // relies on the table holding only kinds that the game lists.
    ASSERT_EQ(rows, special) << "a row for every special kind, and none for another value";

    // One set of templates, built on a bare scene object, serves all rows; no level has to be
    // opened to make the bubbles.
    ObjectPoolSettings templates = PlayTemplates::PoolSettings(engine::SceneObject::Create("playLayer"));
    const nlohmann::json texts = EnglishTexts();
    for (const KindRow& row : Rows) {
        const BubbleKindInfo& info = *BubbleColorExtension::Find(row.kind);
        // Puts the kind's name into the message of a failure in this iteration, as the checks
        // themselves are the same for each row.
        SCOPED_TRACE(std::string(info.name));
        const int value = BubbleColorExtension::Value(row.kind);

        // The settings' row: a sprite for a static kind, a template name for a dynamic one.
        ASSERT_TRUE(BubblesManager::BubbleCache().contains(value)) << "no row in the game settings";
        // The style is held in two places, the settings and the kind's info, and the two must
        // agree. A kind marked Dynamic in only one of them fails here.
        EXPECT_EQ(BubblesManager::IsDynamic(value), info.style == BubbleStyle::Dynamic);

        // The play template makes the kind's own class (a static kind takes the default bubble).
        const SceneObjectTemplate& make = templates.bubbles[row.kind].bubble;
        // An empty template is how a static kind is told from a dynamic one. For STONE, make is
        // empty and the next line falls back to defaultBubble(); for HURRICANE, make is set and
        // builds the object itself.
        EXPECT_EQ(static_cast<bool>(make), info.style == BubbleStyle::Dynamic);
        engine::SceneObject* object = make ? make() : templates.defaultBubble();
        auto* bubble = object->GetComponent<BubbleComponent>();
        ASSERT_NE(bubble, nullptr);
        // typeid of the dereferenced pointer gives the object's real class, so the match is exact.
        // A row that names DynamicBubbleComponent fails if the template makes a class derived from
        // it, which a dynamic_cast would let through.
        EXPECT_EQ(std::type_index(typeid(*bubble)), row.bubbleClass)
            << "makes " << typeid(*bubble).name() << ", the row names " << row.bubbleClass.name();
        // The template was called directly by the test, so the test also disposes of the object;
        // otherwise one bubble for each row would stay behind.
        engine::Object::Destroy(object);

        // The new-element guide: its flag's bit, its registered guide and its text.
        const tutorials::FlagBubbleGuide* guide = GuideOf(row.kind);
        // Rows without a guide are checked from both sides, no flag and no registered guide, and
        // then leave the iteration before their null strings could be compared.
        if (row.flag.word < 0) {
            EXPECT_EQ(GuideComponent::GetFlag(row.kind), (std::pair<int, int>{-1, 0})) << "a flag without a guide";
            EXPECT_EQ(guide, nullptr);
            continue;
        }
        // The table's unsigned bit is cast because GetFlag returns a pair of ints. For TORNADO,
        // 0x80000000 becomes -2147483648, the same 32 bits read as a signed number.
        EXPECT_EQ(GuideComponent::GetFlag(row.kind),
                  (std::pair<int, int>{row.flag.word, static_cast<int>(row.flag.bit)}));
        // Has to be an ASSERT, since the next lines read members through this pointer.
        ASSERT_NE(guide, nullptr) << "no guide in the registry";
        EXPECT_EQ(guide->_which, row.which);
        EXPECT_EQ(guide->_guideText, row.text);
        // The guide holds only a key, so a matching key is not enough: the English file must have
        // an entry under it for the player to see a text.
        EXPECT_TRUE(texts.contains(row.text)) << "no English text for " << row.text;
    }
}

} // namespace
} // namespace game::app::test
