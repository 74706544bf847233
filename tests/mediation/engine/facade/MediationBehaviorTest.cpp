/*
 * Exercises the MediationBehavior singleton through its static entry points while the test
 * advances the engine by hand. Work reaches the main thread by two paths: what workers post
 * through RunOnOrvanMainThread runs in Drain(), and what is given to ExecuteInUpdate or
 * InvokeInUpdate runs inside engine.Step(). The tests call Instance() on the main thread before
 * handing work over, and join their workers before draining or stepping, so the counters and
 * vectors captured by reference need no lock.
 */
#include "mediation/engine/facade/MediationBehavior.h"

#include "../MediationFixture.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using OrvanMediation::MediationBehavior;

namespace {
struct MediationBehaviorTest : MediationTest {};
} // namespace

TEST_F(MediationBehaviorTest, InstanceIsOneHiddenObjectMadeAgainAfterItIsDestroyed) {
    MediationBehavior* first = MediationBehavior::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "SorvelMediation");
    EXPECT_EQ(MediationBehavior::Instance(), first);
    EXPECT_EQ(first->OrvanMainContext(), &engine.MainQueue());

    engine::Object::Destroy(first->gameObject());
    engine.Step();
    MediationBehavior* second = MediationBehavior::Instance();
    ASSERT_NE(second, nullptr);
    // Checked through a Handle, not by comparing with first: a new object may get the address of
    // the destroyed one, so differing pointers would be no reliable sign of a new object.
    EXPECT_TRUE(engine::Handle<MediationBehavior>(second).IsAlive());
    EXPECT_EQ(second->gameObject()->name(), "SorvelMediation");
}

TEST_F(MediationBehaviorTest, RunOnOrvanMainThreadRunsInlineOnMainAndPostsFromWorkers) {
    MediationBehavior::Instance();
    // The inner catch checks the text and rethrows, so that EXPECT_THROW still sees the exception
    // and can check its type.
    EXPECT_THROW(
        {
            try {
                MediationBehavior::RunOnOrvanMainThread(nullptr);
            } catch (const std::invalid_argument& error) {
                EXPECT_STREQ(error.what(), "The action can not be null.");
                throw;
            }
        },
        std::invalid_argument);

    int ran = 0;
    MediationBehavior::RunOnOrvanMainThread([&] { ++ran; });
    EXPECT_EQ(ran, 1);

    std::thread([&] { MediationBehavior::RunOnOrvanMainThread([&] { ++ran; }); }).join();
    // The worker has been joined, so its action is already posted; a count still at 1 shows that
    // it waits for Drain() and did not run on the worker.
    EXPECT_EQ(ran, 1);
    Drain();
    EXPECT_EQ(ran, 2);
}

// Run under ThreadSanitizer: posts from many threads reach the main thread exactly once each.
TEST_F(MediationBehaviorTest, PostsFromManyWorkersAllRunOnTheMainThread) {
    MediationBehavior::Instance();
    const int mainId = engine::CurrentThreadId();
    int ran = 0;
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                MediationBehavior::RunOnOrvanMainThread([&] {
                    ++ran;
                    // Once false, the flag stays false, so a single action on a wrong thread is
                    // enough to fail the test.
                    allOnMain = allOnMain && engine::CurrentThreadId() == mainId;
                });
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    Drain();
    EXPECT_EQ(ran, 800);
    EXPECT_TRUE(allOnMain);
}

TEST_F(MediationBehaviorTest, FrameDrainRunsTheBatchAndLeavesLaterActionsForTheNextFrame) {
    MediationBehavior::Instance();
    std::vector<int> order;
    MediationBehavior::ExecuteInUpdate([&] {
        order.push_back(1);
        MediationBehavior::ExecuteInUpdate([&] { order.push_back(3); });
    });
    MediationBehavior::ExecuteInUpdate([&] { throw std::runtime_error("boom"); });
    MediationBehavior::ExecuteInUpdate([&] { order.push_back(2); });
    std::thread([&] { MediationBehavior::ExecuteInUpdate([&] { order.push_back(4); }); }).join();

    // The first step runs 1, the throwing action, 2 and 4: the exception is logged and does not
    // stop the rest. The action that pushes 3 was queued while that batch ran, so it waits for the
    // second step.
    engine.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "boom"));
    engine.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3}));
}

TEST_F(MediationBehaviorTest, FocusChangesReachSubscribers) {
    MediationBehavior::Instance();
    std::vector<bool> seen;
    int id = 0;
    // Subscribing happens on a worker; id is read only after the join. The removal comes before
    // the third focus change, so seen ends with two entries.
    std::thread([&] {
        id = MediationBehavior::FocusChangedEvent().Add([&](bool focus) { seen.push_back(focus); });
    }).join();
    engine.SetApplicationFocus(false);
    engine.SetApplicationFocus(true);
    MediationBehavior::FocusChangedEvent().Remove(id);
    engine.SetApplicationFocus(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(MediationBehaviorTest, InvokeInUpdateFromAWorkerRaisesTheEventOnceOnTheNextFrame) {
    MediationBehavior::Instance();
    const int mainId = engine::CurrentThreadId();
    auto event = std::make_shared<engine::EngineEvent<>>();
    int raised = 0;
    bool onMain = false;
    event->AddListener([&] {
        ++raised;
        onMain = engine::CurrentThreadId() == mainId;
    });
    std::thread([&] { MediationBehavior::InvokeInUpdate(event); }).join();
    EXPECT_EQ(raised, 0) << "not raised on the posting thread";
    engine.Step();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(onMain);
    engine.Step();
    EXPECT_EQ(raised, 1) << "raised once";

    // An event gone before the frame is skipped.
    auto gone = std::make_shared<engine::EngineEvent<>>();
    gone->AddListener([&] { ++raised; });
    MediationBehavior::InvokeInUpdate(gone);
    // This drops the only reference the test holds. Had the queue kept the event alive, the step
    // would raise it and the count would be 2.
    gone.reset();
    engine.Step();
    EXPECT_EQ(raised, 1);
}
