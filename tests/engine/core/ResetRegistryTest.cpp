#include "engine/core/ResetRegistry.h"

#include "engine/core/Assert.h"

#include <gtest/gtest.h>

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
    ResetRegistry::Add("test-a", [&] { ran.push_back("a2"); });
    ResetRegistry::ResetAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"a2", "b", "c"}));
    for (const char* name : {"test-a", "test-b", "test-c"}) {
        ResetRegistry::Add(name, nullptr);
    }
}

TEST(ResetRegistryDeathTest, ANamelessResetIsAProgrammingError) {
    EXPECT_DEATH(ResetRegistry::Add("", [] {}), "a reset needs a name");
}

TEST(AssertDeathTest, ABrokenAssertionNamesItsMessageAndCondition) {
    const int seams = 0;
    EXPECT_DEATH(BUBBLE_ASSERT(seams > 0, "no seams"), "assertion failed: no seams \\(seams > 0\\)");
}

} // namespace
} // namespace engine
