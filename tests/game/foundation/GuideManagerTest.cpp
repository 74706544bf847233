/*
 * Tests how GuideManager schedules the guides of a trigger. Scripted guides write what is asked of
 * them into a shared trace and hold back their completion callback, so a test decides when a guide
 * ends and can inspect the state in between. TriggerGuide asks the guides in descending priority,
 * starts one that agrees, and moves on or stops according to its Recursion answer once it
 * completes. The manager is a singleton, so the fixture resets it before and after each test.
 */
#include "game/foundation/GuideManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::GuideArgs;
using game::GuideManager;
using game::GuideTrigger;

/// A guide that records what the scheduler asks of it and keeps its completion for the test.
struct ScriptedGuide final : game::IGuideAction {
    ScriptedGuide(std::string name, int priority, bool should, bool recursion, std::vector<std::string>& trace)
        : name(std::move(name)), priority(priority), should(should), recursion(recursion), trace(trace) {}
    std::string name;
    int priority;
    bool should;
    bool recursion;
    // Refers to the fixture's vector, so a guide must not record anything once the fixture is
    // gone.
    std::vector<std::string>& trace;
    std::function<void(bool)> completed;

    bool ShouldGuide(const GuideArgs&) override {
        trace.push_back("ask " + name);
        return should;
    }
    bool Recursion() override { return recursion; }
    int Priority() override { return priority; }
    // Keeps the callback without calling it: the guide stays active until the test invokes
    // completed with a result.
    void StartGuide(std::function<void(bool)> done, const GuideArgs&) override {
        trace.push_back("start " + name);
        completed = std::move(done);
    }
    void OnGuideCompleted() override { trace.push_back("completed " + name); }
};

struct GuideManagerTest : ::testing::Test {
    std::vector<std::string> trace;
    GuideManagerTest() { GuideManager::ResetForTests(); }
    // Runs before the trace member is destroyed, while the guides still refer to it.
    ~GuideManagerTest() override { GuideManager::ResetForTests(); }
    std::shared_ptr<ScriptedGuide> Add(std::string name, int priority, bool should, bool recursion = true) {
        auto guide = std::make_shared<ScriptedGuide>(std::move(name), priority, should, recursion, trace);
        GuideManager::Instance().RegisterGuideAction(GuideTrigger::LEVEL_LIST, guide);
        return guide;
    }
};

// Registration order is 140, 90, 130, so the expected order of feed, popup, weekend can only come
// from the priorities. A lower guide is not even asked while a higher one is running.
TEST_F(GuideManagerTest, ActionsRunFromTheHighestPriorityDownOneAtATime) {
    auto feed = Add("feed", 140, true);
    Add("weekend", 90, false);
    auto popup = Add("popup", 130, true);
    // A vector rather than a bool, so that a callback fired twice would show.
    std::vector<bool> results;
    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST, [&results](bool r) { results.push_back(r); });
    EXPECT_EQ(trace, (std::vector<std::string>{"ask feed", "start feed"}));
    EXPECT_TRUE(GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST));
    EXPECT_FALSE(GuideManager::Instance().Guiding(GuideTrigger::PLAY_LEVEL));
    EXPECT_TRUE(GuideManager::Instance().IsGuiding());
    feed->completed(true);
    feed->completed(true); // a second completion is ignored
    EXPECT_EQ(trace, (std::vector<std::string>{"ask feed", "start feed", "completed feed", "ask popup", "start popup"}));
    popup->completed(false);
    EXPECT_EQ(trace.back(), "ask weekend") << "a failed guide with recursion still goes on";
    EXPECT_EQ(results, std::vector<bool>{false}) << "no action left";
    EXPECT_FALSE(GuideManager::Instance().IsGuiding());
}

// With recursion off, the guide's own result goes to the caller and second is not asked, although
// it would agree.
TEST_F(GuideManagerTest, AnActionWithoutRecursionEndsTheSequenceWithItsAnswer) {
    auto first = Add("first", 50, true, false);
    Add("second", 10, true);
    std::vector<bool> results;
    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST, [&results](bool r) { results.push_back(r); });
    first->completed(true);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(trace, (std::vector<std::string>{"ask first", "start first", "completed first"}));
    EXPECT_FALSE(GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST));

    // With first out of the way the same trigger reaches second, which shows that it was
    // registered and willing all along.
    GuideManager::Instance().UnregisterGuideAction(GuideTrigger::LEVEL_LIST, first);
    trace.clear();
    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST);
    EXPECT_EQ(trace, (std::vector<std::string>{"ask second", "start second"}));
}

// The callback runs before TriggerGuide returns, so a caller is not left waiting when nothing is
// registered.
TEST_F(GuideManagerTest, ATriggerWithoutActionsAnswersFalseAtOnce) {
    std::vector<bool> results;
    GuideManager::Instance().TriggerGuide(GuideTrigger::PROP_COLLECTED, [&results](bool r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(GuideManager::Instance().IsGuiding());
}

} // namespace
