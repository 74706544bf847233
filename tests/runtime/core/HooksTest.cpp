#include "runtime/core/Hooks.h"

#include "engine/core/ResetRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace hooks {
namespace {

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
    services.Twice = nullptr;
    EXPECT_FALSE(services.Twice);
}

TEST(SeamSet, ListsItsSeamsByNameAndTheResetRegistryEmptiesThem) {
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
    const SeamSet* gone = services.get();
    services.reset();
    EXPECT_EQ(std::find(SeamSet::All().begin(), SeamSet::All().end(), gone), SeamSet::All().end());
}

TEST(Seam, PlainFunctionsGoThroughTheSameHelper) {
    std::function<int()> empty;
    std::function<int()> seven = [] { return 7; };
    EXPECT_EQ(Call(empty), 0);
    EXPECT_EQ(Call(seven), 7);
}

} // namespace
} // namespace hooks
