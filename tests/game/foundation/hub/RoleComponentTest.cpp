/*
 * Checks the player's stored profile: what it reads from PlayerPrefs and what its setters write
 * back, log and report to analytics. Stored values are taken in when the component is created, so
 * a test fills PlayerPrefs first, calls Load, and then compares getters, keys and recorded
 * properties. Time comes from a wall clock the tests set, which makes fallback time stamps and the
 * day check exact. The last two tests reach further, to a game manager's level state and to level
 * records held in memory.
 */
#include "game/foundation/hub/RoleComponent.h"

#include "../HubFixture.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/levels/LevelAssets.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/levels/SavesArchive.h"
#include "runtime/archives/ArchiveTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

using engine::PlayerPrefs;
using testing::HubTest;
using testing::UtcMs;
using Property = std::pair<std::string, std::string>;

struct RoleComponentTest : HubTest {
    RoleComponentTest() { Wall().Set(UtcMs(2026, 3, 1, 9)); }
    /// A profile loaded from what is stored now, as at start-up.
    RoleComponent& Load() { return *engine::SceneObject::Create("Role")->AddComponent<RoleComponent>(); }
};

TEST_F(RoleComponentTest, AFreshInstallHasTheDefaults) {
    RoleComponent& role = Load();
    EXPECT_EQ(role.GoldAmount(), 0);
    EXPECT_EQ(role.BoomCount() + role.PaintCount() + role.HLaserCount() + role.VLaserCount(), 0);
    EXPECT_TRUE(role.BoomLock());
    EXPECT_TRUE(role.PaintLock());
    EXPECT_TRUE(role.HLaserLock());
    EXPECT_TRUE(role.VLaserLock());
    EXPECT_FALSE(role.AppFirstOpen());
    EXPECT_EQ(role.AppOpenCount(), 0);
    EXPECT_FALSE(role.ActiveToDay());
    EXPECT_FALSE(role.ExperimentCShowAD());
    // Both stamps fall back to the same clock but in different units: StartedTime in milliseconds,
    // AppActiveTime in whole seconds, hence the division by 1000.
    EXPECT_EQ(role.StartedTime(), UtcMs(2026, 3, 1, 9));
    EXPECT_EQ(role.AppActiveTime(), UtcMs(2026, 3, 1, 9) / 1000);
    EXPECT_EQ(role.TopestLevel(), -1);
    EXPECT_EQ(role.MaxLevel(), 0);
    // Nothing is written by loading an empty profile.
    for (auto key : {RoleComponent::KeyGoldAmount, RoleComponent::KeyStartedTime, RoleComponent::KeyAppActiveTime,
                     RoleComponent::KeyBoomLock}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    }
    // The whole vector is compared, so order and absence count too: the total follows the four
    // tools, and u_coin is left out while gold is 0.
    EXPECT_EQ(analytics->properties, (std::vector<Property>{{"u_tool_bomb", "0"},
                                                            {"u_tool_rocket", "0"},
                                                            {"u_tool_rainbow", "0"},
                                                            {"u_tool_lighting", "0"},
                                                            {"u_tool_all", "0"}}));
}

// The keys are spelled out here instead of taken from the component's constants. Changing a
// constant's text, even by one letter of goldAmout, would leave values already stored on devices
// unread, and this test would fail.
TEST_F(RoleComponentTest, LoadsWhatIsStoredUnderTheKeysOfExistingInstalls) {
    PlayerPrefs::SetInt("goldAmout", 250);
    PlayerPrefs::SetInt("boomCount", 2);
    PlayerPrefs::SetInt("paintCount", 3);
    PlayerPrefs::SetInt("hLaserCount", 4);
    PlayerPrefs::SetInt("vLaserCount", -1); // read as stored
    PlayerPrefs::SetInt("paintLock", 0);
    PlayerPrefs::SetInt("appFirstOpen", 1);
    PlayerPrefs::SetInt("appFirstActiveOpen", 2);
    PlayerPrefs::SetInt("experimentCShowAD", 1);
    PlayerPrefs::SetInt("LevelRanklid", 6);
    PlayerPrefs::SetInt("lastPassCoin", 7);
    PlayerPrefs::SetInt("lastGuideCoin", 8);
    PlayerPrefs::SetInt("coinLevelCount", 9);
    PlayerPrefs::SetInt("treasureCount", 10);
    PlayerPrefs::SetInt("markedCount", 11);
    PlayerPrefs::SetInt("sentCount", 12);
    // The day is kept as its number within the year: 31 for January, 28 for February and 1 make
    // 60.
    PlayerPrefs::SetInt("lastActiveDay", 60); // 1 March
    PlayerPrefs::SetString("application_start_time", "1700000000123");
    PlayerPrefs::SetString("appActiveTime", "1700000000");

    RoleComponent& role = Load();
    EXPECT_EQ(role.GoldAmount(), 250);
    EXPECT_EQ(role.BoomCount(), 2);
    EXPECT_EQ(role.PaintCount(), 3);
    EXPECT_EQ(role.HLaserCount(), 4);
    EXPECT_EQ(role.VLaserCount(), -1);
    EXPECT_TRUE(role.BoomLock());
    EXPECT_FALSE(role.PaintLock());
    EXPECT_TRUE(role.AppFirstOpen());
    EXPECT_EQ(role.AppOpenCount(), 2);
    EXPECT_TRUE(role.ExperimentCShowAD());
    EXPECT_EQ(role.LevelRanklid(), 6);
    EXPECT_EQ(role.LastPassCoin(), 7);
    EXPECT_EQ(role.LastGuideCoinLevel(), 8);
    EXPECT_EQ(role.PassedCoinLevel(), 9);
    EXPECT_EQ(role.EncounterTreasure(), 10);
    EXPECT_EQ(role.MarkedCount(), 11);
    EXPECT_EQ(role.SentCount(), 12);
    EXPECT_TRUE(role.ActiveToDay());
    EXPECT_EQ(role.StartedTime(), 1700000000123);
    EXPECT_EQ(role.AppActiveTime(), 1700000000);
    // The negative count is reported and summed as it is: 2 + 3 + 4 - 1 gives 8. The property
    // names follow their own scheme: rocket carries the vLaser count, rainbow the paint count and
    // lighting the hLaser count.
    EXPECT_EQ(analytics->properties, (std::vector<Property>{{"u_tool_bomb", "2"},
                                                            {"u_tool_rocket", "-1"},
                                                            {"u_tool_rainbow", "3"},
                                                            {"u_tool_lighting", "4"},
                                                            {"u_tool_all", "8"},
                                                            {"u_coin", "250"}}));
}

// A stamp is accepted if the whole text is a 64-bit number; blanks around it and a minus sign are
// allowed. 17000x fails on its tail, and the long row of nines is beyond the int64 limit of about
// 9.2e18. A damaged text is replaced by the current time with a warning that names the key.
TEST_F(RoleComponentTest, DamagedTimeStampsFallBackToNowAndAreLogged) {
    struct Case {
        const char* text;
        bool damaged;
        std::int64_t startedTime;
    };
    const Case cases[] = {
        {"abc", true, UtcMs(2026, 3, 1, 9)},
        {"", true, UtcMs(2026, 3, 1, 9)},
        {"17000x", true, UtcMs(2026, 3, 1, 9)},
        {"99999999999999999999999", true, UtcMs(2026, 3, 1, 9)},
        {" 42 ", false, 42},
        {"-5", false, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Otherwise the warnings of the damaged rows would still be found when the good rows
        // expect none.
        console.Clear();
        PlayerPrefs::SetString("application_start_time", c.text);
        PlayerPrefs::SetString("appActiveTime", c.text);
        RoleComponent& role = Load();
        EXPECT_EQ(role.StartedTime(), c.startedTime);
        // Both keys get the same text. A readable number is taken over unscaled, 42 giving 42
        // under either key, and just the fallback is converted to seconds.
        EXPECT_EQ(role.AppActiveTime(), c.damaged ? UtcMs(2026, 3, 1, 9) / 1000 : c.startedTime);
        EXPECT_EQ(console.Contains(engine::LogType::Warning, "application_start_time"), c.damaged);
        EXPECT_EQ(console.Contains(engine::LogType::Warning, "appActiveTime"), c.damaged);
    }
}

// Each row drives one booster through member pointers: from 0 to 3, then to -2, which is held and
// stored as 0, then to 0 again, which changes nothing. Because a row ends at 0, u_tool_all can
// equal the next booster's 3 alone.
TEST_F(RoleComponentTest, BoosterCountsNeverGoBelowZeroAndAreReported) {
    struct Case {
        std::string_view key;
        const char* property;
        int (RoleComponent::*get)() const noexcept;
        void (RoleComponent::*set)(int);
    };
    const Case cases[] = {
        {RoleComponent::KeyBoomCount, "u_tool_bomb", &RoleComponent::BoomCount, &RoleComponent::SetBoomCount},
        {RoleComponent::KeyPaintCount, "u_tool_rainbow", &RoleComponent::PaintCount, &RoleComponent::SetPaintCount},
        {RoleComponent::KeyHLaserCount, "u_tool_lighting", &RoleComponent::HLaserCount, &RoleComponent::SetHLaserCount},
        {RoleComponent::KeyVLaserCount, "u_tool_rocket", &RoleComponent::VLaserCount, &RoleComponent::SetVLaserCount},
    };
    RoleComponent& role = Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        analytics->Clear();
        (role.*c.set)(3);
        // The setter cannot store -9, so reading it back would mean that the key was never
        // written.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -9), 3);
        EXPECT_EQ(analytics->properties, (std::vector<Property>{{c.property, "3"}, {"u_tool_all", "3"}}));
        (role.*c.set)(-2);
        EXPECT_EQ((role.*c.get)(), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -9), 0);
        analytics->Clear();
        (role.*c.set)(0); // unchanged: not written again, not reported
        EXPECT_TRUE(analytics->properties.empty());
    }
}

// These setters compare the requested value with the held one before clamping it. On a fresh
// profile 0 equals the held 0 and no key appears, but -4 differs, is cut to 0 and is written,
// although the getter answers 0 before and after. Clamping first would leave the key absent and
// fail here.
TEST_F(RoleComponentTest, CountersClampAndWriteOnChange) {
    struct Case {
        std::string_view key;
        int (RoleComponent::*get)() const noexcept;
        void (RoleComponent::*set)(int);
    };
    const Case cases[] = {
        {RoleComponent::KeyPassedCoinLevel, &RoleComponent::PassedCoinLevel, &RoleComponent::SetPassedCoinLevel},
        {RoleComponent::KeyEncounterTreasure, &RoleComponent::EncounterTreasure, &RoleComponent::SetEncounterTreasure},
        {RoleComponent::KeyMarkedCount, &RoleComponent::MarkedCount, &RoleComponent::SetMarkedCount},
        {RoleComponent::KeySentCount, &RoleComponent::SentCount, &RoleComponent::SetSentCount},
        {RoleComponent::KeyLevelRanklid, &RoleComponent::LevelRanklid, &RoleComponent::SetLevelRanklid},
    };
    RoleComponent& role = Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        (role.*c.set)(0);
        EXPECT_FALSE(PlayerPrefs::HasKey(c.key));
        (role.*c.set)(-4);
        EXPECT_EQ((role.*c.get)(), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -9), 0);
        (role.*c.set)(5);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -9), 5);
    }
    role.SetLastPassCoin(-3); // plain values are not clamped
    EXPECT_EQ(PlayerPrefs::GetInt(RoleComponent::KeyLastPassCoin, 0), -3);
    role.SetLastGuideCoinLevel(1000004);
    EXPECT_EQ(PlayerPrefs::GetInt(RoleComponent::KeyLastGuideCoinLevel, 0), 1000004);
}

// Unlike the booster counts, gold has no lower limit: -20 is stored and reported unchanged. It
// shares their silence on an unchanged value, whereas the lock setters write and log even then.
TEST_F(RoleComponentTest, GoldReportsChangesOnlyWhileLocksAlwaysWrite) {
    engine::Application::SetIdentifier("com.bubble.shooter.test");
    Quenmark::Log::Reinitialize();
    RoleComponent& role = Load();
    analytics->Clear();
    role.SetGoldAmount(0);
    EXPECT_TRUE(analytics->properties.empty());
    role.SetGoldAmount(-20); // a debt is kept as it is
    EXPECT_EQ(PlayerPrefs::GetInt("goldAmout", 0), -20);
    EXPECT_EQ(analytics->properties, (std::vector<Property>{{"u_coin", "-20"}}));

    struct Case {
        std::string_view key;
        const char* line;
        void (RoleComponent::*set)(bool);
    };
    const Case cases[] = {
        {RoleComponent::KeyBoomLock, "boom unlock", &RoleComponent::SetBoomLock},
        {RoleComponent::KeyPaintLock, "paint unlock", &RoleComponent::SetPaintLock},
        {RoleComponent::KeyHLaserLock, "hLaser unlock", &RoleComponent::SetHLaserLock},
        {RoleComponent::KeyVLaserLock, "vLaser unlock", &RoleComponent::SetVLaserLock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        console.Clear();
        (role.*c.set)(true); // the value it has: still written and logged
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1);
        EXPECT_TRUE(console.Contains(c.line));
        (role.*c.set)(false);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0);
    }
}

// The count has a ceiling: after 1, 2 and 3, the request for 4 leaves 3 both in memory and in the
// store.
TEST_F(RoleComponentTest, AppOpenCountStopsAtThree) {
    RoleComponent& role = Load();
    for (int count = 1; count <= 4; ++count) {
        role.SetAppOpenCount(count);
    }
    EXPECT_EQ(role.AppOpenCount(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(RoleComponent::KeyAppOpenCount, 0), 3);
}

// The setter stores the day's number, not a flag, and the getter compares it with the clock at
// each call. So 60 still matches at 23:59 on 1 March and stops matching at 00:01 on 2 March, day
// 61, without another write.
TEST_F(RoleComponentTest, ActiveTodayIsTheStoredDayAgainstToday) {
    RoleComponent& role = Load();
    role.SetActiveToDay(true);
    EXPECT_EQ(PlayerPrefs::GetInt(RoleComponent::KeyActiveToDay, -1), 60);
    EXPECT_TRUE(role.ActiveToDay());
    Wall().Set(UtcMs(2026, 3, 1, 23, 59));
    EXPECT_TRUE(role.ActiveToDay());
    Wall().Set(UtcMs(2026, 3, 2, 0, 1)); // the app kept running past midnight
    EXPECT_FALSE(role.ActiveToDay());
    role.SetActiveToDay(true);
    EXPECT_EQ(PlayerPrefs::GetInt(RoleComponent::KeyActiveToDay, -1), 61);
    // Switching off removes the key instead of storing 0, so a later profile has no day to compare
    // with.
    role.SetActiveToDay(false);
    EXPECT_FALSE(PlayerPrefs::HasKey(RoleComponent::KeyActiveToDay));
    EXPECT_FALSE(Load().ActiveToDay());
}

// Text can carry a millisecond value such as 1767225600123, far above 2147483647, the limit of a
// 32-bit int. The seconds would still fit but take the same form, and both must come back
// unchanged in a new profile.
TEST_F(RoleComponentTest, TimeStampsAreStoredAsDecimalText) {
    RoleComponent& role = Load();
    role.SetStartedTime(1767225600123);
    role.SetAppActiveTime(1767225600);
    role.SetAppFirstOpen(true);
    EXPECT_EQ(PlayerPrefs::GetString(RoleComponent::KeyStartedTime), "1767225600123");
    EXPECT_EQ(PlayerPrefs::GetString(RoleComponent::KeyAppActiveTime), "1767225600");
    EXPECT_EQ(PlayerPrefs::GetInt(RoleComponent::KeyAppFirstOpen, 0), 1);
    RoleComponent& again = Load();
    EXPECT_EQ(again.StartedTime(), 1767225600123);
    EXPECT_EQ(again.AppActiveTime(), 1767225600);
    EXPECT_TRUE(again.AppFirstOpen());
}

// A use takes from the free count first and leaves the owned count alone while a free one exists.
// For the rocket, 2 owned become 1 after one use; then 1 free is granted, the next use brings that
// to 0, and the owned count stays at 1.
TEST_F(RoleComponentTest, SpendingUsesTheFreeBoosterFirst) {
    using ToolUse = testing::RecordingAnalytics::ToolUse;
    RoleComponent& role = Load();
    role.CostBmob(); // none left: stays 0, still reported
    EXPECT_EQ(role.BoomCount(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(RoleComponent::KeyBoomCount, -9), 0);
    role.SetVLaserCount(2);
    role.CostVLaser();
    EXPECT_EQ(role.VLaserCount(), 1);
    role.tempBlombCount = 1;
    role.tempRocketCount = 1;
    role.CostBmob();
    role.CostVLaser();
    EXPECT_EQ(role.tempBlombCount, 0);
    EXPECT_EQ(role.tempRocketCount, 0);
    EXPECT_EQ(role.VLaserCount(), 1);
    // Four uses give two records, because the free ones are not reported. The last number is the
    // owned count left after the use: 0 bombs and 1 rocket.
    EXPECT_EQ(analytics->toolUses, (std::vector<ToolUse>{{"tool_bomb", 1, 0}, {"tool_rocket", 1, 1}}));
}

TEST_F(RoleComponentTest, CollectingAFreeBooster) {
    struct Case {
        const char* name;
        bool storeActive;
        LevelMode mode;
        GameState state;
        bool enabled;
        int collected;
        bool expected;
    };
    // The first row meets all conditions, and the next three break one each: booster enabled, none
    // collected yet, level running. The last three show that an active shop blocks collecting in
    // the boss mode but not in the gem mode.
    const Case cases[] = {
        {"running level", false, LevelMode::BUBBLE_EMIT, GameState::STARTED, true, 0, true},
        {"not enabled", false, LevelMode::BUBBLE_EMIT, GameState::STARTED, false, 0, false},
        {"already collected", false, LevelMode::BUBBLE_EMIT, GameState::STARTED, true, 1, false},
        {"paused", false, LevelMode::BUBBLE_EMIT, GameState::PAUSE, true, 0, false},
        {"boss without store", false, LevelMode::BEAT_BOSS, GameState::STARTED, true, 0, true},
        {"boss with store", true, LevelMode::BEAT_BOSS, GameState::STARTED, true, 0, false},
        {"gems with store", true, LevelMode::DIAMOND_COLLECT, GameState::STARTED, true, 0, true},
    };
    GameManager& manager = CreateHub();
    RoleComponent& role = *GameManager::Role();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FoundationServices::Get().IsShopActive = [active = c.storeActive] { return active; };
        GameManager::GameData().LevelMode = c.mode;
        manager.State = c.state;
        role.BmobEnable = role.RocketEnable = c.enabled;
        role.tempBlombCount = role.tempRocketCount = c.collected;
        EXPECT_EQ(role.CollectBomb(), c.expected);
        EXPECT_EQ(role.CollectRocket(), c.expected);
    }
}

/// The progress records held in memory, as the record load step hands them over.
struct MemoryRecords final : runtime::IObjectArchive<SavesArchive> {
    std::optional<SavesArchive> value;
    void Dispose() override {}
    std::string FilePath() const override { return {}; }
    std::string ArchiveName() const override { return "levelRecord"; }
    engine::Task<void> WriteAllAsync(runtime::Bytes) override { co_return; }
    engine::Task<runtime::Bytes> ReadAllAsync() override { co_return runtime::Bytes{}; }
    engine::Task<bool> Save() override { co_return true; }
    void Clear() override { value.reset(); }
    std::optional<SavesArchive> Value() const override { return value; }
    void SetValue(std::optional<SavesArchive> v) override { value = std::move(v); }
    // Points into the held value, so changes made through it are kept, whereas Value hands out a
    // copy. The pointer is null when nothing is held and must not be used after Clear.
    SavesArchive* MemoryValue() override { return value ? &*value : nullptr; }
    bool IsTempFileExist() const override { return false; }
    std::optional<std::string> LastSaveError() const override { return std::nullopt; }
};

// MaxLevel is looked up at each call: the same profile answers 0, then 12 once the records are in
// place, with no reload.
TEST_F(RoleComponentTest, MaxLevelCountsTheRecordsHeld) {
    RoleComponent& role = Load();
    EXPECT_EQ(role.MaxLevel(), 0);
    auto records = std::make_shared<MemoryRecords>();
    // The optional must hold a record set before Add is called through it; using an empty one is
    // undefined behaviour.
    records->value.emplace();
    // Twelve equal records still give 12, so the answer is their number and not something read
    // from their fields.
    for (int i = 0; i < 12; ++i) {
        records->value->Add(LevelMeta(1, 100, 0, 10));
    }
    LevelResources::Assets().LevelRecord = records;
    EXPECT_EQ(role.MaxLevel(), 12);
}

} // namespace
} // namespace game
