/*
 * Checks that named resets run in the order they were first added, and that a ProcessState
 * registers itself under its name, goes back to its starting value and drops out when destroyed.
 * The namespace-scope states are built at static initialization and stay registered, so a ResetAll
 * in one test reaches them too. Because the tests share one registry, whatever a test adds must be
 * taken back before the locals it refers to are gone.
 */
#include "engine/core/ResetRegistry.h"

#include "engine/core/Assert.h"
#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(ResetRegistry, RunsEachResetOnceInOrderAndReplacesByName) {
    std::vector<std::string> ran;
    ResetRegistry::Add("test-a", [&] { ran.push_back("a"); });
    ResetRegistry::Add("test-b", [&] {
        ran.push_back("b");
        // A reset that makes new state registers it; it runs in the same pass.
        ResetRegistry::Add("test-c", [&] { ran.push_back("c"); });
    });
    // Adding under a name already present swaps the function but keeps its place, so the pass
    // gives a2, b, c and the first lambda for test-a never runs.
    ResetRegistry::Add("test-a", [&] { ran.push_back("a2"); });
    ResetRegistry::ResetAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"a2", "b", "c"}));
    for (const char* name : {"test-a", "test-b", "test-c"}) {
        // The lambdas refer to the local vector; without these null entries a later ResetAll in
        // the same process would write to it after it is gone.
        ResetRegistry::Add(name, nullptr);
    }
}

bool Registered(const std::string& name) {
    const std::vector<std::string> names = ResetRegistry::Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The kinds of state the game holds: flags and counters made with a value, strings, callback lists,
// pools of shared objects and owned singletons.
ProcessState<bool> flag{"test::flag", true};
ProcessState<int> counter{"test::counter"};
ProcessState<std::string> text{"test::text", "start"};
ProcessState<std::vector<std::function<void()>>> callbacks{"test::callbacks"};
ProcessState<std::vector<std::shared_ptr<int>>> pool{"test::pool"};
ProcessState<std::unique_ptr<int>> owned{"test::owned"};
ProcessState<std::map<std::string, int>> table{"test::table", {{"a", 1}}};
// State shared with other threads holds its own lock, so it cannot be assigned: it is made again.
struct Locked {
    std::mutex mutex;
    std::atomic<int> calls{0};
    std::vector<int> seen;
};
ProcessState<Locked> locked{"test::locked"};

TEST(ProcessState, EveryKindGoesBackToWhatItWasMadeWithOnTheRegistrysReset) {
    struct Row {
        const char* name;
        std::function<void()> change;
        std::function<bool()> atStart;
    };
    const std::vector<Row> rows{
        {"flag", [] { flag = false; }, [] { return *flag; }},
        {"counter", [] { counter += 2; }, [] { return counter == 0; }}, // reads and counts as an int
        {"text", [] { text->append("ed"); }, [] { return *text == "start"; }},
        {"callbacks", [] { callbacks->push_back([] {}); }, [] { return callbacks->empty(); }},
        {"pool", [] { pool->push_back(std::make_shared<int>(3)); }, [] { return pool->empty(); }},
        {"owned", [] { owned = std::make_unique<int>(4); }, [] { return *owned == nullptr; }},
        {"table", [] { (*table)["b"] = 2; },
         [] {
             return *table == std::map<std::string, int>{{"a", 1}};
         }},
        {"locked",
         [] {
             std::lock_guard lock(locked->mutex);
             ++locked->calls;
             locked->seen.push_back(1);
         },
         [] { return locked->calls == 0 && locked->seen.empty(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Registered(std::string("test::") + row.name));
        ASSERT_TRUE(row.atStart());
        row.change();
        EXPECT_FALSE(row.atStart());
        ResetRegistry::ResetAll();
        EXPECT_TRUE(row.atStart());
        // Changing and resetting again shows that the first reset did not use up the start value:
        // text goes from "start" to "started" and back, then through the same round once more.
        row.change();
        ResetRegistry::ResetAll();
        EXPECT_TRUE(row.atStart()) << "a second reset starts from the same value";
    }
}

TEST(ProcessState, StateThatGoesAwayLeavesTheRegistry) {
    {
        ProcessState<int> local{"test::local", 7};
        EXPECT_TRUE(Registered("test::local"));
        local = 8;
        local.ResetToStart();
        EXPECT_EQ(*local, 7);
    }
    // The entry has to go with the object, or the next ResetAll would write into a dead stack
    // variable.
    EXPECT_FALSE(Registered("test::local"));
    ResetRegistry::ResetAll(); // nothing points at the finished one
}

TEST(ProcessStateDeathTest, TwoStatesUnderOneNameAreAProgrammingError) {
    // The namespace-scope counter already holds this name. Unlike ResetRegistry::Add, which
    // replaces, a second ProcessState under one name ends the process.
    EXPECT_DEATH(ProcessState<int>("test::counter"), "a reset name is held twice");
}

TEST(ResetRegistryDeathTest, ANamelessResetIsAProgrammingError) {
    EXPECT_DEATH(ResetRegistry::Add("", [] {}), "a reset needs a name");
}

TEST(AssertDeathTest, ABrokenAssertionNamesItsMessageAndCondition) {
    const int seams = 0;
    // The expected text is a regular expression, so the parentheses around the condition are
    // escaped to match literally.
    EXPECT_DEATH(BUBBLE_ASSERT(seams > 0, "no seams"), "assertion failed: no seams \\(seams > 0\\)");
}

} // namespace
} // namespace engine
