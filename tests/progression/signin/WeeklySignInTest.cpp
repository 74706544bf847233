// The weekly sign-in: its days and week check, the guide's gates and the window's collect paths.
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/play/PlayServices.h"
#include "progression/rewards/UIGetRewardLogic.h"
#include "progression/signin/UIWeeklySignInDialogLogic.h"
#include "progression/signin/WeekSignGuideAction.h"
#include "progression/signin/WeekSignManager.h"
#include "store/game/StoreServices.h"
#include "tests/progression/ProgressionFixture.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace game::progression::test {
namespace {

using engine::PlayerPrefs;
using Rewards::RewardType;

// Checks the weekly sign-in from the calendar to the payout. The guide step decides whether a
// sign-in is due and opens the window; the window pays the day's reward, once or doubled after an
// ad, and marks today in a bit mask; the guide goes on when the reward window closes. These parts
// share the preferences "daysOfWeek", "lastWeekOfYear" and "OpenWeeklySignIn" and the static
// ignoreOnce, so tests set them up by hand. All dates come from a manual clock, which must be set
// before the code under test reads the day. Times are built here as UTC milliseconds, at noon
// unless told otherwise.
std::int64_t UtcMs(int y, unsigned m, unsigned d, int h = 12, int min = 0) {
    using namespace std::chrono;
    const sys_days date{year{y} / month{m} / day{d}};
    // Noon is 720 minutes, or 43,200,000 ms after midnight. The LL suffix makes the product 64
    // bits wide.
    return duration_cast<milliseconds>(date.time_since_epoch()).count() + (h * 60 + min) * 60'000LL;
}

// Writes analytics calls down as lines of text, so a test can compare both their order and their
// values. It does not own the list, which must outlive it.
struct Recorder final : IGameAnalytics {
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
};

std::vector<std::string> Listed(const GetRewardData& data) {
    std::vector<std::string> listed;
    for (const RewardList* node = data.taskRewards.get(); node != nullptr; node = node->Next.get()) {
        listed.push_back(std::to_string(static_cast<int>(node->Value.type)) + ":" + std::to_string(node->Value.count));
    }
    return listed;
}

// The default day needs care: 8 January is day 8 of the year, Thursday's bit in the mask is 8, and
// the player's level is 8 too. The tests below use all three.
struct WeeklySignInTest : ProgressionTest {
    std::vector<std::string> events;
    void SetUp() override {
        ProgressionTest::SetUp();
        Analytics::Install(std::make_unique<Recorder>(&events));
        // The scripted ad results are static, so they are cleared before and after a test to keep
        // leftovers out of the next one.
        ui::WindowNeighbours::RewardScript::Clear();
        SetNow(2026, 1, 8); // a Thursday
        // The lowest level at which the guide offers the sign-in; 7 is still refused.
        GameManager::Role()->SetTopestLevel(8);
    }
    void TearDown() override {
        // Takes the recorder out while the event list it points to still exists.
        Analytics::Install(nullptr);
        ui::WindowNeighbours::RewardScript::Clear();
        ProgressionTest::TearDown();
    }
    void SetNow(int y, unsigned m, unsigned d, int h = 12) { engine.ManualWall()->Set(UtcMs(y, m, d, h)); }
    // Opens the window the way the guide does. The step is a local that is gone on return, while
    // the completion comes later, so the caller's vector must outlive the window. If the window
    // does not open, the console's lines are added to the failure to show why.
    UIWeeklySignInDialogLogic* OpenByGuide(std::vector<bool>& completions) {
        WeekSignGuideAction action;
        action.StartGuide([&completions](bool ok) { completions.push_back(ok); }, {});
        Frames(2);
        auto* logic = Find<UIWeeklySignInDialogLogic>(ui::WindowUIConfig::UI_WeeklySignInDialog);
        if (logic == nullptr) {
            for (const auto& line : console.Lines()) {
                ADD_FAILURE() << line.text;
            }
        }
        return logic;
    }
    UIGetRewardLogic* RewardWindow() { return Find<UIGetRewardLogic>(ui::WindowUIConfig::UI_GetReward); }
};

TEST_F(WeeklySignInTest, ThursdaysFirstSignInPaysDayOneAndSetsThursdaysBit) {
    std::vector<bool> completions;
    auto* window = OpenByGuide(completions);
    ASSERT_NE(window, nullptr);
    // Opening alone records the day of the year, which stops a second offer on the same day.
    EXPECT_EQ(PlayerPrefs::GetInt("OpenWeeklySignIn", -1), 8);
    ASSERT_EQ(window->_dayComponents.size(), 7u);
    // Cells follow the number of sign-ins, not the weekday: a first sign-in on Thursday is still
    // "Day 1".
    EXPECT_TRUE(window->_dayComponents[0]->dayTag->activeSelf()) << "the first cell is today's";
    EXPECT_EQ(window->_dayComponents[0]->dayText->GetComponent<engine::Text>()->text, "Day 1");
    EXPECT_EQ(window->goldText5->text, "x60");
    const int gold = GameManager::Role()->GoldAmount();
    window->getButton->Click();
    Frames(2);
    // Thursday is day 4, so its bit is 1 << 3 = 8.
    EXPECT_EQ(PlayerPrefs::GetInt("daysOfWeek", 0), 8);
    EXPECT_EQ(GameManager::Role()->GoldAmount(), gold + 10);
    EXPECT_TRUE(WeekSignManager::SignedToday());
    // The store asks through its own hook and must get the same answer.
    EXPECT_TRUE(hooks::Ask(StoreServices::Get().SignedToday));
    UIGetRewardLogic* reward = RewardWindow();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(Listed(*reward->getRewardData), (std::vector<std::string>{"0:10"}));
    EXPECT_TRUE(completions.empty()) << "the guide completes when the reward window closes";
    reward->getRewardData->OnClose(true);
    // A repeated close must not complete the guide twice.
    reward->getRewardData->OnClose(true);
    EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(WeeklySignInTest, DoubledDaySevenPaysTwiceAndReportsTheUndoubledAmounts) {
    SetNow(2026, 1, 11); // Sunday, six days signed
    // 11 January lies in week 2. A different stored week would clear the mask as the window opens.
    PlayerPrefs::SetInt("lastWeekOfYear", 2);
    // Six low bits are Monday to Saturday, so this is the seventh sign-in, index 6.
    PlayerPrefs::SetInt("daysOfWeek", 0x3F);
    RoleComponent& role = *GameManager::Role();
    // Starting from zero makes the totals in the events equal to what this sign-in pays.
    role.SetGoldAmount(0);
    role.SetBoomCount(0);
    role.SetVLaserCount(0);
    std::vector<bool> completions;
    auto* window = OpenByGuide(completions);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_signIndex, 6);
    // The ad's result must be queued before the press that asks for it.
    ui::WindowNeighbours::RewardScript::Push(true);
    window->getMoreButton->Click();
    EXPECT_TRUE(window->running);
    EXPECT_FALSE(window->getButton->interactable);
    window->closeButton->Click(); // ignored while the ad is awaited
    EXPECT_TRUE(completions.empty());
    Frames(3);
    EXPECT_EQ(role.GoldAmount(), 200);
    EXPECT_EQ(role.VLaserCount(), 2);
    EXPECT_EQ(role.BoomCount(), 2);
    // Sunday adds 0x40 to 0x3F, which fills the week.
    EXPECT_EQ(PlayerPrefs::GetInt("daysOfWeek", 0), 0x7F);
    // A doubled reward is reported as two lines of the single amount, 1x and 2x, and both carry
    // the total after the whole payment: 100 and 100, each with 200.
    EXPECT_EQ(events, (std::vector<std::string>{"coin_get weekly_bonus_1x 100 200", "coin_get weekly_bonus_2x 100 200",
                                                "tool_get weekly_bonus_1x 2 1 2", "tool_get weekly_bonus_2x 2 1 2",
                                                "tool_get weekly_bonus_1x 4 1 2", "tool_get weekly_bonus_2x 4 1 2"}));
    UIGetRewardLogic* reward = RewardWindow();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(Listed(*reward->getRewardData), (std::vector<std::string>{"0:200", "2:2", "4:2"}))
        << "coins, bombs, rockets";
    reward->GetButton->Click();
    // Six seconds of frames let the reward window play out and close by itself.
    Frames(60 * 6);
    EXPECT_EQ(completions, std::vector<bool>{true});
}

// The first failure shows a toast, pays nothing and frees the buttons again. The second counts as
// watched: day one's 10 gold is paid twice, and no further toast appears.
TEST_F(WeeklySignInTest, AFailedAdLetsThePlayerRetryAndASecondOnlineFailurePaysDouble) {
    std::vector<bool> completions;
    auto* window = OpenByGuide(completions);
    ASSERT_NE(window, nullptr);
    const int gold = GameManager::Role()->GoldAmount();
    int toasts = 0;
    // Unregisters at the end of the test. It is declared after the counter its callback refers to,
    // so it is destroyed first.
    ScopedEventConnection toast =
        EventBus::Instance().Register<>(Events::ID_TOAST, EventCallback<>::From([&toasts] { ++toasts; }));
    ui::WindowNeighbours::RewardScript::Push(false);
    window->getMoreButton->Click();
    Frames(3);
    EXPECT_FALSE(window->running);
    EXPECT_TRUE(window->getButton->interactable);
    EXPECT_EQ(toasts, 1);
    EXPECT_EQ(GameManager::Role()->GoldAmount(), gold);
    ui::WindowNeighbours::RewardScript::Push(false);
    window->getMoreButton->Click();
    Frames(3);
    EXPECT_EQ(GameManager::Role()->GoldAmount(), gold + 20);
    EXPECT_EQ(toasts, 1);
}

// The text is the progress times six, rounded down: 0.99 gives 5.94 and shows "5", and only a full
// 1.0 shows "6".
TEST_F(WeeklySignInTest, TheWaitingTextCountsTheSixSeconds) {
    std::vector<bool> completions;
    auto* window = OpenByGuide(completions);
    ASSERT_NE(window, nullptr);
    for (const auto& [p, text] :
         std::vector<std::pair<float, std::string>>{{0.0f, "0"}, {0.5f, "3"}, {0.99f, "5"}, {1.0f, "6"}}) {
        window->OnProgress(p);
        EXPECT_EQ(window->_progressTex->text, text) << p;
        EXPECT_FLOAT_EQ(window->rewardProgress->fillAmount, p);
    }
    window->closeButton->Click();
    window->closeButton->Click();
    EXPECT_EQ(completions, std::vector<bool>{true});
    // Closing without signing in makes the guide skip its next offer.
    EXPECT_TRUE(WeekSignGuideAction::ignoreOnce);
}

// Checks the gates one by one. A refusal for a low level sets ignoreOnce itself, and a refusal
// because of ignoreOnce leaves it set, so only the return home from a level clears it.
TEST_F(WeeklySignInTest, ShouldGuideGates) {
    WeekSignGuideAction action;
    const int today = WeekSignManager::GetDayOfYear();
    const struct {
        const char* name;
        int topest;
        bool ignoreOnce;
        int openedDay;
        int mask;
        bool expected;
        bool ignoreAfter;
    } cases[] = {
        {"new player", 7, false, -1, 0, false, true},
        {"skipped once", 8, true, -1, 0, false, true},
        {"already opened today", 8, false, today, 0, false, false},
        {"signed today", 8, false, -1, 8, false, false},
        {"due", 8, false, -1, 0, true, false},
        {"due after another day", 20, false, today - 1, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::Role()->SetTopestLevel(c.topest);
        WeekSignGuideAction::ignoreOnce = c.ignoreOnce;
        PlayerPrefs::SetInt("OpenWeeklySignIn", c.openedDay);
        // Week 2 is the clock's week, so the masks in the table are kept and judged as they stand.
        PlayerPrefs::SetInt("lastWeekOfYear", 2);
        PlayerPrefs::SetInt("daysOfWeek", c.mask);
        EXPECT_EQ(action.ShouldGuide({}), c.expected);
        EXPECT_EQ(WeekSignGuideAction::ignoreOnce, c.ignoreAfter);
    }
    // A new week clears the signed days before the decision.
    WeekSignGuideAction::ignoreOnce = false;
    PlayerPrefs::SetInt("OpenWeeklySignIn", -1);
    PlayerPrefs::SetInt("lastWeekOfYear", 1);
    // This mask means "signed today" in the table above. With last week's number stored it is
    // stale, so it is dropped and the sign-in is due.
    PlayerPrefs::SetInt("daysOfWeek", 8);
    EXPECT_TRUE(action.ShouldGuide({}));
    EXPECT_FALSE(PlayerPrefs::HasKey("daysOfWeek"));
    EXPECT_EQ(PlayerPrefs::GetInt("lastWeekOfYear", 0), 2);
    // The return home from a level clears the skip.
    WeekSignGuideAction::ignoreOnce = true;
    hooks::Call(play::PlayServices::Get().ClearWeekSignIgnoreOnce);
    EXPECT_FALSE(WeekSignGuideAction::ignoreOnce);
}

// Weeks begin on Monday and also on 1 January, so the first week of 2026 has only four days. The
// mask is cleared when the stored week differs from the present one in either direction: on 6
// January, in week 2, a stored 3 clears it too.
TEST_F(WeeklySignInTest, TheWeekCheckStartsAWeekOnOneJanuaryAndOnAClockSetBack) {
    const struct {
        const char* name;
        int y;
        unsigned m, d;
        int storedWeek;
        bool cleared;
    } cases[] = {
        {"Wednesday 31 December is in the old year's last week", 2025, 12, 31, 53, false},
        {"Thursday 1 January starts week 1 mid-week", 2026, 1, 1, 53, true},
        {"Sunday 4 January is still week 1", 2026, 1, 4, 1, false},
        {"Monday 5 January starts week 2", 2026, 1, 5, 1, true},
        {"a clock set back a week", 2026, 1, 6, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(c.y, c.m, c.d);
        PlayerPrefs::SetInt("lastWeekOfYear", c.storedWeek);
        PlayerPrefs::SetInt("daysOfWeek", 3);
        WeekSignManager::CheckWeek();
        EXPECT_EQ(PlayerPrefs::HasKey("daysOfWeek"), !c.cleared);
    }
}

TEST_F(WeeklySignInTest, DaysAndDamagedMasks) {
    EXPECT_EQ(WeekSignManager::GetDayOfWeek(), 4);
    // The flag is 1 << (day - 1) for days 1 to 7. Days outside that range give 0, which marks
    // nothing.
    for (const auto& [day, flag] : std::vector<std::pair<int, int>>{{1, 1}, {4, 8}, {6, 32}, {7, 64}, {0, 0}, {8, 0}}) {
        EXPECT_EQ(WeekSignManager::DayOfWeekFlag(day), flag) << day;
    }
    // Only the low seven bits count: 0x15 has three of them set, -1 has all seven, and in 0x180 |
    // 3 the two high bits are ignored, which leaves 2.
    for (const auto& [mask, count] :
         std::vector<std::pair<int, int>>{{0, 0}, {0x7F, 7}, {0x15, 3}, {-1, 7}, {0x180 | 3, 2}}) {
        PlayerPrefs::SetInt("daysOfWeek", mask);
        EXPECT_EQ(WeekSignManager::CalculateSignCount(), count) << mask;
    }
    EXPECT_EQ(WeekSignManager::GetReward(2)->Count(), 2);
    // Rewards are indexed from 0 to 6, so 7 is one past the last day.
    EXPECT_THROW(WeekSignManager::GetReward(7), std::out_of_range);
}

} // namespace
} // namespace game::progression::test
