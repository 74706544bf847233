/*
 * Parses the settings asset from JSON and checks what survives when parts of it are absent, empty
 * or malformed. Parsing works piece by piece: a bad piece is dropped with an error line while the
 * rest stays readable, and only text that is no JSON object yields nothing at all. Some pieces
 * become typed optionals, while others stay raw JSON for their readers to decode later. The
 * shipped asset is also loaded and pushed through Quenmark into the managers, which are then
 * queried for each kind they must know. The tests built on the fixture read log lines from its
 * console.
 */
#include "game/foundation/settings/GameSettings.h"

#include "engine/core/Engine.h"
#include "game/foundation/SettingsFixture.h"
#include "game/foundation/hub/ShakeManager.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/settings/AttachmentsManager.h"
#include "game/foundation/settings/BubbleSpriteManager.h"
#include "game/foundation/settings/BubblesManager.h"
#include "game/foundation/settings/DecoratorsManager.h"
#include "game/foundation/settings/ElementsManager.h"
#include "game/foundation/settings/ExtrusionManager.h"
#include "game/foundation/settings/KillSettingManager.h"
#include "game/foundation/settings/PropsManager.h"
#include "game/foundation/settings/StartAnimationManager.h"
#include "game/foundation/settings/TreasuresManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing::MinimalAsset;
using testing::ParseAsset;
using testing::SettingsTest;

using GameSettingsTest = SettingsTest;

TEST_F(GameSettingsTest, ReadsKindsByNameOrNumberAndKeepsLaterPiecesAsWritten) {
    GameSettings gs = ParseAsset(MinimalAsset());
    EXPECT_FLOAT_EQ(gs.shootSpeed, 28.5f);
    EXPECT_EQ(gs.bubblePrefab, "prefab_Bubble");

    const auto& statics = *gs.staticBubblesOpt->staticBubbles;
    // Fatal, since the indexed reads below need all three entries.
    ASSERT_EQ(statics.size(), 3u);
    EXPECT_EQ(statics[0].Type(), BubbleColor::RED);
    EXPECT_EQ(statics[1].Type(), BubbleColor::BLUE);
    EXPECT_EQ(statics[1].Color(), (engine::Color{0, 0, 1, 1})); // alpha left out: opaque
    EXPECT_EQ(statics[2].Color(), engine::Color::clear());      // no tint: transparent

    // A two-colour bubble packs both colours into one number, the first in the low eight bits and
    // the second above them: 3 + 5 * 256 = 1283.
    EXPECT_EQ((*gs.taichiBubblesOpt->taichiBubbles)[0].Flags(), 3 + 5 * 256);
    EXPECT_EQ((*gs.propSettings->props)[0].entryAnimations, (std::vector<PrefabRef>{"bomb_in_1", "bomb_in_2"}));

    // An empty shake entry keeps the levels after it in place; unset numbers take their defaults.
    const ShakeSettings& shake = *gs.shakeSettings;
    ASSERT_EQ(shake.shakeConfigs->size(), 4u);
    // The list keeps four slots and the empty one reads as null, so callers must check the
    // pointer. Dropping the slot would turn level 3 into level 2.
    EXPECT_EQ(shake.GetConfig(2), nullptr);
    ASSERT_NE(shake.GetConfig(3), nullptr);
    EXPECT_FLOAT_EQ(shake.GetConfig(3)->Duration(), 0.5f);
    EXPECT_EQ(shake.GetConfig(3)->Vibrato(), 10);
    EXPECT_FLOAT_EQ(shake.GetConfig(3)->Randomness(), 90.0f);
    // An ease has no default value. It stays unset, and the reader can tell that none was written.
    EXPECT_FALSE(shake.GetConfig(3)->ShakeEase().IsSet());

    EXPECT_EQ(gs.boomSettings["defaultExplosionPrefab"], "prefab_fx_explosion_default");
    EXPECT_EQ(gs.fallingSettings["collectMaxCountInRound"], 3);
    EXPECT_TRUE(gs.taskConfigSettings.is_object());
    // The attack weights stay raw JSON in GameSettings and are decoded only when FromJson is
    // called.
    EXPECT_EQ(AttackWeightSettings::FromJson(gs.attackWeightSettings)->BulletAttackCount(), 2);
    EXPECT_EQ(gs.levelHardSettings->levelIds, (std::vector<std::int32_t>{7, 3, 1}));
    // The empty shake entry above is legal input and must not log an error, unlike an empty entry
    // in the attachments list.
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
}

// Three states must stay distinct: a piece that is missing, a piece whose list is missing, and a
// piece whose list is empty. The managers depend on this, since an empty attachments list is
// accepted while a missing one is an argument error.
TEST_F(GameSettingsTest, AnAbsentListIsMissingAndAnEmptyOneIsEmpty) {
    auto asset = MinimalAsset();
    asset["attachments"] = nlohmann::json::object();
    asset["treasures"]["treasures"] = nlohmann::json::array();
    // An explicit null and an erased key both end as an optional without a value.
    asset["killSetting"] = nullptr;
    asset.erase("startAnimationSetting");
    asset["ddaConfig10Settings"] = nullptr;
    GameSettings gs = ParseAsset(asset);
    ASSERT_TRUE(gs.attachments.has_value());
    EXPECT_FALSE(gs.attachments->attachments.has_value());
    ASSERT_TRUE(gs.treasures->treasures.has_value());
    EXPECT_TRUE(gs.treasures->treasures->empty());
    EXPECT_FALSE(gs.killSetting.has_value());
    EXPECT_FALSE(gs.startAnimationSetting.has_value());
    // This piece is raw JSON and not an optional, so its absence shows as a JSON null.
    EXPECT_TRUE(gs.ddaConfig10Settings.is_null());
    EXPECT_TRUE(gs.abilityEvaluation10Settings.is_object());
}

TEST_F(GameSettingsTest, APieceThatDoesNotReadIsMissingAndLogged) {
    struct Case {
        const char* piece;
        nlohmann::json value;
        const char* reason;
        // The pieces have different optional types, so each case brings its own check. The lambdas
        // capture nothing, which lets them convert to a plain function pointer.
        bool (*present)(const GameSettings&);
    };
    // One bad entry rejects the whole piece, not just that entry, and the reason names the place,
    // as in treasures[0]. The decorator type 3000000000 is a whole number but exceeds 2147483647,
    // the largest signed 32-bit value, so it must be refused and not wrapped to a negative kind.
    const Case cases[] = {
        {"treasures",
         {{"treasures", {{{"treasure", "DIAMOND_GOLD"}}}}},
         "treasures[0]: treasure: unknown kind name",
         [](const GameSettings& gs) { return gs.treasures.has_value(); }},
        {"extrusionSettings",
         {{"extrusionConditions", {{{"layer", 0}, {"outEase", "Bouncy"}}}}},
         "unknown ease",
         [](const GameSettings& gs) { return gs.extrusionSettings.has_value(); }},
        {"staticBubblesOpt",
         {{"staticBubbles", {{{"bubble", 1}, {"color", "red"}}}}},
         "color: expected [r, g, b, a]",
         [](const GameSettings& gs) { return gs.staticBubblesOpt.has_value(); }},
        {"shakeSettings", "strong", "expected an object",
         [](const GameSettings& gs) { return gs.shakeSettings.has_value(); }},
        {"levelHardSettings",
         {{"levelIds", {1, "2"}}},
         "levelIds: expected a whole number",
         [](const GameSettings& gs) { return gs.levelHardSettings.has_value(); }},
        {"propSettings",
         {{"props", nlohmann::json::object()}},
         "props: expected a list",
         [](const GameSettings& gs) { return gs.propSettings.has_value(); }},
        {"decorators",
         {{"decorators", {{{"type", 3000000000LL}}}}},
         "out of range",
         [](const GameSettings& gs) { return gs.decorators.has_value(); }},
        {"bubbleSpriteSettings",
         {{"bubbles", {42}}},
         "bubbles[0]: expected an object",
         [](const GameSettings& gs) { return gs.bubbleSpriteSettings.has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        // Without this, a line logged by an earlier case could satisfy the checks of the current
        // one.
        console.Clear();
        // A fresh asset for each case keeps exactly one piece bad.
        auto asset = MinimalAsset();
        asset[c.piece] = c.value;
        GameSettings gs = ParseAsset(asset);
        EXPECT_FALSE(c.present(gs));
        EXPECT_TRUE(
            console.Contains(engine::LogType::Error, std::string("asset_GameSettings: ") + c.piece + " rejected"));
        // The reason is looked for at any log level, while the line naming the piece must be an
        // error.
        EXPECT_TRUE(console.Contains(c.reason));
        // The other pieces are untouched.
        EXPECT_TRUE(gs.attachments.has_value());
        EXPECT_EQ(gs.bubblePrefab, "prefab_Bubble");
    }
}

TEST_F(GameSettingsTest, AnEmptyListEntryIsSkippedWithAnErrorLine) {
    auto asset = MinimalAsset();
    asset["attachments"]["attachments"].push_back(nullptr);
    asset["attachments"]["attachments"].push_back({{"attachment", "SNOW"}});
    GameSettings gs = ParseAsset(asset);
    // The list starts with one entry, gains a null at position 1 and SNOW at position 2. Skipping
    // the null moves SNOW to position 1, so positions in the parsed list can differ from those in
    // the asset. The logged index refers to the asset.
    ASSERT_EQ(gs.attachments->attachments->size(), 2u);
    EXPECT_EQ((*gs.attachments->attachments)[1].Attachment(), BubbleAttachment::SNOW);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "empty entry attachments[1] skipped"));
}

TEST_F(GameSettingsTest, TextThatIsNoObjectGivesNothing) {
    // Covers empty text, broken syntax and three valid JSON values that are not objects.
    for (const char* text : {"", "not json", "[1, 2]", "42", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(GameSettings::Parse(text).has_value());
    }
    // An empty object still parses. Missing pieces are no parse error; the managers report them
    // when they are filled.
    EXPECT_TRUE(GameSettings::Parse("{}").has_value());
}

// The shipped asset fills every manager and has a record for every kind a level can hold.
TEST_F(GameSettingsTest, ShippedAssetFillsEveryManager) {
    testing::ScopedResources shipped;
    engine::Engine engine;
    auto gs = GameSettings::Load();
    // Fatal, because everything after this dereferences the optional.
    ASSERT_TRUE(gs.has_value());
    Quenmark::LoadBubbleConfigs(&*gs);
    // Covers both steps, the parsing of the asset and the filling of the managers.
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
    EXPECT_GT(Quenmark::BulletSpeed, 0.0f);
    EXPECT_GT(Quenmark::RocketSpeed, 0.0f);
    EXPECT_GT(Quenmark::RaycastMaxLength, 0.0f);

    for (const auto& kind : BubbleColorExtension::Kinds()) {
        SCOPED_TRACE(std::string(kind.name));
        const int value = BubbleColorExtension::Value(kind.color);
        // Stops at the first kind without a record; the trace above names it.
        ASSERT_NE(BubblesManager::Config(value), nullptr);
        // The manager's answer must agree with the style in the kind table, so static and dynamic
        // kinds are both checked.
        EXPECT_EQ(BubblesManager::IsDynamic(value), kind.style == BubbleStyle::Dynamic);
        EXPECT_NE(BubblesManager::InstantiateBubble(value), nullptr);
        EXPECT_FALSE(BubbleSpriteManager::GetSprite(kind.color).empty());
        if (BubbleColorExtension::SimpleColorBubble(kind.color)) {
            // Zero alpha is what a bubble without a tint gets, so a simple colour needs a visible
            // one.
            EXPECT_GT(BubblesManager::GetRenderColor(value).a, 0.0f);
            for (int second = 1; second <= 7; ++second) {
                // A sprite must exist for each pair of different colours and must be absent when
                // both are equal. For value 3, 3 + 5 * 256 has a sprite and 3 + 3 * 256 has none.
                EXPECT_EQ(BubblesManager::GetTaijiSprite(value + second * 256).empty(), second == value);
            }
        }
    }
    // Attachments are single-bit flags, here from 1 up to 1 << 13 = 8192, so the loop walks bits
    // and not consecutive numbers.
    for (int bit = 0; bit <= 13; ++bit) {
        SCOPED_TRACE(bit);
        EXPECT_NE(AttachmentsManager::Config(1 << bit), nullptr);
        EXPECT_FALSE(BubbleSpriteManager::GetSprite(static_cast<BubbleAttachment>(1 << bit)).empty());
    }
    // Decorators are powers of two as well, from 1 to 16.
    for (int decorator : {1, 2, 4, 8, 16}) {
        EXPECT_NE(DecoratorsManager::Config(decorator), nullptr) << decorator;
    }
    for (int gem = 1; gem <= 7; ++gem) {
        EXPECT_FALSE(TreasuresManager::Sprite(gem).empty()) << gem;
        EXPECT_FALSE(TreasuresManager::Bg(gem).empty()) << gem;
    }
    for (int prop = 1; prop <= 4; ++prop) {
        // Fatal, since the next line reads through the pointer.
        ASSERT_NE(PropsManager::Config(prop), nullptr) << prop;
        EXPECT_FALSE(PropsManager::Config(prop)->EntryAnimation(0).empty());
    }
    ASSERT_TRUE(ElementsManager::Settings().has_value());
    EXPECT_FALSE(ElementsManager::Settings()->MissilePrefab().empty());
    // Level 2 is left out because an empty shake entry is legal and reads as null.
    for (int level : {0, 1, 3}) {
        EXPECT_NE(ShakeManager::Settings()->GetConfig(level), nullptr) << level;
    }
    // The bound is inclusive: a count of 2 means layers 0, 1 and 2 must all be found. A gap in the
    // layers makes the lookup throw and fails the test.
    for (int layer = 0; layer <= ExtrusionManager::GetExtrusionCount(); ++layer) {
        EXPECT_EQ(ExtrusionManager::GetExtrusionCondition(layer).Layer(), layer);
    }
    EXPECT_TRUE(StartAnimationManager::Conditions().has_value());
    EXPECT_FALSE(KillSettingManager::condition()->QiuFXLightPrefab.empty());
    EXPECT_FALSE(BubbleSpriteManager::GetSprite(std::string("BubbleTaiji")).empty());
    EXPECT_FALSE(BubbleSpriteManager::GetSprite(std::string("flurryzone_guide")).empty());

    // The level order covers indexes 0 to 999 with catalogue levels 1 and up.
    const auto& ids = LevelHardManager::levelIds();
    ASSERT_EQ(ids.size(), 1000u);
    // Entries count from 1, so 1 is the smallest that gives a valid index, namely 0. An entry of 0
    // would be ignored at run time with an error line.
    for (int id : ids) {
        EXPECT_GE(id, 1);
    }

    // Pieces of later layers are there for their managers.
    EXPECT_FALSE(gs->boomSettings["boomConditions"].empty());
    EXPECT_FALSE(gs->boomSettings["defaultExplosionPrefab"].get<std::string>().empty());
    // A missing or non-numeric value makes the conversion throw, which fails the test as well.
    EXPECT_GT(gs->fallingSettings["lifeKill"]["min"].get<float>(), 0.0f);
    auto weights = AttackWeightSettings::FromJson(gs->attackWeightSettings);
    ASSERT_TRUE(weights.has_value());
    EXPECT_GT(weights->BulletAttackCount(), 0);
    EXPECT_TRUE(gs->abilityEvaluation10Settings.is_object());
    EXPECT_TRUE(gs->ddaConfig10Settings.is_object());
    EXPECT_TRUE(gs->taskConfigSettings.is_object());
}

TEST_F(GameSettingsTest, AMissingAssetLoadsNothing) {
    {
        // This inner scope ends before the next ScopedResources is created, so the two setups
        // never overlap.
        testing::ScopedResources none(true);
        EXPECT_FALSE(GameSettings::Load().has_value());
        EXPECT_TRUE(console.Contains(engine::LogType::Error, "asset_GameSettings: no such resource"));
    }
    testing::ScopedResources overridden;
    // Valid JSON of the wrong shape must be told apart from a resource that is not there, so each
    // has its own message.
    engine::Resources::Override("asset_GameSettings", "[]");
    EXPECT_FALSE(GameSettings::Load().has_value());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "asset_GameSettings: not an object"));
}

TEST(AttackWeightSettings, ReadsEveryWeightAndRejectsWrongKinds) {
    // This test runs without the fixture and needs its own capture to see the log.
    engine::ConsoleCapture console;
    // The fifteen weights are numbered 1 to 15 in the order the array below reads them. Two
    // swapped fields or a misspelt key would show as a wrong number at that position.
    auto weights = AttackWeightSettings::FromJson(nlohmann::json::parse(R"({
        "bulletAttackCount": 3, "firePower": 1, "threeShootBubble": 2, "burningMeteorAttach": 3, "siloBubble": 4,
        "lightningBubble": 5, "boomBubble": 6, "timeBubble": 7, "jumpBubble": 8, "hLaserBubble": 9,
        "switchArrowBubble": 10, "rippleBubble": 11, "cloudBubble": 12, "hurricaneBubble": 13, "snowAttach": 14,
        "iceAttach": 15})"));
    ASSERT_TRUE(weights.has_value());
    const int read[] = {weights->FirePower(),         weights->ThreeShootBubble(), weights->BurningMeteorAttach(),
                        weights->SiloBubble(),        weights->LightningBubble(),  weights->BoomBubble(),
                        weights->TimeBubble(),        weights->JumpBubble(),       weights->HLaserBubble(),
                        weights->SwitchArrowBubble(), weights->RippleBubble(),     weights->CloudBubble(),
                        weights->HurricaneBubble(),   weights->SnowAttach(),       weights->IceAttach()};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(read[i], i + 1);
    }
    EXPECT_EQ(weights->BulletAttackCount(), 3);

    EXPECT_FALSE(AttackWeightSettings::FromJson(nullptr).has_value());
    // Weights are whole numbers: 1.5 rejects the whole object and is not rounded.
    EXPECT_FALSE(AttackWeightSettings::FromJson(nlohmann::json{{"boomBubble", 1.5}}).has_value());
    EXPECT_FALSE(AttackWeightSettings::FromJson(nlohmann::json::array()).has_value());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "attackWeightSettings rejected"));
}

} // namespace
} // namespace game
