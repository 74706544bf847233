/*
 * Checks optional hooks, called seams, that library code can call whether or not somebody has
 * filled them. Seams belong to a set, live sets are reachable through SeamSet::All, and the reset
 * registry empties them. An Installation runs filling functions, notes which seams they turned
 * from empty to filled, and clears those later.
 */
#include "runtime/core/Hooks.h"

#include "engine/core/ResetRegistry.h"
#include "runtime/core/Installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hooks {
namespace {

// Each seam enters itself into the set through the reference it is given. The base class is
// constructed before the members, so the set is ready by then, and the declaration order becomes
// the order of Seams().
struct TestServices final : SeamSet {
    TestServices() : SeamSet("TestServices") {}
    Seam<void(int)> Notify{*this, "Notify"};
    Seam<int(int)> Twice{*this, "Twice"};
    Seam<bool()> IsOn{*this, "IsOn"};
    Seam<int*()> Counter{*this, "Counter"};
};

TEST(Seam, AnEmptySeamDoesNothingAndAnswersTheDefault) {
    TestServices services;
    Call(services.Notify, 3);
    // An empty seam answers with the default of its return type: 0, false or a null pointer.
    // CallOr replaces that default with the caller's own, here -1.
    EXPECT_EQ(Call(services.Twice, 4), 0);
    EXPECT_FALSE(Ask(services.IsOn));
    EXPECT_EQ(Call(services.Counter), nullptr);
    EXPECT_EQ(CallOr(services.Twice, -1, 4), -1);
}

TEST(Seam, AFilledSeamIsCalledWithItsArguments) {
    TestServices services;
    std::vector<int> notified;
    services.Notify = [&](int value) { notified.push_back(value); };
    services.Twice = [](int value) { return value * 2; };
    services.IsOn = [] { return true; };
    Call(services.Notify, 3);
    EXPECT_EQ(notified, std::vector<int>{3});
    EXPECT_EQ(Call(services.Twice, 4), 8);
    EXPECT_EQ(CallOr(services.Twice, -1, 4), 8);
    EXPECT_TRUE(Ask(services.IsOn));
    // Assigning a null pointer empties a filled seam again.
    services.Twice = nullptr;
    EXPECT_FALSE(services.Twice);
}

TEST(SeamSet, ListsItsSeamsByNameAndTheResetRegistryEmptiesThem) {
    // Held by pointer so that the set can be destroyed in the middle of the test, which must
    // remove it from All().
    auto services = std::make_unique<TestServices>();
    std::vector<std::string> names;
    for (const SeamBase* seam : services->Seams()) {
        names.emplace_back(seam->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Notify", "Twice", "IsOn", "Counter"}));
    EXPECT_NE(std::find(SeamSet::All().begin(), SeamSet::All().end(), services.get()), SeamSet::All().end());
    services->IsOn = [] { return true; };
    engine::ResetRegistry::ResetAll();
    EXPECT_FALSE(services->IsOn.Filled());
    // Kept for its address only, to search the list after the set is destroyed; it is never
    // dereferenced.
    const SeamSet* gone = services.get();
    services.reset();
    EXPECT_EQ(std::find(SeamSet::All().begin(), SeamSet::All().end(), gone), SeamSet::All().end());
}

TEST(Seam, PlainFunctionsGoThroughTheSameHelper) {
    std::function<int()> empty;
    std::function<int()> seven = [] { return 7; };
    // Calling an empty std::function directly would throw std::bad_function_call. Going through
    // Call gives 0 instead.
    EXPECT_EQ(Call(empty), 0);
    EXPECT_EQ(Call(seven), 7);
}

// What an installation clears is what it filled: a seam somebody filled before stays theirs, a
// second filling adds to the first, and a set gone since is not reached.
TEST(Installation, ClearsTheSeamsItsFillingsFilledAndNoOthers) {
    TestServices services;
    services.IsOn = [] { return true; }; // a lower library's, or a test's fake
    Installation installation;
    installation.Fill([&] {
        services.Notify = [](int) {};
        // This seam already holds a function, so the filling replaces it but the installation does
        // not record it as its own.
        services.IsOn = [] { return false; };
    });
    installation.Fill([&] { services.Twice = [](int value) { return value; }; });
    installation.Fill([&] { services.Notify = [](int) {}; }); // again: recorded once
    // Indexes 0 and 1 are Notify and Twice. IsOn, at index 2, is missing because it was filled
    // earlier, and Notify appears once despite two fillings.
    EXPECT_EQ(installation.Seams(), (std::vector<const SeamBase*>{services.Seams()[0], services.Seams()[1]}));

    installation.Clear();
    EXPECT_FALSE(services.Notify.Filled());
    EXPECT_FALSE(services.Twice.Filled());
    EXPECT_TRUE(services.IsOn.Filled()) << "filled before the installation, so not its to clear";
    EXPECT_TRUE(installation.Seams().empty());

    auto gone = std::make_unique<TestServices>();
    installation.Fill([&] { gone->Counter = [] { return static_cast<int*>(nullptr); }; });
    // The set dies while the installation still has its Counter seam on record, so Clear must not
    // follow that stale pointer.
    gone.reset();
    installation.Clear(); // reaches only the live sets
    EXPECT_TRUE(services.IsOn.Filled());
}

} // namespace
} // namespace hooks
