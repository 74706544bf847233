/*
 * Runs the user profile through whole starts: a test prepares files, package times or the clock,
 * calls BootReady, then compares the JSON on disk, the loaded record and the journal of user
 * properties. Restart followed by BootReady is the next start over the same data folder, so what
 * one start saved is what the next one finds. Whatever a start has to see must be in place before
 * its BootReady.
 */
#include "analytics/framework/UserProfile.h"

#include "analytics/framework/AnalyticsFixture.h"
#include "engine/formats/Nrbf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace analytics_test;
using Kelvra::Analysis::ICE::IncidentalProperty;
using Kelvra::Analysis::ICE::UserProfile;

namespace {

// Milliseconds, like the wall clock and the package times; lastActiveDays in the profile counts
// whole days instead.
constexpr std::int64_t Hour = 3'600'000;
constexpr std::int64_t Day = 24 * Hour;

struct UserProfileTest : AnalyticsTest {
    UserProfileTest() { WithFakeServices(); }

    std::filesystem::path ProfilePath() const { return dataDir.Path() / "ObjectFiles" / "analysis_user_profile.json"; }
    std::filesystem::path LegacyPath() const { return dataDir.Path() / "incidental.save"; }

    // Binary mode keeps the comparison byte for byte. A file that cannot be opened gives an empty
    // text, not an error.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Matches a whole line, so "installDays=2" does not match "installDays=20". A search for part
    // of a line has to be written out, as the upgrade test does.
    bool HasProperty(const std::string& line) const {
        return std::find(journal.lines.begin(), journal.lines.end(), line) != journal.lines.end();
    }

    /// A legacy file as the earlier version's serialiser wrote it.
    void WriteLegacy(const IncidentalProperty& p) {
        engine::NrbfObject object{UserProfile::LegacyClassName, "Assembly-CSharp", {}};
        object.Add("activeDays", engine::NrbfValue::Of<std::int32_t>(p.activeDays))
            .Add("lastActiveDays", engine::NrbfValue::Of<std::int64_t>(p.lastActiveDays))
            .Add("firstOpenTime", engine::NrbfValue::Of<std::int64_t>(p.firstOpenTime))
            .Add("firstInstallVersion", engine::NrbfValue::String(p.firstInstallVersion))
            .Add("firstInstallVersionCode", engine::NrbfValue::Of<std::int32_t>(p.firstInstallVersionCode))
            .Add("firstInstallTime", engine::NrbfValue::Of<std::int64_t>(p.firstInstallTime))
            .Add("lastUpdateTime", engine::NrbfValue::Of<std::int64_t>(p.lastUpdateTime));
        auto bytes = engine::NrbfWriter().Write(engine::NrbfValue(std::move(object)));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(bytes.ok());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next start reads it.
        std::ofstream(LegacyPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.value().data()),
                   static_cast<std::streamsize>(bytes.value().size()));
    }
};

} // namespace

TEST_F(UserProfileTest, AFreshInstallStartsCountingAndIsNew) {
    engine::Application::SetVersion("2.3.0");
    engine::AppUsageStandIns::SetVersionCode(230);
    BootReady();
    // 1767225600000 / 86400000 is exactly 20454, the day number of the clock's start. Both package
    // times lie one second earlier and are equal, which marks a first install.
    EXPECT_EQ(Read(ProfilePath()), R"({"activeDays":1,"lastActiveDays":20454,"firstOpenTime":1767225600000,)"
                                   R"("firstInstallVersion":"2.3.0","firstInstallVersionCode":230,)"
                                   R"("firstInstallTime":1767225599000,"lastUpdateTime":1767225599000})");
    EXPECT_TRUE(UserProfile::IsNewInstallUser());
    EXPECT_TRUE(HasProperty("main property activedays=1"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("keyUser", 0), 0);
    engine::Application::SetVersion("1.0.0");
}

TEST_F(UserProfileTest, AnUpgradeFromAVersionWithoutTheProfileMarksTheUserOld) {
    // Update time differs from install time, so the app was there before; with no profile on disk
    // the user counts as old.
    engine::AppUsageStandIns::SetPackageTimes(Start - 2 * Hour, Start - Hour);
    BootReady();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("keyUser", 0), 1);
    ASSERT_NE(UserProfile::Loaded(), nullptr);
    // This start does not count as an active day, and a count of 0 is not reported, so the check
    // below looks for activedays with whatever value.
    EXPECT_EQ(UserProfile::Loaded()->activeDays, 0);
    EXPECT_FALSE(HasProperty("main property activedays=0"));
    EXPECT_FALSE(std::any_of(journal.lines.begin(), journal.lines.end(),
                             [](const std::string& l) { return l.find("activedays") != std::string::npos; }));
    EXPECT_FALSE(UserProfile::IsNewInstallUser());
}

TEST_F(UserProfileTest, ASameDayRestartWritesNothingAndTheNextDayCountsOnce) {
    BootReady();
    // A mark the save would overwrite.
    const std::string saved = Read(ProfilePath());
    // The extra space leaves the JSON readable, but a save would write the file without it.
    std::ofstream(ProfilePath(), std::ios::binary) << saved << " ";
    engine::AppUsageStandIns::SetPackageTimes(Start - 1000, Start + 500); // refreshed only in memory
    engine.ManualWall()->Set(Start + 20 * Hour);
    Restart();
    BootReady();
    EXPECT_EQ(Read(ProfilePath()), saved + " ");
    EXPECT_EQ(UserProfile::GetLastUpdateTime(), Start + 500);

    // Start plus 60 hours is day 20456, two days after the last active one, yet activeDays only
    // goes from 1 to 2: it counts days with a start, not days passed. installDays=2 fits the two
    // whole days in those 60 hours.
    engine.ManualWall()->Set(Start + Day + 36 * Hour);
    Restart();
    BootReady();
    EXPECT_EQ(UserProfile::Loaded()->activeDays, 2);
    EXPECT_NE(Read(ProfilePath()).find("\"activeDays\":2"), std::string::npos);
    EXPECT_TRUE(HasProperty("main property installDays=2"));
}

TEST_F(UserProfileTest, AnOlderInstallVersionMakesTheUserOldForGood) {
    BootReady();
    engine::Application::SetVersion("9.9.9");
    EXPECT_FALSE(UserProfile::IsNewInstallUser());
    // Returning to the recorded version does not make the user new again; the answer false sticks.
    engine::Application::SetVersion("1.0.0");
    EXPECT_FALSE(UserProfile::IsNewInstallUser());
}

TEST_F(UserProfileTest, TheLegacyFileIsMigratedAndDeletedOnlyAfterTheNewProfileIsSaved) {
    IncidentalProperty legacy{4, 20450, Start - 4 * Day, "1.0.0", 100, Start - 5 * Day, Start - 5 * Day};
    WriteLegacy(legacy);
    // The save fails (a file stands where the archives' folder goes): the legacy file stays for the next start.
    const auto objects = ProfilePath().parent_path();
    std::filesystem::remove_all(objects);
    std::ofstream(objects) << "not a folder";
    BootReady();
    EXPECT_TRUE(std::filesystem::exists(LegacyPath()));
    EXPECT_TRUE(std::filesystem::is_regular_file(objects));
    std::filesystem::remove(objects);
    Restart();

    BootReady();
    EXPECT_FALSE(std::filesystem::exists(LegacyPath()));
    const IncidentalProperty* record = UserProfile::Loaded();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->firstOpenTime, legacy.firstOpenTime);
    EXPECT_EQ(record->firstInstallVersion, "1.0.0");
    // The legacy record says 4 days, the last one 20450. Today is 20454, so it becomes 5; the
    // start whose save failed added nothing.
    EXPECT_EQ(record->activeDays, 5);
    EXPECT_NE(Read(ProfilePath()).find("\"firstInstallVersionCode\":100"), std::string::npos);

    // A crash after the save and before the delete leaves both: the JSON profile wins.
    WriteLegacy({1, 1, 1, "0.1", 1, 1, 1});
    Restart();
    BootReady();
    EXPECT_EQ(UserProfile::Loaded()->firstOpenTime, legacy.firstOpenTime);
}

TEST_F(UserProfileTest, UnreadableFilesAreLoggedAndReplacedByAFreshRecord) {
    // The folder comes first, because ofstream does not create one.
    std::filesystem::create_directories(ProfilePath().parent_path());
    std::ofstream(ProfilePath()) << R"({"activeDays":"three"})";
    BootReady();
    EXPECT_EQ(UserProfile::Loaded()->activeDays, 1);
    EXPECT_TRUE(console.Contains("Deserialize failed"));

    // The profile saved by the first start has to go, or it would win and the legacy file would
    // not be parsed.
    std::filesystem::remove(ProfilePath());
    std::ofstream(LegacyPath()) << "not a stream";
    Restart();
    BootReady();
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "incidental.save is not a readable profile"));
    EXPECT_EQ(UserProfile::Loaded()->activeDays, 1);
    EXPECT_FALSE(std::filesystem::exists(LegacyPath()));
}

TEST_F(UserProfileTest, AWorkerThatCannotReachTheRuntimeIsRetriedHere) {
    // The package times fail on the loading worker but not on the test's thread, so the install
    // time below can only come from a second try.
    engine::AppUsageStandIns::FailPackageTimesOffThisThread(true);
    BootReady();
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Error occurred while retrieving user profile async.error:"));
    EXPECT_EQ(UserProfile::GetFirstInstallTime(), Start - 1000);
}

// There is no BootReady here, so no record is loaded and the getters fall back to -1 or an empty
// text.
TEST_F(UserProfileTest, QueriesBeforeTheLoadWarnAndAnswerMinusOne) {
    EXPECT_EQ(UserProfile::GetFirstOpenTime(), -1);
    EXPECT_EQ(UserProfile::GetFirstInstallVersionName(), "");
    EXPECT_TRUE(
        console.Contains(engine::LogType::Warning,
                         "Method [GetFirstOpenTime] can only be called after the analysis library is initialized!"));
    // Without a profile the package times decide.
    EXPECT_TRUE(UserProfile::IsNewInstallUser());
}
