/*
 * Runs the experiment client from its declared settings to its reports and stored records. A test
 * boots the modules with a fake remote configuration, declares experiments as JSON, runs
 * Initialize until its task is done, and then looks at sent events, journal lines, console
 * warnings and the files in the data directory. The fake's values and fetch are static and shared
 * with the tests, so the fixture sets them anew each time. Work goes through the engine's main
 * queue, so the contents of a record are read only after a flush.
 */
#include "analytics/experiments/ExperimentClient.h"

#include "analytics/experiments/ExperimentHelpers.h"
#include "analytics/experiments/ExperimentStartup.h"
#include "analytics/framework/AnalyticsFixture.h"
#include "game/foundation/common/ExperimentModule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace analytics_test;
using Kelvra::ExperimentClient;
using Kelvra::ExperimentGroup;
using Kelvra::RemoteConfig::FetchResult;

namespace {

/// A remote configuration whose values and fetch the test decides.
class FakeRemoteConfig final : public Kelvra::ModuleBase, public Kelvra::IRemoteConfig {
public:
    // Key to text and the source the text claims to come from. Static because the module table
    // makes the instance, so a test has no object to fill; entries would otherwise carry over to
    // the next test, which is why the fixture clears them.
    static inline std::map<std::string, std::pair<std::string, Kelvra::RemoteConfig::ValueSource>> values;
    // The one operation handed to whoever asks, so completing it here ends the wait of all who
    // hold it.
    static inline std::shared_ptr<Kelvra::RemoteConfig::FetchOperation> fetch;

    const Kelvra::ModuleSetting* ModuleSetting() const override { return &m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }
    Kelvra::ModuleStatus CurrentStatus() const override { return ModuleBase::CurrentStatus(); }
    std::shared_ptr<Kelvra::RemoteConfig::FetchOperation>
    GetFetchResultAsync(Kelvra::RemoteConfig::RemoteSource) override {
        return fetch;
    }
    std::shared_ptr<const Kelvra::RemoteConfig::IConfigValue> GetValue(std::string_view key,
                                                                       Kelvra::RemoteConfig::RemoteSource) override {
        auto it = values.find(std::string(key));
        if (it == values.end()) {
            // An unknown key gives a default-made value and not a null pointer, so a test need not
            // list the keys it does not care about.
            return std::make_shared<Kelvra::RemoteConfig::Model::ConfigValue>();
        }
        return std::make_shared<Kelvra::RemoteConfig::Model::ConfigValue>(it->second.first, it->second.second);
    }

protected:
    // The module counts as ready at once. Whether the fetch has ended is a separate matter, which
    // the test decides through the operation above.
    void OnInit() override { SetStatus(Kelvra::ModuleStatus::Initialized); }

private:
    Kelvra::ModuleSetting m_setting;
    Kelvra::Log::Logger m_logger{Kelvra::LogLevel::None};
};

struct ExperimentClientTest : AnalyticsTest {
    ExperimentClientTest() {
        WithFakeServices();
        FakeRemoteConfig::values.clear();
        // Fresh for each test and not yet completed: a test that never calls NotifyCompleted runs
        // its whole start with the fetch still pending.
        FakeRemoteConfig::fetch = std::make_shared<Kelvra::RemoteConfig::FetchOperation>(true);
        // A fixed seed makes drawn groups repeatable where the weights leave more than one group
        // open.
        Kelvra::LocalExperimentHelper::Random().seed(7);
    }
    ~ExperimentClientTest() override {
        // A fetch still awaited holds its waiter's frame: end it so the frame finishes.
        if (FakeRemoteConfig::fetch && !FakeRemoteConfig::fetch->IsCompleted()) {
            FakeRemoteConfig::fetch->NotifyCompleted(FetchResult::Failure);
            Flush();
        }
        // The pointer is static, so without this the operation would live on after the test that
        // made it.
        FakeRemoteConfig::fetch.reset();
    }

    // Replaces the whole module table, then resolves the analysis module and pumps the main queue
    // until it has left Uninitialized. Any other status ends the wait, so reaching this return
    // does not by itself mean that the module started well. Call it before Initialize, which needs
    // the remote configuration registered here.
    Kelvra::AnalysisModule& BootWithRemote() {
        Kelvra::KTypeTable table = Kelvra::KTypeTable::Framework();
        table.AddSetting<Kelvra::AnalysisSetting>()
            .AddModule<TestAnalysisModule, Kelvra::IAnalysis, Kelvra::IAttribution, Kelvra::ICrash, Kelvra::IPrivacy>()
            .AddModule<FakeRemoteConfig, Kelvra::IRemoteConfig>();
        Kelvra::K::Reset(std::move(table));
        auto* module = dynamic_cast<Kelvra::AnalysisModule*>(Kelvra::K::Resolve<Kelvra::IAnalysis>());
        EXPECT_TRUE(engine.MainQueue().DrainUntil(
            [&] { return module->CurrentStatus() != Kelvra::ModuleStatus::Uninitialized; }));
        Flush();
        return *module;
    }
    // Replaces the text of the settings resource under the name the client loads it by, so it has
    // to come before Initialize.
    void Declare(std::string json) { engine::Resources::Override("ExperimentSettings", std::move(json)); }

    /// Runs Initialize to its end; the error it ended with, if any.
    std::optional<std::string>
    Initialize(std::int64_t timeoutMs = 0,
               Kelvra::InitialConfiguration::LocalExperimentMigrateCallback migrate = nullptr) {
        auto configuration = std::make_shared<Kelvra::InitialConfiguration>();
        // 0 starts without waiting for the fetch, a positive value limits the wait, and -1 waits
        // until the fetch ends. With -1 and a fetch that is not completed, the task would not
        // finish.
        configuration->RemoteTimeoutInMs = timeoutMs;
        if (migrate) {
            configuration->AddMigrateEvent(std::move(migrate));
        }
        auto task = ExperimentClient::Initialize(configuration);
        EXPECT_TRUE(engine.MainQueue().DrainUntil([&] { return task.IsDone(); }));
        Flush();
        try {
            // Result rethrows what ended the task. The message becomes the return value, so
            // nullopt stands for success and a test can compare the exact error text.
            task.Result();
        } catch (const std::exception& e) {
            return e.what();
        }
        return std::nullopt;
    }
    // The tokens of the join_exp events in the order they were sent. A token is the id followed by
    // the group's letter in lower case, or by n for no group: id 12 in group B gives "12b". The
    // first parameter must exist and hold a string, since std::get throws on another type.
    std::vector<std::string> Joined() const {
        std::vector<std::string> tokens;
        for (const auto& e : main->events) {
            if (e.EventName == "join_exp") {
                tokens.push_back(std::get<std::string>(e.Parameters.front().Value));
            }
        }
        return tokens;
    }
    // Compares whole lines, so a property with a further token behind the expected ones does not
    // match.
    bool HasLine(const std::string& line) const {
        return std::find(journal.lines.begin(), journal.lines.end(), line) != journal.lines.end();
    }
    // Experiment records carry the prefix pkg_exp_ before the experiment's name; the distribution
    // has a single file, lib_exp_distributions.
    std::filesystem::path Archive(const std::string& name) const {
        return dataDir.Path() / "ObjectFiles" / (name + ".json");
    }
    void Store(const std::string& name, const std::string& json) {
        // An ofstream does not create directories, and without this the write below would fail
        // silently.
        std::filesystem::create_directories(Archive(name).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a start reads it.
        std::ofstream(Archive(name)) << json;
    }
    // A missing file reads as an empty string and throws nothing, so a check for some text in it
    // simply fails.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Marks the player as an old user. It has to be set before Initialize and after any clearing
    // of the preferences.
    void MakeOldUser() { engine::PlayerPrefs::SetInt("keyUser", 1); }
};

// The blank report property counts as not given, so reports use game_model. Weights 0 and 1 leave
// only group B to draw. The remote experiment lists group 2 before group 1, each wanting another
// value of k, so a test picks the group through that value, or none by leaving k unset.
constexpr const char* TwoExperiments = R"({
  "customReportProperty": "  ",
  "localExperiments": [{"id": 12, "experimentName": "local_one", "weights": [0, 1]}],
  "remoteExperiments": [{"id": 7, "experimentName": "remote_one",
     "variantInfos": [{"group": 2, "arguments": [{"key": "k", "value": "x"}]},
                      {"group": 1, "arguments": [{"key": "k", "value": "y"}]}]}]})";

} // namespace

TEST_F(ExperimentClientTest, EveryGroupIsReportedAndSummedInTheUserProperty) {
    BootWithRemote();
    Declare(TwoExperiments);
    ASSERT_EQ(Initialize(), std::nullopt);
    EXPECT_TRUE(ExperimentClient::IsInitialized());
    // Local experiments are reported before remote ones. No value is set for k, so neither variant
    // of id 7 matches and its token ends in n.
    EXPECT_EQ(Joined(), (std::vector<std::string>{"12b", "7n"}));
    EXPECT_TRUE(HasLine("main property game_model=12b_7n"));
    EXPECT_EQ(ExperimentClient::WhichGroup("local_one"), ExperimentGroup::B);
    // A name that was not declared gives Invalidate and no exception.
    EXPECT_EQ(ExperimentClient::WhichGroup("never_declared"), ExperimentGroup::Invalidate);
    // Compared as a whole, so both key order and spacing are fixed. Group B is stored as 2, and
    // forceGroup 0 means that none is forced.
    EXPECT_EQ(Read(Archive("pkg_exp_local_one")),
              R"({"id":12,"experimentName":"local_one","forceGroup":0,"group":2,"weights":[0,1]})");
}

TEST_F(ExperimentClientTest, RemoteValuesSelectTheFirstMatchingVariant) {
    BootWithRemote();
    // "y" passes over the variant listed first, which wants "x", and selects the one for group 1.
    // The fetch stays pending and the timeout is 0, so the value counts as soon as GetValue gives
    // it.
    FakeRemoteConfig::values["k"] = {"y", Kelvra::RemoteConfig::ValueSource::Remote};
    Declare(TwoExperiments);
    ASSERT_EQ(Initialize(), std::nullopt);
    EXPECT_EQ(ExperimentClient::WhichGroup("remote_one"), ExperimentGroup::A);
    EXPECT_EQ(Joined().back(), "7a");
}

TEST_F(ExperimentClientTest, NoExperimentsGiveNullAndACustomPropertyIsUsed) {
    BootWithRemote();
    // Both lists are absent, which counts as no experiments and not as an error. The property is
    // still set, with the text null.
    Declare(R"({"customReportProperty": "exp_model"})");
    ASSERT_EQ(Initialize(), std::nullopt);
    EXPECT_TRUE(HasLine("main property exp_model=null"));
}

TEST_F(ExperimentClientTest, ARepeatedIdFailsAfterReportingTheEarlierOnes) {
    BootWithRemote();
    Declare(R"({"localExperiments": [{"id": 5, "experimentName": "a", "weights": [1]}],
                "remoteExperiments": [{"id": 5, "experimentName": "b",
                   "variantInfos": [{"group": 1, "arguments": [{"key": "k", "value": "x"}]}]}]})");
    // Ids are shared between local and remote experiments. The clash shows only when the second
    // list is reached, and what was done before is not undone: the local experiment stays open and
    // reported, while the client does not count as initialized.
    EXPECT_EQ(Initialize(), "In experiments conducted in the same batch, the id [5] cannot be repeated.");
    EXPECT_EQ(Joined(), (std::vector<std::string>{"5a"}));
    EXPECT_FALSE(ExperimentClient::IsInitialized());
    EXPECT_EQ(ExperimentClient::WhichGroup("a"), ExperimentGroup::A);
}

TEST_F(ExperimentClientTest, MissingOrBrokenSettingsFailTheStart) {
    BootWithRemote();
    // The resources path is global to the engine, so it is kept here and put back before the
    // second half.
    const auto shipped = engine::Application::resourcesPath();
    engine::Application::SetResourcesPath(dataDir.Path() / "no-resources");
    // Drops resources that are already loaded; otherwise the settings could still be found in
    // memory after the path has changed.
    engine::Resources::UnloadAll();
    EXPECT_EQ(Initialize(), "Error loading experiment configuration file: asset not found");
    engine::Application::SetResourcesPath(shipped);
    Declare(R"({"localExperiments": "no"})");
    // The second start runs after a failed one without a reset between them, so a failure does not
    // block another attempt.
    EXPECT_EQ(Initialize(), "Error loading experiment configuration file: parsing to object failed");
}

TEST_F(ExperimentClientTest, UnsafeOrInvalidDeclarationsAreFilteredWithAWarning) {
    BootWithRemote();
    Declare(R"({"showLog": true, "localExperiments": [{"id": 3, "experimentName": "../escape", "weights": [1]},
                                                       {"id": 1000, "experimentName": "big_id", "weights": [1]}]})");
    // A refused declaration costs only itself: the start succeeds and just leaves the two
    // experiments out.
    ASSERT_EQ(Initialize(), std::nullopt);
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "experiment:[../escape] is not correct!filter it"));
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "experiment:[big_id] is not correct!filter it"));
    EXPECT_FALSE(std::filesystem::exists(dataDir.Path() / "escape.json"));
    // A lookup by a refused name gives null, so the name is not turned into a path by this way
    // either.
    EXPECT_EQ(ExperimentClient::GetExperimentArchive("../escape", Kelvra::ExperimentMode::Local), nullptr);
    EXPECT_TRUE(ExperimentClient::GetAllOpenedExperiments().empty());
}

TEST_F(ExperimentClientTest, TheRemoteWaitFollowsItsTimeOutAndALateFetchStillStoresTheDistribution) {
    BootWithRemote();
    Declare(R"({"localExperiments": [{"id": 1, "experimentName": "dist", "weights": [1, 1, 1]}]})");
    FakeRemoteConfig::values["experiments_distribution"] = {
        R"({"configs":[{"experimentName":"dist","enable":true,"distributeGroup":3,"distributeObject":0}]})",
        Kelvra::RemoteConfig::ValueSource::Remote};

    // 0: no wait at all, though the fetch has not ended.
    ASSERT_EQ(Initialize(0), std::nullopt);
    // The start asked for the fetch and went on without it, so the state is still Fetching.
    EXPECT_EQ(Kelvra::RemoteClient::State(), Kelvra::RemoteClient::RemoteDataState::Fetching);

    // Positive: the timer ends the wait; the fetch that ends later stores the distribution.
    ExperimentClient::ResetForTests();
    // The fetch is still pending, so after 30 ms the wait ends as Failure. This ends only the
    // wait: the operation itself stays open and can still succeed.
    auto wait = Kelvra::RemoteClient::WaitRemoteFetchTask(30);
    EXPECT_TRUE(engine.MainQueue().DrainUntil([&] { return wait->IsCompleted(); }));
    EXPECT_EQ(wait->GetResult(), FetchResult::Failure);
    Kelvra::FirebaseDistributeService service;
    // Must be registered before the fetch completes. The callback holds the local service by
    // reference, so the flush that runs it has to come while the service still exists.
    Kelvra::RemoteClient::AddOnRemoteFetchSuccessEvent([&service] { service.SyncDistribution(); });
    FakeRemoteConfig::fetch->NotifyCompleted(FetchResult::Success);
    Flush();
    EXPECT_EQ(Kelvra::RemoteClient::State(), Kelvra::RemoteClient::RemoteDataState::Success);
    EXPECT_NE(Read(Archive("lib_exp_distributions")).find("\"distributeGroup\":3"), std::string::npos);

    // The next start applies it; -1 waits for the (already ended) fetch.
    ExperimentClient::ResetForTests();
    ASSERT_EQ(Initialize(-1), std::nullopt);
    // The record from the first start is still on disk with the group drawn then from three equal
    // weights. The stored distribution says 3 and wins over it, so the result is C whatever that
    // draw gave.
    EXPECT_EQ(ExperimentClient::WhichGroup("dist"), ExperimentGroup::C);
    EXPECT_EQ(ExperimentClient::GetLocalExperiment("dist")->GroupSource(), Kelvra::GroupSource::DistributeGroup);
}

TEST_F(ExperimentClientTest, WaitingWithoutALimitEndsOnlyWithTheFetch) {
    BootWithRemote();
    auto wait = Kelvra::RemoteClient::WaitRemoteFetchTask(-1);
    // No timer runs for -1, so pumping the queue leaves the wait open.
    Flush();
    EXPECT_FALSE(wait->IsCompleted());
    FakeRemoteConfig::fetch->NotifyCompleted(FetchResult::Success);
    Flush();
    // Asserted, not just expected, because reading the result below makes sense only once the wait
    // is over.
    ASSERT_TRUE(wait->IsCompleted());
    EXPECT_EQ(wait->GetResult(), FetchResult::Success);
}

TEST_F(ExperimentClientTest, DistributionEntriesThatDoNotApplyChangeNothing) {
    BootWithRemote();
    // Makes the second entry below fail to apply, as it is meant for new users.
    MakeOldUser();
    // The first entry is switched off, the second is for new users only, and the third asks for
    // group 9, the letter I, where the experiment has two groups. The fourth names a remote
    // experiment, which stays without a group.
    Store("lib_exp_distributions", R"({"configs":[
        {"experimentName":"l","enable":false,"distributeGroup":2,"distributeObject":0},
        {"experimentName":"l","enable":true,"distributeGroup":2,"distributeObject":1},
        {"experimentName":"l","enable":true,"distributeGroup":9,"distributeObject":0},
        {"experimentName":"r","enable":true,"distributeGroup":1,"distributeObject":0}]})");
    Declare(R"({"showLog": true, "localExperiments": [{"id": 1, "experimentName": "l", "weights": [1, 0]}],
                "remoteExperiments": [{"id": 2, "experimentName": "r",
                   "variantInfos": [{"group": 2, "arguments": [{"key": "k", "value": "x"}]}]}]})");
    ASSERT_EQ(Initialize(), std::nullopt);
    // Weights 1 and 0 make A certain, so B would show that one of the entries for group 2 had been
    // applied.
    EXPECT_EQ(ExperimentClient::WhichGroup("l"), ExperimentGroup::A);
    EXPECT_EQ(ExperimentClient::WhichGroup("r"), ExperimentGroup::Invalidate);
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "Distribute experiment [l] to new group [I] exception."));
}

TEST_F(ExperimentClientTest, ABrokenRemoteDistributionKeepsTheStoredOne) {
    BootWithRemote();
    const std::string stored =
        R"({"configs":[{"experimentName":"l","enable":true,"distributeGroup":2,"distributeObject":0}]})";
    Store("lib_exp_distributions", stored);
    Kelvra::FirebaseDistributeService service;
    // A wrong type, a deeply nested array and a text that breaks off. All three run against the
    // same stored file, so one that replaced or deleted it would show in the comparison after the
    // loop.
    for (const char* text : {R"({"configs":[{"enable":"yes"}]})", "[[[[[[[[[[[[]]]]]]]]]]]]", "{"}) {
        FakeRemoteConfig::values["experiments_distribution"] = {text, Kelvra::RemoteConfig::ValueSource::Remote};
        service.SyncDistribution();
    }
    Flush();
    EXPECT_EQ(Read(Archive("lib_exp_distributions")), stored);
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "the distribution is refused"));
    // A local default never replaces it; an empty remote text clears it.
    FakeRemoteConfig::values["experiments_distribution"] = {"{\"configs\":[]}",
                                                            Kelvra::RemoteConfig::ValueSource::Local};
    // This text is well formed and would be accepted from a remote source, so its Local source
    // alone keeps the file as it is.
    service.SyncDistribution();
    Flush();
    EXPECT_EQ(Read(Archive("lib_exp_distributions")), stored);
    FakeRemoteConfig::values["experiments_distribution"] = {"", Kelvra::RemoteConfig::ValueSource::Remote};
    service.SyncDistribution();
    Flush();
    EXPECT_FALSE(std::filesystem::exists(Archive("lib_exp_distributions")));
}

TEST_F(ExperimentClientTest, OpeningFollowsTheStoredRecordAndTheConflictRule) {
    // One start of the experiment with id 1 and name e. The fields give what is on disk and
    // declared beforehand, then the outcome; force is looked at only where the experiment opens.
    struct Case {
        const char* name;
        const char* stored;   ///< nullptr: none
        const char* declared; ///< weights, strategy and target
        bool oldUser;
        std::optional<ExperimentGroup> group; ///< nullopt: not opened; Invalidate: the start fails
        ExperimentGroup force;
    };
    // Stored 1:1 against declared 3:3 is the same ratio, so A stays. Where the weights conflict,
    // the strategy decides: 0 fails the start, 1 regroups new users only, and 2 regroups everyone.
    // So the old user keeps C although only two groups are declared, and in the case for strategy
    // 2 weights 1, 0, 0 redraw A while the forced B stays. A stored group 5 does not fit two
    // weights: the group becomes B and the force is dropped. Targets 2 and 3 leave the experiment
    // unopened for the users given here.
    const Case cases[] = {
        {"migrated", nullptr, R"("weights": [1, 1])", false, ExperimentGroup::B, ExperimentGroup::Invalidate},
        {"invalid stored group is redrawn", R"({"id":1,"experimentName":"e","forceGroup":1,"group":5,"weights":[0,1]})",
         R"("weights": [0, 1])", true, ExperimentGroup::B, ExperimentGroup::Invalidate},
        {"unchanged", R"({"id":1,"experimentName":"e","forceGroup":0,"group":1,"weights":[1,1]})",
         R"("weights": [3, 3])", true, ExperimentGroup::A, ExperimentGroup::Invalidate},
        {"regroup new user", R"({"id":1,"experimentName":"e","forceGroup":0,"group":1,"weights":[1,1]})",
         R"("weights": [0, 1, 0], "strategy": 1)", false, ExperimentGroup::B, ExperimentGroup::Invalidate},
        {"old user keeps a group", R"({"id":1,"experimentName":"e","forceGroup":0,"group":3,"weights":[1,1,1]})",
         R"("weights": [0, 1], "strategy": 1)", true, ExperimentGroup::C, ExperimentGroup::Invalidate},
        {"regroup all keeps the force", R"({"id":1,"experimentName":"e","forceGroup":2,"group":1,"weights":[1,1]})",
         R"("weights": [1, 0, 0], "strategy": 2)", true, ExperimentGroup::A, ExperimentGroup::B},
        {"not supported", R"({"id":1,"experimentName":"e","forceGroup":0,"group":1,"weights":[1,1]})",
         R"("weights": [1, 2], "strategy": 0)", true, ExperimentGroup::Invalidate, ExperimentGroup::Invalidate},
        {"upgrade-only for a new user", nullptr, R"("weights": [1], "targetObject": 2)", false, std::nullopt,
         ExperimentGroup::Invalidate},
        {"experiment users only", nullptr, R"("weights": [1], "targetObject": 3)", true, std::nullopt,
         ExperimentGroup::Invalidate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: restart, wipe files and preferences, reset the client, and only then
        // boot and prepare the case. Wiping later would remove the old user mark or the stored
        // record.
        Restart();
        std::filesystem::remove_all(dataDir.Path() / "ObjectFiles");
        engine::PlayerPrefs::DeleteAll();
        ExperimentClient::ResetForTests();
        BootWithRemote();
        if (c.oldUser) {
            MakeOldUser();
        }
        if (c.stored != nullptr) {
            Store("pkg_exp_e", c.stored);
        }
        Declare(std::string(R"({"localExperiments": [{"id": 1, "experimentName": "e", )") + c.declared + "}]}");
        // The callback offers B in every case. Where a record exists and A or C is expected, the
        // result also shows that the offer was not taken.
        const auto error = Initialize(
            0, [](const std::string& name) { return name == "e" ? ExperimentGroup::B : ExperimentGroup::Invalidate; });
        // An empty optional is not equal to any group, so the cases that expect no opening pass on
        // to the checks below.
        if (c.group == ExperimentGroup::Invalidate) {
            EXPECT_EQ(error, "Grouping Conflict!");
            continue;
        }
        // A failed ASSERT leaves the whole test, so the cases after it would not run; the EXPECT
        // lines let the loop go on.
        ASSERT_EQ(error, std::nullopt);
        // Not opening leaves no trace: no object, no report and no file.
        if (!c.group) {
            EXPECT_EQ(ExperimentClient::GetLocalExperiment("e"), nullptr);
            EXPECT_TRUE(Joined().empty());
            EXPECT_FALSE(std::filesystem::exists(Archive("pkg_exp_e")));
            continue;
        }
        auto* experiment = ExperimentClient::GetLocalExperiment("e");
        ASSERT_NE(experiment, nullptr);
        EXPECT_EQ(experiment->group, *c.group);
        EXPECT_EQ(experiment->ForceGroup(), c.force);
        // The search text starts with a quotation mark, so the number behind "forceGroup" cannot
        // match by accident.
        EXPECT_NE(Read(Archive("pkg_exp_e")).find("\"group\":" + std::to_string(static_cast<int>(*c.group))),
                  std::string::npos);
    }
}

TEST_F(ExperimentClientTest, AnUnchangedRecordIsNotWrittenAgain) {
    BootWithRemote();
    const std::string stored = R"({"id":1,"experimentName":"e","forceGroup":0,"group":2,"weights":[1,1]})";
    // The space at the end is a marker. The client writes its records without one, so a rewrite
    // with equal content would still change the file.
    Store("pkg_exp_e", stored + " ");
    Declare(R"({"localExperiments": [{"id": 1, "experimentName": "e", "weights": [1, 1]}]})");
    ASSERT_EQ(Initialize(), std::nullopt);
    EXPECT_EQ(Read(Archive("pkg_exp_e")), stored + " ");
}

TEST_F(ExperimentClientTest, ForcingAGroupReportsOnlyAChange) {
    BootWithRemote();
    Declare(TwoExperiments);
    ASSERT_EQ(Initialize(), std::nullopt);
    // Drops the reports of the start, so that the tokens below come from the forced switches
    // alone.
    main->events.clear();
    ExperimentClient::SwitchExperimentIntoGroupForce("local_one", ExperimentGroup::A, true);
    // The same group again changes nothing and must not add a second "12a".
    ExperimentClient::SwitchExperimentIntoGroupForce("local_one", ExperimentGroup::A, true);
    EXPECT_EQ(Joined(), (std::vector<std::string>{"12a"}));
    Flush();
    EXPECT_NE(Read(Archive("pkg_exp_local_one")).find("\"forceGroup\":1"), std::string::npos);
    // Invalidate takes the force away. The group falls back to the drawn B, which is a change from
    // A and so is reported again.
    ExperimentClient::SwitchExperimentIntoGroupForce("local_one", ExperimentGroup::Invalidate, false);
    EXPECT_EQ(Joined(), (std::vector<std::string>{"12a", "12b"}));
    EXPECT_TRUE(HasLine("main property game_model=12b_7n"));
    EXPECT_THROW(ExperimentClient::SwitchExperimentIntoGroupForce("closed", ExperimentGroup::A, false),
                 std::invalid_argument);

    // Closing also deletes the record, so a later start would find no earlier group for this name.
    ExperimentClient::CloseExperiment("local_one");
    EXPECT_EQ(ExperimentClient::WhichGroup("local_one"), ExperimentGroup::Invalidate);
    EXPECT_FALSE(std::filesystem::exists(Archive("pkg_exp_local_one")));
}

TEST_F(ExperimentClientTest, TheStartUpStepReadsTheSwitchesAndGroups) {
    BootWithRemote();
    FakeRemoteConfig::values["step_level_max"] = {"30", Kelvra::RemoteConfig::ValueSource::Remote};
    FakeRemoteConfig::values["move_level_max"] = {"many", Kelvra::RemoteConfig::ValueSource::Remote};
    // A Local value is enough to match a variant, unlike the distribution, which is stored only
    // from a Remote one.
    FakeRemoteConfig::values["k"] = {"x", Kelvra::RemoteConfig::ValueSource::Local};
    // Set to a value other than 0, so that the check below can tell a kept default from a field
    // that was reset.
    game::ExperimentModule::moveLevelMax = 4;
    // A record under the former name. The new experiment's weights 0 and 1 would draw B, so ending
    // in A shows that the group came from the migration and not from a draw.
    Store("pkg_exp_level_group", R"({"id":2,"experimentName":"level_group","forceGroup":0,"group":2,"weights":[1,1]})");
    Declare(R"({"localExperiments": [{"id": 12, "experimentName": "new_level_group", "weights": [0, 1]},
                                     {"id": 15, "experimentName": "hardlevel_frequnce", "weights": [0, 0, 1]}],
                "remoteExperiments": [{"id": 7, "experimentName": "AD_Test",
                   "variantInfos": [{"group": 1, "arguments": [{"key": "k", "value": "x"}]}]}]})");
    auto task = Kelvra::ExperimentStartup::InitializeExperiments();
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return task.IsDone(); }));
    // Rethrows an error of the start, which fails the test here and not in the checks that follow.
    task.Result();
    EXPECT_EQ(game::ExperimentModule::stepLevelMax, 30);
    EXPECT_EQ(game::ExperimentModule::moveLevelMax, 4);                   // not a number: the default stays
    EXPECT_EQ(game::ExperimentModule::NewLevelGroup, ExperimentGroup::A); // migrated from "level_group"
    EXPECT_EQ(game::ExperimentModule::HardLevelGroup, ExperimentGroup::C);
    EXPECT_EQ(game::ExperimentModule::ADExperiment, ExperimentGroup::A);
    // These fields are static and outlive the fixture, so they are put back for the tests that run
    // later.
    game::ExperimentModule::stepLevelMax = 0;
    game::ExperimentModule::moveLevelMax = 0;
    game::ExperimentModule::NewLevelGroup = game::ExperimentModule::HardLevelGroup =
        game::ExperimentModule::ADExperiment = ExperimentGroup::Invalidate;
}
