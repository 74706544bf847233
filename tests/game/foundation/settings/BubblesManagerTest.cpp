/*
 * Checks the settings catalogues: the managers are filled from one parsed asset and then asked for
 * configs, sprites and prefabs. The fixture replaces the prefab hooks of FoundationServices, so
 * that instantiation is recorded and the default explosion has a known name, and then fills the
 * managers through static calls. Much of the testing is about misses: which lookups give null or
 * an empty name, which throw, and what stays stored after a second fill or a failed one.
 */
#include "game/foundation/settings/BubblesManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/SettingsFixture.h"
#include "game/foundation/common/ArgumentError.h"
#include "game/foundation/common/KeyNotFoundError.h"
#include "game/foundation/settings/AttachmentsManager.h"
#include "game/foundation/settings/BubbleSpriteManager.h"
#include "game/foundation/settings/DecoratorsManager.h"
#include "game/foundation/settings/ElementsManager.h"
#include "game/foundation/settings/Prefabs.h"
#include "game/foundation/settings/PropsManager.h"
#include "game/foundation/settings/TreasuresManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using testing::ErrorOf;
using testing::MinimalAsset;
using testing::ParseAsset;

/// The catalogues filled from the fixture asset; instantiation recorded instead of made.
struct Catalogues : testing::SettingsTest {
    engine::Engine engine;
    // Prefabs in the order in which the hook was asked for them; a call that fails before the hook
    // adds nothing.
    std::vector<PrefabRef> made;

    void SetUp() override {
        SettingsTest::SetUp();
        // The hook captures this, so TearDown has to clear it before the fixture is destroyed.
        FoundationServices::Get().InstantiatePrefab = [this](const PrefabRef& prefab) {
            made.push_back(prefab);
            return engine::SceneObject::Create(prefab);
        };
        FoundationServices::Get().DefaultExplosionPrefab = [] { return PrefabRef("prefab_fx_explosion_default"); };
        Fill(MinimalAsset());
    }
    void TearDown() override {
        FoundationServices::Get().InstantiatePrefab = nullptr;
        FoundationServices::Get().DefaultExplosionPrefab = nullptr;
        SettingsTest::TearDown();
    }
    static void Fill(const nlohmann::json& asset) {
        // gs ends with this call while the lookups come later, so a manager must not hold on to
        // pointers into it.
        GameSettings gs = ParseAsset(asset);
        BubblesManager::SaveSettings(&gs);
        AttachmentsManager::SaveSettings(&gs);
        TreasuresManager::SaveSettings(&gs);
        DecoratorsManager::SaveSettings(&gs);
        ElementsManager::SaveSettings(&gs);
        PropsManager::SaveSettings(&gs);
        BubbleSpriteManager::SaveSettings(&gs);
    }
};

using BubblesManagerTest = Catalogues;

// Zero stands for no colour, and 7 is a colour without a record in the asset. Config gives null
// for 0 and throws for 7 and -1; IsDynamic gives false for zero and below but still throws for 7;
// the sprite and render colour getters answer the same misses with an empty name and a clear
// colour.
TEST_F(BubblesManagerTest, StaticAndDynamicColours) {
    constexpr int RED = 1, BLUE = 3, BOOM = 10, HLASER = 13, GREEN = 7;
    EXPECT_EQ(BubblesManager::Config(0), nullptr);
    EXPECT_EQ(BubblesManager::Config(RED)->Type(), BubbleColor::RED);
    EXPECT_THROW(BubblesManager::Config(GREEN), KeyNotFoundError);
    EXPECT_THROW(BubblesManager::Config(-1), KeyNotFoundError);

    EXPECT_FALSE(BubblesManager::IsDynamic(0));
    EXPECT_FALSE(BubblesManager::IsDynamic(-4));
    EXPECT_FALSE(BubblesManager::IsDynamic(RED));
    // A dynamic record replaces the static one of its colour.
    EXPECT_TRUE(BubblesManager::IsDynamic(BOOM));
    EXPECT_THROW(BubblesManager::IsDynamic(GREEN), KeyNotFoundError);

    EXPECT_EQ(BubblesManager::GetStaticSprite(RED), "bubble_red");
    EXPECT_EQ(BubblesManager::GetRenderColor(RED), (engine::Color{1, 0, 0, 1}));
    for (int color : {0, -1, BOOM, GREEN}) {
        SCOPED_TRACE(color);
        EXPECT_EQ(BubblesManager::GetStaticSprite(color), "");
        EXPECT_EQ(BubblesManager::GetRenderColor(color), engine::Color::clear());
    }

    // The colour's own prefab comes first, then the default from the service, then an empty name.
    // Colour 0 skips the default as well.
    EXPECT_EQ(BubblesManager::ExplosionPrefab(RED), "prefab_fx_red");
    EXPECT_EQ(BubblesManager::ExplosionPrefab(BLUE), "prefab_fx_explosion_default");
    EXPECT_EQ(BubblesManager::ExplosionPrefab(HLASER), "prefab_fx_explosion_default");
    EXPECT_EQ(BubblesManager::ExplosionPrefab(0), "");
    FoundationServices::Get().DefaultExplosionPrefab = nullptr;
    EXPECT_EQ(BubblesManager::ExplosionPrefab(BLUE), "");
}

TEST_F(BubblesManagerTest, InstantiatesFromTheRightTemplate) {
    EXPECT_NE(BubblesManager::InstantiateBubble(), nullptr);
    EXPECT_NE(BubblesManager::InstantiateBubble(1), nullptr);
    EXPECT_NE(BubblesManager::InstantiateBubble(10), nullptr);
    // A call without a colour and one with a static colour share the default template, while
    // dynamic colour 10 brings its own.
    EXPECT_EQ(made, (std::vector<PrefabRef>{"prefab_Bubble", "prefab_Bubble", "prefab_bubble_boom"}));

    struct Case {
        int color;
        std::string error;
    };
    const Case cases[] = {
        {0, "BubbleColor value 0 is not support!"},
        {-3, "BubbleColor value -3 is not support!"},
        {7, "BubbleColor 7 is not found config!"},
        {13, "dynamicBubble 13 is not config prefab!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(ErrorOf([&] { BubblesManager::InstantiateBubble(c.color); }), c.error);
    }
    EXPECT_THROW(BubblesManager::InstantiateBubble(0), ArgumentError);
    // Still the three from above: the failing calls threw before they reached the hook.
    EXPECT_EQ(made.size(), 3u);
}

TEST_F(BubblesManagerTest, TwoColourPicturesAreKeyedByOrderedPair) {
    // The key is the first colour plus 256 times the second, so 3 and 5 give 1283 while 5 and 3
    // give 773, two separate pictures. A pair without a record, here 3 and 4, gives an empty name.
    EXPECT_EQ(BubblesManager::GetTaijiSprite(3 + 5 * 256), "taiji_3_5");
    EXPECT_EQ(BubblesManager::GetTaijiSprite(5 + 3 * 256), "taiji_5_3");
    EXPECT_EQ(BubblesManager::GetTaijiSprite(3 + 4 * 256), "");
    EXPECT_EQ(BubblesManager::TaichiErasePrefab(), "prefab_fx_taiji_erase");
}

TEST_F(BubblesManagerTest, DefaultTemplateWithoutInstantiatorMakesANamedObject) {
    // Without the hook an object is still made and gets the prefab's name with (Clone) after it;
    // an empty prefab name gives null.
    FoundationServices::Get().InstantiatePrefab = nullptr;
    engine::SceneObject* bubble = BubblesManager::InstantiateBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->name(), "prefab_Bubble(Clone)");
    EXPECT_EQ(Prefabs::Instantiate(""), nullptr);
}

TEST_F(Catalogues, ElementLookups) {
    EXPECT_EQ(AttachmentsManager::Config(0), nullptr);
    EXPECT_EQ(AttachmentsManager::Config(1)->Prefab(), "prefab_attach_ice");
    // An attachment value without a record throws, whereas decorators and boosters below give null
    // for one, so callers cannot treat these lookups alike.
    EXPECT_THROW(AttachmentsManager::Config(8), KeyNotFoundError);

    EXPECT_EQ(DecoratorsManager::Config(2)->Prefab(), "prefab_firepower");
    EXPECT_EQ(DecoratorsManager::Config(1), nullptr);

    EXPECT_EQ(TreasuresManager::Sprite(1), "gem_red");
    EXPECT_EQ(TreasuresManager::Bg(1), "gem_red_bg");
    EXPECT_EQ(TreasuresManager::Sprite(2), "");
    EXPECT_EQ(TreasuresManager::TreasurePrefab(), "prefab_treasure");

    EXPECT_EQ(PropsManager::SelectionPrefab(), "prefab_selection");
    EXPECT_EQ(PropsManager::CommonClickPrefab(), "prefab_click");
    EXPECT_EQ(PropsManager::Config(2), nullptr);
    const PropConfig* bomb = PropsManager::Config(1);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->Loop(), "bomb_loop");
    EXPECT_EQ(bomb->EntryAnimation(0), "bomb_in_1");
    EXPECT_EQ(bomb->EntryAnimation(1), "bomb_in_2");
    // Index 2 is one past the fixture's two animations; out of range on either side gives an empty
    // name.
    EXPECT_EQ(bomb->EntryAnimation(2), "");
    EXPECT_EQ(bomb->EntryAnimation(-1), "");

    ASSERT_TRUE(ElementsManager::Settings().has_value());
    EXPECT_EQ(ElementsManager::Settings()->DragonEggPrefab(), "prefab_egg");
}

TEST_F(Catalogues, LaterRecordsReplaceEarlierOnesAndMapsAreRefilled) {
    auto asset = MinimalAsset();
    // The same attachment twice, once by name and once by number, so that the second replaces the
    // first under key 8.
    asset["attachments"]["attachments"] = {{{"attachment", "SNOW"}, {"prefab", "snow_1"}},
                                           {{"attachment", 8}, {"prefab", "snow_2"}}};
    asset["decorators"]["decorators"] = {{{"type", "Energy"}, {"prefab", "energy"}}};
    asset["propSettings"]["props"] = {{{"type", "Laser"}, {"loop", "laser_1"}},
                                      {{"type", "Laser"}, {"loop", "laser_2"}}};
    asset["treasures"]["treasures"] = {{{"treasure", 2}, {"sprite", "gem_yellow"}}};
    Fill(asset);
    // Attachments, decorators and boosters start from empty maps; the gems add to theirs.
    EXPECT_EQ(AttachmentsManager::Config(8)->Prefab(), "snow_2");
    EXPECT_THROW(AttachmentsManager::Config(1), KeyNotFoundError);
    EXPECT_EQ(DecoratorsManager::Config(2), nullptr);
    EXPECT_EQ(DecoratorsManager::Config(16)->Prefab(), "energy");
    EXPECT_EQ(PropsManager::Config(1), nullptr);
    EXPECT_EQ(PropsManager::Config(3)->Loop(), "laser_2");
    EXPECT_EQ(TreasuresManager::Sprite(2), "gem_yellow");
    EXPECT_EQ(TreasuresManager::Sprite(1), "gem_red");
}

// The type held in the key picks the table, and text is matched exactly, case included:
// BubbleTaiji has a picture and bubbletaiji has none.
TEST_F(Catalogues, SpritesByKeyType) {
    using Key = BubbleSpriteManager::SpriteKey;
    struct Case {
        const char* name;
        Key key;
        SpriteRef sprite;
    };
    const Case cases[] = {
        {"colour", BubbleColor::RED, "guide_red"},
        {"colour without a picture", BubbleColor::BLUE, ""},
        {"attachment", BubbleAttachment::ICE, "guide_ice"},
        {"attachment without a picture", BubbleAttachment::MESH, ""},
        {"fire power", BubbleDecorator::FirePower, "guide_firepower"},
        {"treasure decorator", BubbleDecorator::Treasure, ""},
        {"final kill guide", std::string("flurryzone_guide"), "guide_kill"},
        {"two colours", std::string("BubbleTaiji"), "guide_taiji"},
        {"other text", std::string("bubbletaiji"), ""},
        {"missing key", std::monostate{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BubbleSpriteManager::GetSprite(c.key), c.sprite);
    }
}

TEST_F(Catalogues, AFailedCheckKeepsWhatWasStoredBeforeIt) {
    // SetUp has already filled the managers; without this, the values checked below could come
    // from that fill.
    Reset();
    auto asset = MinimalAsset();
    asset["taichiBubblesOpt"].erase("taichiBubbles");
    GameSettings gs = ParseAsset(asset);
    // The pair list is checked after the default prefab, the dynamic records and the erase prefab
    // have been stored, so the throw leaves those in place and the pools empty. SaveSettings is
    // thus not all or nothing.
    EXPECT_EQ(ErrorOf([&] { BubblesManager::SaveSettings(&gs); }), "参数错误！taichiBubbles 不可为空!");
    EXPECT_EQ(BubblesManager::DefaultPrefab(), "prefab_Bubble");
    EXPECT_TRUE(BubblesManager::IsDynamic(10));
    EXPECT_EQ(BubblesManager::TaichiErasePrefab(), "prefab_fx_taiji_erase");
    EXPECT_TRUE(BubblesManager::TaijiPools().empty());

    EXPECT_EQ(ErrorOf([] { BubblesManager::SaveSettings(nullptr); }), "参数错误！GameSettings 不可为空!");
    EXPECT_EQ(ErrorOf([] { ElementsManager::SaveSettings(nullptr); }), "参数错误！GameSettings 不可为空!");
}

} // namespace
} // namespace game
