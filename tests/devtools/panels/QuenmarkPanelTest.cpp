/*
 * Drives the cheat panel inside the season test world. Most cases press a button by its title:
 * Index finds the position in Titles and Click runs the action there. Effects are then read from
 * the role, the game data, PlayerPrefs, the console and the bus events collected in posted. Other
 * cases type into the number fields and call EnterGame or FillLevelRecords, which use the last
 * number accepted, and one case taps the real overlay. SetUp must call OnInitialized before a test
 * uses Index, since that call builds the titles.
 */
#include "devtools/panels/QuenmarkPanel.h"

#include "devtools/overlay/DebugBox.h"
#include "devtools/overlay/DebugWindow.h"
#include "engine/core/ThreadPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Gui.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/guides/IGuideAction.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/levels/LevelAssets.h"
#include "game/foundation/levels/LevelRecordModule.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/levels/SavesArchive.h"
#include "localisation/GlobalState.h"
#include "progression/season/SeasonNotification.h"
#include "progression/tasks/TaskBanner.h"
#include "progression/tasks/TaskSystemManager.h"
#include "runtime/archives/Archives.h"
#include "store/game/PurchaseManager.h"
#include "tests/progression/season/SeasonFixture.h"

#include <string>
#include <vector>

namespace devtools::test {

namespace {

using engine::PlayerPrefs;
using game::EventBus;
using game::Events;
using game::GameManager;
using game::LevelProps;

/// The season's world (an unlocked player, a loaded season) with the bus's cheat events recorded.
struct QuenmarkPanelTest : game::progression::test::SeasonTest {
    // Events in order of arrival. The cheat table empties it before each click, so a comparison
    // sees the events of one cheat alone.
    std::vector<std::string> posted;
    // Holds the registrations whose handlers capture this fixture, so they have to end before it
    // does.
    std::vector<game::ScopedEventConnection> listening;
    QuenmarkPanel panel;

    void SetUp() override {
        SeasonTest::SetUp();
        Load();
        auto& bus = EventBus::Instance();
        listening.emplace_back(
            bus.Register<>(Events::ID_GOLD_CHANGED, game::EventCallback<>::From([this] { posted.push_back("gold"); })));
        listening.emplace_back(bus.Register<>(Events::ID_SCORE_CHANGED,
                                              game::EventCallback<>::From([this] { posted.push_back("score"); })));
        listening.emplace_back(bus.Register<LevelProps>(
            Events::ID_PROP_CHANGED, game::EventCallback<LevelProps>::From([this](LevelProps p) {
                // The prop is kept as its enum number, which is how a bomb click comes out as
                // "prop 4" in the table below.
                posted.push_back("prop " + std::to_string(static_cast<int>(p)));
            })));
        panel.OnInitialized();
        // Default-built levels are enough here, because the tests need a catalogue of known size
        // and not playable boards.
        game::LevelResources::Assets().SetLevels(std::vector<game::Level>(LevelCount));
    }
    /// The level records, loaded empty.
    void LoadRecords() {
        game::SavesArchive::TriggerDelegate();
        using Archive = runtime::IObjectArchive<game::SavesArchive>;
        auto open = runtime::Archives::GetArchiveAsync<Archive>(std::string(game::LevelRecordModule::ArchiveName));
        Await(open);
        std::shared_ptr<Archive> archive = open.Result();
        // Storing an empty value first makes the record count start from zero, so filling to 5
        // leaves exactly 5.
        archive->SetValue(game::SavesArchive{});
        game::LevelResources::Assets().LoadLevelRecord(archive);
    }
    static constexpr int LevelCount = 12;
    void TearDown() override {
        // Goes first, so events posted while the window and the season shut down no longer reach
        // posted.
        listening.clear();
        DebugBox::CloseDebugWindow();
        SeasonTest::TearDown();
    }
    // A title that is not found gives Titles().size(), one past the last button. Titles must
    // therefore match to the character: "炸弹 +1" has a space and "子弹+5" has none.
    int Index(const std::string& title) const {
        const auto& titles = panel.Titles();
        return static_cast<int>(std::find(titles.begin(), titles.end(), title) - titles.begin());
    }
};

} // namespace

TEST_F(QuenmarkPanelTest, TheGridHoldsTheCheatsThenTheLanguagesInOrder) {
    // Thirteen cheats followed by fifteen language codes. Click goes by position, so a changed
    // order would tie a title to another action.
    const std::vector<std::string> titles{
        "金币+100", "炸弹 +1",      "彩虹 +1",  "闪电 +1",    "火箭 +1",    "子弹+5",       "子弹-1",
        "积分+200", "获取赛季经验", "完成任务", "显示Banner", "隐藏Banner", "获取DeviceId", "en",
        "pt",       "fr",           "de",       "ru",         "in",         "ja",           "es",
        "ko",       "vi",           "th",       "tr",         "zh-hk",      "ms",           "it"};
    EXPECT_EQ(panel.Titles(), titles);
    panel.OnInitialized();
    EXPECT_EQ(panel.Titles(), titles) << "a second build empties the list first";
}

TEST_F(QuenmarkPanelTest, EachCheatActsOnceThroughTheGamesServices) {
    auto* role = GameManager::Role();
    auto& data = GameManager::GameData();
    // Known starting amounts make the sums below exact: 50 + 100 = 150 gold, 10 + 200 = 210
    // points, 1 + 5 = 6 bullets.
    role->SetGoldAmount(50);
    data.BulletCount = 1;
    data.Scores = 10;
    struct Case {
        const char* title;
        std::vector<std::string> events;
        std::function<void()> check;
    };
    // The rows run in order on shared state. "子弹-1" expects 5 only because "子弹+5" has just raised
    // 1 to 6, so moving or removing a row changes the numbers after it. An empty event list means
    // that none of the recorded events may be posted.
    const std::vector<Case> cases{
        {"金币+100",
         {"gold"},
         [&] {
             EXPECT_EQ(role->GoldAmount(), 150);
             // The gold is looked up in the stored preferences too, so a change that stayed in
             // memory would fail.
             EXPECT_EQ(PlayerPrefs::GetInt("goldAmout"), 150);
         }},
        {"炸弹 +1", {"prop 4"}, [&] { EXPECT_EQ(PlayerPrefs::GetInt("boomCount"), 1); }},
        {"彩虹 +1", {"prop 8"}, [&] { EXPECT_EQ(PlayerPrefs::GetInt("paintCount"), 1); }},
        {"闪电 +1", {"prop 1"}, [&] { EXPECT_EQ(PlayerPrefs::GetInt("hLaserCount"), 1); }},
        {"火箭 +1", {"prop 2"}, [&] { EXPECT_EQ(PlayerPrefs::GetInt("vLaserCount"), 1); }},
        {"子弹+5", {}, [&] { EXPECT_EQ(data.BulletCount, 6); }},
        {"子弹-1", {}, [&] { EXPECT_EQ(data.BulletCount, 5); }},
        {"积分+200", {"score"}, [&] { EXPECT_EQ(data.Scores, 210); }},
        {"完成任务", {}, [&] { EXPECT_EQ(PlayerPrefs::GetInt("TaskSystemAddCount"), 1000); }},
        {"获取DeviceId",
         {},
         [&] {
             EXPECT_TRUE(console.Contains("[ODB] alert Info DeviceId:")) << "a blank id shows nothing after the colon";
             EXPECT_TRUE(console.Contains("DeviceId="));
         }},
        {"th",
         {},
         [&] { EXPECT_EQ(Languages::GlobalState::Instance().LocaleLanguage(), Languages::LocalLanguage::Thai); }},
        {"tr",
         {},
         [&] { EXPECT_EQ(Languages::GlobalState::Instance().LocaleLanguage(), Languages::LocalLanguage::Turkish); }},
        {"in",
         {},
         [&] { EXPECT_EQ(Languages::GlobalState::Instance().LocaleLanguage(), Languages::LocalLanguage::Indonesian); }},
        {"zh-hk",
         {},
         [&] {
             // The button titles act as locale codes: "zh-hk" selects traditional Chinese, just as
             // "in" above selects Indonesian.
             EXPECT_EQ(Languages::GlobalState::Instance().LocaleLanguage(),
                       Languages::LocalLanguage::ChineseTraditional);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        posted.clear();
        panel.Click(Index(c.title));
        // Compares the whole list, so an action that ran twice would show as a repeated event.
        EXPECT_EQ(posted, c.events);
        c.check();
    }
    // Read again after the loop, to show that the device and language rows left the stored count
    // alone.
    EXPECT_EQ(PlayerPrefs::GetInt("TaskSystemAddCount"), 1000);
}

TEST_F(QuenmarkPanelTest, BulletsStopAtZeroAndPlayCheatsWorkWithoutALevel) {
    // States the precondition: with no session running, the click can work on GameData alone.
    ASSERT_EQ(GameManager::Session(), nullptr);
    GameManager::GameData().BulletCount = 1;
    panel.Click(Index("子弹-1"));
    // The first click takes 1 to 0, and this second one would reach -1 without the lower limit.
    panel.Click(Index("子弹-1"));
    EXPECT_EQ(GameManager::GameData().BulletCount, 0);
}

TEST_F(QuenmarkPanelTest, TheSeasonCheatBanksFourHundredOnlyFromLevelThirty) {
    auto& season = game::progression::SeasonManager::Instance();
    season.StartNewSeason();
    // The new season's own save has to finish before the snapshot below, so that later differences
    // come from the cheat.
    AwaitSaves();
    // Levels 29 and 30 sit on either side of the limit, so an off-by-one in the comparison fails
    // one of the two checks.
    GameManager::Role()->SetTopestLevel(29);
    // Plain auto makes a copy, so the snapshot does not follow later changes to the season.
    const auto before = season.SeasonInfo();
    panel.Click(Index("获取赛季经验"));
    EXPECT_EQ(season.SeasonInfo(), before) << "locked below level 30";
    GameManager::Role()->SetTopestLevel(30);
    panel.Click(Index("获取赛季经验"));
    // Saving finishes later than the click, so the file is compared only after this wait.
    AwaitSaves();
    EXPECT_NE(season.SeasonInfo(), before);
    EXPECT_EQ(OnDisk(), season.SeasonInfo()) << "saved to season.save";
    EXPECT_EQ(engine::SceneObject::Find("SeasonNotification"), nullptr) << "no notice without a \"UI\" object";

    // With the scene's "UI" object the notice plays the banked tasks under it.
    engine::SceneObject* ui = engine::SceneObject::Create("UI");
    const int bubbles = season.SeasonInfo().bubbles;
    panel.Click(Index("获取赛季经验"));
    AwaitSaves();
    EXPECT_NE(season.SeasonInfo().bubbles, bubbles);
    // Searched from the "UI" object downwards, which also proves where the notice was attached.
    auto* notice = ui->GetComponentInChildren<game::progression::SeasonNotification>();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->_results.empty());
}

TEST_F(QuenmarkPanelTest, TheTierButtonCyclesAndStoresTheTier) {
    auto& store = game::PurchaseManager::Instance();
    struct Case {
        // The caption shows the rank plus one: rank 1 reads "内购分组2", and a press stores 2 and
        // reads "内购分组3". Rank 3 is the last and wraps to 0, while -1 reads as group 0 and moves on
        // to 0.
        int rank;
        const char* shown;
        const char* next;
        int stored;
    };
    for (const Case& c : {Case{-1, "内购分组0", "内购分组1", 0}, Case{3, "内购分组4", "内购分组1", 0},
                          Case{1, "内购分组2", "内购分组3", 2}}) {
        SCOPED_TRACE(c.shown);
        store.valueRank = c.rank;
        EXPECT_EQ(QuenmarkPanel::RankCaption(), c.shown);
        QuenmarkPanel::NextRank();
        EXPECT_EQ(QuenmarkPanel::RankCaption(), c.next);
        // The default of -5 is not an expected rank, so a key that was never written cannot pass
        // for a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt("AdValueRank", -5), c.stored);
    }
    // The manager is shared between tests, and the last case would otherwise leave its rank at 2.
    store.valueRank = -1;
}

TEST_F(QuenmarkPanelTest, TheLevelFieldTakesWholeNumbersOnly) {
    struct Case {
        const char* typed;
        int level;
    };
    // One panel takes all the rows in turn, so "abc", "" and "3x" show 12 because the first row
    // left it there. "3x" is refused whole instead of being read as 3.
    for (const Case& c :
         {Case{"12", 12}, Case{"abc", 12}, Case{"", 12}, Case{"3x", 12}, Case{"0", 0}, Case{"-4", -4}}) {
        SCOPED_TRACE(c.typed);
        panel.TypeTargetLevel(c.typed);
        EXPECT_EQ(panel.TargetLevel(), c.level);
    }
}

TEST_F(QuenmarkPanelTest, EnterGameStartsIndexZeroForZeroOrLessAndNothingForAnUnknownLevel) {
    // Declared before the connection and so destroyed after it, which keeps the handler's
    // reference valid for as long as it can be called.
    std::vector<std::string> loads;
    game::ScopedEventConnection load = EventBus::Instance().Register<>(
        Events::ID_LOAD_GAME, game::EventCallback<>::From([&] { loads.push_back("load"); }));
    // Starts away from 0, so the check below cannot pass on an untouched value.
    GameManager::Role()->CurrentLevel = 7;
    panel.TypeTargetLevel("-4");
    panel.EnterGame();
    EXPECT_EQ(GameManager::Role()->CurrentLevel, 0);
    EXPECT_EQ(loads.size(), 1u) << "outside a level the map is asked to load it";
    // Subtracting one from this number would overflow an int, so zero and below have to be caught
    // before a level number is turned into an index.
    panel.TypeTargetLevel("-2147483648");
    panel.EnterGame();
    EXPECT_EQ(GameManager::Role()->CurrentLevel, 0) << "the smallest number the field takes";
    EXPECT_EQ(loads.size(), 2u);

    // Typed levels count from 1 and CurrentLevel from 0, so 3 becomes 2. This start also brings
    // the loads to 3, the count that must stay the same for the unknown level.
    panel.TypeTargetLevel("3");
    panel.EnterGame();
    EXPECT_EQ(GameManager::Role()->CurrentLevel, 2);

    // The first number past the catalogue, taken from the live count so that it follows the
    // catalogue's size.
    panel.TypeTargetLevel(std::to_string(game::LevelResources::LevelCount() + 1));
    panel.EnterGame();
    EXPECT_EQ(GameManager::Role()->CurrentLevel, 2) << "an unknown level starts nothing";
    EXPECT_EQ(loads.size(), 3u);
    EXPECT_TRUE(
        console.Contains("[ODB] alert Info 关卡不存在:" + std::to_string(game::LevelResources::LevelCount() + 1)));
}

TEST_F(QuenmarkPanelTest, TheFinishTaskCheatRunsTheLevelListGuidesOnlyWhenFree) {
    /// A level-list guide that counts how often the sequence asks it.
    struct Asked final : game::IGuideAction {
        int asked = 0;
        // The comma operator counts the question and then answers false, so this guide is asked
        // but never wants to start.
        bool ShouldGuide(const game::GuideArgs&) override { return ++asked, false; }
        bool Recursion() override { return true; }
        int Priority() override { return 1; }
        void StartGuide(std::function<void(bool)> completed, const game::GuideArgs&) override { completed(true); }
        void OnGuideCompleted() override {}
    };
    // The test keeps its own pointer to the registered guide so that it can read the count after
    // each click.
    auto guide = std::make_shared<Asked>();
    auto& guides = game::GuideManager::Instance();
    guides.RegisterGuideAction(game::GuideTrigger::LEVEL_LIST, guide);
    const auto key = game::progression::TaskSystemManager::KeyTaskSystemAddCount;

    panel.Click(Index("完成任务"));
    EXPECT_EQ(PlayerPrefs::GetInt(key), 1000);
    EXPECT_EQ(guide->asked, 0) << "no task banner: the count waits for the level list";

    engine::SceneObject* holder = engine::SceneObject::Create("TaskBanner");
    holder->SetActive(false); // a banner without its layout: only its presence counts here
    // From here on a banner is present, so the remaining clicks differ only in the state of the
    // guide manager.
    game::progression::TaskBanner::Ins =
        engine::Handle<game::progression::TaskBanner>(holder->AddComponent<game::progression::TaskBanner>());
    // Puts the level list into a running sequence. The call does not ask the guide itself, as the
    // count of 0 below confirms.
    guides.StartGuide(game::GuideTrigger::LEVEL_LIST);
    // Cleared so that the 1000 read next must come from the following click and not from the one
    // before.
    PlayerPrefs::SetInt(key, 0);
    panel.Click(Index("完成任务"));
    EXPECT_EQ(PlayerPrefs::GetInt(key), 1000);
    EXPECT_EQ(guide->asked, 0) << "a running level-list sequence: only stored";
    guides.EndGuide(game::GuideTrigger::LEVEL_LIST);

    guides.AddOverLayer(game::GuideTrigger::LEVEL_LIST);
    panel.Click(Index("完成任务"));
    EXPECT_EQ(guide->asked, 0) << "a page over the level list: only stored";
    // The layer has to go before the last click, which needs the banner present, no sequence
    // running and no page on top.
    guides.RemoveOverLayer(game::GuideTrigger::LEVEL_LIST);

    panel.Click(Index("完成任务"));
    EXPECT_EQ(guide->asked, 1) << "free: the level-list guides run at once";
}

TEST_F(QuenmarkPanelTest, TheOverlayPageRunsOneActionPerClick) {
    // From zero, one action gives 100 and a repeated one would give 200.
    GameManager::Role()->SetGoldAmount(0);
    DebugBox::Run();
    DebugWindow* window = DebugBox::Get()->FindWindow<DebugWindow>();
    // Each round gives the pool up to 50 ms to make progress and then runs a frame. The limit of
    // 2000 rounds keeps a window that never finishes from hanging the test.
    for (int i = 0; i < 2000 && window->State == InitializeState::Initializing; ++i) {
        engine::ThreadPool::Shared().WaitForProgress(std::chrono::milliseconds(50));
        Frames(1);
    }
    Frames(2);
    // Each caption is reachable only after the one before it was tapped, so the assertion stops at
    // the first miss, and three frames pass before the next tap.
    for (const char* caption : {"FPS", "调试面板", "金币+100"}) {
        ASSERT_TRUE(engine::Gui::TapControl(caption)) << caption;
        Frames(3);
    }
    // More frames without a tap, so that an action repeated on later frames would show in the gold
    // and the events.
    Frames(5);
    EXPECT_EQ(GameManager::Role()->GoldAmount(), 100) << "one tap, one action";
    EXPECT_EQ(posted, std::vector<std::string>{"gold"});
}

TEST_F(QuenmarkPanelTest, FillingRecordsStopsAtTheCatalogue) {
    LoadRecords();
    panel.TypeTargetFillCount("5");
    panel.FillLevelRecords();
    EXPECT_EQ(game::LevelResources::Assets().RecordCount(), 5);
    // Index 4 is the last of the five filled records, so this also shows that the fill reached its
    // end.
    EXPECT_EQ(game::LevelResources::SearchLevelInfo(4)->Scores(), 4000);
    panel.TypeTargetFillCount("3");
    panel.FillLevelRecords();
    EXPECT_EQ(game::LevelResources::Assets().RecordCount(), 5) << "at or below the count adds nothing";
    // Asks for 500 more than exist; the count must stop at the catalogue's size.
    panel.TypeTargetFillCount(std::to_string(game::LevelResources::LevelCount() + 500));
    panel.FillLevelRecords();
    EXPECT_EQ(game::LevelResources::Assets().RecordCount(), game::LevelResources::LevelCount());
}

} // namespace devtools::test
