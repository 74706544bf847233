/*
 * Drives Quenmark, which copies the speeds and ray length out of a parsed asset and then runs the
 * savers in a fixed order. That order mixes this layer's managers with places that later layers
 * fill through FoundationServices, so the tests install recording callbacks there and compare the
 * resulting call list. The first saver to throw ends the run and leaves later managers empty.
 * LoadBubbleConfigs makes only one attempt, whatever its outcome, so the table test resets all
 * state between its cases.
 */
#include "game/foundation/settings/Quenmark.h"

#include "game/foundation/SettingsFixture.h"
#include "game/foundation/common/ArgumentError.h"
#include "game/foundation/hub/ShakeManager.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/settings/AttachmentsManager.h"
#include "game/foundation/settings/BubbleSpriteManager.h"
#include "game/foundation/settings/BubblesManager.h"
#include "game/foundation/settings/DecoratorsManager.h"
#include "game/foundation/settings/ExtrusionManager.h"
#include "game/foundation/settings/KillSettingManager.h"
#include "game/foundation/settings/PropsManager.h"
#include "game/foundation/settings/StartAnimationManager.h"
#include "game/foundation/settings/TreasuresManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using testing::ErrorOf;
using testing::MinimalAsset;
using testing::ParseAsset;

struct QuenmarkSettings : testing::SettingsTest {
    // Filled by the callbacks in the order they run. They capture this and sit in the shared
    // services object, so they must not run once the test object is gone.
    std::vector<std::string> calls;

    /// Records the later layers' places in the order, with what they saw of the asset.
    void RecordSlots() {
        // Paired by index with the result of SettingsPlaces, so both must have the same order and
        // this array needs a name for each place. A new place needs a new name here.
        const char* const names[] = {"tasks", "boom", "falling", "attack", "ability", "dda"};
        const auto places = SettingsPlaces();
        for (std::size_t i = 0; i < places.size(); ++i) {
            // Each place is a pointer to a member of the services object. The name is copied into
            // the callback because the array is gone by the time the callback runs.
            FoundationServices::Get().*places[i] = [this, name = std::string(names[i])](const GameSettings* gs) {
                // The suffix makes a call without an asset visible in the list.
                calls.push_back(name + (gs != nullptr ? "" : "(none)"));
            };
        }
    }
};

TEST_F(QuenmarkSettings, FlushCopiesTheNumbersAndRunsEveryPlaceInOrder) {
    // Must come first: the three assignments below replace callbacks installed here, and the other
    // order would overwrite the probes.
    RecordSlots();
    // Where each manager of this layer stands is told by which of them are filled when a saver runs.
    FoundationServices::Get().SaveFallingSettings = [this](const GameSettings*) {
        // Each digit tells whether that manager already holds data. The expected 1, 1, 0 places
        // the falling saver after the extrusion and bubble managers and before the prop manager.
        calls.push_back(std::string("falling extrusion=") +
                        (ExtrusionManager::ExtrusionConditions().empty() ? "0" : "1") +
                        " bubbles=" + (BubblesManager::DefaultPrefab().empty() ? "0" : "1") +
                        " props=" + (PropsManager::SelectionPrefab().empty() ? "0" : "1"));
    };
    FoundationServices::Get().SaveAttackWeightSettings = [this](const GameSettings*) {
        // Places the attack weights after the bubble sprites and before the level order.
        calls.push_back(std::string("attack sprites=") + (BubbleSpriteManager::taiji().empty() ? "0" : "1") +
                        " levelhard=" + (LevelHardManager::levelIds().empty() ? "0" : "1"));
    };
    FoundationServices::Get().SaveBoomSettings = [this](const GameSettings*) {
        // The boom saver runs before the extrusion manager is filled, so it must not rely on
        // extrusion data.
        calls.push_back(std::string("boom extrusion=") + (ExtrusionManager::ExtrusionConditions().empty() ? "0" : "1"));
    };

    GameSettings gs = ParseAsset(MinimalAsset());
    Quenmark::FlushSettings(&gs);
    EXPECT_FLOAT_EQ(Quenmark::BulletSpeed, 28.5f);
    EXPECT_FLOAT_EQ(Quenmark::RocketSpeed, 18.0f);
    EXPECT_FLOAT_EQ(Quenmark::RaycastMaxLength, 30.0f);
    // The whole list is compared, so a place that is skipped, repeated or moved fails the test.
    EXPECT_EQ(calls, (std::vector<std::string>{"tasks", "boom extrusion=0", "falling extrusion=1 bubbles=1 props=0",
                                               "attack sprites=1 levelhard=0", "ability", "dda"}));
    // The level order was still empty when the attack saver ran, so it was filled after that
    // point.
    EXPECT_EQ(LevelHardManager::levelIds().size(), 3u);
}

TEST_F(QuenmarkSettings, LoadFlushesOnceEvenAfterAFailure) {
    RecordSlots();
    auto broken = MinimalAsset();
    // The extrusion manager comes after the tasks and boom places, which lets the failure strike
    // in the middle of the run.
    broken.erase("extrusionSettings");
    GameSettings first = ParseAsset(broken);
    EXPECT_EQ(ErrorOf([&] { Quenmark::LoadBubbleConfigs(&first); }), "参数错误！ExtrusionSettings 不可为空!");
    // The places before the failing manager ran; every one after it stays empty.
    EXPECT_EQ(calls, (std::vector<std::string>{"tasks", "boom"}));
    // The numbers are copied before the savers run, so they hold the new value even though the
    // flush failed.
    EXPECT_FLOAT_EQ(Quenmark::BulletSpeed, 28.5f);
    EXPECT_TRUE(BubblesManager::BubbleCache().empty());
    EXPECT_TRUE(AttachmentsManager::Attachments().empty());
    EXPECT_FALSE(ShakeManager::Settings().has_value());
    EXPECT_TRUE(LevelHardManager::levelIds().empty());

    // No second attempt, with this asset or a good one.
    GameSettings good = ParseAsset(MinimalAsset());
    // A value unlike the first asset's 28.5, so a second flush would show.
    good.shootSpeed = 99;
    Quenmark::LoadBubbleConfigs(&good);
    // Still only tasks and boom from the first attempt. The attempt is used up even when it
    // throws, and calling again with a good asset does not repair a half-filled state.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(Quenmark::BulletSpeed, 28.5f);
    EXPECT_TRUE(ExtrusionManager::ExtrusionConditions().empty());
}

// The counterpart to the failure case: after a successful load, a later one is ignored too. The
// second asset differs in a plain number and in a manager's list, so both kinds of state are
// checked.
TEST_F(QuenmarkSettings, ASecondLoadChangesNothing) {
    GameSettings gs = ParseAsset(MinimalAsset());
    Quenmark::LoadBubbleConfigs(&gs);
    auto other = MinimalAsset();
    other["shootSpeed"] = 5;
    other["levelHardSettings"]["levelIds"] = {1};
    GameSettings second = ParseAsset(other);
    Quenmark::LoadBubbleConfigs(&second);
    EXPECT_FLOAT_EQ(Quenmark::BulletSpeed, 28.5f);
    EXPECT_EQ(LevelHardManager::levelIds().size(), 3u);
}

TEST_F(QuenmarkSettings, FlushWithoutAnAssetIsAnArgumentError) {
    RecordSlots();
    // The type matters as well as the text, since the table test below catches only ArgumentError.
    EXPECT_THROW(Quenmark::FlushSettings(nullptr), ArgumentError);
    EXPECT_EQ(ErrorOf([] { Quenmark::FlushSettings(nullptr); }), "参数错误！GameSettings 不可为空!");
    // The null check comes before the first place, so no callback sees a null asset.
    EXPECT_TRUE(calls.empty());
}

// Every manager's messages, in the order of its checks: removing pieces one by one from the end of
// that order shows each message in turn.
TEST_F(QuenmarkSettings, FirstMissingPieceNamesItself) {
    struct Case {
        const char* message;
        // Changes a fresh minimal asset in place. The lambdas capture nothing and so convert to
        // this pointer.
        void (*mutate)(nlohmann::json&);
    };
    using J = nlohmann::json;
    // An empty message means the flush must succeed. Missing and empty lists are not treated alike
    // everywhere: extrusionConditions refuses both with one text, while attachments refuses a
    // missing list and accepts an empty one. The same holds for props and for the sprite bubbles.
    const Case cases[] = {
        {"参数错误！ExtrusionSettings 不可为空!", [](J& a) { a.erase("extrusionSettings"); }},
        {"参数错误！extrusionConditions 不可为空!", [](J& a) { a["extrusionSettings"] = J::object(); }},
        {"参数错误！extrusionConditions 不可为空!",
         [](J& a) { a["extrusionSettings"]["extrusionConditions"] = J::array(); }},
        {"参数错误！defaultBubblePrefab 不可为空!", [](J& a) { a["bubblePrefab"] = ""; }},
        {"参数错误！StaticBubbleSettings 不可为空!", [](J& a) { a.erase("staticBubblesOpt"); }},
        {"参数错误！staticBubbles 不可为空!", [](J& a) { a["staticBubblesOpt"] = J::object(); }},
        {"参数错误！DynamicBubbleSettings 不可为空!", [](J& a) { a.erase("dynamicBubbles"); }},
        {"参数错误！dynamicBubbles 不可为空!", [](J& a) { a["dynamicBubbles"] = J::object(); }},
        {"参数错误！TaichiBubbleSettings 不可为空!", [](J& a) { a.erase("taichiBubblesOpt"); }},
        {"参数错误！taichiBubbles 不可为空!", [](J& a) { a["taichiBubblesOpt"].erase("taichiBubbles"); }},
        {"参数错误！AttachmentSettings 不可为空!", [](J& a) { a.erase("attachments"); }},
        {"参数错误！attachments 不可为空!", [](J& a) { a["attachments"] = J::object(); }},
        {"参数错误！TreasureSettings 不可为空!", [](J& a) { a.erase("treasures"); }},
        {"参数错误！treasurePrefab 不可为空!", [](J& a) { a["treasures"].erase("treasurePrefab"); }},
        {"参数错误！treasures 不可为空!", [](J& a) { a["treasures"]["treasures"] = J::array(); }},
        {"参数错误！DecoratorSettings 不可为空!", [](J& a) { a.erase("decorators"); }},
        {"参数错误！decorators 不可为空!", [](J& a) { a["decorators"]["decorators"] = J::array(); }},
        {"参数错误！PropSettings 不可为空!", [](J& a) { a.erase("propSettings"); }},
        {"参数错误！SelectionPrefab 不可为空!", [](J& a) { a["propSettings"].erase("selection"); }},
        {"参数错误！CommonClickPrefab 不可为空!", [](J& a) { a["propSettings"].erase("clickEffect"); }},
        {"参数错误！props 不可为空!", [](J& a) { a["propSettings"].erase("props"); }},
        {"参数错误！ShakeSettings 不可为空!", [](J& a) { a.erase("shakeSettings"); }},
        {"参数错误！startAnimationSetting 不可为空!", [](J& a) { a.erase("startAnimationSetting"); }},
        {"参数错误！killSetting 不可为空!", [](J& a) { a.erase("killSetting"); }},
        {"参数错误！bubbleSpriteSettings 不可为空!", [](J& a) { a.erase("bubbleSpriteSettings"); }},
        {"参数错误！bubbles 不可为空!", [](J& a) { a["bubbleSpriteSettings"].erase("bubbles"); }},
        {"参数错误！attachs 不可为空!", [](J& a) { a["bubbleSpriteSettings"].erase("attachs"); }},
        {"参数错误！levelHardSettings 不可为空!", [](J& a) { a.erase("levelHardSettings"); }},
        // Accepted as they are: empty attachment and booster lists, no special elements.
        {"", [](J& a) { a["attachments"]["attachments"] = J::array(); }},
        {"", [](J& a) { a["propSettings"]["props"] = J::array(); }},
        {"", [](J& a) { a.erase("specialElements"); }},
        {"", [](J& a) { a["bubbleSpriteSettings"]["bubbles"] = J::array(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The managers are static, so without this a case would start with data saved by the one
        // before it.
        Reset();
        auto asset = MinimalAsset();
        c.mutate(asset);
        GameSettings gs = ParseAsset(asset);
        // Stays empty when the flush completes, which is what the accepted cases compare against.
        std::string error;
        try {
            // Any exception other than ArgumentError leaves the loop and fails the test, so a
            // missing piece must not surface as, for example, a bad optional access.
            Quenmark::FlushSettings(&gs);
        } catch (const ArgumentError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.message);
    }
}

} // namespace
} // namespace game
