/*
 * Tests the scheduler that runs guides one after another when a trigger fires. TriggerGuide asks
 * the registered actions from the highest priority down, starts the first that wants to run and
 * waits for its completion before it asks the next. The firing ends with false when no action is
 * left, or with the guide's own answer when that guide has no recursion. Scripted guides write
 * each call into a shared trace, so the tests can compare the exact order, and they keep the
 * completion callback so that a test decides when a guide ends.
 */
#include "game/foundation/guides/GuideManager.h"

#include "game/foundation/board/LevelProps.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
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
    // A reference to the fixture's list, shared by all guides of a test, so the calls to different
    // guides appear in one sequence.
    std::vector<std::string>& trace;
    // Empty until the guide starts and replaced at each start. A test that needs an earlier
    // firing's completion must copy it first.
    std::function<void(bool)> completed;

    bool ShouldGuide(const GuideArgs&) override {
        trace.push_back("ask " + name);
        return should;
    }
    bool Recursion() override { return recursion; }
    int Priority() override { return priority; }
    // Does not call done, so the guide counts as running until the test calls completed.
    void StartGuide(std::function<void(bool)> done, const GuideArgs&) override {
        trace.push_back("start " + name);
        completed = std::move(done);
    }
    void OnGuideCompleted() override { trace.push_back("completed " + name); }
};

struct GuideManagerTest : ::testing::Test {
    std::vector<std::string> trace;
    // Registers under LEVEL_LIST and also returns the guide, since the test needs it to complete
    // or unregister it.
    std::shared_ptr<ScriptedGuide> Add(std::string name, int priority, bool should, bool recursion = true) {
        auto guide = std::make_shared<ScriptedGuide>(std::move(name), priority, should, recursion, trace);
        GuideManager::Instance().RegisterGuideAction(GuideTrigger::LEVEL_LIST, guide);
        return guide;
    }
};

TEST_F(GuideManagerTest, ActionsRunFromTheHighestPriorityDownOneAtATime) {
    // Registered as 140, 90, 130 but run as 140, 130, 90, so priority and not registration
    // decides.
    auto feed = Add("feed", 140, true);
    Add("weekend", 90, false);
    auto popup = Add("popup", 130, true);
    std::vector<bool> results;
    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST, [&results](bool r) { results.push_back(r); });
    // popup has not even been asked yet: an action is asked only when its turn comes.
    EXPECT_EQ(trace, (std::vector<std::string>{"ask feed", "start feed"}));
    EXPECT_TRUE(GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST));
    EXPECT_FALSE(GuideManager::Instance().Guiding(GuideTrigger::PLAY_LEVEL));
    EXPECT_TRUE(GuideManager::Instance().IsGuiding());
    feed->completed(true);
    // Acting on this call would move the sequence on once more while popup is already running.
    feed->completed(true); // a second completion is ignored
    EXPECT_EQ(trace,
              (std::vector<std::string>{"ask feed", "start feed", "completed feed", "ask popup", "start popup"}));
    popup->completed(false);
    EXPECT_EQ(trace.back(), "ask weekend") << "a failed guide with recursion still goes on";
    // One entry also shows that the callback ran once for the whole firing, not once per guide.
    EXPECT_EQ(results, std::vector<bool>{false}) << "no action left";
    EXPECT_FALSE(GuideManager::Instance().IsGuiding());
}

TEST_F(GuideManagerTest, AnActionWithoutRecursionEndsTheSequenceWithItsAnswer) {
    // The last argument turns recursion off, so this guide's answer ends the firing and second is
    // never asked, although it wants to run.
    auto first = Add("first", 50, true, false);
    Add("second", 10, true);
    std::vector<bool> results;
    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST, [&results](bool r) { results.push_back(r); });
    first->completed(true);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(trace, (std::vector<std::string>{"ask first", "start first", "completed first"}));
    EXPECT_FALSE(GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST));

    // Takes the same pointer that was registered. The firing after it starts with second, the only
    // action left.
    GuideManager::Instance().UnregisterGuideAction(GuideTrigger::LEVEL_LIST, first);
    trace.clear();
    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST);
    EXPECT_EQ(trace, (std::vector<std::string>{"ask second", "start second"}));
}

TEST_F(GuideManagerTest, ALateSecondCompletionDoesNotReachTheNextFiring) {
    auto last = Add("last", 10, true, false);
    std::vector<bool> results;
    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST, [&results](bool r) { results.push_back(r); });
    // Copied, because the second firing starts the same guide and overwrites its completed member.
    const std::function<void(bool)> first = last->completed;
    first(true);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST));

    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST, [&results](bool r) { results.push_back(r); });
    ASSERT_TRUE(GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST));
    trace.clear();
    // The same guide is running again for the same trigger, so checking whether something is
    // running would not reveal this call as stale. A completion has to be tied to the firing it
    // was made for.
    first(false); // the first firing's completion, called again
    EXPECT_TRUE(trace.empty()) << "nothing asked, started or completed";
    EXPECT_EQ(results, std::vector<bool>{true}) << "neither firing answered again";
    EXPECT_TRUE(GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST)) << "the second firing runs on";
    // The second firing's own completion still works and adds the one new answer.
    last->completed(false);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(GuideManagerTest, ATriggerWithoutActionsAnswersFalseAtOnce) {
    std::vector<bool> results;
    std::vector<bool> guidingAtCallback;
    GuideManager::Instance().TriggerGuide(GuideTrigger::PROP_COLLECTED, [&](bool r) {
        results.push_back(r);
        guidingAtCallback.push_back(GuideManager::Instance().Guiding(GuideTrigger::PROP_COLLECTED));
    });
    // The answer is there as soon as TriggerGuide returns, so the callback ran inside that call.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(guidingAtCallback, std::vector<bool>{false}) << "with no list the state clears before the callback";
    EXPECT_FALSE(GuideManager::Instance().IsGuiding());
}

TEST_F(GuideManagerTest, WhenNoActionWantsToRunTheCallbackSeesTheStateStillSet) {
    Add("quiet", 10, false);
    std::vector<bool> guidingAtCallback;
    // Unlike a trigger without a list, this one clears its state only after the callback. A
    // callback therefore cannot take Guiding as a sign that the firing is still going on.
    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST, [&](bool r) {
        EXPECT_FALSE(r);
        guidingAtCallback.push_back(GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST));
    });
    EXPECT_EQ(guidingAtCallback, std::vector<bool>{true});
    EXPECT_FALSE(GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST));
}

TEST_F(GuideManagerTest, EachActionStartsOnlyAfterTheOneBeforeCompletedAndADeclineIsNotAskedAgain) {
    // Each guide is named after its priority, except the declining one at 100, and they are
    // registered out of order.
    auto level = Add("190", 190, true);
    auto late = Add("80", 80, true);
    Add("declines", 100, false);
    auto stars = Add("170", 170, true);
    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST);
    // Registered during the firing: not part of it.
    Add("newcomer", 175, true);
    // The newcomer's 175 lies between 190 and 170. It is missing from the whole trace, so the list
    // of actions was fixed when the trigger fired.
    EXPECT_EQ(trace, (std::vector<std::string>{"ask 190", "start 190"}));
    level->completed(true);
    EXPECT_EQ(trace.back(), "start 170");
    stars->completed(true);
    EXPECT_EQ(trace.back(), "start 80");
    // The declining guide was asked once, after 170 completed, and the sequence went straight on
    // to 80 in the same call. Completing 80 does not bring it back.
    late->completed(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"ask 190", "start 190", "completed 190", "ask 170", "start 170",
                                               "completed 170", "ask declines", "ask 80", "start 80", "completed 80"}));
    EXPECT_FALSE(GuideManager::Instance().IsGuiding());
}

TEST_F(GuideManagerTest, ShouldGuideAsksEveryActionInRegistrationOrder) {
    Add("low", 1, false);
    Add("yes", 50, true);
    Add("high", 99, false);
    // This query differs from a firing: it follows registration order, not priority, and it keeps
    // asking after a yes. An action's ShouldGuide can therefore run without a start following it.
    EXPECT_TRUE(GuideManager::Instance().ShouldGuide(GuideTrigger::LEVEL_LIST));
    EXPECT_EQ(trace, (std::vector<std::string>{"ask low", "ask yes", "ask high"})) << "no stop at the first yes";
    EXPECT_FALSE(GuideManager::Instance().ShouldGuide(GuideTrigger::PLAY_LEVEL)) << "no list";
    EXPECT_FALSE(GuideManager::Instance().IsGuiding()) << "asking starts nothing";
}

/// A guide whose start throws.
struct ThrowingGuide final : game::IGuideAction {
    bool ShouldGuide(const GuideArgs&) override { return true; }
    bool Recursion() override { return true; }
    // Above the 10 of the other guide, so the failing start comes first.
    int Priority() override { return 60; }
    // Throws before the completion callback is ever called, so the scheduler has to complete the
    // guide itself or the sequence would hang.
    void StartGuide(std::function<void(bool)>, const GuideArgs&) override { throw std::runtime_error("no window"); }
    // ADD_FAILURE marks the test as failed without ending it, should the scheduler report this
    // guide as completed.
    void OnGuideCompleted() override { ADD_FAILURE() << "a failed start is no completion"; }
};

TEST_F(GuideManagerTest, AStartThatThrowsCompletesFalseAndTheSequenceGoesOn) {
    GuideManager::Instance().RegisterGuideAction(GuideTrigger::LEVEL_LIST, std::make_shared<ThrowingGuide>());
    Add("next", 10, true);
    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST);
    EXPECT_EQ(trace, (std::vector<std::string>{"ask next", "start next"}));
    // Still guiding, because next has started and waits for its completion.
    EXPECT_TRUE(GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST));
}

TEST_F(GuideManagerTest, ArgumentsReachEveryActionOfTheFiring) {
    struct ArgsGuide final : game::IGuideAction {
        std::vector<int> seen;
        bool ShouldGuide(const GuideArgs& args) override {
            // any_cast needs the exact type, so the 20 must be passed as an int; at throws if the
            // list is too short.
            seen.push_back(std::any_cast<int>(args.at(1)));
            return true;
        }
        bool Recursion() override { return true; }
        int Priority() override { return 0; }
        void StartGuide(std::function<void(bool)> done, const GuideArgs& args) override {
            seen.push_back(std::any_cast<int>(args.at(1)));
            // Completes before StartGuide has returned, so the scheduler must be ready for the
            // answer before it calls the start.
            done(true);
        }
        void OnGuideCompleted() override {}
    };
    auto guide = std::make_shared<ArgsGuide>();
    GuideManager::Instance().RegisterGuideAction(GuideTrigger::PROP_COLLECTED, guide);
    // The callback may be null. Index 1 of the arguments is the 20 that the guide records.
    GuideManager::Instance().TriggerGuide(GuideTrigger::PROP_COLLECTED, nullptr, {game::LevelProps::Bomb, 20, 0});
    // One 20 comes from ShouldGuide and one from StartGuide, so both get the same arguments.
    EXPECT_EQ(guide->seen, (std::vector<int>{20, 20}));
    EXPECT_FALSE(GuideManager::Instance().IsGuiding()) << "completed inside its start, nothing left";
}

TEST_F(GuideManagerTest, OverlayCountsNeverGoBelowZero) {
    auto& guides = GuideManager::Instance();
    guides.AddOverLayer(GuideTrigger::LEVEL_LIST);
    guides.AddOverLayer(GuideTrigger::LEVEL_LIST);
    EXPECT_TRUE(guides.HasOverLayers());
    // Three removals against two adds. Without a floor the count would be -1, and the add further
    // down would only bring it back to 0, hiding a real overlay.
    for (int i = 0; i < 3; ++i) {
        guides.RemoveOverLayer(GuideTrigger::LEVEL_LIST);
    }
    EXPECT_EQ(guides.OverLayers(GuideTrigger::LEVEL_LIST), 0);
    EXPECT_FALSE(guides.HasOverLayers(GuideTrigger::LEVEL_LIST));
    guides.AddOverLayer(GuideTrigger::LEVEL_LIST);
    EXPECT_TRUE(guides.HasOverLayers(GuideTrigger::LEVEL_LIST)) << "one add after the floor counts again";
    // Counts are kept per trigger, while the call without an argument looks across them.
    EXPECT_FALSE(guides.HasOverLayers(GuideTrigger::PLAY_LEVEL));
}

} // namespace
