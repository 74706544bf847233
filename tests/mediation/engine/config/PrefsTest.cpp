#include "../MediationFixture.h"
#include "engine/core/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AdsPrefsStandIn.h"
#include "engine/platform/AndroidBridge.h"
#include "mediation/engine/config/AdPrefs.h"
#include "mediation/engine/config/MediationPrefs.h"

#include <fstream>
#include <iterator>
#include <string>

using namespace OrvanMediation;

namespace {
struct PrefsTest : MediationTest {
    engine::ScopedTempDataDir dataDir;
    PrefsTest() {
        engine::AdsPrefsStandIn::Register();
        engine::PlayerPrefs::Reload();
    }
    ~PrefsTest() override { engine::PlayerPrefs::Reload(); }
};
} // namespace

TEST_F(PrefsTest, AFreshInstallationAndTheNextStart) {
    EXPECT_TRUE(AdPrefs::IsFirstOpen());
    EXPECT_FALSE(AdPrefs::AdConfigStatisticalHasSend());
    EXPECT_EQ(AdPrefs::GetCsLevel("group"), -1);
    EXPECT_EQ(AdPrefs::GetCsPreferFlagWithLevel("group"), "");
    EXPECT_EQ(AdPrefs::GetFirebaseId(), "");

    AdPrefs::SetNotFirstOpen();
    // Too large for 32 bits, so the value survives only if it stays 64-bit all the way to the file
    // and back.
    AdPrefs::SetFirstOpenTime(1767225600123);
    AdPrefs::SetAdConfigStatisticalSend();
    AdPrefs::UpdateCsLevel("group", 3);
    AdPrefs::UpdateCsPreferFlagWithLevel("group", "up");

    // A later start: the stand-in reads its file afresh.
    engine::AdsPrefsStandIn::Register();
    EXPECT_FALSE(AdPrefs::IsFirstOpen());
    EXPECT_TRUE(AdPrefs::AdConfigStatisticalHasSend());
    EXPECT_EQ(AdPrefs::GetCsLevel("group"), 3);
    EXPECT_EQ(AdPrefs::GetCsPreferFlagWithLevel("group"), "up");
    EXPECT_EQ(PrefsManager::GetLong("first_open_time", -1), 1767225600123);
    // The keys keep their types apart: an int read of a text key gives the default.
    EXPECT_EQ(PrefsManager::GetInt("prefer_flag_group", -7), -7);

    const auto calls = engine::JavaRuntime::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().className, "com.orvanix.ads.plugins.PrefsManager");
}

TEST_F(PrefsTest, AnUnreadableStoreFileStartsEmptyAndIsKeptAside) {
    const auto file = engine::Application::persistentDataPath() / "ads_prefs.json";
    std::ofstream(file) << "{ torn";
    engine::AdsPrefsStandIn::Register();
    EXPECT_TRUE(AdPrefs::IsFirstOpen());
    AdPrefs::SetNotFirstOpen();
    engine::AdsPrefsStandIn::Register();
    EXPECT_FALSE(AdPrefs::IsFirstOpen());
    // The damaged file was not overwritten by the first change: its copy is kept whole.
    std::ifstream aside(file.string() + ".corrupt");
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "{ torn");
}

// Outside test mode the stored 2 is ignored on reading and left untouched on writing; once test
// mode is on, the same 2 reads as NormalAd.
TEST_F(PrefsTest, TheMonitorModeIsKeptOnlyInTestMode) {
    MediationSwitches::SetTestModeForTests(false);
    MediationPrefs::SetInt("lib_m_debugger_ad_monitor", 2);
    EXPECT_EQ(AdPrefs::GetAdMonitorMode(), AdMonitorMode::None);
    AdPrefs::SetAdMonitorMode(AdMonitorMode::PrefabAd);
    EXPECT_EQ(MediationPrefs::GetInt("lib_m_debugger_ad_monitor", 0), 2);

    MediationSwitches::SetTestModeForTests(true);
    EXPECT_EQ(AdPrefs::GetAdMonitorMode(), AdMonitorMode::NormalAd);
    AdPrefs::SetAdMonitorMode(AdMonitorMode::PrefabAd);
    EXPECT_EQ(AdPrefs::GetAdMonitorMode(), AdMonitorMode::PrefabAd);
}

TEST_F(PrefsTest, MediationPrefsLongsAndBooleans) {
    MediationPrefs::SetLong("long", -5);
    EXPECT_EQ(MediationPrefs::GetLong("long", 0), -5);
    // Longs are kept as decimal text, which is why a damaged value is possible at all. "12abc" is
    // rejected as a whole and gives the default 9, not 12.
    EXPECT_EQ(engine::PlayerPrefs::GetString("long"), "-5");
    EXPECT_EQ(MediationPrefs::GetLong("never", 42), 42);
    engine::PlayerPrefs::SetString("corrupt", "12abc");
    EXPECT_EQ(MediationPrefs::GetLong("corrupt", 9), 9);

    MediationPrefs::SetBool("flag", true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("flag"), 1);
    EXPECT_TRUE(MediationPrefs::GetBool("flag", false));
    // Only 1 reads as true. A stored 2 gives false even with a default of true, because the
    // default applies only to an absent key.
    engine::PlayerPrefs::SetInt("flag", 2);
    EXPECT_FALSE(MediationPrefs::GetBool("flag", true));
    EXPECT_TRUE(MediationPrefs::GetBool("absent", true));

    Orvan::PrefsImpl prefs;
    prefs.SetLong("other", 77);
    EXPECT_EQ(prefs.GetLong("other", 0), 77);
}
