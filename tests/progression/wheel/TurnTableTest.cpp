// The lucky wheel: its odds and draw, the UTC day's spin count, the button and the window's spins.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/TimeZone.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveFailures.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/board/FieldRandom.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/RoleComponent.h"
#include "progression/rewards/UIGetRewardLogic.h"
#include "progression/wheel/TableAlgorithm.h"
#include "progression/wheel/TurnTableChecker.h"
#include "progression/wheel/TurnTableManager.h"
#include "progression/wheel/UIBigTurnTableLogic.h"
#include "store/game/StoreServices.h"
#include "tests/progression/ProgressionFixture.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::progression::test {
namespace {

using engine::PlayerPrefs;
using Rewards::RewardType;
using TurnTable::TableAlgorithm;

// Milliseconds since the Unix epoch for a UTC date and time: the whole days come from the calendar
// type, the hours and minutes are added on top. 23:30 adds 1410 minutes, or 84,600,000 ms. The
// default hour is noon, so a test that names no hour stands far from a day's turn.
std::int64_t UtcMs(int y, unsigned m, unsigned d, int h = 12, int min = 0) {
    using namespace std::chrono;
    const sys_days date{year{y} / month{m} / day{d}};
    return duration_cast<milliseconds>(date.time_since_epoch()).count() + (h * 60 + min) * 60'000LL;
}

// Whole days since 1970-01-01, the form in which the wheel stores its day. Hour 0 is passed, so
// the division leaves no remainder.
int DayOf(int y, unsigned m, unsigned d) { return static_cast<int>(UtcMs(y, m, d, 0) / 86'400'000LL); }

/// Every draw of the game's random answers `r` (the draw's range is 1 to the weights' sum).
void DrawAlways(int r) {
    // The bounds the caller asks for are ignored, so a test can also answer a number outside them,
    // as 101 is used below. The source is shared by the whole process and stays until replaced,
    // which is why the fixtures set an empty one at their end.
    FieldRandom::SetSource([r](int, int) { return r; });
}

// Turns analytics calls into lines of text in call order, so that a test can compare a whole run
// with one expected list.
struct Recorder final : IGameAnalytics {
    // Not owned: the list must outlive the recorder. The window fixture keeps the list as a member
    // and uninstalls the recorder in TearDown.
    std::vector<std::string>* lines;
    explicit Recorder(std::vector<std::string>* l) : lines(l) {}
    void SendCoinGet(std::string_view from, int count, int all) override {
        lines->push_back("coin_get " + std::string(from) + " " + std::to_string(count) + " " + std::to_string(all));
    }
    void SendToolGet(std::string_view from, int type, int count, int all) override {
        lines->push_back("tool_get " + std::string(from) + " " + std::to_string(type) + " " + std::to_string(count) +
                         " " + std::to_string(all));
    }
    void BugReport(std::string_view value) override { lines->push_back("BugReport " + std::string(value)); }
    void OnTurnTablePV() override { lines->push_back("spin_pv"); }
    void OnTurnTableSpine() override { lines->push_back("spin_click"); }
    void OnTurnTableSpineMore() override { lines->push_back("spin_reward_click"); }
};

// --- The draw -------------------------------------------------------------------------------

struct TableAlgorithmTest : ::testing::Test {
    // Destroyed after the destructor's body, so the random source and the registry are reset while
    // the engine still exists.
    engine::Engine engine;
    ~TableAlgorithmTest() override {
        FieldRandom::SetSource({});
        engine::ResetRegistry::ResetAll();
    }
};

TEST_F(TableAlgorithmTest, TheDrawTakesTheFirstSlotWhoseRunningSumReachesR) {
    // The rows sit on the borders between slots. In the free table r = 25 is still slot 0 and 26
    // is already slot 1, so slot 0 weighs 25. In the advertised table 90 belongs to slot 6, and 91
    // to 100 to slot 7.
    const struct {
        bool more;
        int r, slot;
        RewardType type;
        int count;
    } cases[] = {
        {false, 1, 0, RewardType::BOMB, 1},    {false, 25, 0, RewardType::BOMB, 1},
        {false, 26, 1, RewardType::GOLD, 50},  {false, 50, 3, RewardType::GOLD, 20},
        {false, 100, 5, RewardType::GOLD, 10}, {true, 90, 6, RewardType::H_LASER, 1},
        {true, 91, 7, RewardType::GOLD, 100},  {true, 100, 7, RewardType::GOLD, 100},
        {true, 10, 0, RewardType::BOMB, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.more ? "advertised r=" : "free r=") + std::to_string(c.r));
        int asked = 0;
        // The lambda holds references to this pass's locals, so it must not be asked once the pass
        // is over. The next pass replaces it, and the fixture's destructor replaces the last one.
        FieldRandom::SetSource([&](int min, int maxExclusive) {
            asked = maxExclusive;
            EXPECT_EQ(min, 1);
            return c.r;
        });
        const SpinItem item = TableAlgorithm::CalculateSpine(c.more);
        // The upper bound is exclusive: the weights' sum of 100 plus 1.
        EXPECT_EQ(asked, 101) << "r is drawn from 1 to 100 inclusive";
        EXPECT_EQ(item.index, c.slot);
        EXPECT_EQ(item.rewardType, c.type);
        EXPECT_EQ(item.rewardCount, c.count);
    }
}

TEST_F(TableAlgorithmTest, SpineCountCyclesUpToThirteenAndFailedDrawsCountNothing) {
    DrawAlways(1);
    // Starting at 12 puts the wrap within reach: the next draws store 13, then 0, then 1. Free and
    // advertised draws move the same counter, as the second call uses the other table.
    PlayerPrefs::SetInt("SpineCount", 12);
    TableAlgorithm::CalculateSpine(false);
    EXPECT_EQ(PlayerPrefs::GetInt("SpineCount", -1), 13);
    TableAlgorithm::CalculateSpine(true);
    EXPECT_EQ(PlayerPrefs::GetInt("SpineCount", -1), 0);
    TableAlgorithm::CalculateSpine(false);
    EXPECT_EQ(PlayerPrefs::GetInt("SpineCount", -1), 1);

    DrawAlways(101); // past every running sum
    try {
        TableAlgorithm::CalculateSpine(false);
        // Reached when the draw returns instead of throwing, which would otherwise let the test
        // pass unnoticed.
        ADD_FAILURE() << "no slot qualifies";
    } catch (const TurnTable::SpinAlgorithmError& error) {
        EXPECT_STREQ(error.what(), "算法出错，请核验!");
    }
    // Still the value from before the throw: a draw has to find its slot before the counter moves.
    EXPECT_EQ(PlayerPrefs::GetInt("SpineCount", -1), 1);
}

TEST_F(TableAlgorithmTest, SlotsLie45DegreesApartAndBothTablesPayTheSameForASlot) {
    // The angle is the slot's index times 45, so 7 gives 315 and 3 gives 135.
    EXPECT_FLOAT_EQ(TableAlgorithm::CalculateRotation(7), 315.0f);
    EXPECT_FLOAT_EQ(TableAlgorithm::CalculateRotation(3), 135.0f);
    const auto& free = TableAlgorithm::SpineRewardArray_B1();
    const auto& more = TableAlgorithm::SpineRewardArray_B2();
    int freeSum = 0, moreSum = 0;
    for (const SpinItem& item : free) {
        freeSum += item.rate;
        // The partner is looked up by the item's own index, not by its place in the loop. The
        // tables may differ in their odds, but a slot's prize has to match because both spins turn
        // the same wheel.
        EXPECT_EQ(item.rewardType, more[static_cast<std::size_t>(item.index)].rewardType);
        EXPECT_EQ(item.rewardCount, more[static_cast<std::size_t>(item.index)].rewardCount);
    }
    for (const SpinItem& item : more) {
        moreSum += item.rate;
    }
    // The draw's range ends at the sum of the weights, and the rates are percentages only while
    // that sum is 100.
    EXPECT_EQ(freeSum, 100);
    EXPECT_EQ(moreSum, 100);
}

// --- The day's count --------------------------------------------------------------------------

/// An engine on a hand-set clock in a zone of its own: the wheel's day is UTC whatever the zone.
struct TurnTableDaysTest : ::testing::Test {
    // Held by pointer so that a test can choose the clock and zone before the engine exists.
    std::unique_ptr<engine::Engine> engine;
    // Points into the clock the engine owns. It is valid from Start until the engine is reset.
    engine::ManualWallClock* wall = nullptr;
    ~TurnTableDaysTest() override {
        // The engine goes first here, before the registry's resets run. A plain member would
        // outlive this body.
        engine.reset();
        engine::ResetRegistry::ResetAll();
    }
    // Builds an engine at the given UTC instant. The offset goes to both the clock and the time
    // zone, so the two agree on local time.
    void Start(std::int64_t utcMs, int offsetMinutes) {
        // Drops the old engine before the new one is built. Assigning alone would construct the
        // second while the first was still alive.
        engine.reset();
        engine::EngineOptions options;
        auto clock = std::make_unique<engine::ManualWallClock>(utcMs, offsetMinutes);
        // Taken before the move below, which leaves the unique_ptr empty.
        wall = clock.get();
        options.wallClock = std::move(clock);
        options.timeZone = std::make_unique<engine::FixedTimeZone>(offsetMinutes);
        engine = std::make_unique<engine::Engine>(std::move(options));
    }
};

TEST_F(TurnTableDaysTest, TheCountTurnsAtUtcMidnightInAnyZone) {
    // One zone on each side of UTC: in UTC-5 the local date lags behind the turn, in UTC+9 it has
    // already passed it. A count kept by local date would fail in both.
    for (const int offset : {-5 * 60, 9 * 60}) {
        SCOPED_TRACE("UTC" + std::to_string(offset / 60));
        engine::ResetRegistry::ResetAll();
        Start(UtcMs(2026, 3, 10, 23, 30), offset); // local 18:30 the 10th, or 08:30 the 11th
        TurnTableManager::CountTurnTable();
        TurnTableManager::CountTurnTable();
        EXPECT_EQ(TurnTableManager::GetTurnTableCount(), 2);
        EXPECT_FALSE(TurnTableManager::HaveTurnTableCount());
        // In UTC+9 the local date is already the 11th, yet the stored day is the 10th.
        EXPECT_EQ(PlayerPrefs::GetInt("TurnTableDay", 0), DayOf(2026, 3, 10));
        wall->Set(UtcMs(2026, 3, 11, 0, 30)); // the same local day in UTC-5, an hour on in UTC+9
        // Nothing has been written since the clock moved. The zero comes from comparing the stored
        // day with today's, not from a reset at midnight.
        EXPECT_EQ(TurnTableManager::GetTurnTableCount(), 0);
        EXPECT_TRUE(TurnTableManager::HaveTurnTableCount());
        // The first spin of a new day stores the new day and starts again at 1, rather than
        // raising yesterday's 2.
        TurnTableManager::CountTurnTable();
        EXPECT_EQ(PlayerPrefs::GetInt("TurnTableDay", 0), DayOf(2026, 3, 11));
        EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 1);
    }
}

TEST_F(TurnTableDaysTest, AThirdSpinKeepsTwoAndAClockSetBackGivesTwoSpinsAgain) {
    Start(UtcMs(2026, 3, 10, 12), 0);
    // Two spins are the day's limit; the third call leaves the stored count at 2.
    for (int i = 0; i < 3; ++i) {
        TurnTableManager::CountTurnTable();
    }
    EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 2);
    // Back to an earlier day: the stored day differs, so the day reads as unspun.
    wall->Set(UtcMs(2026, 3, 7, 12));
    EXPECT_EQ(TurnTableManager::GetTurnTableCount(), 0);
    // Counting on the earlier day overwrites the later one: the stored day becomes the 7th and the
    // count 1.
    TurnTableManager::CountTurnTable();
    EXPECT_EQ(PlayerPrefs::GetInt("TurnTableDay", 0), DayOf(2026, 3, 7));
    EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 1);
}

// --- The button and the window ----------------------------------------------------------------

struct TurnTableWindowTest : ProgressionTest {
    std::vector<std::string> events;
    // Markers pushed by the two listeners below: 40 for a change of the wheel's state, 36 for a
    // toast. Tests count them to learn how often each event was posted.
    std::vector<int> posts;
    // Their callbacks capture this fixture, so TearDown disconnects them before it takes the rest
    // apart.
    ScopedEventConnection stateChanged, toast;

    void SetUp() override {
        ProgressionTest::SetUp();
        Analytics::Install(std::make_unique<Recorder>(&events));
        // Empties the scripted answers to advertisements. With none pushed, an advertised spin is
        // told that its advertisement failed.
        ui::WindowNeighbours::RewardScript::Clear();
        engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // Noon leaves twelve hours to UTC midnight, so the day's count does not turn over in the
        // middle of a test.
        engine.ManualWall()->Set(UtcMs(2026, 3, 10, 12));
        // The lowest level that unlocks the wheel; the button's test goes one below it.
        GameManager::Role()->SetTopestLevel(20);
        stateChanged = EventBus::Instance().Register<>(Events::ID_TURN_TABLE_STATE,
                                                       EventCallback<>::From([this] { posts.push_back(40); }));
        toast =
            EventBus::Instance().Register<>(Events::ID_TOAST, EventCallback<>::From([this] { posts.push_back(36); }));
    }
    void TearDown() override {
        stateChanged.Disconnect();
        toast.Disconnect();
        FieldRandom::SetSource({});
        // Removes the recorder while the list it writes to still exists.
        Analytics::Install(nullptr);
        ui::WindowNeighbours::RewardScript::Clear();
        ProgressionTest::TearDown();
    }
    UIBigTurnTableLogic* Wheel() { return Find<UIBigTurnTableLogic>(ui::WindowUIConfig::UI_BigTurnTable); }
    UIGetRewardLogic* RewardWindow() { return Find<UIGetRewardLogic>(ui::WindowUIConfig::UI_GetReward); }
    UIBigTurnTableLogic* OpenWheel() { return Open<UIBigTurnTableLogic>(ui::WindowUIConfig::UI_BigTurnTable, nullptr); }
    /// The turn (3.15 s), the second before the pay, and the reward window's opening.
    void SpinOut() { Frames(60 * 5); }
    // Reads the object's own active flag, not its parents'. A missing component counts as hidden.
    static bool Shown(engine::Behaviour* component) {
        return component != nullptr && component->gameObject()->activeSelf();
    }
};

TEST_F(TurnTableWindowTest, TheButtonOpensTheWheelFromTopLevelTwentyAndHidesAfterTheSecondSpin) {
    auto* object = engine::SceneObject::Create("TurnTable");
    object->AddComponent<engine::Button>();
    auto* checker = object->AddComponent<TurnTableChecker>();
    GameManager::Role()->SetTopestLevel(19);
    EXPECT_FALSE(hooks::Ask(StoreServices::Get().UnlockedTurnTable));
    checker->_actionButton->Click();
    // The same two frames are enough for the unlocked wheel to open further down, so finding no
    // window here means the tap was ignored.
    Frames(2);
    EXPECT_EQ(Wheel(), nullptr) << "a locked wheel ignores the tap";
    GameManager::Role()->SetTopestLevel(20);
    EXPECT_TRUE(hooks::Ask(StoreServices::Get().UnlockedTurnTable));
    EXPECT_TRUE(hooks::Ask(StoreServices::Get().HaveTurnTableCount));
    checker->_actionButton->Click();
    Frames(2);
    EXPECT_NE(Wheel(), nullptr);
    EXPECT_FALSE(GuideManager::Instance().ShouldGuide(GuideTrigger::LEVEL_LIST)) << "the checker's guide never runs";
    // The action is registered even though it never asks to run, so the list is checked for its
    // presence apart from ShouldGuide.
    ASSERT_EQ(GuideManager::Instance().Actions(GuideTrigger::LEVEL_LIST).size(), 1u);
    EXPECT_EQ(GuideManager::Instance().Actions(GuideTrigger::LEVEL_LIST)[0]->Priority(), 2);

    TurnTableManager::CountTurnTable();
    TurnTableManager::CountTurnTable();
    EXPECT_FALSE(hooks::Ask(StoreServices::Get().HaveTurnTableCount));
    // The count was raised directly, without a spin, so the test posts the event that makes the
    // checker look at the count again.
    EventBus::Instance().PostEvent<>(Events::ID_TURN_TABLE_STATE);
    EXPECT_FALSE(object->activeSelf());
    engine::Object::Destroy(object);
    // Gives the destruction a frame to happen before the list of guide actions is read.
    Frames(1);
    EXPECT_TRUE(GuideManager::Instance().Actions(GuideTrigger::LEVEL_LIST).empty()) << "it leaves when destroyed";
}

TEST_F(TurnTableWindowTest, TheFreeSpinPaysAndItsRewardWindowClosesAtGetThenTheAdvertisedSpinClosesTheWheel) {
    DrawAlways(50); // free table: slot 3, 20 coins
    auto* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->goldText->text, "20");
    EXPECT_FALSE(Shown(wheel->adImage.Get())) << "no spin today: no badge";
    // The open wheel holds one layer over the level list; the end of this test expects it given
    // back.
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 1);
    const int gold = GameManager::Role()->GoldAmount();
    wheel->spineButton->Click();
    // Read with no frame in between: the click itself has to lock the button.
    EXPECT_FALSE(wheel->closeButton->interactable) << "no closing while it turns";
    SpinOut();
    EXPECT_EQ(GameManager::Role()->GoldAmount(), gold + 20);
    EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 1);
    UIGetRewardLogic* reward = RewardWindow();
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(reward->getRewardData->showRewardAni);
    reward->GetButton->Click();
    Frames(3);
    EXPECT_EQ(RewardWindow(), nullptr) << "the free spin's window closes at Get without flights";
    ASSERT_EQ(Wheel(), wheel);
    EXPECT_TRUE(Shown(wheel->adImage.Get())) << "the next spin takes an advertisement";
    EXPECT_TRUE(wheel->_checked);
    Frames(30);
    EXPECT_FLOAT_EQ(wheel->spineButton->gameObject()->localScale.x, 1.0f) << "the spin button scales back in";

    DrawAlways(95); // advertised table: slot 7, 100 coins
    // Has to be queued before the click, because the advertisement takes its answer from this
    // script. Without it the spin would go down the failure path.
    ui::WindowNeighbours::RewardScript::Push(true);
    wheel->spineButton->Click();
    EXPECT_TRUE(wheel->waiting);
    EXPECT_EQ(wheel->_adProgressText->text, "6");
    Frames(2);
    EXPECT_FALSE(wheel->waiting);
    SpinOut();
    // Both prizes on top of the starting gold: 20 from the free spin and 100 from the advertised
    // one.
    EXPECT_EQ(GameManager::Role()->GoldAmount(), gold + 120);
    EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 2);
    reward = RewardWindow();
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->getRewardData->showRewardAni);
    // Lets the wheel close at Get although this reward, unlike the free spin's, is shown with
    // flying coins that outlast it.
    EXPECT_TRUE(reward->getRewardData->closeEarly);
    reward->GetButton->Click();
    Frames(3);
    EXPECT_EQ(Wheel(), nullptr) << "the day's second spin closes the wheel at Get";
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 0);
    // One post over both spins: had the free spin posted as well, the count would be 2.
    EXPECT_EQ(std::count(posts.begin(), posts.end(), 40), 1) << "the button checks itself again";
    Frames(60 * 4); // the coins fly on and the reward window calls back into the wheel that went
    EXPECT_EQ(RewardWindow(), nullptr);
    // Compares the whole list, so an extra line such as a BugReport from the late callback fails
    // too. The last number of each coin line is the balance after the prize, and spin_1 and spin_2
    // carry the day's spin number.
    EXPECT_EQ(events,
              (std::vector<std::string>{"spin_pv", "spin_click", "coin_get spin_1 20 " + std::to_string(gold + 20),
                                        "spin_reward_click", "coin_get spin_2 100 " + std::to_string(gold + 120)}));
}

/// An int of the preference file as it is on disk now: what a process killed at this moment leaves.
std::optional<int> StoredInt(std::string_view key) {
    // Reads the file itself instead of asking PlayerPrefs, whose values in memory may be ahead of
    // the disk. An entry has the form {"entries": {"TurnTableCount": {"int": 1}}}.
    const auto bytes =
        engine::FileSystem::Default().ReadAll(engine::Application::persistentDataPath() / PlayerPrefs::FileName);
    if (!bytes) {
        return std::nullopt;
    }
    // The last argument turns parse exceptions off. Broken text then yields a discarded value,
    // which is no object and so ends as nullopt below.
    const auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!json.is_object() || !json.contains("entries")) {
        return std::nullopt;
    }
    const auto& entries = json["entries"];
    const auto entry = entries.find(std::string(key));
    // An entry stored as another type has no "int" member and reads as absent.
    if (entry == entries.end() || !entry->is_object() || !entry->contains("int")) {
        return std::nullopt;
    }
    return (*entry)["int"].get<int>();
}

TEST_F(TurnTableWindowTest, TheSpinAndItsPrizeReachTheDiskTogether) {
    DrawAlways(50); // free table: slot 3, 20 coins
    const int gold = GameManager::Role()->GoldAmount();
    // Puts a known state on disk before the spin, so that later changes to the file come from the
    // run being watched.
    ASSERT_TRUE(PlayerPrefs::Save());
    auto* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    wheel->spineButton->Click();
    bool paid = false;
    // One frame at a time, with the file read after each, so that a save of the count in one frame
    // and of the gold in a later one would be caught.
    for (int frame = 0; frame < 60 * 5; ++frame) {
        Frames(1);
        const bool counted = StoredInt("TurnTableCount").value_or(0) == 1;
        const bool granted = StoredInt(RoleComponent::KeyGoldAmount).value_or(0) == gold + 20;
        // Both false before the pay and both true after it are fine. A mixed pair would mean a
        // lost prize or a free extra spin after a restart.
        ASSERT_EQ(counted, granted) << "killed after frame " << frame << ": the spin and its prize, or neither";
        // Remembers that the pair was seen on disk. Without it, a run that never saved would
        // satisfy the equality in every frame.
        paid = paid || counted;
    }
    EXPECT_TRUE(paid);
    // Replaces the values in memory with those on disk, so the two checks below speak for the
    // file.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(RoleComponent::KeyGoldAmount, 0), gold + 20);
}

TEST_F(TurnTableWindowTest, AFailedSaveAfterASpinIsReportedAndKeepsBothForTheNextSave) {
    DrawAlways(10); // free table: slot 0, a bomb
    const int bombs = GameManager::Role()->BoomCount();
    ASSERT_TRUE(PlayerPrefs::Save());
    const auto file = engine::Application::persistentDataPath() / PlayerPrefs::FileName;
    // A folder where the file was: the save's rename onto it fails.
    std::filesystem::remove(file);
    // The child keeps the folder from being empty, so it cannot simply be replaced by the file.
    std::filesystem::create_directories(file / "in-the-way");
    // Forgets earlier failures, so that an outstanding one below stems from this spin.
    engine::SaveFailures::Clear();
    auto* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    wheel->spineButton->Click();
    SpinOut();
    // The prize is in memory even though the save failed; the player keeps it for this session.
    EXPECT_EQ(GameManager::Role()->BoomCount(), bombs + 1);
    EXPECT_TRUE(engine::SaveFailures::Outstanding(file)) << "the run's end reports it";
    std::filesystem::remove_all(file);
    ASSERT_TRUE(PlayerPrefs::Save());
    // A save that succeeds settles the failure recorded for the same path.
    EXPECT_FALSE(engine::SaveFailures::Outstanding(file));
    // The bomb and the count were not granted again after the failure, so finding them after a
    // reload shows that the second save wrote what memory had kept.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(RoleComponent::KeyBoomCount, 0), bombs + 1);
}

TEST_F(TurnTableWindowTest, APrizeThatIsNoRewardCountsNoSpin) {
    auto* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    const int gold = GameManager::Role()->GoldAmount();
    // Values outside the prizes on either side: -1 and the one after ROCKET.
    for (const int type : {-1, static_cast<int>(RewardType::ROCKET) + 1}) {
        SCOPED_TRACE(type);
        // Starts the paying coroutine directly, since neither table holds such a prize for a draw
        // to find.
        wheel->StartCoroutine(wheel->PayAfterTurn({0, 10, static_cast<RewardType>(type), 5}));
        // 1.5 s, longer than the second the coroutine waits before it pays.
        Frames(90);
        EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 0) << "no spin is kept without its prize";
        EXPECT_EQ(RewardWindow(), nullptr);
    }
    // Saved and read back to show that no count was left in memory waiting for the next save.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 0);
    EXPECT_EQ(GameManager::Role()->GoldAmount(), gold);
}

TEST_F(TurnTableWindowTest, TheAdvertisedSpinRetriesAfterAFirstFailureAndSpinsAnywayAfterASecondOnline) {
    // Uses up the free spin, so the wheel opens with the advertised one next.
    TurnTableManager::CountTurnTable();
    DrawAlways(10); // slot 0: a bomb
    auto* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(Shown(wheel->adImage.Get())) << "one spin used today: the badge shows at once";
    ASSERT_TRUE(wheel->_numberAddObj);
    wheel->spineButton->Click();
    EXPECT_TRUE(wheel->waiting);
    // Clicked while the answer is still pending; the wheel has to survive it so that the answer
    // finds its window.
    wheel->closeButton->Click();
    EXPECT_EQ(Wheel(), wheel) << "closing waits for the advertisement";
    Frames(2); // no advertisement to be had
    EXPECT_FALSE(wheel->waiting);
    EXPECT_EQ(std::count(posts.begin(), posts.end(), 36), 1) << "a toast";
    EXPECT_TRUE(wheel->_numberAddObj->activeSelf());
    // The player can try again on the same wheel, which remembers the first failure for the next
    // click.
    EXPECT_TRUE(wheel->spineButton->interactable);
    EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 1) << "nothing counted";

    const int bombs = GameManager::Role()->BoomCount();
    // No answer has been pushed this time either, so the advertisement fails again. Being online
    // is what turns this second failure into a spin.
    wheel->spineButton->Click();
    Frames(2);
    SpinOut();
    EXPECT_EQ(GameManager::Role()->BoomCount(), bombs + 1) << "a second failure online gives the spin";
    EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 2);
}

TEST_F(TurnTableWindowTest, OfflineEveryFailureOnlyToasts) {
    TurnTableManager::CountTurnTable();
    engine::Network::SetInternetReachability(engine::NetworkReachability::NotReachable);
    auto* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    // Goes past the second failure, the one that would give the spin when online.
    for (int i = 0; i < 3; ++i) {
        wheel->spineButton->Click();
        // Time for the failure to arrive and free the button for the next click.
        Frames(2);
    }
    EXPECT_EQ(std::count(posts.begin(), posts.end(), 36), 3);
    EXPECT_EQ(wheel->_state, UIBigTurnTableLogic::FlashState::IDLE);
    EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 1);
    // Reachability belongs to the process, not to the fixture, so it is put back for whatever runs
    // next.
    engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(TurnTableWindowTest, AnAdvertisementThatAnswersAfterTheWheelWentTouchesNothingOfIt) {
    TurnTableManager::CountTurnTable();
    auto* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    wheel->spineButton->Click();
    ASSERT_TRUE(wheel->waiting);
    // Destroyed at once, while the answer is pending. The pointer in wheel dangles from here on,
    // so the checks below look the window up anew.
    engine::Object::DestroyImmediate(wheel->gameObject()); // the map's scene went, say
    Frames(3);                                             // then the failed advertisement answers
    EXPECT_EQ(Wheel(), nullptr);
    // The callback notices that its wheel is gone and reports this instead of using it.
    EXPECT_NE(std::find(events.begin(), events.end(), "BugReport TurnTableComponent#SpineMoreReward#this"),
              events.end());
    EXPECT_EQ(std::count(posts.begin(), posts.end(), 36), 1) << "the failure still toasts";
    // Still the one counted at the start of the test.
    EXPECT_EQ(PlayerPrefs::GetInt("TurnTableCount", 0), 1);
}

TEST_F(TurnTableWindowTest, SlotThreeStopsAt135DegreesPlusQTurningBackTheWholeWay) {
    DrawAlways(50); // free table: slot 3
    auto* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    engine::SceneObject* table = wheel->table.Get();
    ASSERT_NE(table, nullptr);
    // Any angle other than zero would do: at 0 the quaternion's part q is 0 too, and its share in
    // the stopping angle would not show.
    table->localRotationZ = 30;
    const float q = table->rotationQuaternionZ();
    // A quaternion holds the sine of half the angle: 30 degrees give sin 15, about 0.2588, so the
    // wheel should stop near 135.26.
    EXPECT_NEAR(q, std::sin(15.0f * 3.14159265f / 180.0f), 1e-5);
    wheel->spineButton->Click();
    float last = table->rotationZ();
    bool decreasing = true;
    // 200 frames are about 3.33 s, just past the 3.15 s turn.
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        // The angle is compared without wrapping, as it runs on below zero. The small tolerance
        // forgives rounding, mainly when the wheel stands still.
        decreasing = decreasing && table->rotationZ() <= last + 1e-3f;
        last = table->rotationZ();
    }
    EXPECT_TRUE(decreasing);
    // 18 full turns back from 30 lie at -6450, and the wheel has to end beyond that.
    EXPECT_LT(last, 30.0f - 18 * 360.0f) << "about 19 turns back";
    // fmod keeps the sign of its first argument, so a negative angle needs one turn added. For
    // instance -6704.74 leaves -224.74, which becomes 135.26.
    float stop = std::fmod(last, 360.0f);
    if (stop < 0) {
        stop += 360.0f;
    }
    EXPECT_NEAR(stop, 135.0f + q, 1e-2);
}

TEST_F(TurnTableWindowTest, TheDrawnWheelStopsWithTheDrawnPrizeUnderThePointer) {
    const struct {
        int r;
        const char* label;
    } cases[] = {{10, "1 bomb"}, {28, "50 coins"}, {50, "20 coins"}, {99, "10 coins"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DrawAlways(c.r);
        // Wipes the count left by the previous case. Otherwise the second case would need an
        // advertisement and the third would find the day used up.
        PlayerPrefs::DeleteAll();
        auto* wheel = OpenWheel();
        ASSERT_NE(wheel, nullptr);
        wheel->spineButton->Click();
        // 4 s fall between the end of the turn at 3.15 s and the pay at 4.15 s, so no reward
        // window covers the wheel yet.
        Frames(60 * 4); // the turn has stopped, the prize not yet paid
        engine::SceneObject* window = wheel->gameObject();
        const int width = engine::Application::screenWidth();
        const int height = engine::Application::screenHeight();
        // Where the labels are drawn now: the one nearest the pointer names the prize.
        engine::SceneObject* mid = window->FindChild("UI_BigTurnTableAni")->FindChild("Mid");
        const std::optional<engine::Rect> pointer =
            engine::SceneDrawer::CanvasRect(*mid->FindChild("Pointer"), width, height);
        ASSERT_TRUE(pointer);
        std::string under;
        float nearest = 1e9f;
        // Searches all drawn graphics for the wheel's slot labels and keeps the one whose centre
        // is nearest the pointer's. This tests what the player sees, not the angle the code aimed
        // at.
        for (const auto& graphic : engine::SceneDrawer::LayoutUi(width, height)) {
            const auto* label = dynamic_cast<const engine::Text*>(graphic.graphic.Get());
            if (label == nullptr || !label->gameObject()->name().starts_with("Slot")) {
                continue;
            }
            // The pointer's rectangle is in canvas units and the labels' are in screen pixels, so
            // the pointer's centre is scaled before the two are compared. A pointer at x 100, 40
            // wide, at scale 1.5 has its centre at pixel 180.
            const float scale =
                engine::SceneDrawer::CanvasScale(*window->GetComponent<engine::Canvas>(), width, height);
            const float dx =
                graphic.screenRect.x + graphic.screenRect.width / 2 - (pointer->x + pointer->width / 2) * scale;
            const float dy =
                graphic.screenRect.y + graphic.screenRect.height / 2 - (pointer->y + pointer->height / 2) * scale;
            if (std::hypot(dx, dy) < nearest) {
                nearest = std::hypot(dx, dy);
                under = label->text;
            }
        }
        EXPECT_EQ(under, c.label);
        // Lets the prize be paid and its window open, so that the clean-up below closes that
        // window as well.
        SpinOut();
        // The names are copied first, because closing a window may change the map being walked.
        std::vector<std::string> open;
        for (const auto& [name, shown] : Manager().windows) {
            open.push_back(name);
        }
        for (const auto& name : open) {
            Manager().CloseWindow(name);
        }
        // A second for the windows to finish closing before the next case opens the wheel again.
        Frames(60);
    }
}

} // namespace
} // namespace game::progression::test
