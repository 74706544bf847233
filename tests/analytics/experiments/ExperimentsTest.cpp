/*
 * Checks the rules of experiments on their own, without booting modules: drawing a group by
 * weight, comparing stored with declared weights, the order in which forced and distributed groups
 * win, the stored JSON, and what is refused as remote text or as a name. The random source is
 * passed in as a function, so a test can place a draw exactly on the border between two groups.
 */
#include "analytics/experiments/Experiments.h"

#include "analytics/experiments/ExperimentHelpers.h"

#include <gtest/gtest.h>

#include <climits>

using Kelvra::DistributionConfig;
using Kelvra::ExperimentGroup;
using Kelvra::LocalExperiment;
using Kelvra::LocalExperimentHelper;

// In the first, second, third and last rows the expected scale is INT_MAX / 100 = 21474836 divided
// by the number of weights: 10737418 for two and 7158278 for three. The weights 100 and 300 are
// used as they are, with bound 400.
TEST(LocalExperimentHelper, RegroupDrawsByScaledWeights) {
    struct Case {
        std::vector<int> weights;
        std::int64_t r;
        std::int64_t expectedBound;
        ExperimentGroup group;
    };
    // Each group owns a stretch as long as its weight, beginning at 0. For 1 and 1, draw 10737417
    // is the last of A and 10737418 the first of B. A weight of 0 has an empty stretch: draw 0
    // with 0 and 5 gives B, and 3 * 7158278 with 3, 0, 1 passes over B to the first draw of C.
    const Case cases[] = {
        {{1, 1}, 10737417, 21474836, ExperimentGroup::A}, {{1, 1}, 10737418, 21474836, ExperimentGroup::B},
        {{0, 5}, 0, 5 * 10737418, ExperimentGroup::B},    {{100, 300}, 99, 400, ExperimentGroup::A},
        {{100, 300}, 100, 400, ExperimentGroup::B},       {{3, 0, 1}, 3 * 7158278, 4 * 7158278, ExperimentGroup::C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        std::int64_t bound = 0;
        EXPECT_EQ(LocalExperimentHelper::Regroup(c.weights,
                                                 [&](std::int64_t b) {
                                                     // Keeps the bound that Regroup asked for and returns
                                                     // the planned draw in place of a random one.
                                                     bound = b;
                                                     return c.r;
                                                 }),
                  c.group);
        EXPECT_EQ(bound, c.expectedBound);
    }
}

TEST(LocalExperimentHelper, RegroupRefusesWhatCannotBeDrawn) {
    auto never = [](std::int64_t) -> std::int64_t { return 0; };
    EXPECT_THROW(LocalExperimentHelper::Regroup({}, never), std::invalid_argument);
    // Weights that sum to zero raise another exception type than an empty list does, so code that
    // catches by type can tell them apart.
    EXPECT_THROW(LocalExperimentHelper::Regroup({0, 0}, never), std::out_of_range);
    // Summed in 64 bits: a sum past INT32_MAX is refused rather than wrapped.
    EXPECT_THROW(LocalExperimentHelper::Regroup({INT_MAX, 1}, never), std::invalid_argument);
    // The sum is exactly INT_MAX, the largest one accepted, and the highest draw, bound - 1, still
    // falls in the last group.
    EXPECT_EQ(LocalExperimentHelper::Regroup({INT_MAX - 100, 100}, [](std::int64_t b) { return b - 1; }),
              ExperimentGroup::B);
}

// Weights agree when they have the same length and the same ratio: 3:1 and 6:2 match, 1:1 and 1:2
// do not, and a further group is a conflict even if the first weights are equal. Two empty lists
// agree.
TEST(LocalExperiment, StoredWeightsConflictUnlessProportional) {
    struct Case {
        std::vector<int> stored;
        std::vector<int> declared;
        bool conflict;
    };
    const Case cases[] = {
        {{1, 1}, {2, 2}, false}, {{3, 1}, {6, 2}, false}, {{1, 1}, {1, 2}, true}, {{1, 1}, {1, 1, 1}, true},
        {{}, {}, false},         {{0, 1}, {0, 1}, false}, {{0, 1}, {1, 1}, true}, {{2, 2}, {1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stored) + " -> " + testing::PrintToString(c.declared));
        LocalExperiment experiment;
        experiment.weights = c.stored;
        EXPECT_EQ(experiment.IsConflict(c.declared), c.conflict);
    }
}

TEST(LocalExperiment, GroupPrecedenceAndForcedGroups) {
    LocalExperiment experiment;
    experiment.weights = {1, 1, 1};
    experiment.group = ExperimentGroup::A;
    EXPECT_EQ(experiment.GroupSource(), Kelvra::GroupSource::OriginGroup);
    // The return value says whether the force changed, which is why the same call gives false the
    // second time.
    EXPECT_TRUE(experiment.SetForceGroup(ExperimentGroup::B));
    EXPECT_FALSE(experiment.SetForceGroup(ExperimentGroup::B));
    EXPECT_EQ(experiment.Group(), ExperimentGroup::B);
    // A distributed group wins over a forced one, and a forced one over the drawn group.
    experiment.DistributeGroupTo(ExperimentGroup::C);
    EXPECT_EQ(experiment.Group(), ExperimentGroup::C);
    EXPECT_EQ(experiment.GroupSource(), Kelvra::GroupSource::DistributeGroup);
    experiment.DistributeGroupTo(ExperimentGroup::D); // outside the three groups: no change
    EXPECT_EQ(experiment.DistributeGroup, ExperimentGroup::C);
    try {
        experiment.SetForceGroup(ExperimentGroup::E);
        // Reached only when nothing was thrown. The try block is used in place of EXPECT_THROW
        // because the message is checked too: a group out of range throws here, while
        // DistributeGroupTo ignores it.
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "New group value [E] exception.");
    }
    // Invalidate is accepted although it is none of the three groups, because it clears the force.
    EXPECT_TRUE(experiment.SetForceGroup(ExperimentGroup::Invalidate));
    EXPECT_EQ(experiment.ForceGroup(), ExperimentGroup::Invalidate);
}

TEST(Experiments, StoredFormsKeepTheirKeyOrder) {
    LocalExperiment local;
    local.id = 12;
    local.experimentName = "new_level_group";
    local.group = ExperimentGroup::B;
    local.weights = {1, 1};
    // An ordered_json keeps the order in which keys were added, where plain json would sort them.
    // Groups are written as numbers, so B is 2 and an unset group 0.
    EXPECT_EQ(nlohmann::ordered_json(local).dump(),
              R"({"id":12,"experimentName":"new_level_group","forceGroup":0,"group":2,"weights":[1,1]})");
    Kelvra::RemoteExperiment remote;
    remote.id = 7;
    remote.experimentName = "AD_Test";
    EXPECT_EQ(nlohmann::ordered_json(remote).dump(), R"({"id":7,"experimentName":"AD_Test","forceGroup":0,"group":0})");
    DistributionConfig distribution{{{"new_level_group", true, ExperimentGroup::B, Kelvra::DistributeObject::NewUser}}};
    EXPECT_EQ(
        nlohmann::ordered_json(distribution).dump(),
        R"({"configs":[{"experimentName":"new_level_group","enable":true,"distributeGroup":2,"distributeObject":1}]})");
}

TEST(DistributionConfig, RemoteTextIsParsedStrictlyAndWithinBounds) {
    struct Case {
        std::string text;
        bool ok;
    };
    // The padded text is well-formed JSON that passes MaxTextBytes through its spaces alone. An
    // empty list of configs is accepted, so having no entries is not an error.
    const Case cases[] = {
        {R"({"configs":[{"experimentName":"a","enable":true,"distributeGroup":1,"distributeObject":0}]})", true},
        {R"({"configs":[]})", true},
        {R"({"configs":{"experimentName":"a"}})", false},
        {R"({"configs":[{"experimentName":1}]})", false},
        {R"({"configs":[{"enable":"yes"}]})", false},
        {"[" + std::string(20, '[') + std::string(20, ']') + "]", false},
        {R"({"configs":[{"x":)" + std::string(DistributionConfig::MaxTextBytes, ' ') + "1}]}", false},
        {"not json", false},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters because one text is longer than MaxTextBytes and would flood the
        // failure message.
        SCOPED_TRACE(c.text.substr(0, 60));
        std::string why;
        EXPECT_EQ(DistributionConfig::Parse(c.text, why).has_value(), c.ok) << why;
        // The reason is filled exactly when parsing fails, so a caller can log it without a
        // further check.
        EXPECT_EQ(why.empty(), c.ok);
    }
}

TEST(Experiments, OnlyPlainNamesBecomeFileNames) {
    for (const char* name : {"new_level_group", "AD_Test", "a.b-c"}) {
        EXPECT_TRUE(Kelvra::IsSafeExperimentName(name)) << name;
    }
    // Path separators of both kinds, names made only of dots, spaces, control characters and the
    // empty name are refused. Dots inside a name are fine, as a.b-c shows.
    for (const char* name : {"", "..", ".", "../x", "a/b", "a\\b", "a b", "name\n"}) {
        EXPECT_FALSE(Kelvra::IsSafeExperimentName(name)) << name;
    }
    Kelvra::LocalExpConfig config;
    // The id and the weights are valid, so the name alone makes Check fail.
    config.id = 1;
    config.weights = {1};
    config.experimentName = "../escape";
    EXPECT_FALSE(config.Check());
}
