/*
 * Checks the holder counting of RoundSingleDispatcher and its effect on the RoundManager list.
 * Start and Stop raise and lower a count, the dispatcher is registered for its stage while that
 * count is above zero, and DetachAllDispatchers clears both at once. The static list of instances
 * that the sweep relies on is tested as well. Dispatcher lists are shared by the process, so each
 * test compares with a baseline and TearDown sweeps.
 */
#include "game/field/rounds/RoundSingleDispatcher.h"

#include "game/field/rounds/RoundManager.h"
#include "game/foundation/signals/CompletedSemaphore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test {
namespace {

/// A single dispatcher that counts its stage calls.
class CountingDispatcher final : public RoundSingleDispatcher {
public:
    explicit CountingDispatcher(RoundLifecycle stage) : RoundSingleDispatcher("counting", stage) {}
    SemaphorePtr Dispatch(RoundLifecycle) override {
        ++calls;
        return CompletedSemaphore::Instance();
    }
    int calls = 0;
};

struct RoundSingleDispatcherTest : ::testing::Test {
    CountingDispatcher dispatcher{RoundLifecycle::HangSkill};
    // Initialised before a test body can call Start, so Registrations counts what the test itself
    // added to the stage.
    int builtIn = RoundManager::Instance().DispatcherCount(RoundLifecycle::HangSkill);

    void TearDown() override { RoundSingleDispatcher::DetachAllDispatchers(); }
    int Registrations() const { return RoundManager::Instance().DispatcherCount(RoundLifecycle::HangSkill) - builtIn; }
};

TEST_F(RoundSingleDispatcherTest, RegisteredWhileOneHolderIsLeft) {
    enum Op { Start, Stop, DetachAll };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        int holders;
        bool registered;
    };
    // Two cases traced: Start, Start, DetachAll, Stop counts 1, 2, 0, 0, as a late Stop must not
    // go negative; Start, DetachAll, Stop, Start counts 1, 0, 0, 1, so the stray Stop does not
    // swallow the next Start.
    const Case cases[] = {
        {"two enabled, one disabled", {Start, Start, Stop}, 1, true},
        {"two enabled, both disabled", {Start, Start, Stop, Stop}, 0, false},
        {"a disable without an enable", {Stop}, 0, false},
        {"a late disable after the sweep", {Start, Start, DetachAll, Stop}, 0, false},
        {"enabled again after the sweep", {Start, DetachAll, Stop, Start}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One dispatcher serves all the cases; the sweep gives each a count of zero to start from.
        RoundSingleDispatcher::DetachAllDispatchers();
        for (Op op : c.ops) {
            switch (op) {
            case Start: dispatcher.Start(); break;
            case Stop: dispatcher.Stop(); break;
            case DetachAll: RoundSingleDispatcher::DetachAllDispatchers(); break;
            }
        }
        EXPECT_EQ(dispatcher.UserCount(), c.holders);
        EXPECT_EQ(dispatcher.IsRegistered(), c.registered);
        EXPECT_EQ(Registrations(), c.registered ? 1 : 0); // never listed twice
    }
}

TEST_F(RoundSingleDispatcherTest, TheStageCallsItOnlyWhileRegistered) {
    dispatcher.Start();
    EXPECT_TRUE(RoundManager::Instance().SyncRoundState(RoundLifecycle::HangSkill)->IsCompleted());
    EXPECT_EQ(dispatcher.calls, 1);
    RoundSingleDispatcher::DetachAllDispatchers();
    RoundManager::Instance().SyncRoundState(RoundLifecycle::HangSkill);
    EXPECT_EQ(dispatcher.calls, 1);
}

TEST_F(RoundSingleDispatcherTest, EveryInstanceIsListedFromConstructionToDestruction) {
    // A reference to the live list, not a copy, so its size follows the construction and
    // destruction of other.
    const auto& all = RoundSingleDispatcher::SingleDispatchers();
    const auto count = all.size();
    {
        CountingDispatcher other(RoundLifecycle::HangSkill);
        other.Start();
        ASSERT_EQ(all.size(), count + 1);
        // New instances are appended at the end.
        EXPECT_EQ(all.back(), &other);
        RoundSingleDispatcher::DetachAllDispatchers();
        EXPECT_FALSE(other.IsRegistered());
    }
    EXPECT_EQ(all.size(), count);
    EXPECT_EQ(Registrations(), 0);
}

} // namespace
} // namespace game::test
