/*
 * Checks the counting that sends a conversion event once an origin event has occurred a set number
 * of times within a player's first day. PutonConfig supplies the rules, from remote or shipped
 * text, and loads and stores the counts; PutonManager then counts the analytics events and saves
 * the totals. InitPutonConfig has to run before Init, and both singletons keep their state until
 * reset, so Restart imitates a new process on the same data folder. Saves complete only after a
 * Flush, which is why the checks on stored counts flush first.
 */
#include "GameAnalyticsFixture.h"
#include "engine/formats/Nrbf.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveFailures.h"
#include "runtime/services/IRemoteConfig.h"

#include <algorithm>

namespace analytics_test {
namespace {

using game::PutonConfig;
using game::PutonManager;

TEST(PutonSave, IsAStringRootStreamByteForByte) {
    const engine::Bytes expected = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x02, 'a',  'b',  0x0B};
    EXPECT_EQ(PutonConfig::EncodeSave("ab"), expected);
    // A text over 127 bytes takes a two-byte length: 200 is 0xC8 0x01.
    const std::string longText(200, 'x');
    const engine::Bytes bytes = PutonConfig::EncodeSave(longText);
    // A 17-byte header, 5 bytes of record tag and object id, the two-byte length, the text and one
    // closing byte. The length therefore sits at offsets 22 and 23.
    ASSERT_EQ(bytes.size(), 17u + 5u + 2u + 200u + 1u);
    // Each length byte holds seven bits, low ones first, and its top bit says that another
    // follows: 0xC8 is 72 with that bit set, and 72 + 1 * 128 = 200.
    EXPECT_EQ(bytes[22], 0xC8);
    EXPECT_EQ(bytes[23], 0x01);
    EXPECT_EQ(PutonConfig::DecodeSave(bytes), longText);
    // A root that is not a string, or a cut stream, holds no counts.
    auto number = engine::NrbfWriter().Write(engine::NrbfValue::ArrayOf(std::vector<std::int32_t>{7}));
    ASSERT_TRUE(number);
    EXPECT_EQ(PutonConfig::DecodeSave(number.value()), std::nullopt);
    // 30 bytes break off inside the text, six characters in, so the announced length cannot be
    // met.
    EXPECT_EQ(PutonConfig::DecodeSave(std::span(bytes).first(30)), std::nullopt);
}

TEST(PutonSave, CountsAreCompactJsonInOrder) {
    const std::vector<PutonConfig::MyTuple> counts{{"game_new_start", 2}, {"success_clear", 0}};
    const std::string json = PutonConfig::CountsToJson(counts);
    EXPECT_EQ(json, R"({"Items":[{"m_Item1":"game_new_start","m_Item2":2},{"m_Item1":"success_clear","m_Item2":0}]})");
    EXPECT_EQ(PutonConfig::CountsFromJson(json), counts);
    // A top level that is no object and an "Items" that is no array both give no value, which a
    // caller can tell apart from an empty list of counts.
    EXPECT_EQ(PutonConfig::CountsFromJson("[1]"), std::nullopt);
    EXPECT_EQ(PutonConfig::CountsFromJson(R"({"Items":3})"), std::nullopt);
}

TEST(PutonRules, ParseTheWrappedArrayWithLimits) {
    auto rules = PutonConfig::ParseRules(
        R"({ "Items" : [{"puton_event_name":"p","origin_event_name":"o","pv_limit":3,"x":1},{"pv_limit":"2"}]})");
    ASSERT_TRUE(rules);
    ASSERT_EQ(rules->size(), 2u);
    EXPECT_EQ((*rules)[0], (game::PutonEvent{"p", "o", 3}));
    EXPECT_EQ((*rules)[1], (game::PutonEvent{"", "", 0})); // missing or mistyped keys keep their defaults
    EXPECT_EQ((*rules)[0].ToString(), "puton_event_name : p, origin_event_name : o, pv_limit : 3");
    EXPECT_EQ(PutonConfig::ParseRules("{ \"Items\" : nope}"), std::nullopt);
    EXPECT_EQ(PutonConfig::ParseRules(std::string(PutonConfig::MaxRulesBytes + 100, ' ')), std::nullopt);
}

/// A remote configuration serving one text for "puton_events".
class FakeRemote final : public Kelvra::RemoteConfig::IRemoteConfig {
public:
    explicit FakeRemote(std::string text) : m_text(std::move(text)) {}
    Kelvra::ModuleStatus CurrentStatus() const override { return Kelvra::ModuleStatus::Initialized; }
    std::shared_ptr<Kelvra::RemoteConfig::FetchOperation>
    GetFetchResultAsync(Kelvra::RemoteConfig::RemoteSource) override {
        return nullptr;
    }
    std::shared_ptr<const Kelvra::RemoteConfig::IConfigValue> GetValue(std::string_view key,
                                                                       Kelvra::RemoteConfig::RemoteSource) override {
        // Any other key gets an empty text, so a lookup under a wrong name would not find the
        // rules by accident.
        return std::make_shared<Kelvra::RemoteConfig::Model::ConfigValue>(key == "puton_events" ? m_text : "",
                                                                          Kelvra::RemoteConfig::ValueSource::Remote);
    }

private:
    std::string m_text;
};

struct PutonTest : GameAnalyticsTest {
    // One second before the fixture's start time, so a test that leaves the clock alone runs well
    // inside the first-day window.
    static constexpr std::int64_t FirstStart = Start - 1000;

    PutonTest() {
        role->SetStartedTime(FirstStart);
        // The three limits cover the cases: reached by the first event, reached after several, and
        // 0, which is never reached. The order of the rules is also the order of the totals
        // checked below.
        Shipped(R"([{"puton_event_name":"conv_once","origin_event_name":"level_switch_click","pv_limit":1},
                    {"puton_event_name":"conv_three","origin_event_name":"treasure_pv","pv_limit":3},
                    {"puton_event_name":"conv_never","origin_event_name":"pause_dialog_pv","pv_limit":0}])");
    }
    // Adds the "Items" wrapper and replaces the shipped resource. It takes effect at the next
    // InitPutonConfig, so call it before Start.
    void Shipped(const std::string& items) { engine::Resources::Override("puton_config", "{\"Items\":" + items + "}"); }
    /// The start-up's two calls: the rules and counts, then counting.
    void Start(Kelvra::RemoteConfig::IRemoteConfig* remote = nullptr) {
        // Without a remote configuration the rules come from the shipped text.
        PutonConfig::InitPutonConfig(remote);
        PutonManager::Instance().Init();
    }
    /// A process restart: counting forgotten, the data folder kept.
    void Restart() {
        // Finishes the queued saves first, so that the new process finds on disk what the old one
        // had committed.
        Flush();
        PutonManager::Instance().ResetForTests();
        PutonConfig::ResetForTests();
        main->events.clear();
        // The old handler stays on this analytics; a fresh container gives the new process its own.
        Kelvra::K::Reset(Kelvra::KTypeTable());
        Flush();
        ResetStatics();
        WithFakeServices();
        BootReady();
        // Booting may send events of its own; clearing them makes Count see just those the test
        // causes after the restart.
        main->events.clear();
    }
    int Count(std::string_view name) const {
        return static_cast<int>(std::count_if(main->events.begin(), main->events.end(),
                                              [&](const Kelvra::EventInfo& e) { return e.EventName == name; }));
    }
    // Reads the counts back from the file, not from the manager's memory. The flush lets a save
    // that is still under way land before the read.
    std::optional<std::vector<PutonConfig::MyTuple>> Stored() {
        Flush();
        return PutonConfig::DeSerializeAsync();
    }
    // Writes the file an earlier run would have left. Call it before Start, which loads the
    // counts.
    void StoreCounts(const std::vector<PutonConfig::MyTuple>& counts) {
        ASSERT_TRUE(engine::FileSystem::Default().CreateDirectories(PutonConfig::SavePath().parent_path()));
        const engine::Bytes bytes = PutonConfig::EncodeSave(PutonConfig::CountsToJson(counts));
        ASSERT_TRUE(engine::WriteFileAtomic(PutonConfig::SavePath(), std::span<const std::uint8_t>(bytes)));
    }
};

TEST_F(PutonTest, CountsOnlyInTheFirstDay) {
    // The last millisecond of the window still counts, and at exactly WindowMs the system is
    // closed. The clock is set before Start because the start-up is where this is decided.
    engine.ManualWall()->Set(FirstStart + PutonManager::WindowMs - 1);
    Start();
    EXPECT_TRUE(PutonManager::Instance().IsActive());
    game::Analytics::Get().SwitchBullt(1);
    EXPECT_EQ(Count("conv_once"), 1);

    Restart();
    engine.ManualWall()->Set(FirstStart + PutonManager::WindowMs);
    Start();
    EXPECT_FALSE(PutonManager::Instance().IsActive());
    EXPECT_TRUE(console.Contains("[Puton Event]:System Closed"));
    EXPECT_TRUE(PutonManager::Instance().ActiveEvents().empty());
}

TEST_F(PutonTest, EachConversionIsSentOnceAtItsLimit) {
    Start();
    const auto& active = PutonManager::Instance().ActiveEvents();
    EXPECT_EQ(active.count("pause_dialog_pv"), 0u); // a limit of 0 is never active
    for (int i = 0; i < 4; ++i) {
        game::Analytics::Get().BoxShown(1);
        game::Analytics::Get().SwitchBullt(1);
        // The third event, at i = 2, reaches the limit of 3 and sends the conversion. The fourth
        // must not send it again.
        EXPECT_EQ(Count("conv_three"), i >= 2 ? 1 : 0);
    }
    EXPECT_EQ(Count("conv_once"), 1);
    EXPECT_EQ(Count("conv_never"), 0);
    // Every origin keeps its total, also past its limit; the conversion carries no parameters.
    const auto& totals = PutonManager::Instance().TotalEvents();
    // Four calls of each kind leave totals of 1 and 3, the limits, because an origin stops
    // counting once its conversion is sent.
    EXPECT_EQ(totals, (std::vector<std::pair<std::string, std::int32_t>>{
                          {"level_switch_click", 1}, {"treasure_pv", 3}, {"pause_dialog_pv", 0}}));
}

TEST_F(PutonTest, ARestartGoesOnFromTheSavedCounts) {
    // The file lists the counts in another order than the rules, so they must be matched by name.
    // The switch click is already at its limit of 1 and is not active again, while treasure_pv
    // needs one more.
    StoreCounts({{"treasure_pv", 2}, {"level_switch_click", 1}});
    Start();
    EXPECT_EQ(PutonManager::Instance().ActiveEvents().count("level_switch_click"), 0u);
    game::Analytics::Get().BoxShown(1);
    EXPECT_EQ(Count("conv_three"), 1);
    game::Analytics::Get().SwitchBullt(1);
    EXPECT_EQ(Count("conv_once"), 0);
}

TEST_F(PutonTest, SavesAreThrottledButPauseSavesAtOnce) {
    Start();
    // At 60 frames a second this is 40 s, more than the 30 s that must lie between saves, so the
    // next event is saved straight away.
    engine.StepFrames(40 * 60); // the unscaled clock counts frames of at most the engine's cap
    game::Analytics::Get().BoxShown(1);
    EXPECT_EQ(Stored(), (std::vector<PutonConfig::MyTuple>{
                            {"level_switch_click", 0}, {"treasure_pv", 1}, {"pause_dialog_pv", 0}}));
    // Only 10 s more, so the second event changes the total in memory and leaves the file at 1
    // until the pause hook commits it.
    engine.StepFrames(10 * 60);
    game::Analytics::Get().BoxShown(1);
    EXPECT_TRUE(PutonManager::Instance().IsDirty());
    EXPECT_EQ(Stored()->at(1).m_Item2, 1);                            // within 30 s of the last save
    hooks::Call(game::FoundationServices::Get().CommitDerivedEvents); // the pause hook, as installed
    EXPECT_FALSE(PutonManager::Instance().IsDirty());
    EXPECT_EQ(Stored()->at(1).m_Item2, 2);
}

TEST_F(PutonTest, AFailedWriteKeepsTheCountsDirty) {
    // The list of failed saves is global, so an entry from another test would spoil the count of
    // one below.
    engine::SaveFailures::Clear();
    Start();
    game::Analytics::Get().BoxShown(1);
    engine::FaultyFileSystem faulty;
    {
        engine::ScopedFileSystemOverride disk(faulty);
        // 100 failures are far more than one commit needs, so repeated attempts fail as well. The
        // filter limits the fault to paths containing "_puton".
        faulty.FailNext(engine::FaultyFileSystem::Op::Write, 100, "_puton");
        PutonManager::Instance().CommitNow();
        // The write has to happen while the override is in place; flushed after the scope, it
        // would reach the working disk and succeed.
        Flush();
    }
    EXPECT_TRUE(PutonManager::Instance().IsDirty());
    EXPECT_TRUE(console.Contains("failed!"));
    const auto unsaved = engine::SaveFailures::Outstanding();
    ASSERT_EQ(unsaved.size(), 1u) << "the run's last line must say the counts were not saved";
    EXPECT_EQ(unsaved[0].first, PutonConfig::SavePath());
    // The counts are still marked dirty, so this commit writes them again, now to a disk that
    // works.
    PutonManager::Instance().CommitNow();
    EXPECT_EQ(Stored()->at(1).m_Item2, 1);
    EXPECT_FALSE(PutonManager::Instance().IsDirty());
    EXPECT_TRUE(engine::SaveFailures::Outstanding().empty()) << "a good write clears the failure";
}

TEST_F(PutonTest, TheRemoteRulesWinUnlessEmptyOrBroken) {
    // An empty array is a valid answer and wins over the shipped rules, which switches counting
    // off. Broken text, in contrast, falls back to the shipped rules.
    FakeRemote none("[]");
    Start(&none);
    EXPECT_TRUE(PutonConfig::remoted());
    EXPECT_FALSE(PutonManager::Instance().IsActive()); // no rules: closed without a word
    EXPECT_FALSE(console.Contains("System Closed"));

    Restart();
    FakeRemote broken("[{\"puton_event_name\":");
    Start(&broken);
    EXPECT_FALSE(PutonConfig::remoted());
    EXPECT_EQ(PutonManager::Instance().ActiveEvents().count("treasure_pv"), 1u); // the shipped rules

    Restart();
    // The remote text is the bare array, without the "Items" wrapper that Shipped adds.
    FakeRemote remote(R"([{"puton_event_name":"remote_conv","origin_event_name":"spin_pv","pv_limit":1}])");
    Start(&remote);
    game::Analytics::Get().OnTurnTablePV();
    EXPECT_EQ(Count("remote_conv"), 1);
}

TEST_F(PutonTest, AnUnreadableCountFileStartsFromZero) {
    ASSERT_TRUE(engine::FileSystem::Default().CreateDirectories(PutonConfig::SavePath().parent_path()));
    ASSERT_TRUE(engine::WriteFileAtomic(PutonConfig::SavePath(), std::string_view("not a stream")));
    Start();
    EXPECT_TRUE(console.Contains("puton user config load failed"));
    game::Analytics::Get().SwitchBullt(1);
    EXPECT_EQ(Count("conv_once"), 1);
    // The damaged file is kept aside, never overwritten by the next save.
    std::filesystem::path aside = PutonConfig::SavePath();
    // += appends to the file name itself, where /= would have made ".corrupt" an entry inside a
    // folder of that name.
    aside += ".corrupt";
    const auto kept = engine::FileSystem::Default().ReadAll(aside);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(std::string(kept->begin(), kept->end()), "not a stream");
    EXPECT_TRUE(console.Contains(engine::LogType::Error,
                                 PutonConfig::SavePath().string() + " is damaged (it does not decode)"));
}

TEST_F(PutonTest, ACountFileThatCannotBeReadIsNeverReplaced) {
    StoreCounts({{"level_switch_click", 1}, {"treasure_pv", 2}});
    const auto stored = engine::FileSystem::Default().ReadAll(PutonConfig::SavePath());
    engine::SaveFailures::Clear();
    // The faulty layer lies over a memory file system that gets a copy of the stored file, so the
    // failed read and any write after it stay away from the real folder.
    engine::FaultyFileSystem faulty(std::make_unique<engine::MemoryFileSystem>());
    {
        engine::ScopedFileSystemOverride disk(faulty);
        ASSERT_TRUE(faulty.Inner().CreateDirectories(PutonConfig::SavePath().parent_path()));
        ASSERT_TRUE(faulty.Inner().WriteAll(PutonConfig::SavePath(), *stored));
        // Just the first read fails. The file itself is intact, so writing the new counts over it
        // would lose the player's earlier ones.
        faulty.FailNext(engine::FaultyFileSystem::Op::Read, 1, "_puton");
        Start();
        game::Analytics::Get().BoxShown(1);
        PutonManager::Instance().CommitNow();
        Flush();
        // Reads from the inner system, past the faulty layer, and compares bytes: neither the
        // event nor the commit may have changed the file.
        EXPECT_EQ(faulty.Inner().ReadAll(PutonConfig::SavePath()), stored) << "the stored counts stay";
    }
    const auto unsaved = engine::SaveFailures::Outstanding();
    ASSERT_EQ(unsaved.size(), 1u) << "the run's last line must say the counts were not kept";
    EXPECT_EQ(unsaved[0].first, PutonConfig::SavePath());
    EXPECT_EQ(unsaved[0].second, "it cannot be read");
    // The failure stays outstanding on purpose, as no good write follows, so it is removed here
    // before other tests look at the list.
    engine::SaveFailures::Clear();
}

} // namespace
} // namespace analytics_test
