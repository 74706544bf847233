/*
 * Checks the static experiment switches and the small ordered callback list. The switches are
 * global state, so the first test changes them, runs engine::ResetRegistry::ResetAll and expects
 * the defaults back. The second test drives CallbackList through its add, remove and invoke steps,
 * including a removal made by a callback while the list is running.
 */
#include "game/foundation/common/ExperimentModule.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/common/CallbackList.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// The test main resets the switches before each test, so another test's load step leaves none set.
TEST(ExperimentModule, SwitchesHoldTheirDefaultsBeforeTheLoadStep) {
    // Values that differ from the defaults are written first. Otherwise the checks below would
    // pass even if the reset did nothing.
    ExperimentModule::NewTreasureFreq = 9;
    ExperimentModule::isBulletAlgoOpen = false;
    ExperimentModule::OpenKill = false;
    ExperimentModule::ApplyHardLevelGroup(ExperimentGroup::A, 200);
    ExperimentModule::dayNightCycle = 1;
    ExperimentModule::stepLevelMax = 2;
    ExperimentModule::moveLevelMax = 3;
    ExperimentModule::NewLevelGroup = ExperimentGroup::B;
    ExperimentModule::ADExperiment = ExperimentGroup::C;
    ExperimentModule::HardLevelGroup = ExperimentGroup::D;
    ExperimentModule::isDailyTask = false;
    ExperimentModule::isDailyChallenge = false;
    engine::ResetRegistry::ResetAll();

    EXPECT_EQ(ExperimentModule::NewTreasureFreq, 5);
    EXPECT_TRUE(ExperimentModule::isBulletAlgoOpen);
    EXPECT_TRUE(ExperimentModule::OpenKill);
    // This switch and the next two are not assigned directly above; they are checked for their
    // default alone.
    EXPECT_TRUE(ExperimentModule::isEarlyOpt);
    EXPECT_TRUE(ExperimentModule::isLevelIndexModify);
    EXPECT_TRUE(ExperimentModule::isNewDDABulletCount);
    EXPECT_EQ(ExperimentModule::dayNightCycle, 0);
    EXPECT_EQ(ExperimentModule::stepLevelMax, 0);
    EXPECT_EQ(ExperimentModule::moveLevelMax, 0);
    EXPECT_EQ(ExperimentModule::NewLevelGroup, ExperimentGroup::Invalidate);
    EXPECT_EQ(ExperimentModule::ADExperiment, ExperimentGroup::Invalidate);
    EXPECT_TRUE(ExperimentModule::isDailyTask);
    EXPECT_TRUE(ExperimentModule::isDailyChallenge);
    EXPECT_EQ(ExperimentModule::HardLevelGroup, ExperimentGroup::Invalidate);
    EXPECT_EQ(ExperimentModule::KeyHardLevelFrequnce, "hardlevel_frequnce");
    EXPECT_EQ(ExperimentModule::KeyAdTest, "AD_Test");
}

TEST(CallbackList, RunsInOrderAndRemovesTheLastEqualEntry) {
    CallbackList<int> list;
    std::vector<int> seen;
    // The callbacks are kept in variables because removal needs a value equal to the one that was
    // added.
    auto record = EventCallback<int>::From([&](int v) { seen.push_back(v); });
    auto tenfold = EventCallback<int>::From([&](int v) { seen.push_back(v * 10); });
    list += record;
    list += tenfold;
    list += record;
    list.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 1}));

    // Takes the last record and leaves record, tenfold. Invoking with 2 then gives 2, 20; removing
    // the first one instead would have given 20, 2.
    list -= record;
    seen.clear();
    list.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));

    // Removing a later entry while the list runs keeps it from running.
    CallbackList<> running;
    int later = 0;
    auto laterCallback = EventCallback<>::From([&] { ++later; });
    // Captures by reference, since laterCallback is added only after this callback and the list
    // being changed must be the one that is running.
    running += EventCallback<>::From([&] { running -= laterCallback; });
    running += laterCallback;
    running.Invoke();
    EXPECT_EQ(later, 0);
}

} // namespace
} // namespace game
