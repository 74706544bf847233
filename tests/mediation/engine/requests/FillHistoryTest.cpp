/*
 * Tests the history of ad fills from the database file up to the floor price drawn from it.
 * DatabaseHandler stores AdFillRecord rows and queries the latest ones; DataLayer takes the
 * highest recent value of a format and multiplies it by a remote rate. Operations return tasks
 * that the tests await, and they finish only once Init() has been called. Trouble shows in four
 * places, which the later tests check together: the task's value or exception, IsException(), the
 * engine's list of failed saves and the "odb_err" event.
 */
#include "../MediationFixture.h"
#include "engine/core/Application.h"
#include "engine/io/SaveFailures.h"
#include "mediation/engine/requests/DataLayer.h"
#include "mediation/engine/requests/DatabaseHandler.h"
#include "runtime/archives/DBConnection.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace OrvanMediation;

namespace {

struct FillHistoryTest : MediationTest {
    engine::ScopedTempDataDir dataDir;
    // What the remote config answers for the interstitial rate; without a value it acts as a
    // missing key.
    std::optional<std::string> rate;
    std::vector<std::pair<std::string, std::vector<Kelvra::EventParameter>>> events;

    FillHistoryTest() {
        FormatServices& services = FormatServices::Get();
        services.RemoteConfigValue = [this](std::string_view key, int source) -> std::optional<std::string> {
            // Runs on every lookup, so a request to a source other than 1 fails whichever test is
            // running.
            EXPECT_EQ(source, 1);
            if (key != "max_dynamic_bids_rate_interstitial") {
                return std::nullopt;
            }
            return rate;
        };
        services.SendEvent = [this](std::string name, std::vector<Kelvra::EventParameter> parameters) {
            events.emplace_back(std::move(name), std::move(parameters));
        };
    }
    // Pending work is run off while the members still exist: the service callbacks write to events
    // and read rate through this, and the database lies in dataDir.
    ~FillHistoryTest() override { Drain(); }

    // Timestamp is the same in each record, so which fills count as recent can only follow from
    // the order of insertion.
    static AdFillRecord Fill(ADStyle style, int platform, double value) {
        AdFillRecord record;
        record.Key = "K";
        record.AdStyle = static_cast<int>(style);
        record.PlacementId = "27245";
        record.Platform = platform;
        record.UnitId = "unit";
        record.Value = value;
        record.Timestamp = 1;
        return record;
    }
    void Insert(const AdFillRecord& record) {
        auto task = DatabaseHandler::GetInstance().InsertAsync(record);
        // Waits for the row to land, so successive calls store their rows in call order. The task
        // gives the number of rows written.
        EXPECT_EQ(Await(task), 1);
    }
    static std::filesystem::path Database() {
        return engine::Application::persistentDataPath() / "lib_ad_mediation_v2.db";
    }
    double Floor(ADStyle style) {
        auto task = DataLayer::GetInstance().FindHighestValueAdFillRecordFromRecent20Async(style);
        return Await(task);
    }
};

} // namespace

TEST_F(FillHistoryTest, EmptyTableGivesZero) {
    DatabaseHandler::GetInstance().Init();
    // An empty history gives 0, unlike a failed one, which gives -1.
    EXPECT_DOUBLE_EQ(Floor(ADStyle::Interstitial), 0);
    EXPECT_TRUE(std::filesystem::exists(engine::Application::persistentDataPath() / "lib_ad_mediation_v2.db"));
}

TEST_F(FillHistoryTest, FloorTable) {
    DatabaseHandler::GetInstance().Init();
    Insert(Fill(ADStyle::Interstitial, 50027, 1.0));
    Insert(Fill(ADStyle::Interstitial, 50002, 2.0));
    Insert(Fill(ADStyle::Reward, 50027, 50.0)); // other formats never count
    struct Case {
        std::optional<std::string> rate;
        double floor;
    };
    // The highest interstitial fill is 2.0. A rate of 1.2 gives 2.0 * 1.2 = 2.4; a rate that is
    // zero, negative, missing or not a number falls back to 0.9, so 2.0 * 0.9 = 1.8. Had the
    // reward fill of 50.0 counted, the first row would give 60.
    const Case cases[] = {{"1.2", 2.4}, {"0", 1.8}, {"-1", 1.8}, {std::nullopt, 1.8}, {"abc", 1.8}, {"", 1.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate.value_or("none"));
        rate = c.rate;
        EXPECT_DOUBLE_EQ(Floor(ADStyle::Interstitial), c.floor);
    }
}

TEST_F(FillHistoryTest, OnlyTheLastTwentyFillsOfTheFormatCount) {
    DatabaseHandler::GetInstance().Init();
    // With a rate of 1 the floor equals the highest fill, so the expected values need no factor.
    rate = "1";
    Insert(Fill(ADStyle::Interstitial, 50027, 9.0)); // the 21st most recent once 20 more follow
    std::vector<AdFillRecord> later;
    for (int i = 0; i < 20; ++i) {
        later.push_back(Fill(ADStyle::Interstitial, 50027, 1.0 + i * 0.1));
    }
    auto batch = DatabaseHandler::GetInstance().InsertAsync(later);
    EXPECT_EQ(Await(batch), 20);
    // The twenty later fills run from 1.0 to 2.9 and fill the whole window, which pushes out the
    // 9.0 inserted before them.
    EXPECT_DOUBLE_EQ(Floor(ADStyle::Interstitial), 1.0 + 19 * 0.1);

    // With 9.0 as the 20th most recent it counts.
    auto fresh = DatabaseHandler::GetInstance().FindHighestValueAdFillRecordFromRecentNAsync(ADStyle::Interstitial, 21);
    // Asking for 21 rows widens the window by one, just enough to reach the 9.0.
    EXPECT_DOUBLE_EQ(Await(fresh), 9.0);
}

TEST_F(FillHistoryTest, PlatformQueryTakesTheLatestRowsThenSortsThem) {
    DatabaseHandler::GetInstance().Init();
    Insert(Fill(ADStyle::Reward, 50027, 100.0)); // old and high: not among the latest three
    Insert(Fill(ADStyle::Reward, 50027, 1.0));
    Insert(Fill(ADStyle::Reward, 50002, 70.0)); // other network
    Insert(Fill(ADStyle::Reward, 50027, 3.0));
    Insert(Fill(ADStyle::Interstitial, 50027, 80.0)); // other format
    Insert(Fill(ADStyle::Reward, 50027, 2.0));
    auto task = DatabaseHandler::GetInstance().QueryLatestNFillRecordWithPlatformDescAsync(ADStyle::Reward, 3, 50027);
    // The reward fills of 50027 were inserted as 100, 1, 3, 2. The latest three are 1, 3, 2,
    // sorted to 3, 2, 1; sorting before the cut would have given 100, 3, 2.
    auto rows = Await(task);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].Value, 3.0);
    EXPECT_DOUBLE_EQ(rows[1].Value, 2.0);
    EXPECT_DOUBLE_EQ(rows[2].Value, 1.0);
    EXPECT_EQ(rows[0].Platform, 50027);
    EXPECT_EQ(rows[0].Key, "K");
    // The 3.0 row was inserted after the 1.0 row. The 2.0 row between them is the newest of all,
    // so the result is ordered by value and not by Id.
    EXPECT_GT(rows[0].Id, rows[2].Id);
    // The style is stored as a number but printed by name, and a whole value prints without
    // decimals.
    EXPECT_EQ(rows[0].ToString(), "Id: " + std::to_string(rows[0].Id) +
                                      ", Key: K, AdStyle: Reward, PlacementId: 27245, Platform: 50027, UnitId: unit, "
                                      "Value: 3, Timestamp: 1");
}

TEST_F(FillHistoryTest, OperationsWaitForInitAndSavedFillsLand) {
    auto early = DatabaseHandler::GetInstance().FindHighestValueAdFillRecordFromRecentNAsync(ADStyle::Banner, 20);
    Drain();
    // Draining alone cannot finish the query: it stays pending until Init() below.
    EXPECT_FALSE(early.IsDone());
    DataLayer::GetInstance().SaveAdFillRecord(Fill(ADStyle::Banner, 50002, 4.0));
    // An empty optional is accepted and leaves the query results below unchanged.
    DataLayer::GetInstance().SaveAdFillRecord(std::nullopt);
    DatabaseHandler::GetInstance().Init();
    EXPECT_DOUBLE_EQ(Await(early), 0); // asked before the fill was saved
    auto later = DatabaseHandler::GetInstance().FindHighestValueAdFillRecordFromRecentNAsync(ADStyle::Banner, 20);
    // Operations run in the order they were asked for, so this query sees the saved fill that the
    // early one missed. The handler returns the stored value itself, with no rate applied.
    EXPECT_DOUBLE_EQ(Await(later), 4.0);
}

TEST_F(FillHistoryTest, AFailedCreationGivesTheFailureValuesAndReportsIt) {
    // A folder where the database file should be: it cannot be opened.
    const auto database = engine::Application::persistentDataPath() / "lib_ad_mediation_v2.db";
    std::filesystem::create_directories(database);
    // The list of failed saves is shared by the whole process, so it is cleared before and after
    // to keep the count to this test.
    engine::SaveFailures::Clear();
    DatabaseHandler::GetInstance().Init();
    auto insert = DatabaseHandler::GetInstance().InsertAsync(Fill(ADStyle::Reward, 50027, 1.0));
    // When the database cannot be opened, operations still complete, each with its own failure
    // value: -1 for an insert, -1 for the floor and an empty list for the rows.
    EXPECT_EQ(Await(insert), -1);
    EXPECT_TRUE(DatabaseHandler::GetInstance().IsException());
    const auto unsaved = engine::SaveFailures::Outstanding();
    ASSERT_EQ(unsaved.size(), 1u) << "the run's end must say the fill history was not saved";
    EXPECT_EQ(unsaved[0].first, database.lexically_normal());
    engine::SaveFailures::Clear();
    EXPECT_DOUBLE_EQ(Floor(ADStyle::Reward), -1);
    auto rows = DatabaseHandler::GetInstance().QueryLatestNFillRecordWithPlatformDescAsync(ADStyle::Reward, 3, 50027);
    EXPECT_TRUE(Await(rows).empty());
    // Three operations failed on the same broken database, yet the error is sent as an event only
    // once.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "odb_err");
    ASSERT_EQ(events[0].second.size(), 1u);
    EXPECT_EQ(events[0].second[0].Key, "err");
    const auto& text = std::get<std::string>(events[0].second[0].Value);
    EXPECT_FALSE(text.empty());
    // The event carries a bounded text, at most 99 characters, however long the database's own
    // message is.
    EXPECT_LE(text.size(), 99u);
}

TEST_F(FillHistoryTest, AnExistingOlderTableIsBroughtUpToDate) {
    {
        // The block closes this connection before the handler opens the same file.
        runtime::DBConnectionImpl db((engine::Application::persistentDataPath() / "lib_ad_mediation_v2.db").string());
        db.Execute("CREATE TABLE AdFillRecord (id INTEGER PRIMARY KEY AUTOINCREMENT, value REAL, style INTEGER)");
        db.Execute("INSERT INTO AdFillRecord (value, style) VALUES (5.5, 1)");
    }
    DatabaseHandler::GetInstance().Init();
    rate = "1";
    // The old row has only a value and a style, and is still found after the update: style 1 is
    // read as Interstitial. The insert below shows that the table now takes full records as well.
    EXPECT_DOUBLE_EQ(Floor(ADStyle::Interstitial), 5.5);
    Insert(Fill(ADStyle::Interstitial, 50027, 6.5));
    EXPECT_DOUBLE_EQ(Floor(ADStyle::Interstitial), 6.5);
}

TEST_F(FillHistoryTest, AnInsertThatFailedStaysAmongTheFailedSavesAfterALaterOneLands) {
    // The table refuses the value 13 as a full disk would refuse the row.
    {
        runtime::DBConnectionImpl db(Database().string());
        db.CreateTable<AdFillRecord>();
        // The trigger fires for the value 13 alone, so the inserts that follow succeed on the same
        // table and connection.
        db.Execute("CREATE TRIGGER full BEFORE INSERT ON AdFillRecord WHEN NEW.value = 13 "
                   "BEGIN SELECT RAISE(FAIL, 'database or disk is full'); END");
    }
    engine::SaveFailures::Clear();
    DatabaseHandler::GetInstance().Init();
    auto lost = DatabaseHandler::GetInstance().InsertAsync(Fill(ADStyle::Reward, 50027, 13.0));
    // With a working database, a refused row comes back as an exception, not as the -1 of a
    // database that could not be opened.
    EXPECT_THROW(Await(lost), std::exception);
    Insert(Fill(ADStyle::Reward, 50027, 1.0));
    auto batch = DatabaseHandler::GetInstance().InsertAsync(std::vector{Fill(ADStyle::Reward, 50027, 2.0)});
    EXPECT_EQ(Await(batch), 1);
    // Two later inserts have succeeded by now. They must not clear the entry, because the refused
    // row is still missing.
    const auto unsaved = engine::SaveFailures::Outstanding();
    ASSERT_EQ(unsaved.size(), 1u) << "the lost row did not come back: the run must not say it saved";
    EXPECT_EQ(unsaved[0].first, Database().lexically_normal());
    EXPECT_NE(unsaved[0].second.find("database or disk is full"), std::string::npos);
    engine::SaveFailures::Clear();
}

TEST_F(FillHistoryTest, ADamagedDatabaseIsSetAsideAndANewOneStarts) {
    // A real database of a few pages, to cut in half.
    std::string whole;
    {
        runtime::DBConnectionImpl db(Database().string());
        db.CreateTable<AdFillRecord>();
        for (int i = 0; i < 400; ++i) {
            db.Insert(Fill(ADStyle::Reward, 50027, 1.0 + i));
        }
    }
    {
        // Read only after the connection above has closed, so the bytes are those of a finished
        // file.
        std::ifstream in(Database(), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(Database());
    // Ensures that the file is large enough for its first half to begin like a real database while
    // later pages are missing.
    ASSERT_GT(whole.size(), 8192u);
    // The three kinds of damage are bytes that form no database, a database cut short and a
    // readable file of another format.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(3000, '\x5a')},
        {"a half file", whole.substr(0, whole.size() / 2)},
        {"another file", R"({"firstInstallTime":1,"lastUpdateTime":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out(Database(), std::ios::binary);
            out << c.bytes;
        }
        // Failed saves, console lines and events are cleared in each round, since the checks below
        // count what this one case produced.
        engine::SaveFailures::Clear();
        console.Clear();
        events.clear();
        DatabaseHandler::GetInstance().Init();
        // The insert succeeds only if the damaged file has already been replaced, as operations
        // wait for Init() to finish.
        Insert(Fill(ADStyle::Reward, 50027, 7.0));
        EXPECT_FALSE(DatabaseHandler::GetInstance().IsException());
        auto highest = DatabaseHandler::GetInstance().FindHighestValueAdFillRecordFromRecentNAsync(ADStyle::Reward, 20);
        EXPECT_DOUBLE_EQ(Await(highest), 7.0) << "the new database holds only the new fill";
        EXPECT_TRUE(engine::SaveFailures::Outstanding().empty());
        EXPECT_TRUE(events.empty()) << "no database error was reported";
        auto aside = Database();
        // += appends to the file name itself, where /= would add a folder level.
        aside += ".corrupt";
        std::ifstream kept(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.bytes) << "kept whole";
        EXPECT_EQ(console.Count(engine::LogType::Error), 1u);
        EXPECT_TRUE(console.Contains(engine::LogType::Error, Database().string() + " is damaged ("));
        EXPECT_TRUE(console.Contains(engine::LogType::Error, "the damaged file is kept as " + aside.string()));
        Drain();
        // The handler is reset before the files are removed, so that the next case starts with a
        // new handler and without the old database or the file set aside.
        DatabaseHandler::ResetForTests();
        std::filesystem::remove(aside);
        std::filesystem::remove(Database());
    }
}

// The run's end waits on this: a damaged file is set aside on the database thread, not after the run.
TEST_F(FillHistoryTest, WaitingForIdleCoversTheSettingAsideOfADamagedFile) {
    EXPECT_TRUE(DatabaseHandler::WaitForIdle(std::chrono::milliseconds(0))); // none made yet
    { std::ofstream(Database()) << "garbage"; }
    DatabaseHandler::GetInstance().Init();
    // Init() may return before the database thread is done, so this polls in slices of 20 ms. No
    // operation is awaited here: the renamed file must exist because the handler reports idle, and
    // for no other reason.
    while (!DatabaseHandler::WaitForIdle(std::chrono::milliseconds(20))) {
    }
    std::filesystem::path aside = Database();
    aside += ".corrupt";
    EXPECT_TRUE(std::filesystem::exists(aside));
}
