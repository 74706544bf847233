/*
 * Checks how parallel value and level lists in JSON become the maps of DebutData, first from
 * inline text through FromText, then from the resource that ReadDebutData looks up. The fixture
 * captures the console for each test, so a test can demand an exact complaint or none at all. The
 * last test needs no fixture: it pins enum numbers and the stored JSON form of small records.
 */
#include "game/foundation/levels/DebutData.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "game/foundation/SettingsFixture.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Arguments.h"
#include "game/foundation/hub/TaskRewards.h"
#include "game/foundation/levels/LevelAbilityInfo.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Playground::DebutData;

struct DebutDataTest : ::testing::Test {
    engine::ConsoleCapture console;
    void SetUp() override {
        engine::Application::SetIdentifier("com.bubble.shooter.test");
        Quenmark::Log::Reinitialize();
    }
};

TEST_F(DebutDataTest, PairsValuesWithLevels) {
    auto debut = DebutData::FromText(R"({"colorValue": [3, 9], "colorLevel": [1, 12],
        "attachValue": [8], "attachLevel": [40], "decoratorValue": [2], "decoratorLevel": [5],
        "flagValue": [1], "flagLevel": [3]})");
    ASSERT_TRUE(debut);
    EXPECT_EQ(debut->Colors, (std::map<BubbleColor, int>{{BubbleColor::BLUE, 1}, {BubbleColor::STONE, 12}}));
    EXPECT_EQ(debut->Attachments, (std::map<BubbleAttachment, int>{{BubbleAttachment::SNOW, 40}}));
    // The text gives decorator 2 at level 5 and flag 1 at level 3, yet both maps stay empty, and
    // the error count below shows that this is not reported.
    EXPECT_TRUE(debut->Decorators.empty());
    EXPECT_TRUE(debut->Flags.empty());
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
}

TEST_F(DebutDataTest, DuplicatesKeepTheFirstAndShortListsAreCut) {
    auto debut = DebutData::FromText(R"({"colorValue": [3, 9, 3, 4], "colorLevel": [1, 12, 50],
                                         "attachValue": [1, 2], "attachLevel": []})");
    ASSERT_TRUE(debut);
    // Colour 3 comes back at position 2 with level 50, but its first level 1 stands. Colour 4 at
    // position 3 has no partner in the three levels and is dropped.
    EXPECT_EQ(debut->Colors, (std::map<BubbleColor, int>{{BubbleColor::BLUE, 1}, {BubbleColor::STONE, 12}}));
    EXPECT_TRUE(debut->Attachments.empty());
    EXPECT_TRUE(
        console.Contains(engine::LogType::Error, "Debut: colour 3 given again at position 2, its first level kept"));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Debut: 1 colour without a level left out"));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Debut: 2 attachment without a level left out"));
}

TEST_F(DebutDataTest, TextThatIsNoTableGivesNothing) {
    // In turn: no text, an unclosed object, an array as the root, a string where a list belongs,
    // and a bare null.
    for (const char* text : {"", "{", "[1]", R"({"colorValue": "3"})", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DebutData::FromText(text));
    }
    // Fields it does not know are passed over, as the engine's serialiser does.
    EXPECT_TRUE(DebutData::FromText(R"({"version": 2})"));
}

TEST_F(DebutDataTest, ReadsTheShippedTable) {
    testing::ScopedResources shipped;
    auto debut = DebutData::ReadDebutData();
    ASSERT_TRUE(debut);
    EXPECT_EQ(debut->Colors.at(BubbleColor::RED), 1);
    EXPECT_GE(debut->Colors.size(), 30u);
    EXPECT_FALSE(debut->Attachments.empty());
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
    EXPECT_TRUE(console.Contains(">]Debut Load"));
    EXPECT_TRUE(console.Contains("colorValue"));
}

TEST_F(DebutDataTest, AnEmptyOrMissingResourceGivesNothing) {
    {
        // The inner scope ends before the next ScopedResources is made, so the two setups never
        // overlap.
        testing::ScopedResources none(true);
        EXPECT_FALSE(DebutData::ReadDebutData());
    }
    testing::ScopedResources overridden;
    engine::Resources::Override("debut", "");
    EXPECT_FALSE(DebutData::ReadDebutData());
    // An absent table is an ordinary outcome here: the caller gets nothing, and no error may be
    // logged.
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
}

TEST(SharedRecords, ValuesAndStoredFieldNames) {
    using Rewards::RewardType;
    // Inserting or reordering enumerators shifts these numbers and fails here.
    EXPECT_EQ(static_cast<int>(RewardType::GOLD), 0);
    EXPECT_EQ(static_cast<int>(RewardType::NECTAR), 1);
    EXPECT_EQ(static_cast<int>(RewardType::BOMB), 2);
    EXPECT_EQ(static_cast<int>(RewardType::H_LASER), 3);
    EXPECT_EQ(static_cast<int>(RewardType::ROCKET), 4);
    Rewards::TaskRewards reward(RewardType::BOMB, 3);
    EXPECT_EQ(reward.type, RewardType::BOMB);
    EXPECT_EQ(reward.count, 3);
    EXPECT_EQ(Arguments::TYPE_UI_GROUP, 0);
    EXPECT_EQ(Arguments::TYPE_UI_GOLD, 5);

    LevelAbilityInfo info;
    EXPECT_TRUE(info.data.empty());
    info.data.push_back({12, 340});
    const nlohmann::json stored = info;
    // The member names are part of the stored form, so renaming one in the JSON would stop older
    // text from being read back.
    EXPECT_EQ(stored.dump(), R"({"data":[{"level":12,"score":340}]})");
    EXPECT_EQ(stored.get<LevelAbilityInfo>().data, info.data);
}

} // namespace
} // namespace game
