/*
 * Fills the extrusion, start animation, kill and level order managers from one parsed asset, then
 * reads them back through their static accessors. Each test builds a JSON asset, usually a changed
 * copy of the minimal one, and hands it to Save. The managers' state is static, so a later Save in
 * the same test replaces what an earlier one left. Remapping of level indexes also depends on a
 * static experiment switch, which the tests set through a scope guard.
 */
#include "game/foundation/SettingsFixture.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/settings/ExtrusionManager.h"
#include "game/foundation/settings/KillSettingManager.h"
#include "game/foundation/settings/StartAnimationManager.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace game {
namespace {

using testing::ErrorOf;
using testing::MinimalAsset;
using testing::ParseAsset;
using J = nlohmann::json;

struct EffectSettings : testing::SettingsTest {
    // The parsed settings die when this returns, so the tests read what the managers kept beyond
    // the asset's lifetime. An exception from one saver leaves the savers after it without a call.
    static void Save(const J& asset) {
        GameSettings gs = ParseAsset(asset);
        ExtrusionManager::SaveSettings(&gs);
        StartAnimationManager::SaveSettings(&gs);
        KillSettingManager::SaveSettings(&gs);
        LevelHardManager::SaveSettings(&gs);
    }
};

TEST_F(EffectSettings, ExtrusionLayersAndTheirLookup) {
    auto asset = MinimalAsset();
    // Layer 1 appears twice and only some entries set durations or eases, so the lookup has to
    // cope with duplicates and with fields left out.
    asset["extrusionSettings"]["extrusionConditions"] = {
        {{"layer", 0}, {"distance", 0.3}, {"outEase", "OutBack"}},
        {{"layer", 1}, {"distance", 0.2}},
        {{"layer", 1}, {"distance", 0.9}},
        {{"layer", 2}, {"distance", 0.1}, {"inDuration", 0.25}, {"inEase", "InOutQuad"}},
    };
    Save(asset);
    // Four entries give a count of 3 while the highest layer is 2. The count is therefore no proof
    // that a layer of that number exists, as the failing lookup of layer 3 shows.
    EXPECT_EQ(ExtrusionManager::GetExtrusionCount(), 3);
    EXPECT_FLOAT_EQ(ExtrusionManager::GetExtrusionCondition(0).Distance(), 0.3f);
    EXPECT_EQ(ExtrusionManager::GetExtrusionCondition(0).OutEase().ease, engine::Ease::OutBack);
    EXPECT_FLOAT_EQ(ExtrusionManager::GetExtrusionCondition(1).Distance(), 0.2f); // the first of two
    // Layer 2 is the fourth entry. A lookup by position would return the 0.9 entry here, so the
    // match has to be on the layer value.
    EXPECT_FLOAT_EQ(ExtrusionManager::GetExtrusionCondition(2).InDuration(), 0.25f);
    EXPECT_EQ(ErrorOf([] { ExtrusionManager::GetExtrusionCondition(3); }), "查找挤压条件失败.");

    // A second save replaces the conditions instead of adding to them: the count drops from 3 to
    // 2.
    Save(MinimalAsset());
    EXPECT_EQ(ExtrusionManager::GetExtrusionCount(), 2);
    EXPECT_THROW(ExtrusionManager::GetExtrusionCondition(3), std::runtime_error);
}

TEST_F(EffectSettings, StartAnimationAndKillSettingsAreKeptWhole) {
    Save(MinimalAsset());
    // A fatal assertion, because the lines below dereference the optional.
    ASSERT_TRUE(StartAnimationManager::Conditions().has_value());
    EXPECT_FLOAT_EQ(StartAnimationManager::Conditions()->delay, 0.15f);
    EXPECT_FLOAT_EQ(StartAnimationManager::Conditions()->condition.Size2(), 1.1f);
    EXPECT_FLOAT_EQ(StartAnimationManager::Conditions()->conditionSpecial.Size2(), 1.2f);
    EXPECT_EQ(KillSettingManager::condition()->BGFXPrefab, "prefab_kill_bg");

    // A null asset is refused by all four savers with the same text.
    EXPECT_EQ(ErrorOf([] { StartAnimationManager::SaveSettings(nullptr); }), "参数错误！GameSettings 不可为空!");
    EXPECT_EQ(ErrorOf([] { KillSettingManager::SaveSettings(nullptr); }), "参数错误！GameSettings 不可为空!");
    EXPECT_EQ(ErrorOf([] { LevelHardManager::SaveSettings(nullptr); }), "参数错误！GameSettings 不可为空!");
    EXPECT_EQ(ErrorOf([] { ExtrusionManager::SaveSettings(nullptr); }), "参数错误！GameSettings 不可为空!");
}

/// Restores the experiment switch, which other tests read at its default.
struct LevelOrderSwitch {
    // This initialiser runs before the constructor body, so it captures the old value before the
    // switch is overwritten.
    bool saved = ExperimentModule::isLevelIndexModify;
    explicit LevelOrderSwitch(bool on) { ExperimentModule::isLevelIndexModify = on; }
    ~LevelOrderSwitch() { ExperimentModule::isLevelIndexModify = saved; }
};

TEST_F(EffectSettings, LevelOrderApplies) {
    auto asset = MinimalAsset();
    std::vector<int> ids(1000);
    // Entry i holds i + 1, which maps every index to itself. Only the two entries changed below
    // can move a level.
    std::iota(ids.begin(), ids.end(), 1);
    ids[0] = 7;
    ids[999] = 12;
    asset["levelHardSettings"]["levelIds"] = ids;
    Save(asset);

    struct Case {
        bool on;
        int index;
        int played;
    };
    // Entries count levels from 1 and indexes from 0, so the result is the entry minus 1: index 0
    // reads 7 and plays 6, index 999 reads 12 and plays 11. An index outside the list, or a switch
    // that is off, returns the index unchanged.
    const Case cases[] = {
        {true, 0, 6},       {true, 1, 1},   {true, 999, 11}, {true, 1000, 1000},
        {true, 1500, 1500}, {true, -1, -1}, {false, 0, 0},   {false, 999, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.on ? "on " : "off ") << c.index);
        // Lives for one pass of the loop, so the switch is back at its saved value before the next
        // case sets it.
        LevelOrderSwitch scoped(c.on);
        EXPECT_EQ(LevelHardManager::GetLevelIndex(c.index), c.played);
    }
}

TEST_F(EffectSettings, AShortOrBadLevelOrderKeepsTheIndex) {
    auto asset = MinimalAsset();
    // With a count of 1500, only the 7 is usable: 0 and -3 lie below the first level and 2000 lies
    // above the count. Unusable entries fall back to the index itself.
    asset["levelHardSettings"]["levelIds"] = {7, 0, 2000, -3};
    Save(asset);
    LevelOrderSwitch on(true);
    EXPECT_EQ(LevelHardManager::GetLevelIndex(0, 1500), 6);
    EXPECT_EQ(LevelHardManager::GetLevelIndex(1, 1500), 1);
    EXPECT_EQ(LevelHardManager::GetLevelIndex(2, 1500), 2);
    EXPECT_EQ(LevelHardManager::GetLevelIndex(2), 1999); // without a count any level from 1 on is taken
    EXPECT_EQ(LevelHardManager::GetLevelIndex(3), 3);
    // Index 4 is the first one past the four entries.
    EXPECT_EQ(LevelHardManager::GetLevelIndex(4), 4);
    EXPECT_EQ(LevelHardManager::GetLevelIndex(500), 500);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "LevelHard: no level order entry for index 500"));
    EXPECT_TRUE(
        console.Contains(engine::LogType::Error, "LevelHard: level order entry 0 of index 1 is no catalogue level"));

    asset["levelHardSettings"] = J::object(); // no list: an empty order
    // The switch is still on here, so index 0 stays 0 because the list is empty and not because
    // remapping is off.
    Save(asset);
    EXPECT_TRUE(LevelHardManager::levelIds().empty());
    EXPECT_EQ(LevelHardManager::GetLevelIndex(0), 0);
}

} // namespace
} // namespace game
