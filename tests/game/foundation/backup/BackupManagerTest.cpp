/*
 * Runs the whole backup cycle against a simulated cloud: the fetch at start-up, the offer to
 * restore, the restore itself and later uploads. Start() opens the archives and fetches, Backup()
 * triggers an upload, and RunOut() pumps the main thread until nothing is running or held. Commit
 * ids tie the two sides together: the cloud slot carries one in its description and the device
 * keeps one in its preferences, so a test can tell whether they are in step. Much of the state is
 * process-wide, so SetUp and TearDown reset it, and Restart() imitates a new process on the same
 * files.
 */
#include "game/foundation/backup/BackupManager.h"

#include "engine/core/Application.h"
#include "engine/formats/Nrbf.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/HubFixture.h"
#include "game/foundation/LevelTestSupport.h"
#include "game/foundation/backup/BackupDialogLogic.h"
#include "game/foundation/backup/RestoreGuideAction.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/DailyTaskRecord.h"
#include "game/foundation/hub/Locale.h"
#include "runtime/BackupTestSupport.h"
#include "runtime/backup/BackupUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GamesServices;
using engine::PlayerPrefs;
using game::BackupData;
using game::BackupManager;
using level_test::Meta;
using Bytes = std::vector<std::uint8_t>;
using Codec = runtime::NrbfCodec<BackupData>;

const std::string SavePoint(BackupManager::SavePoint);

Bytes Encode(const BackupData& data) { return engine::NrbfWriter().Write(Codec::Encode(data)).value(); }

std::optional<BackupData> Decode(const Bytes& bytes) {
    auto read = engine::NrbfReader(Codec::Limits()).Read(bytes);
    return read ? Codec::Decode(read.value()) : std::nullopt;
}

// Score and start time rise with the index, so no two records are equal and a lost or reordered
// one shows in a comparison. Levels(3) holds scores 1000, 1001 and 1002.
game::SavesArchive Levels(int count, int stars = 3) {
    game::SavesArchive saves;
    for (int i = 0; i < count; ++i) {
        saves.Add(Meta(stars, 1000 + i, 1700000000000 + i, 30));
    }
    return saves;
}

/// A copy as a device writes it: `levels` level records and `coins` coins.
BackupData CopyWith(int levels, int coins) {
    // maxLevel equals the number of records, which keeps the copy within the validity rules.
    // Members not set here keep their defaults, so tests add only what they look at.
    BackupData data;
    data.goldAmount = coins;
    data.SetLevelMetas(Levels(levels));
    data.maxLevel = levels;
    data.backupServiceCode = BackupData::BackupServiceCode;
    return data;
}

/// The restore window as the window layer would build it from its template.
struct Window {
    game::BackupDialogLogic* logic = nullptr;
    engine::Button* restore = nullptr;
    engine::Button* cancel = nullptr;
    engine::Button* cloudSelector = nullptr;
    engine::Button* mobileSelector = nullptr;
    engine::Text* restoreLabel = nullptr;
    engine::Text* cloudLevel = nullptr;
    engine::Text* mobileLevel = nullptr;
    engine::Text* cloudCoins = nullptr;
    engine::Text* mobileCoins = nullptr;
    engine::SceneObject* cloudTick = nullptr;
    engine::SceneObject* mobileTick = nullptr;

    // Builds the object tree and then assigns each widget to the logic by hand. Load() is not
    // called here; the OpenWindow seam does that afterwards, when the widgets it fills are in
    // place.
    static Window Make() {
        Window w;
        engine::SceneObject* root = engine::SceneObject::Create("UI-BackupDialog");
        auto child = [](engine::SceneObject* parent, const char* name) {
            engine::SceneObject* object = engine::SceneObject::Create(name);
            object->SetParent(parent);
            return object;
        };
        w.logic = root->AddComponent<game::BackupDialogLogic>();
        w.restore = child(root, "Restore")->AddComponent<engine::Button>();
        w.restoreLabel = child(w.restore->gameObject(), "Text")->AddComponent<engine::Text>();
        w.cancel = child(root, "Cancel")->AddComponent<engine::Button>();
        w.cloudSelector = child(root, "Cloud")->AddComponent<engine::Button>();
        w.mobileSelector = child(root, "Mobile")->AddComponent<engine::Button>();
        w.cloudLevel = child(root, "CloudLevel")->AddComponent<engine::Text>();
        w.mobileLevel = child(root, "MobileLevel")->AddComponent<engine::Text>();
        w.cloudCoins = child(root, "CloudCoins")->AddComponent<engine::Text>();
        w.mobileCoins = child(root, "MobileCoins")->AddComponent<engine::Text>();
        w.cloudTick = child(root, "CloudTick");
        w.mobileTick = child(root, "MobileTick");
        w.logic->cloudMaxLevel = w.cloudLevel;
        w.logic->mobileMaxLevel = w.mobileLevel;
        w.logic->cloudCoins = w.cloudCoins;
        w.logic->mobileCoins = w.mobileCoins;
        w.logic->restoreButton = w.restore;
        w.logic->cancelButton = w.cancel;
        w.logic->cloudSelector = w.cloudSelector;
        w.logic->mobileSelector = w.mobileSelector;
        w.logic->cloudCheckBox = w.cloudTick;
        w.logic->mobileCheckBox = w.mobileTick;
        return w;
    }
};

// Joins the level fixture to the simulated cloud and stands in for the parts of the game that the
// backup reaches through FoundationServices. What those parts receive ends up in the fields below,
// where tests read it back.
struct BackupManagerTest : level_test::LevelFixture<backup_test::CloudTest> {
    // Not owned: Analytics::Install takes the object, so the pointer is good only until TearDown
    // installs null.
    game::testing::RecordingAnalytics* analytics = nullptr;
    game::RoleComponent* role = nullptr;
    std::shared_ptr<level_test::RecordArchive> records;
    // Names in the order the windows were opened; the list is not cleared within a test, so a
    // second offer makes its size 2.
    std::vector<std::string> opened;
    std::vector<std::string> closed;
    Window window;
    // Event ids in the order they were posted, which lets a test check the sequence as well as the
    // set.
    std::vector<int> posted;
    std::vector<game::ScopedEventConnection> listeners;

    // What the seams of the later layers hold in these tests.
    int piggy = 0;
    bool adRemoved = false;
    int tasksSaved = 0;
    std::vector<BackupData> challengeRestores;

    void SetUp() override {
        LevelFixture::SetUp();
        game::testing::ResetHubStatics();
        ResetSeams();
        auto sink = std::make_unique<game::testing::RecordingAnalytics>();
        // The raw pointer is taken before the move, since sink is empty afterwards.
        analytics = sink.get();
        game::Analytics::Install(std::move(sink));
        // A hundred levels leave room above the largest copy used here, which has 40.
        Catalogue(100);
        game::GameManager::CreateHub();
        role = game::GameManager::Role();
        records = OpenRecords();
        // LevelResources gets the same archive object that the tests keep in `records`, so a
        // change made through either is visible to both.
        game::LevelResources::Assets().LoadLevelRecord(records);
        InstallSeams();
        // Both words, whatever an earlier test left in them.
        game::GuideComponent::OverrideFlags(std::vector<int>{0x3, 0x10});
        for (int id :
             {game::Events::ID_GOLD_CHANGED, game::Events::ID_REFRESH_LEVEL_LIST, game::Events::ID_TURN_TABLE_STATE,
              game::Events::ID_REFRESH_LEVEL_BUTTON, game::Events::Task_Init, game::Events::SEASON_INIT}) {
            // The callback captures this fixture, so the connections must be dropped in TearDown
            // before the fixture goes away.
            listeners.emplace_back(game::EventBus::Instance().Register<>(
                id, game::EventCallback<>::From([this, id] { posted.push_back(id); })));
        }
    }
    void TearDown() override {
        // Delivery goes back to Post before running out, so requests started from now on are not
        // held back. Listeners and seams are cleared only afterwards, because work still finishing
        // may call them and they write into this fixture.
        platform.SetDelivery(GamesServices::Delivery::Post);
        RunOut();
        listeners.clear();
        game::Analytics::Install(nullptr);
        ResetSeams();
        game::testing::ResetHubStatics();
        LevelFixture::TearDown();
    }

    void ResetSeams() {
        // Clear() drops the seams of all services at once, including those a single test installed
        // for itself.
        game::FoundationServices::Get().Clear();
        game::DailyTaskRecord::taskUserData = {};
        adRemoved = false;
    }
    // The lambdas capture this fixture and replace the real store, task, challenge and window
    // layers. A test may overwrite a single seam after SetUp, as the failing-restore test does.
    void InstallSeams() {
        game::FoundationServices& services = game::FoundationServices::Get();
        services.PiggyGoldCount = [this] { return piggy; };
        services.RestorePiggyGoldCount = [this](int value) { piggy = value; };
        services.RestoreAdRemoval = [this](bool removed) { adRemoved = removed; };
        services.SaveTaskUserData = [this]() -> engine::Task<void> {
            ++tasksSaved;
            return engine::CompletedTask();
        };
        services.RestoreDailyChallenge = [this](const BackupData& data) { challengeRestores.push_back(data); };
        services.OpenWindow = [this](const std::string& name, std::shared_ptr<game::LogicData> data, auto) {
            opened.push_back(name);
            // Each opening builds a new set of widgets and replaces the previous one, so pointers
            // taken from `window` earlier refer to the old dialog.
            window = Window::Make();
            window.logic->Load(std::move(data));
        };
        services.CloseWindow = [this](std::string_view name) { closed.emplace_back(name); };
    }

    /// The player's records: `count` won levels.
    void Play(int count) {
        // Replaces the records instead of adding to them: Play(1) followed by Play(2) leaves two
        // levels. The two stars differ from the three in a cloud copy, so the sides can be told
        // apart.
        records->SetValue(Levels(count, 2));
        ASSERT_TRUE(Await(records->Save()));
        // The archive was changed directly, so LevelResources has to be told before the new
        // progress counts.
        game::LevelResources::Assets().NotifyLevelRecordChanged();
    }
    /// The start-up: the archives, then the fetch, awaited to its end.
    void Start() {
        // Order matters: Initialize opens the archives that the fetch stores its result in.
        Await(BackupManager::Initialize());
        Await(BackupManager::FetchCoreBackup());
    }
    /// A new process on the same device: caches, statics and the sign-in counter are gone, the files stay.
    void Restart() {
        // Work of the old process must end first, or it would finish inside the new one's state.
        // The simulated platform is not reset, so its call counts run on across the restart.
        RunOut();
        runtime::Archives::ResetForTests();
        BackupManager::ResetForTests();
        runtime::GoogleCloudBackupService::ResetForTests();
        // The cached archives were dropped above, so the records are opened again from their file
        // and handed to LevelResources anew.
        records = OpenRecords();
        game::LevelResources::Assets().LoadLevelRecord(records);
        Start();
    }
    void PutCloud(const BackupData& data, int commitId, const std::string& fileName = "bubble_core_archive.bin") {
        PutCloudBytes(Encode(data), commitId, fileName);
    }
    // Raw bytes let a test store a copy that does not decode. The slot's description holds the
    // archive's file name and the commit id as text, so both can be read without the data.
    void PutCloudBytes(Bytes bytes, int commitId, const std::string& fileName = "bubble_core_archive.bin") {
        platform.PutSlot(SavePoint, {runtime::BackupUtils::BackupMeta2Text(runtime::BackupMeta{fileName, commitId}),
                                     std::move(bytes), 1000});
    }
    // Gives -1 both for an empty slot and for a description that cannot be read, so a real commit
    // id is never confused with either.
    int CloudCommit() const {
        auto slot = platform.Slot(SavePoint);
        auto meta = slot ? runtime::BackupUtils::Description2Meta(slot->description) : std::nullopt;
        return meta ? meta->commitId : -1;
    }
    // Decodes the slot afresh, so it shows what another device would receive and not what this one
    // holds in memory.
    std::optional<BackupData> CloudData() const {
        auto slot = platform.Slot(SavePoint);
        return slot ? Decode(slot->data) : std::nullopt;
    }
    /// Triggers a backup and lets it run out (answers held by the platform are released as they come).
    void Backup() {
        BackupManager::BackupCoreData();
        RunOut();
    }
    void RunOut() {
        for (int round = 0; round < 100; ++round) {
            // Releasing an answer can start the next request, which is held in turn, hence the
            // repeated rounds. The bound of 100 turns an endless exchange into a test failure
            // instead of a hang.
            platform.ReleaseHeld();
            Settle();
            // Both conditions are needed: a run may be busy with nothing held while a worker
            // writes, and an answer may be held after the run itself has ended.
            if (!BackupManager::IsBusy() && platform.HeldCount() == 0) {
                // The preference writes that runs start without waiting end too.
                if (auto preference = BackupManager::BackupPreference) {
                    Await(preference->WaitForCompletion());
                }
                Settle();
                return;
            }
            // Not done yet: wait until either the run ends or the platform holds a new answer,
            // then start another round.
            engine.MainQueue().DrainUntil([&] { return !BackupManager::IsBusy() || platform.HeldCount() > 0; });
        }
        ADD_FAILURE() << "the backup never finished";
    }
    /// Runs the main thread until the restore window has closed, then lets the rest run out.
    void WaitClosed() {
        // The list of closed windows is never cleared, so this waits for the first closing in a
        // test only.
        ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return !closed.empty(); })) << "the window never closed";
        RunOut();
    }
    // Each of the three readers needs an initialised BackupPreference. Their defaults are -1,
    // false and true, so a cloud state of false can only come from a stored value.
    int CommitIdPref() { return BackupManager::BackupPreference->GetInt(BackupManager::KeyCommitId, -1); }
    bool RestoreNeeded() { return BackupManager::BackupPreference->GetBool(BackupManager::KeyRestoreNeeded, false); }
    bool CloudState() { return BackupManager::BackupPreference->GetBool(BackupManager::KeyCloudBackupState, true); }
    // Searches from the end, so the latest event of that name is returned, or null if there is
    // none. The pointer leads into the recorded list and may dangle once more events are logged.
    const std::vector<Kelvra::EventParameter>* Logged(std::string_view name) const {
        for (auto it = analytics->logged.rbegin(); it != analytics->logged.rend(); ++it) {
            if (it->first == name) {
                return &it->second;
            }
        }
        return nullptr;
    }
    /// The guide as the scheduler runs it at a level-list visit; true when the window opened.
    bool VisitLevelList(bool* guideDone = nullptr) {
        // Returning true means only that the window was asked for. The guide's callback may come
        // much later, when the player has answered, so guideDone has to outlive that moment.
        game::RestoreGuideAction action;
        if (!action.ShouldGuide({})) {
            return false;
        }
        action.StartGuide(
            [guideDone](bool done) {
                if (guideDone != nullptr) {
                    *guideDone = done;
                }
            },
            {});
        return true;
    }
};

/// One start-up: what the cloud and the device hold, and what the fetch leaves behind.
struct StartUpCase {
    const char* name;
    // Runs after SetUp and before Start(), so it can shape the cloud, the files on the device and
    // the next platform answer.
    std::function<void(BackupManagerTest&)> arrange;
    // The id stored on the device after the fetch; -1 means that no copy has been taken over.
    int commitId;
    bool restoreNeeded;
    bool cloudState;
    bool offered;
    // Together with the count after the restart this shows whether a copy is downloaded again. The
    // second count is a running total: 1 and 1 means the second start read nothing, 1 and 2 means
    // it read once more.
    int reads;             ///< slot reads at the first start
    int readsAfterRestart; ///< and after a second start
};

// Found by gtest through argument lookup, so a failure shows the scenario's name instead of the
// raw bytes of the struct.
void PrintTo(const StartUpCase& c, std::ostream* out) { *out << c.name; }

struct BackupManagerStartUpTest : BackupManagerTest, ::testing::WithParamInterface<StartUpCase> {};

TEST_P(BackupManagerStartUpTest, FetchLeavesTheDeviceInTheRightState) {
    const StartUpCase& c = GetParam();
    c.arrange(*this);
    Start();
    // These checks must come before the visit below, which may itself clear the restore flag.
    EXPECT_EQ(CommitIdPref(), c.commitId);
    EXPECT_EQ(RestoreNeeded(), c.restoreNeeded);
    EXPECT_EQ(CloudState(), c.cloudState);
    EXPECT_EQ(platform.Calls(GamesServices::Request::Read), c.reads);
    EXPECT_EQ(VisitLevelList(), c.offered);
    EXPECT_EQ(opened.size(), c.offered ? 1u : 0u);
    // A copy that is not ahead of the device is dropped at the first look.
    EXPECT_EQ(RestoreNeeded(), c.offered);
    Restart();
    EXPECT_EQ(platform.Calls(GamesServices::Request::Read), c.readsAfterRestart);
}

// A copy that decodes but cannot be restored, such as one without records or with negative coins,
// still leaves commit 5 on the device and is not read again. One that does not decode leaves -1
// and is read at each of the two starts. A copy recorded for another archive is never downloaded.
const StartUpCase StartUpCases[] = {
    {"NewPlayer", [](BackupManagerTest&) {}, -1, false, false, false, 0, 0},
    {"ReinstallWithACloudCopy", [](BackupManagerTest& t) { t.PutCloud(CopyWith(40, 5000), 5); }, 5, true, true, true, 1,
     1},
    {"CopyWithoutLevelRecords", [](BackupManagerTest& t) { t.PutCloud(CopyWith(0, 5000), 5); }, 5, false, true, false,
     1, 1},
    {"CopyWithValuesOutOfRange", [](BackupManagerTest& t) { t.PutCloud(CopyWith(40, -5), 5); }, 5, false, true, false,
     1, 1},
    {"CopyThatDoesNotDecode", [](BackupManagerTest& t) { t.PutCloudBytes(Bytes(64, 0xEE), 5); }, -1, false, true, false,
     1, 2},
    {"CopyRecordedForAnotherArchive",
     [](BackupManagerTest& t) { t.PutCloud(CopyWith(40, 5000), 5, "levelRecord.bytes"); }, -1, false, true, false, 0,
     0},
    {"ListingFails",
     [](BackupManagerTest& t) {
         // The failure applies to the next listing only. The first start therefore reads nothing,
         // and the second one lists successfully and reads once.
         t.PutCloud(CopyWith(40, 5000), 5);
         t.platform.FailNext(GamesServices::Request::List, engine::SavedGameStatus::NetworkError);
     },
     -1, false, true, false, 0, 1},
    {"DeviceAlreadyInStep",
     [](BackupManagerTest& t) {
         // Device and cloud both stand at commit 5, and the device's archive already holds the
         // copy, so neither start needs a download. Both the preference and the archive are
         // written out before the start.
         t.PutCloud(CopyWith(40, 5000), 5);
         auto preference =
             t.Await(runtime::Archives::GetArchiveAsync<runtime::IPreferenceArchive>("backup_preference"));
         preference->SetInt(BackupManager::KeyCommitId, 5);
         t.Await(preference->WaitForCompletion());
         auto core = t.Await(runtime::Archives::GetArchiveAsync<BackupManager::CoreArchive>("bubble_core_archive"));
         core->SetValue(CopyWith(40, 5000));
         t.Await(core->Save());
     },
     5, false, true, false, 0, 0},
    {"CopyBehindTheDevice",
     [](BackupManagerTest& t) {
         // The fetch compares commits only and marks the copy as waiting. The visit then compares
         // progress, 3 levels against 10, and drops it without a window.
         t.Play(10);
         t.PutCloud(CopyWith(3, 5000), 5);
     },
     5, true, true, false, 1, 1},
};

// gtest builds test names from these strings, so a new case needs a unique name of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Scenarios, BackupManagerStartUpTest, ::testing::ValuesIn(StartUpCases),
                         [](const ::testing::TestParamInfo<StartUpCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BackupManagerTest, NewPlayerFirstVictoryUploadsCommitOne) {
    Start();
    // A successful look at an empty cloud stores false, which is what allows this device to make
    // the first upload.
    EXPECT_FALSE(CloudState());
    Play(1);
    role->SetGoldAmount(320);
    Backup();
    // No copy was known, so the stored id was -1; the first upload starts at 1 and the device
    // records the same number.
    EXPECT_EQ(CloudCommit(), 1);
    EXPECT_EQ(CommitIdPref(), 1);
    ASSERT_TRUE(CloudData());
    EXPECT_EQ(CloudData()->maxLevel, 1);
    const auto* success = Logged("save_success");
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(*success, (std::vector<Kelvra::EventParameter>{{"mobile_level_id", 1}, {"mobile_coin", 320}}));
    const auto* fetched = Logged("fetch_core_backup");
    ASSERT_NE(fetched, nullptr);
    EXPECT_EQ(*fetched, (std::vector<Kelvra::EventParameter>{{"result", 1}}));
    EXPECT_TRUE(console.Contains("备份上传成功----->"));
}

TEST_F(BackupManagerTest, ReinstallChoosingTheCloudCopyRestoresIt) {
    BackupData copy = CopyWith(40, 5000);
    copy.bombCount = 9;
    PutCloud(copy, 5);
    // The device's coins differ from the copy's, so the window's two columns and the later event
    // can be checked separately.
    role->SetGoldAmount(100);
    game::FoundationServices::Get().LocalisedText = [](std::string_view key) {
        return key == "RestoreLoading" ? "restoring..." : "";
    };
    Start();

    bool guideDone = false;
    ASSERT_TRUE(VisitLevelList(&guideDone));
    ASSERT_EQ(opened, std::vector<std::string>{"UI-BackupDialog"});
    // Cloud values come from the fetched copy, device values from the role and the records, which
    // are still empty at this point.
    EXPECT_EQ(window.cloudLevel->text, "40");
    EXPECT_EQ(window.cloudCoins->text, "5000");
    EXPECT_EQ(window.mobileLevel->text, "0");
    EXPECT_EQ(window.mobileCoins->text, "100");
    EXPECT_TRUE(window.logic->IsCloud()); // preselected
    EXPECT_TRUE(window.cloudTick->activeSelf());
    EXPECT_FALSE(window.mobileTick->activeSelf());

    // The restore runs on after the click, so the buttons are already disabled here while the
    // window is still open.
    window.restore->Click();
    EXPECT_EQ(window.restoreLabel->text, "restoring...");
    EXPECT_FALSE(window.restore->interactable);
    EXPECT_FALSE(window.cancel->interactable);
    window.restore->Click(); // a second tap while it works does nothing
    WaitClosed();

    EXPECT_TRUE(guideDone);
    EXPECT_EQ(closed, std::vector<std::string>{"UI-BackupDialog"});
    EXPECT_EQ(role->GoldAmount(), 5000);
    EXPECT_EQ(role->BoomCount(), 9);
    EXPECT_EQ(records->MemoryValue()->Count(), 40);
    EXPECT_EQ(role->TopestLevel(), 40);
    EXPECT_EQ(PlayerPrefs::GetInt("cloud_backupRestoreData", 0), 1);
    EXPECT_FALSE(RestoreNeeded());
    // The full sequence after a cloud restore. Keeping the device's progress posts only the first
    // of these.
    EXPECT_EQ(posted, (std::vector<int>{42, 50, 40, 49, 63}));
    EXPECT_EQ(CloudCommit(), 5); // nothing uploaded
    const auto* done = Logged("save_done");
    ASSERT_NE(done, nullptr);
    // The device figures are those from before the restore: 0 levels and 100 coins, although the
    // role holds 5000 by now. They have to be taken before anything is applied.
    EXPECT_EQ(*done, (std::vector<Kelvra::EventParameter>{{"which", 1},
                                                          {"cloud_level_id", 40},
                                                          {"cloud_coin", 5000},
                                                          {"mobile_level_id", 0},
                                                          {"mobile_coin", 100},
                                                          {"button", 1}}));
    EXPECT_TRUE(console.Contains("restore archive=>True"));

    // Saved: a fresh load of the records holds the cloud's.
    Settle();
    // Dropping the cached archive forces the next opening to read the file, so this proves the
    // restored records were saved and not just held in memory.
    runtime::Archives::ReleaseArchive<level_test::RecordArchive>("levelRecord");
    EXPECT_EQ(OpenRecords()->Value()->Count(), 40);
}

TEST_F(BackupManagerTest, ReinstallKeepingTheDeviceUploadsTheNextCommit) {
    PutCloud(CopyWith(40, 5000), 5);
    Play(2);
    role->SetGoldAmount(70);
    Start();
    bool guideDone = false;
    ASSERT_TRUE(VisitLevelList(&guideDone));
    // Selecting a side only moves the tick; nothing is applied until the restore button is
    // pressed.
    window.mobileSelector->Click();
    EXPECT_FALSE(window.logic->IsCloud());
    EXPECT_TRUE(window.mobileTick->activeSelf());
    EXPECT_FALSE(window.cloudTick->activeSelf());
    window.restore->Click(); // with the device selected: keep it
    RunOut();

    EXPECT_TRUE(guideDone);
    EXPECT_EQ(posted, std::vector<int>{42});
    EXPECT_FALSE(RestoreNeeded());
    EXPECT_EQ(records->MemoryValue()->Count(), 2);
    EXPECT_EQ(role->GoldAmount(), 70);
    // The waiting copy had commit 5, so the device uploads 6. Its 2 levels replace the 40 in the
    // cloud because the player chose so.
    EXPECT_EQ(CloudCommit(), 6);
    EXPECT_EQ(CommitIdPref(), 6);
    EXPECT_EQ(CloudData()->maxLevel, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("cloud_backupRestoreData", 0), 0);
    const auto* done = Logged("save_done");
    ASSERT_NE(done, nullptr);
    // The first value tells the side, 0 for the device and 1 for the cloud; the last tells that
    // the restore button was pressed in both tests.
    EXPECT_EQ(done->front(), (Kelvra::EventParameter{"which", 0}));
    EXPECT_EQ(done->back(), (Kelvra::EventParameter{"button", 1}));
    EXPECT_TRUE(console.Contains("restore archive=>False"));
}

TEST_F(BackupManagerTest, AWaitingCopyBlocksUploadsAndIsOfferedUntilAnswered) {
    PutCloud(CopyWith(40, 5000), 5);
    Start();
    Play(3);
    // Two triggers without a commit: uploading now would overwrite a copy the player has not yet
    // decided on.
    Backup();
    Backup();
    EXPECT_EQ(platform.Calls(GamesServices::Request::Commit), 0);
    EXPECT_TRUE(VisitLevelList());
    // An unanswered offer stays open, so the second visit shows the window again.
    EXPECT_TRUE(VisitLevelList());
    EXPECT_EQ(opened.size(), 2u);
    // Cancelling keeps the device's progress and lifts the block, so the upload becomes commit 6.
    window.cancel->Click();
    RunOut();
    EXPECT_EQ(CloudCommit(), 6);
    EXPECT_FALSE(VisitLevelList());

    // The device passing a later copy drops it without asking.
    PutCloud(CopyWith(30, 1), 8);
    // 35 levels on the device against 30 in the copy. The fetch still marks the copy as waiting,
    // and the visit then clears the mark without opening a window.
    Play(35);
    Restart();
    EXPECT_TRUE(RestoreNeeded());
    EXPECT_FALSE(VisitLevelList());
    EXPECT_FALSE(RestoreNeeded());
}

TEST_F(BackupManagerTest, AWaitingCopySurvivesAFailedFetchAtTheNextStart) {
    PutCloud(CopyWith(40, 5000), 5);
    Start();
    EXPECT_TRUE(RestoreNeeded());
    // The listing failure comes first because it needs a signed-in player; the sign-in failure
    // leaves the player signed out for the rest of the test.
    for (auto failure : {GamesServices::Request::List, GamesServices::Request::SignIn}) {
        SCOPED_TRACE(static_cast<int>(failure));
        if (failure == GamesServices::Request::List) {
            platform.FailNext(GamesServices::Request::List, engine::SavedGameStatus::NetworkError);
        } else {
            platform.SetSignedIn(false);
            platform.SetSignInAnswer(engine::SignInStatus::NetworkError);
        }
        Restart();
        // The cloud could not be reached at this start, so these values come from the copy saved
        // on the device by the first fetch.
        EXPECT_EQ(BackupManager::GetBackupLevelCount(), 40);
        EXPECT_EQ(BackupManager::GetBackupCoins(), 5000);
        EXPECT_TRUE(BackupManager::ShouldShowRestoreDialog());
        EXPECT_TRUE(RestoreNeeded());
    }
}

TEST_F(BackupManagerTest, OverlappingTriggersRunOneBackupAtATime) {
    Start(); // no cloud copy yet
    Play(1);
    // Held answers freeze the first run in the middle, so the later triggers are sure to overlap
    // it.
    platform.SetDelivery(GamesServices::Delivery::Hold);
    BackupManager::BackupCoreData();
    // The archive is written on a worker before the slot is opened.
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return platform.HeldCount() == 1; }));
    EXPECT_EQ(platform.Calls(GamesServices::Request::Open), 1);
    Play(2);
    BackupManager::BackupCoreData();
    Play(3);
    BackupManager::BackupCoreData();
    Settle();
    EXPECT_EQ(platform.Calls(GamesServices::Request::Open), 1); // the others wait for the first
    RunOut();
    // Three triggers, two uploads: the running one and one follow-up with the latest progress.
    EXPECT_EQ(platform.Calls(GamesServices::Request::Commit), 2);
    EXPECT_EQ(CloudCommit(), 2);
    EXPECT_EQ(CommitIdPref(), 2);
    // The follow-up collects its data when it starts, so it carries the third level and not the
    // state at the second trigger.
    EXPECT_EQ(CloudData()->maxLevel, 3);
}

TEST_F(BackupManagerTest, ABackupDuringASlowFetchNeverOverwritesTheNewerCopy) {
    // The device synced once, then another device uploaded more.
    Start();
    Play(2);
    Backup();
    // The device last stored commit 1 and the cloud now stands at 7, so an upload from here would
    // destroy newer progress.
    PutCloud(CopyWith(40, 5000), 7);

    platform.SetDelivery(GamesServices::Delivery::Hold);
    // Written out instead of calling Restart(), which awaits the fetch to its end and would not
    // allow a victory in between.
    runtime::Archives::ResetForTests();
    BackupManager::ResetForTests();
    Await(BackupManager::Initialize());
    auto fetch = BackupManager::FetchCoreBackup(); // past its start-up limit: runs on in the background
    Settle();
    // Makes sure the trigger below really falls into the running fetch; otherwise the test would
    // pass without testing the overlap.
    ASSERT_FALSE(fetch.IsDone());
    Play(3);
    BackupManager::BackupCoreData(); // a victory while the download is slow
    RunOut();
    ASSERT_TRUE(fetch.IsDone());

    EXPECT_EQ(platform.Calls(GamesServices::Request::Commit), 1); // only the first upload, before
    EXPECT_EQ(CloudCommit(), 7);
    EXPECT_TRUE(RestoreNeeded());
    // The copy's values also show that the blocked backup did not overwrite the fetched archive
    // with the device's own progress.
    EXPECT_EQ(BackupManager::GetBackupCoins(), 5000); // the offer shows the cloud's copy
    EXPECT_EQ(BackupManager::GetBackupLevelCount(), 40);
}

TEST_F(BackupManagerTest, AReinstallWhoseFetchFailedUploadsNothing) {
    PutCloud(CopyWith(40, 5000), 5);
    // Without a listing the device cannot know that a copy exists, so it must hold back its
    // uploads until a fetch succeeds.
    platform.FailNext(GamesServices::Request::List, engine::SavedGameStatus::NetworkError);
    Start();
    Play(1);
    Backup();
    EXPECT_EQ(platform.Calls(GamesServices::Request::Commit), 0);
    EXPECT_EQ(CloudData()->maxLevel, 40);
    // The failure was used up, so this start finds the copy; 40 levels against 1 on the device
    // make it an offer.
    Restart();
    EXPECT_TRUE(VisitLevelList());
}

TEST_F(BackupManagerTest, FailedSignInsMakeTheServiceUnavailable) {
    Start();
    platform.SetSignedIn(false);
    platform.SetSignInAnswer(engine::SignInStatus::Canceled);
    Play(1);
    // Four triggers but three sign-in requests: after the third failure the service counts as
    // unavailable, and the fourth trigger ends without asking.
    for (int i = 0; i < 4; ++i) {
        Backup();
    }
    EXPECT_EQ(platform.Calls(GamesServices::Request::SignIn), 3);
    EXPECT_TRUE(console.Contains("Backup save point failed.reason=>GamesServices authenticate failed."));
    EXPECT_TRUE(console.Contains("备份服务不可用。"));
    EXPECT_EQ(platform.Calls(GamesServices::Request::Commit), 0);

    // Being signed in is enough to make the service usable again; no restart or counter reset is
    // needed.
    platform.SetSignedIn(true); // a later sign-in succeeded
    Backup();
    EXPECT_EQ(CloudCommit(), 1);
}

TEST_F(BackupManagerTest, TheBackupCarriesTheDevicesProgress) {
    Start();
    Play(4);
    role->SetLevelRanklid(6);
    role->SetGoldAmount(1234);
    role->SetBoomCount(1);
    role->SetPaintCount(2);
    role->SetHLaserCount(3);
    role->SetVLaserCount(4);
    role->SetBoomLock(false);
    role->SetVLaserLock(false);
    PlayerPrefs::SetInt("haveFreeAD", 1);
    PlayerPrefs::SetFloat("UserActionScore", 2.5f);
    PlayerPrefs::SetInt("lastWeekOfYear", 11);
    PlayerPrefs::SetInt("daysOfWeek", 5);
    PlayerPrefs::SetInt("TurnTableDay", 90);
    PlayerPrefs::SetInt("TurnTableCount", 1);
    piggy = 444;
    // The order is day, rank, type, index, count, unlocked, finished, matching the task members
    // expected below.
    game::DailyTaskRecord::taskUserData = {7, 2, 3, 1, 9, true, true};
    game::FoundationServices::Get().BackUpDailyChallenge = [](BackupData& data) {
        data.dailyChallenge_CurrentMonth = 3;
        data.dailyChallenge_CurrentMonthDay = std::vector<std::int32_t>{2026, 3, 1};
    };
    Backup();

    auto cloud = CloudData();
    ASSERT_TRUE(cloud);
    // Built member by member and compared as a whole, so a member the backup forgets or fills by
    // mistake also fails. The names differ between the sides: nectar is the role's paint, laser
    // its HLaser, rocket its VLaser.
    BackupData expected;
    expected.levelRanklid = 6;
    expected.goldAmount = 1234;
    expected.bombCount = 1;
    expected.nectarCount = 2;
    expected.laserCount = 3;
    expected.rocketCount = 4;
    expected.removeAd = true;
    expected.goldPigProgress = 444;
    expected.playerAbility = 2.5f;
    expected.lastSignWeek = 11;
    expected.weekSignFlag = 5;
    expected.turnTableDay = 90;
    expected.turnTableCount = 1;
    expected.SetLevelMetas(*records->MemoryValue());
    expected.maxLevel = 4;
    expected.backupServiceCode = 1;
    // The two words that SetUp put into the guide flags.
    expected.guideFlags = std::vector<std::int32_t>{0x3, 0x10};
    expected.bombUnlocked = false;
    // Nectar and laser locks were not touched above and come out as true; only the bomb and rocket
    // locks were set to false.
    expected.nectarUnlocked = true;
    expected.laserUnlocked = true;
    expected.rocketUnlocked = false;
    expected.task_CurrentDay = 7;
    expected.task_Rank = 2;
    expected.task_TaskType = 3;
    expected.task_IndexTask = 1;
    expected.task_Count = 9;
    expected.task_IsUnLock = true;
    expected.task_IsTaskFinish = true;
    expected.dailyChallenge_CurrentMonth = 3;
    expected.dailyChallenge_CurrentMonthDay = std::vector<std::int32_t>{2026, 3, 1};
    EXPECT_EQ(*cloud, expected);
    EXPECT_EQ(platform.Slot(SavePoint)->description, R"({"fileName":"bubble_core_archive.bin","commitId":1})");
}

TEST_F(BackupManagerTest, RestoreAppliesEveryMember) {
    BackupData copy = CopyWith(12, 800);
    copy.levelRanklid = 4;
    copy.bombCount = 11;
    copy.nectarCount = 12;
    copy.laserCount = 13;
    copy.rocketCount = 14;
    copy.removeAd = true;
    copy.goldPigProgress = 321;
    copy.playerAbility = 1.5f;
    copy.lastSignWeek = 20;
    copy.weekSignFlag = 3;
    copy.turnTableDay = 100;
    copy.turnTableCount = 2;
    copy.guideFlags = std::vector<std::int32_t>{0x7F, 0x1};
    copy.bombUnlocked = false;
    copy.nectarUnlocked = false;
    copy.laserUnlocked = true;
    copy.rocketUnlocked = false;
    copy.task_CurrentDay = 30;
    copy.task_Rank = 5;
    copy.task_TaskType = 2;
    copy.task_IndexTask = 3;
    copy.task_Count = 8;
    copy.task_IsUnLock = true;
    copy.task_IsTaskFinish = true;
    copy.dailyChallenge_CurrentMonthDay = std::vector<std::int32_t>{2026, 1, 4};
    PutCloud(copy, 2);
    // Set beforehand so that their removal can be observed; the last row of the table looks for
    // three of them.
    for (const char* key : {"OpenBoxLevel", "LevelDialogGuide", "SeasonEmitBubbles", "PiggyBankVictoryStarCount",
                            "ShowLevelClear", "TaskSystemAddCount", "need_daily_calendar_guide"}) {
        PlayerPrefs::SetInt(key, 1);
    }
    Start();
    ASSERT_TRUE(Await(BackupManager::RestoreBackup()));

    const auto& task = game::DailyTaskRecord::taskUserData;
    // Double lets counts, flags and floats share one table. The numbers used, 1.5 included, are
    // exact in binary, so comparing for equality is sound.
    struct Case {
        const char* member;
        double observed;
        double expected;
    };
    const Case cases[] = {
        {"levelRanklid", double(role->LevelRanklid()), 4},
        {"goldAmount", double(role->GoldAmount()), 800},
        {"bombCount", double(role->BoomCount()), 11},
        {"nectarCount", double(role->PaintCount()), 12},
        {"laserCount", double(role->HLaserCount()), 13},
        {"rocketCount", double(role->VLaserCount()), 14},
        {"removeAd (store)", double(adRemoved), 1},
        {"removeAd (preference)", double(PlayerPrefs::GetInt("haveFreeAD", 0)), 1},
        {"goldPigProgress", double(piggy), 321},
        {"playerAbility", double(PlayerPrefs::GetFloat("UserActionScore", 0)), 1.5},
        {"lastSignWeek", double(PlayerPrefs::GetInt("lastWeekOfYear", 0)), 20},
        {"weekSignFlag", double(PlayerPrefs::GetInt("daysOfWeek", 0)), 3},
        {"turnTableDay", double(PlayerPrefs::GetInt("TurnTableDay", 0)), 100},
        {"turnTableCount", double(PlayerPrefs::GetInt("TurnTableCount", 0)), 2},
        {"levelMetas", double(records->MemoryValue()->Count()), 12},
        {"maxLevel (topmost)", double(role->TopestLevel()), 13},
        {"maxLevel (current)", double(role->CurrentLevel), 13},
        {"guideFlags", double(game::GuideComponent::GetAllFlags() == std::vector<int>{0x7F, 0x1}), 1},
        {"guideFlags stored", double(PlayerPrefs::GetInt("GuideFlags_2", 0)), 1},
        {"bombUnlocked", double(role->BoomLock()), 0},
        {"nectarUnlocked", double(role->PaintLock()), 0},
        {"laserUnlocked", double(role->HLaserLock()), 1},
        {"rocketUnlocked", double(role->VLaserLock()), 0},
        {"task_CurrentDay", double(task.currentDay), 30},
        {"task_Rank", double(task.rank), 5},
        {"task_TaskType", double(task.taskType), 2},
        {"task_IndexTask", double(task.indexTask), 3},
        {"task_Count", double(task.count), 8},
        {"task_IsUnLock", double(task.isUnLock), 1},
        {"task_IsTaskFinish", double(task.isTaskFinish), 1},
        {"daily tasks saved", double(tasksSaved), 1},
        {"daily challenge handed the copy", double(challengeRestores.size() == 1 && challengeRestores[0] == copy), 1},
        {"cleared preferences",
         double(PlayerPrefs::HasKey("OpenBoxLevel") || PlayerPrefs::HasKey("TaskSystemAddCount") ||
                PlayerPrefs::HasKey("need_daily_calendar_guide")),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        EXPECT_EQ(c.observed, c.expected);
    }
    // The table checks only the number of records; this compares their contents too.
    EXPECT_EQ(*records->MemoryValue(), *copy.LevelMetas());
}

TEST_F(BackupManagerTest, ARestoreWhosePreferencesCannotBeSavedSaysSo) {
    PutCloud(CopyWith(12, 800), 2);
    Start();
    const auto file = engine::Application::persistentDataPath() / PlayerPrefs::FileName;
    // A folder where the file was: the save's rename onto it fails.
    std::filesystem::remove(file);
    // A folder with something in it cannot be replaced by a file, so the save fails at its last
    // step on any account, even one that ignores file permissions.
    std::filesystem::create_directories(file / "in-the-way");
    // A failed save of the preferences does not undo the restore: the result is still true and the
    // failure is only logged.
    EXPECT_TRUE(Await(BackupManager::RestoreBackup())) << "applied in memory, to be saved later";
    EXPECT_TRUE(console.Contains("BackupManager::saving the restored preferences failed"));
    std::filesystem::remove_all(file);
    // With the obstacle gone the values still held in memory can be written, so nothing was lost.
    EXPECT_TRUE(PlayerPrefs::Save());
}

TEST_F(BackupManagerTest, ARestoreThatCannotApplyEverythingChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(BackupData&)> damage;
    };
    const Case cases[] = {
        {"level records cut", [](BackupData& d) { d.levelMetas->resize(d.levelMetas->size() - 3); }},
        {"no level records", [](BackupData& d) { d.levelMetas.reset(); }},
        {"empty level records", [](BackupData& d) { d.levelMetas = Bytes{}; }},
        {"negative coins", [](BackupData& d) { d.goldAmount = -100; }},
        {"maxLevel at INT_MAX", [](BackupData& d) { d.maxLevel = std::numeric_limits<std::int32_t>::max(); }},
        {"NaN ability", [](BackupData& d) { d.playerAbility = std::nanf(""); }},
        {"month 0",
         [](BackupData& d) {
             d.dailyChallenge_LastMonthDay = std::vector<std::int32_t>{2026, 0};
         }},
    };
    // One start serves all cases. A case that applied even part of its copy would also upset the
    // checks of the cases after it.
    Start();
    Play(2);
    role->SetGoldAmount(55);
    PlayerPrefs::SetInt("OpenBoxLevel", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BackupData copy = CopyWith(40, 5000);
        c.damage(copy);
        // Sets the archive's value directly, past the fetch, so that RestoreBackup itself has to
        // notice the damage.
        BackupManager::BackupArchive->SetValue(copy);
        EXPECT_FALSE(Await(BackupManager::RestoreBackup()));
        // Coins, records, preferences, piggy bank and challenge are applied by different steps, so
        // checking each shows that the whole copy is judged before the first of them runs.
        EXPECT_EQ(role->GoldAmount(), 55);
        EXPECT_EQ(role->TopestLevel(), 2);
        EXPECT_EQ(records->MemoryValue()->Count(), 2);
        EXPECT_TRUE(PlayerPrefs::HasKey("OpenBoxLevel"));
        EXPECT_EQ(piggy, 0);
        EXPECT_TRUE(challengeRestores.empty());
    }
}

TEST_F(BackupManagerTest, AFailingRestoreStillClosesTheWindow) {
    PutCloud(CopyWith(40, 5000), 5);
    Start();
    // Here the copy is valid, so the failure comes during the applying and not from the checks
    // before it.
    game::FoundationServices::Get().RestoreDailyChallenge = [](const BackupData&) {
        throw std::runtime_error("challenge record unavailable");
    };
    bool guideDone = false;
    ASSERT_TRUE(VisitLevelList(&guideDone));
    window.restore->Click();
    WaitClosed();
    EXPECT_TRUE(guideDone);
    EXPECT_EQ(closed, std::vector<std::string>{"UI-BackupDialog"});
    EXPECT_EQ(posted, std::vector<int>{42});
    // The offer is not repeated after a failure; the player would otherwise meet the same failing
    // window at each visit.
    EXPECT_FALSE(RestoreNeeded());
    // The marker for a completed restore stays unset, and of the events only the first is posted.
    EXPECT_EQ(PlayerPrefs::GetInt("cloud_backupRestoreData", 0), 0);
    EXPECT_TRUE(console.Contains("restore failed: challenge record unavailable"));
}

TEST_F(BackupManagerTest, WithoutAStoreNothingIsTried) {
    // Set before Start(), so both the fetch and the later trigger meet a null service; each logs
    // its own message and sends no request.
    BackupManager::SetBackupServiceForTests(nullptr);
    Start();
    EXPECT_TRUE(console.Contains("获取备份服务失败"));
    Backup();
    EXPECT_TRUE(console.Contains("备份服务为空。"));
    EXPECT_EQ(platform.Calls(GamesServices::Request::List), 0);
    EXPECT_EQ(platform.Calls(GamesServices::Request::Open), 0);

    // Before start-up opened the archives, a trigger does nothing at all.
    BackupManager::ResetForTests();
    Backup();
    EXPECT_EQ(platform.Calls(GamesServices::Request::Open), 0);
    // With the archives gone the getters fall back to 0 and no dialog is offered, so callers may
    // ask at any time, even before Initialize.
    EXPECT_EQ(BackupManager::GetBackupLevelCount(), 0);
    EXPECT_EQ(BackupManager::GetBackupCoins(), 0);
    EXPECT_FALSE(BackupManager::ShouldShowRestoreDialog());
}

} // namespace
