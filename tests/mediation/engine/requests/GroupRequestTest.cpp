/*
 * Drives the group requests of the load engine with scripted units, so a test decides when each
 * unit loads or fails and then reads what the group reports. Parallel groups bring in their units
 * frame by frame and report the best ad, while waterfall groups go to the next unit after a
 * failure and end at the first ad. Group results collect in the fixture, and the scripted requests
 * appear in the transformer's list in order of creation. A test therefore has to start the group,
 * and for parallel groups step the engine, before it indexes that list.
 */
#include "../LoadFixture.h"
#include "mediation/engine/requests/AdFinder.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace loadtest;

namespace {

/// A frame length a float holds exactly, so a one-frame wait ends after exactly one frame.
constexpr double kFrame = 1.0 / 64;

// Collects in `results` every outcome of the groups built by Make, so a size of 1 also proves that
// a group did not report twice.
struct GroupRequestTest : LoadTest {
    std::vector<GroupResult> results;

    std::vector<std::shared_ptr<AdParameter>> Params(const std::vector<PlatformMedium>& units) {
        std::vector<std::shared_ptr<AdParameter>> params;
        for (const auto& unit : units) {
            params.push_back(Param(unit));
        }
        return params;
    }
    template <typename Group>
    std::shared_ptr<Group> Make(const std::vector<PlatformMedium>& units) {
        // The group gets the logic's own token, which is how stopping the logic can reach a group
        // that was never stopped directly.
        auto group = std::make_shared<Group>(*logic, Params(units), logic->Cancellation());
        group->OnResultEvent.Add([this](const GroupResult& result) { results.push_back(result); });
        return group;
    }
    std::vector<std::shared_ptr<ScriptedRequest>>& Made() { return transformer->made; }
    // Needs at least one result, since back() on an empty vector is undefined. A result without an
    // error gives 0.
    std::int32_t LastCode() const { return results.back().GetError() ? results.back().GetError()->GetCode() : 0; }
};

// Ids follow the position in the list and not the value: Units({3, 0, 7}) gives a=3, b=0, c=7. A
// test can thus read a sorted order straight from the ids.
std::vector<PlatformMedium> Units(std::initializer_list<float> values) {
    std::vector<PlatformMedium> units;
    int i = 0;
    for (float value : values) {
        units.push_back(Unit(50002, std::string(1, static_cast<char>('a' + i)), value, i));
        ++i;
    }
    return units;
}

std::vector<std::string> Ids(const std::vector<PlatformMedium>& units) {
    std::vector<std::string> ids;
    for (const auto& unit : units) {
        ids.push_back(unit.placement_id);
    }
    return ids;
}

} // namespace

TEST_F(GroupRequestTest, AnEmptyGroupReports30002WithoutARequest) {
    auto group = Make<ParallaxRequest>({});
    group->Start();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(LastCode(), 30002);
    EXPECT_TRUE(Made().empty());
    EXPECT_TRUE(group->IsFinished());
    // A finished group cannot be started again. ADD_FAILURE is reached only if Start returns
    // without throwing.
    try {
        group->Start();
        ADD_FAILURE();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Group request already Started!");
    }
}

TEST_F(GroupRequestTest, AParallelGroupStartsOneUnitAFrameAndReportsTheBestAd) {
    auto group = Make<ParallaxRequest>(Units({1, 2, 3}));
    std::vector<AdPtr> singles;
    group->OnSingleLoadedEvent.Add([&](const AdPtr& ad) { singles.push_back(ad); });
    group->Start();
    ASSERT_EQ(Made().size(), 1u);
    EXPECT_EQ(Made()[0]->started, 0); // even the first waits one frame
    engine.Step(kFrame);
    EXPECT_EQ(Made()[0]->started, 1);
    ASSERT_EQ(Made().size(), 2u);
    // A unit's request exists one frame before it starts, so `started` has to be checked as well
    // as the size of the list.
    EXPECT_EQ(Made()[1]->started, 0);
    engine.Step(kFrame);
    EXPECT_EQ(Made()[1]->started, 1);
    engine.Step(kFrame);
    ASSERT_EQ(Made().size(), 3u);
    EXPECT_EQ(Made()[2]->started, 1);

    // The outcomes come one at a time to show that the group waits for its last unit: 1.5 and a
    // failure give no result yet, then 2.5 arrives and wins over 1.5. Both ads are still announced
    // singly.
    Made()[0]->Load(1.5);
    Made()[1]->Fail();
    EXPECT_TRUE(results.empty());
    Made()[2]->Load(2.5);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].Ok);
    EXPECT_DOUBLE_EQ(results[0].GetResult()->GetValue(), 2.5);
    EXPECT_EQ(singles.size(), 2u);
}

TEST_F(GroupRequestTest, AParallelGroupWithoutAnAdOrWithOnlyNaNAdsFails) {
    struct Case {
        std::vector<double> values; ///< a load per unit; a negative entry means a failure
        bool cancel;
        std::int32_t code;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{-1, -1}, false, 30000},
        {{nan, nan}, false, 30000},
        {{nan, -1}, false, 30000},
    };
    for (const Case& c : cases) {
        results.clear();
        // The transformer's list grows across groups, so without this the indices below would
        // reach the units of the previous case.
        Made().clear();
        auto group = Make<ParallaxRequest>(Units({1, 2}));
        group->Start();
        // Each of the two units waits one frame, so three frames are enough for both to be running
        // before they are answered.
        engine.StepFrames(3, kFrame);
        ASSERT_EQ(Made().size(), 2u);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // A comparison with NaN is false, so NaN entries take the Load branch. The unit then
            // succeeds, yet the group finds no ad it can pick and fails as if nothing had loaded.
            if (c.values[i] < 0) {
                Made()[i]->Fail();
            } else {
                Made()[i]->Load(c.values[i]);
            }
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].Ok);
        EXPECT_EQ(LastCode(), c.code);
    }
}

// Cancelling does not cut the sequence of units short: the group still passes through the second
// one and reports only after that, once, with a code of its own instead of 30000.
TEST_F(GroupRequestTest, ACancelledParallelGroupStillStartsItsUnitsAndReports30001) {
    auto group = Make<ParallaxRequest>(Units({1, 2}));
    group->Start();
    engine.Step(kFrame);
    ASSERT_EQ(Made()[0]->started, 1);
    logic->Stop(); // the logic's token reaches the group and its running unit
    engine.StepFrames(2, kFrame);
    ASSERT_EQ(Made().size(), 2u);
    EXPECT_EQ(Made()[1]->started, 0); // born cancelled: never reaches the network
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(LastCode(), 30001);
}

TEST_F(GroupRequestTest, AWaterfallRequestsByValueAndKeepsUnvaluedUnitsInPlace) {
    // The input is a=3, b=0, c=7, d=1. Units without a positive value keep their index, so b stays
    // second, and the others fill the remaining places from high to low: c, a, d.
    auto ordered = GroupCore::SortByPriority4Serial(Units({3, 0, 7, 1}));
    EXPECT_EQ(Ids(ordered), (std::vector<std::string>{"c", "b", "a", "d"}));
    // Here b=0 and d=-1 hold places 1 and 3, and c=8, a=5, e=5 fill places 0, 2 and 4. The equal
    // values a and e keep their input order.
    auto sorted = GroupCore::SortByPriority4Serial(Units({5, 0, 8, -1, 5}));
    EXPECT_EQ(Ids(sorted), (std::vector<std::string>{"c", "b", "a", "d", "e"}));

    auto group = Make<SerialRequest>(ordered);
    group->Start();
    ASSERT_EQ(Made().size(), 1u);
    EXPECT_EQ(Made()[0]->AdParam()->SdkUnitId(), "c");
    // The next request is made inside the failure callback, so no engine step is needed between
    // the units.
    Made()[0]->Fail();
    ASSERT_EQ(Made().size(), 2u);
    EXPECT_EQ(Made()[1]->AdParam()->SdkUnitId(), "b");
    Made()[1]->Load(0.5);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].Ok);
    EXPECT_EQ(Made().size(), 2u); // never more than one in flight, none after the ad
}

TEST_F(GroupRequestTest, AWaterfallThatLoadsNothingReports30000) {
    auto group = Make<SerialRequest>(Units({2, 1}));
    group->Start();
    Made()[0]->Fail();
    engine.Step(31); // the second one times out
    ASSERT_EQ(results.size(), 1u);
    // The unit's own time-out code does not come through: the group reports its general code for
    // having no ad.
    EXPECT_EQ(LastCode(), 30000);
}

// With `refuse` set no unit request can be made. The exception must not leave Start or the engine
// step, and the group must still end, or its owner would wait for a result that never comes.
TEST_F(GroupRequestTest, AGroupWhoseRuleThrowsStillReportsOnce) {
    transformer->refuse = true;
    for (bool parallel : {true, false}) {
        SCOPED_TRACE(parallel ? "parallel" : "waterfall");
        results.clear();
        std::shared_ptr<BasicGroupRequest> group;
        if (parallel) {
            group = Make<ParallaxRequest>(Units({2, 1}));
        } else {
            group = Make<SerialRequest>(Units({2, 1}));
        }
        group->Start();
        // A parallel group works through its units over several frames, so it needs time to pass
        // before it can report.
        engine.Step(3);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(LastCode(), 30000);
        EXPECT_TRUE(group->IsFinished());
    }
}

TEST_F(GroupRequestTest, ACutAtTheRunningPositionStopsTheWaterfall) {
    auto group = Make<SerialRequest>(Units({6, 5, 4, 3}));
    group->Start();
    Made()[0]->Fail();
    ASSERT_EQ(group->CurrentSequence(), 1);
    std::vector<std::int32_t> unitCodes;
    // The handler can be added only now, because the second request did not exist until the first
    // one failed.
    Made()[1]->OnAdFailToLoadEvent.Add([&](const ErrorPtr& error) { unitCodes.push_back(error->GetCode()); });
    // The cut equals the current position, so the running unit is cancelled at once, and units 2
    // and 3 are never requested.
    group->CancelWithSequence(1);
    EXPECT_EQ(unitCodes, (std::vector<std::int32_t>{40000}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(LastCode(), 40000);
    EXPECT_EQ(Made().size(), 2u);
}

TEST_F(GroupRequestTest, ACutAheadLetsTheWaterfallRunUpToIt) {
    auto group = Make<SerialRequest>(Units({6, 5, 4, 3, 2, 1}));
    group->Start();
    Made()[0]->Fail();
    ASSERT_EQ(group->CurrentSequence(), 1);
    // The target is the first position that must not run. With position 1 running and a target of
    // 4, positions 1, 2 and 3 still get their turn.
    group->CancelWithSequence(4);
    group->CancelWithSequence(5); // a larger second cut changes nothing
    EXPECT_EQ(group->TargetSequence(), 4);
    Made()[1]->Fail();
    Made()[2]->Fail();
    ASSERT_EQ(Made().size(), 4u);
    group->CancelWithSequence(-1); // ignored
    // After position 3 the next one would be 4, the target, so the group ends here although two
    // units are left.
    Made()[3]->Fail();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(LastCode(), 40000); // not 30000: a better ad exists elsewhere
    EXPECT_EQ(Made().size(), 4u);
}

TEST_F(GroupRequestTest, ASmallerSecondCutMovesTheTargetDown) {
    auto group = Make<SerialRequest>(Units({6, 5, 4, 3, 2, 1}));
    group->Start();
    group->CancelWithSequence(4);
    // The smallest cut wins: the target goes from 4 to 2, so only positions 0 and 1 run.
    group->CancelWithSequence(2);
    EXPECT_EQ(group->TargetSequence(), 2);
    Made()[0]->Fail();
    Made()[1]->Fail();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(LastCode(), 40000);
    group->CancelWithSequence(0); // finished: ignored
    EXPECT_EQ(group->TargetSequence(), 2);
}

TEST_F(GroupRequestTest, TheCutByTheRunningUnitsOwnAdStillDispatchesThatAd) {
    auto group = Make<SerialRequest>(Units({6, 5}));
    // The cut arrives while position 0 is delivering its ad, at the very position being cut. The
    // ad must win over the cancellation. The lambda captures the group by reference, since a
    // copied shared_ptr would make the group own itself through its event.
    group->OnSingleLoadedEvent.Add([&](const AdPtr&) { group->CancelWithSequence(0); });
    group->Start();
    Made()[0]->Load(6.5);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].Ok);
    EXPECT_DOUBLE_EQ(results[0].GetResult()->GetValue(), 6.5);
}

TEST_F(GroupRequestTest, TargetPositionAndNeighbourValues) {
    std::vector<PlatformMedium> controllerUnits = {Unit(50002, "a", 5), Unit(50001, "fb", 0), Unit(50002, "c", 3),
                                                   Unit(50002, "d", 1)};
    // The group leaves out the fb unit, so its positions differ from those in the controller's
    // list: c is 2 there but 1 here. The expected results below are group positions.
    auto group = Make<SerialRequest>({Unit(50002, "a", 5), Unit(50002, "c", 3), Unit(50002, "d", 1)});
    auto fbAd = std::make_shared<FakeAd>(4.0, Param(Unit(50001, "fb", 0)), request);
    // An ad worth 4 fits between a=5 and c=3, so the cut falls on c, and a may still run.
    EXPECT_EQ(GroupCore::FindTargetPosition(controllerUnits, *group, fbAd), 1);
    auto cheapAd = std::make_shared<FakeAd>(0.5, Param(Unit(50001, "fb", 0)), request);
    // At 0.5 the ad is worth less than each unit of the group, which gives 3, one past the last
    // position, so a cut there leaves the whole waterfall to run.
    EXPECT_EQ(GroupCore::FindTargetPosition(controllerUnits, *group, cheapAd), 3);
    // This ad's unit is not in the controller's list, so there is no position for it, and -1 is a
    // cut that the group ignores.
    auto strangerAd = std::make_shared<FakeAd>(1.0, Param(Unit(50030, "zz", 0)), request);
    EXPECT_EQ(GroupCore::FindTargetPosition(controllerUnits, *group, strangerAd), -1);

    // The neighbours are found by the ad's value of 4, not by the 0 configured for its unit. They
    // are the nearest unit above, a=5, and the nearest below, c=3.
    auto [beforeId, beforeValue, afterId, afterValue] = GroupCore::FindFbValueScope(controllerUnits, fbAd);
    EXPECT_EQ(beforeId, std::optional<std::string>("a"));
    EXPECT_DOUBLE_EQ(beforeValue, 5);
    EXPECT_EQ(afterId, std::optional<std::string>("c"));
    EXPECT_DOUBLE_EQ(afterValue, 3);
    auto topAd = std::make_shared<FakeAd>(9.0, Param(Unit(50001, "fb", 0)), request);
    auto [firstId, firstValue, nextId, nextValue] = GroupCore::FindFbValueScope(controllerUnits, topAd);
    // No unit is worth more than 9, so the upper side has no id and the value -1. An empty list
    // gives the same on the lower side.
    EXPECT_EQ(firstId, std::nullopt);
    EXPECT_DOUBLE_EQ(firstValue, -1);
    EXPECT_EQ(nextId, std::optional<std::string>("a"));
    auto none = GroupCore::FindFbValueScope({}, topAd);
    EXPECT_EQ(std::get<0>(none), std::nullopt);
    EXPECT_DOUBLE_EQ(std::get<3>(none), -1);
}

TEST_F(GroupRequestTest, GeneratorsTakeTheirNetworksAndUseTestUnitsInTestMode) {
    std::vector<PlatformMedium> units = {Unit(50002, "a", 1, 0), Unit(50001, "fb", 2, 1), Unit(50025, "x", 3, 2)};
    ParallelGroupRequestGenerator parallel(*logic);
    SerialGroupRequestGenerator serial(*logic);
    CsV10AdxGroupRequestGenerator adx(*logic);
    EXPECT_EQ(Ids(parallel.FindMatchedPlatformMediums(units)), (std::vector<std::string>{"fb"}));
    EXPECT_EQ(Ids(adx.FindMatchedPlatformMediums(units)), (std::vector<std::string>{"x"}));
    // The waterfall generator takes all units, including those that the other two generators pick.
    EXPECT_EQ(serial.FindMatchedPlatformMediums(units).size(), 3u);
    EXPECT_EQ(parallel.CreateGroupRequest({}), nullptr);

    auto group = serial.CreateGroupRequest(units);
    ASSERT_NE(group, nullptr);
    EXPECT_NE(dynamic_cast<SerialRequest*>(group.get()), nullptr);
    EXPECT_EQ(group->GetRequests()[0]->SdkUnitId(), "x"); // waterfall order
    EXPECT_EQ(group->GetRequests()[0]->ReqSdkUnitId, "x");
    // The step comes from the unit's configuration and survives the sorting: x was last in the
    // input, is now first, and still has step 2.
    EXPECT_EQ(group->GetRequests()[0]->AdStep, 2);
    EXPECT_NE(dynamic_cast<ParallaxRequest*>(adx.CreateGroupRequest({units[2]}).get()), nullptr);

    MediationSwitches::SetTestModeForTests(true);
    auto testGroup = parallel.CreateGroupRequest({units[1]});
    // Test mode changes only the id that is sent to the network. SdkUnitId stays as configured, so
    // the request can still be matched to its unit.
    EXPECT_EQ(testGroup->GetRequests()[0]->ReqSdkUnitId, "test-unit");
    EXPECT_EQ(testGroup->GetRequests()[0]->SdkUnitId(), "fb");
}

TEST_F(GroupRequestTest, AStoppedGroupEndsItsRunningUnitExactlyOnce) {
    auto group = Make<ParallaxRequest>(Units({1, 2}));
    group->Start();
    // Two frames bring both units into the running state, so Stop has to end each of them.
    engine.StepFrames(2, kFrame);
    // A unit that holds a ready ad when it is stopped reports a load instead of a failure, so
    // stopping one group produces both kinds of outcome.
    Made()[1]->readyAd = Made()[1]->MakeAd(7.0);
    int failures = 0;
    Made()[0]->OnAdFailToLoadEvent.Add([&](const ErrorPtr&) { ++failures; });
    group->Stop();
    // The second Stop must add neither a failure nor a result.
    group->Stop();
    EXPECT_EQ(failures, 1);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].Ok); // the unit holding a ready ad delivered it
    EXPECT_DOUBLE_EQ(results[0].GetResult()->GetValue(), 7.0);
}
