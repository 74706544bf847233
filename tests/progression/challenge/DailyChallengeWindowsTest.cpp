// The daily challenge's start window and its two level-list steps.
#include "engine/core/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/Level.h"
#include "progression/challenge/DailyChallengeGuideActions.h"
#include "progression/challenge/DailyChallengeManager.h"
#include "progression/challenge/UIDailyChallengeDialogLogic.h"
#include "progression/challenge/UIDailyChallengeStartLogic.h"
#include "progression/rewards/UIGetBoxTaskLogic.h"
#include "tests/progression/tasks/TaskFixture.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace game::progression::test {
namespace {

using M = DailyChallengeManager;
using Calendar = DailyChallengeCalendarAction;

// Runs the guide steps and their windows on a catalogue of 25 blank levels, with the role at a
// level where the challenge is offered. The answers passed to the completion callback are
// collected in order, so a test can tell one call from two.
struct DailyChallengeWindowsTest : TaskTest {
    std::vector<Level> savedAssets;
    std::vector<bool> completions;
    void SetUp() override {
        TaskTest::SetUp();
        savedAssets = CoinLevelManager::Ins().Assets;
        CoinLevelManager::Ins().Assets.assign(25, Level{});
        // 13 is enough for both guide steps; the tests below show that they refuse at 12.
        GameManager::Role()->SetTopestLevel(13);
    }
    void TearDown() override {
        CoinLevelManager::Ins().Assets = savedAssets;
        TaskTest::TearDown();
    }
    std::function<void(bool)> Completion() {
        // The callback writes into this fixture, so it must not be called after the test has
        // ended.
        return [this](bool ok) { completions.push_back(ok); };
    }
    // Lists the sent events whose name begins with the prefix, in the order of sending, as the
    // name followed by its parameters. The prefix "daily_challenge_popup" therefore catches both
    // the showing and the answer.
    std::vector<std::string> Events(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& sent : analysis.Sent()) {
            if (sent.event.EventName.rfind(prefix, 0) != 0) {
                continue;
            }
            std::string text = sent.event.EventName;
            for (const auto& p : sent.event.Parameters) {
                text += " " + p.ToString();
            }
            found.push_back(text);
        }
        return found;
    }
};

TEST_F(DailyChallengeWindowsTest, TheStartWindowIsOfferedOncePerProcessWhileTodayIsOpen) {
    SetLocal(2024, 4, 12);
    DailyChallengeDialogAction action;
    GameManager::Role()->SetTopestLevel(12);
    EXPECT_FALSE(action.ShouldGuide({}));
    GameManager::Role()->SetTopestLevel(13);
    // Today is already won, so nothing is offered. The refusal must not use up the one offer of
    // the process.
    M::GetMonthData(2024, 4).DayList = {12};
    EXPECT_FALSE(action.ShouldGuide({}));
    EXPECT_TRUE(M::ShouldShowDailyDialog) << "a later day of the same process may still offer it";
    M::GetMonthData(2024, 4).DayList = {11};
    // Asking is what uses up the offer: no window is opened between the two calls, and the second
    // already refuses.
    EXPECT_TRUE(action.ShouldGuide({}));
    EXPECT_FALSE(action.ShouldGuide({})) << "once per process, even when it was not played";
}

TEST_F(DailyChallengeWindowsTest, ClosingTheStartWindowLetsTheSequenceGoOn) {
    SetLocal(2024, 4, 12);
    DailyChallengeDialogAction action;
    action.StartGuide(Completion(), {});
    Frames(2);
    auto* window = Find<UIDailyChallengeStartLogic>(ui::WindowUIConfig::UI_DailyChallengeStart);
    ASSERT_NE(window, nullptr);
    // The answer that costs the player nothing is the close button here.
    EXPECT_EQ(window->PayingNothingAnswer().control, window->closeBtn->gameObject());
    window->closeBtn->Click();
    Frames(2);
    // Exactly one entry: the step reports its end once.
    EXPECT_EQ(completions, std::vector<bool>{true});
    // True lets the guide sequence carry on after the window was closed; the start button leads to
    // false instead.
    EXPECT_TRUE(action.Recursion());
    EXPECT_TRUE(M::OpenLevelDialogGuide);
    EXPECT_EQ(Find<UIDailyChallengeStartLogic>(ui::WindowUIConfig::UI_DailyChallengeStart), nullptr);
    // The answer is reported as 0 for closing; starting the game reports 1.
    EXPECT_EQ(Events("daily_challenge_popup"),
              (std::vector<std::string>{"daily_challenge_popup_pv popup_times:1", "daily_challenge_popup_done how:0"}));
}

TEST_F(DailyChallengeWindowsTest, StartingPlaysTodayEvenWithOlderDaysOpenAndEndsTheSequence) {
    SetLocal(2024, 4, 12);
    // Two wins in all lead to entry 2, which is the level 1000002 expected below.
    M::dailyChallengeCompleteData.completeAllCount = 2;
    // The count stands at 1 for the 12th, so this showing is reported as the second.
    engine::PlayerPrefs::SetString(M::KeyShowCount, "12#1"); // a launch earlier today
    DailyChallengeDialogAction action;
    action.StartGuide(Completion(), {});
    Frames(2);
    auto* window = Find<UIDailyChallengeStartLogic>(ui::WindowUIConfig::UI_DailyChallengeStart);
    ASSERT_NE(window, nullptr);
    window->startBtn->Click();
    // If this tap still worked, there would be a second completion and an answer of 0 after the 1.
    window->closeBtn->Click(); // a second tap on the way out does nothing
    Frames(2);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(action.Recursion());
    // No day of April is won, so the 11th and those before it are open too; the window still picks
    // today.
    EXPECT_EQ(M::Year, 2024);
    EXPECT_EQ(M::Month, 4);
    EXPECT_EQ(M::Day, 12);
    EXPECT_EQ(*M::MonthStr, "APR");
    EXPECT_EQ(GameManager::Role()->CurrentLevel, 1000002);
    EXPECT_EQ(Events("daily_challenge_popup"),
              (std::vector<std::string>{"daily_challenge_popup_pv popup_times:2", "daily_challenge_popup_done how:1"}));
    // No date is set here: the completion uses the one the start button chose, and so files the
    // 12th.
    M::CompleteDailyChallenge();
    EXPECT_EQ(M::GetMonthData(2024, 4).DayList, std::vector<std::int32_t>{12});
}

TEST_F(DailyChallengeWindowsTest, TheCalendarStepReadsTheWonDayOfThisMonth) {
    // The stored text is the month of the win, the month of the day and the day. On 12 April
    // "4#4#12" is celebrated and the calendar closes itself, because the day is today; "4#4#10"
    // and "4#3#31" are celebrated as well, but the calendar stays open. Text that does not split
    // into three numbers is cleared, as is 99999999999, which does not fit an int.
    struct Case {
        const char* stored;
        int topLevel;
        bool openAfterPlay;
        bool should;
        int month, day;
        bool selfclose;
        const char* left; // the key afterwards
    } cases[] = {
        {"4#4#12", 13, false, true, 4, 12, true, ""},
        {"4#4#10", 13, false, true, 4, 10, false, ""},
        {"4#3#31", 13, false, true, 3, 31, false, ""},
        {"3#3#31", 13, false, false, 0, 0, false, "3#3#31"}, // won last month: kept for the next win
        {"4#4#12", 12, false, false, 0, 0, false, "4#4#12"},
        {"3#3#31", 13, true, true, 0, 0, false, "3#3#31"}, // a missed day was played: no celebration
        {"", 13, false, false, 0, 0, false, ""},
        {"4#4", 13, true, true, 0, 0, false, ""}, // malformed: cleared, not celebrated
        {"4#4#12#1", 13, false, false, 0, 0, false, ""},
        {"4#x#12", 13, false, false, 0, 0, false, ""},
        {"4#4#99999999999", 13, false, false, 0, 0, false, ""},
    };
    SetLocal(2024, 4, 12);
    for (const Case& c : cases) {
        // The celebrated day is static, so a row that sets nothing would otherwise show the day of
        // the row before.
        Calendar::month = Calendar::day = 0;
        engine::PlayerPrefs::SetString(M::KeyCalendarGuide, c.stored);
        GameManager::Role()->SetTopestLevel(c.topLevel);
        // This flag alone is enough to run the step, even with nothing to celebrate.
        M::OpenDailyChallengeDialog = c.openAfterPlay;
        Calendar action;
        EXPECT_EQ(action.ShouldGuide({}), c.should) << c.stored;
        // The guide mark is set exactly in the rows that name a day to celebrate.
        EXPECT_EQ(Calendar::isGuide, c.month != 0) << c.stored;
        EXPECT_EQ(Calendar::month, c.month) << c.stored;
        EXPECT_EQ(Calendar::day, c.day) << c.stored;
        // The key is cleared while the step is being asked, before it starts. It stays when the
        // win belongs to another month or the level is too low.
        EXPECT_EQ(engine::PlayerPrefs::GetString(M::KeyCalendarGuide), c.left) << c.stored;
        if (c.should) {
            // Raised beforehand so that the check below can see the start of the step lower it.
            M::OpenLevelDialogGuide = true;
            action.StartGuide(Completion(), {});
            EXPECT_EQ(Calendar::selfclose, c.selfclose) << c.stored;
            EXPECT_FALSE(M::OpenDailyChallengeDialog);
            EXPECT_FALSE(M::OpenLevelDialogGuide);
            // Removes the calendar this row opened, so the next row starts without one.
            ui::WindowUIManager::ResetForTests();
        }
    }
}

TEST_F(DailyChallengeWindowsTest, AWinOnTheLastOfJanuaryIsNotCelebratedOnTheFirstOfFebruary) {
    SetLocal(2024, 1, 31);
    M::SetChallengeDate({2024, 1, 31});
    M::CompleteDailyChallenge();
    // The month changes between the win and the question. The key says month 1 and the clock says
    // 2, so the step refuses and leaves the key as it was.
    SetLocal(2024, 2, 1);
    Calendar action;
    EXPECT_FALSE(action.ShouldGuide({}));
    EXPECT_EQ(engine::PlayerPrefs::GetString(M::KeyCalendarGuide), "1#1#31");
}

} // namespace
} // namespace game::progression::test

namespace game::progression::test {
namespace {

// Adds what the calendar tests share: opening the window with a close callback, waiting in
// seconds, and reading which parts are shown.
struct CalendarWindowTest : DailyChallengeWindowsTest {
    // Counts 60 frames to the second and adds one, so that a timer ending exactly on the last
    // frame has run out: 2 s become 121 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f) + 1); }
    UIDailyChallengeDialogLogic* OpenCalendar(std::function<void(bool)> onClose = nullptr) {
        auto data = std::make_shared<LogicData>();
        data->actionBool = std::move(onClose);
        return Open<UIDailyChallengeDialogLogic>(ui::WindowUIConfig::UI_DailyChallenge, data);
    }
    // A handle whose object is gone counts as not active. The object's own switch is read, not
    // that of its parents.
    static bool Active(const engine::Handle<engine::SceneObject>& o) { return o.Get() != nullptr && o->activeSelf(); }
    static bool Active(const engine::Handle<engine::Button>& b) {
        return b.Get() != nullptr && b->gameObject()->activeSelf();
    }
    std::string InfoPv() const {
        const auto pv = Events("daily_challenge_info_pv");
        // Without an event the text is empty, so a search in it fails the check instead of reading
        // past the end.
        return pv.empty() ? std::string() : pv.back();
    }
    static std::vector<std::int32_t> Days(int from, int to) {
        std::vector<std::int32_t> list;
        for (int d = from; d <= to; ++d) {
            list.push_back(d);
        }
        return list;
    }
};

TEST_F(CalendarWindowTest, TheGridStartsOnTheFirstsWeekdayAndTightensOverSixRows) {
    // The cells are the blanks plus the days of the month. June 2024 needs 6 + 30 = 36, one more
    // than five rows hold, so the sixth row takes the vertical gap from 20 to 0. November needs 5
    // + 30 = 35 and keeps it.
    struct Case {
        int y, m, blanks, cells;
        float spacingY;
    } cases[] = {
        {2024, 9, 0, 30, 20},  // starts on a Sunday: no blank
        {2024, 6, 6, 36, 0},   // 30 days from a Saturday
        {2023, 7, 6, 37, 0},   // 31 days from a Saturday
        {2024, 11, 5, 35, 20}, // 30 days from a Friday: five full rows
        {2026, 2, 0, 28, 20},  // four full rows
    };
    for (const Case& c : cases) {
        const CalendarGrid grid = CalendarGrid::Of(c.y, c.m);
        EXPECT_EQ(grid.blanks, c.blanks) << c.y << "-" << c.m;
        EXPECT_EQ(grid.cells, c.cells) << c.y << "-" << c.m;
        EXPECT_EQ(grid.spacing.x, 32) << c.y << "-" << c.m;
        EXPECT_EQ(grid.spacing.y, c.spacingY) << c.y << "-" << c.m;
    }
}

TEST_F(CalendarWindowTest, TheMonthIsDrawnAsSevenColumnsOfNumberedDaysInsideThePanel) {
    SetLocal(2024, 6, 12); // June 2024: six blanks before Saturday the first, six rows
    auto* window = OpenCalendar();
    ASSERT_NE(window, nullptr);
    Frames(2);
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    engine::SceneObject* frame = window->gameObject()->FindChild("Frame");
    // The rectangle can be missing, so it is asserted before the cells are compared with it.
    const std::optional<engine::Rect> panel = engine::SceneDrawer::CanvasRect(*frame, width, height);
    ASSERT_TRUE(panel);
    std::set<int> columns;
    std::set<int> rows;
    ASSERT_EQ(window->allDayItem.size(), 36u);
    for (std::size_t i = 0; i < window->allDayItem.size(); ++i) {
        SCOPED_TRACE(i);
        engine::SceneObject* cell = window->allDayItem[i]->gameObject();
        const std::optional<engine::Rect> r = engine::SceneDrawer::CanvasRect(*cell, width, height);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->x >= panel->x && r->y >= panel->y && r->x + r->width <= panel->x + panel->width &&
                    r->y + r->height <= panel->y + panel->height)
            << "inside the panel";
        // Rounded to whole units, so that tiny differences in the floats do not split one column
        // into two.
        columns.insert(static_cast<int>(std::lround(r->x)));
        rows.insert(static_cast<int>(std::lround(r->y)));
        if (i > 0) {
            const std::optional<engine::Rect> before =
                engine::SceneDrawer::CanvasRect(*window->allDayItem[i - 1]->gameObject(), width, height);
            // Indices 0, 7, 14 and so on begin a week. The vertical axis points up, so a lower row
            // has the smaller y.
            if (i % 7 == 0) {
                EXPECT_LT(r->y, before->y) << "a new week starts a row below";
            } else {
                EXPECT_GT(r->x, before->x + before->width) << "the next day stands to the right";
                EXPECT_EQ(r->y, before->y);
            }
        }
        // The day's number, drawn over the whole cell in a colour that stands out from it.
        engine::SceneObject* number = cell->FindChild("Text");
        const auto* label = number->GetComponent<engine::Text>();
        // Six blanks come first, so index 6 shows 1 and index 35 shows 30. A blank keeps its
        // label, but with no text.
        EXPECT_EQ(label->text, i < 6 ? std::string() : std::to_string(i - 5));
        // A blank still takes its place in the grid, which pushes the 1st into the Saturday
        // column; its picture alone is switched off.
        EXPECT_EQ(cell->GetComponent<engine::Image>()->enabled(), i >= 6) << "a blank shows no bare square";
        EXPECT_EQ(engine::SceneDrawer::CanvasRect(*number, width, height), r);
        const engine::Color back = cell->GetComponent<engine::Image>()->color;
        // Weighs red, green and blue by how bright they look, so the check compares brightness and
        // not just a difference in hue.
        const auto light = [](engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
        EXPECT_GT(std::abs(light(back) - light(label->color)), 0.4f);
    }
    // 36 cells in rows of seven make five full rows and one cell in the sixth.
    EXPECT_EQ(columns.size(), 7u);
    EXPECT_EQ(rows.size(), 6u);
}

TEST_F(CalendarWindowTest, TheMonthSwitchesStandApartFromTheCloseAndTheWeekdaysHeadTheColumns) {
    SetLocal(2024, 6, 12);
    auto* window = OpenCalendar();
    ASSERT_NE(window, nullptr);
    window->beforeMonth->Click(); // May: the ">" back to June shows
    Frames(2);
    ASSERT_TRUE(Active(window->nextMonth));
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    const auto rect = [&](engine::SceneObject* o) {
        const std::optional<engine::Rect> r = engine::SceneDrawer::CanvasRect(*o, width, height);
        // An object without a rectangle gives an empty one here.
        return r.value_or(engine::Rect{});
    };
    // Two rectangles are apart when one ends before the other begins on either axis. Shared edges
    // still count as apart.
    const auto apart = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    const engine::Rect close = rect(window->closeButton->gameObject());
    EXPECT_TRUE(apart(rect(window->nextMonth->gameObject()), close)) << "a tap on the X is the X's";
    EXPECT_TRUE(apart(rect(window->beforeMonth->gameObject()), close));

    engine::SceneObject* header = window->gameObject()->FindChild("Frame")->FindChild("Weekdays");
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->children().size(), 7u);
    const char* names[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}; // as the month names, in capitals
    const engine::Rect title = rect(window->TitleText->gameObject());
    ASSERT_GE(window->allDayItem.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(names[i]);
        engine::SceneObject* label = header->children()[i].get();
        EXPECT_EQ(label->GetComponent<engine::Text>()->text, names[i]);
        // The first seven cells of June 2024 are six blanks and the 1st, so blanks must have a
        // place for their weekday to be checked.
        const engine::Rect day = rect(window->allDayItem[i]->gameObject()); // the first week, blanks too
        const engine::Rect name = rect(label);
        // The centres are compared, because the name and the cell need not be equally wide.
        EXPECT_NEAR(name.x + name.width / 2, day.x + day.width / 2, 0.5f) << "over its column";
        EXPECT_TRUE(apart(name, day)) << "above the first week";
        EXPECT_GT(name.y, day.y) << "above the first week";
        EXPECT_TRUE(apart(name, title)) << "below the month";
    }
}

TEST_F(CalendarWindowTest, TheBarFillsToItsBoxesMarks) {
    // The bar runs in straight pieces between the marks 1 at 0.15, 7 at 0.4, 14 at 0.7 and 31 at
    // 1. Two wins give 0.15 + 0.25 / 6 = 0.19167, eight give 0.4 + 0.3 / 7 = 0.44286 and fifteen
    // give 0.7 + 0.3 / 17 = 0.71765. Counts over 31 stay at 1.
    struct Case {
        int count;
        float fill;
    } cases[] = {{0, 0},     {1, 0.15f},     {2, 0.19167f}, {7, 0.4f}, {8, 0.44286f},
                 {14, 0.7f}, {15, 0.71765f}, {31, 1},       {32, 1}};
    for (const Case& c : cases) {
        EXPECT_NEAR(UIDailyChallengeDialogLogic::FillAmount(c.count), c.fill, 1e-4) << c.count;
    }
}

// The last box is earned on the month's last day: its label is the number of days of the month the
// player is in, also while the grid shows the month before, and it follows a new month while open.
TEST_F(CalendarWindowTest, TheLastBoxReadsTheCurrentMonthsLastDay) {
    const auto lastLabel = [](UIDailyChallengeDialogLogic& window) {
        return window.boxTxts.back()->FindChild("Text")->GetComponent<engine::Text>()->text;
    };
    const struct {
        int year;
        unsigned month;
        const char* last;
    } months[] = {{2024, 11, "30"}, {2024, 10, "31"}, {2024, 2, "29"}, {2023, 2, "28"}};
    for (const auto& m : months) {
        SCOPED_TRACE(std::to_string(m.year) + "-" + std::to_string(m.month));
        SetLocal(m.year, m.month, 12);
        auto* window = OpenCalendar();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(lastLabel(*window), m.last);
        window->beforeMonth->Click();
        EXPECT_EQ(lastLabel(*window), m.last) << "the boxes are this month's";
        // Closed before the next round, so that each month is read from a freshly opened window.
        window->closeButton->Click();
        Frames(2);
    }
    SetLocal(2024, 10, 31, 23, 59, 50);
    auto* window = OpenCalendar();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(lastLabel(*window), "31");
    // The clock jumps over midnight into November; the frames that follow give the open window the
    // chance to notice.
    SetLocal(2024, 11, 1, 0, 0, 5);
    Frames(2);
    // The same window must still be there: the label changed in place, without a reopening.
    ASSERT_EQ(Find<UIDailyChallengeDialogLogic>(ui::WindowUIConfig::UI_DailyChallenge), window);
    EXPECT_EQ(lastLabel(*window), "30");
}

TEST_F(CalendarWindowTest, WithTodayOpenTodayIsPickedAndOtherDaysWait) {
    SetLocal(2024, 4, 12);
    auto* window = OpenCalendar();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Active(window->startGame));
    EXPECT_FALSE(Active(window->ADIcon));
    EXPECT_FALSE(Active(window->nextMonth));
    EXPECT_TRUE(Active(window->beforeMonth));
    // The starting tab is 0 while today is open, 1 when a missed day is offered and 2 when nothing
    // is left to play.
    EXPECT_NE(InfoPv().find("start_tab:0"), std::string::npos) << InfoPv();
    EXPECT_EQ(M::Day, 12);
    EXPECT_EQ(window->allDayItem.size(), 1u + 30u); // April 2024 starts on a Monday
    // The 11th is missed, but the tap waits for today's win.
    DatePickerDayItem* eleventh = window->allDayItem[11].Get();
    ASSERT_EQ(eleventh->day, 11);
    // The tap reaches the button, but the chosen day stays the 12th as long as today is not won.
    eleventh->gameObject()->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(M::Day, 12);
    // The month's grid sits in seven columns: the 11th (index 11) is the fifth of the second row.
    auto* rect = eleventh->gameObject()->GetComponent<engine::RectTransform>();
    // Index 11 is row 1, column 4. With cells of 100 and gaps of 32 and 20, that gives x = 4 x 132
    // = 528 and y = -120, negative because rows go down from the top.
    EXPECT_EQ(rect->anchoredPosition.x, 4 * (100 + 32));
    EXPECT_EQ(rect->anchoredPosition.y, -(100 + 20));
    // Today's game is free, so the start button is the answer that costs nothing.
    EXPECT_EQ(window->PayingNothingAnswer().control, window->startGame->gameObject());
}

TEST_F(CalendarWindowTest, AMissedDayCostsAnAdvertisementOnceThenPlaysFree) {
    SetLocal(2024, 4, 12);
    // With today won, the calendar moves on to the latest open day, the 11th, which has to be paid
    // for with an advertisement.
    M::GetMonthData(2024, 4).DayList = {12};
    auto* window = OpenCalendar();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(M::Day, 11);
    EXPECT_TRUE(Active(window->ADIcon));
    EXPECT_NE(InfoPv().find("start_tab:1"), std::string::npos) << InfoPv();
    ui::WindowNeighbours::RewardScript::Clear();
    // Queues one successful advertisement for the start button's request. The queue is emptied
    // first so that this is the next answer taken.
    ui::WindowNeighbours::RewardScript::Push(true);
    window->startGame->Click();
    Frames(3);
    // The payment is noted, not a win: the 11th stays open until its level is completed.
    EXPECT_EQ(M::GetMonthData(2024, 4).DayAdList, std::vector<std::int32_t>{11});
    // This flag makes the calendar step run again after the level, even without a win to
    // celebrate.
    EXPECT_TRUE(M::OpenDailyChallengeDialog);
    EXPECT_EQ(M::GetShowAdCount(), 1);
    EXPECT_EQ(Find<UIDailyChallengeDialogLogic>(ui::WindowUIConfig::UI_DailyChallenge), nullptr);

    // Paid once: the same day shows no mark the next time.
    window = OpenCalendar();
    ASSERT_NE(window, nullptr);
    // The 11th was paid for but not won, so it is offered again.
    EXPECT_EQ(M::Day, 11);
    EXPECT_FALSE(Active(window->ADIcon));
    // Leaves no scripted answers behind for other tests.
    ui::WindowNeighbours::RewardScript::Clear();
}

TEST_F(CalendarWindowTest, WithEverythingDoneTheCountdownShows) {
    SetLocal(2024, 4, 12, 23, 59, 0);
    // Both months the search covers must be full up to today. One gap in either would bring back
    // the start button instead of the countdown.
    M::GetMonthData(2024, 4).DayList = Days(1, 12);
    M::GetMonthData(2024, 3).DayList = Days(1, 31);
    auto* window = OpenCalendar();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Active(window->startGame));
    EXPECT_TRUE(Active(window->timeRoot));
    // From 23:59:00 to midnight is one minute.
    EXPECT_EQ(window->timeTxt->text, "00:01:00");
    EXPECT_NE(InfoPv().find("start_tab:2"), std::string::npos) << InfoPv();
    // With nothing to play, closing is what remains.
    EXPECT_EQ(window->PayingNothingAnswer().control, window->closeButton->gameObject());
}

TEST_F(CalendarWindowTest, MidnightIntoANewMonthWhileOpenStartsTheMonthAndOffersItsFirstDay) {
    SetLocal(2024, 4, 30, 23, 59, 50);
    auto& r = M::dailyChallengeCompleteData;
    r.currentMonth = 4;
    // April is complete, so the countdown shows at first and the counters have something to lose
    // at midnight.
    r.completeMonthCount = 30;
    r.openBoxCount = 3;
    M::GetMonthData(2024, 4).DayList = Days(1, 30);
    M::GetMonthData(2024, 3).DayList = Days(1, 31);
    auto* window = OpenCalendar();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Active(window->timeRoot)) << "everything done: the countdown";
    EXPECT_FALSE(Active(window->startGame));

    // Fifteen seconds later it is a new day and a new month, with the window still open.
    SetLocal(2024, 5, 1, 0, 0, 5);
    Frames(2);
    // The open window starts the month by itself; no win is needed to clear the old counters.
    EXPECT_EQ(r.currentMonth, 5);
    EXPECT_EQ(r.completeMonthCount, 0);
    EXPECT_EQ(r.openBoxCount, 0);
    EXPECT_EQ(Find<UIDailyChallengeDialogLogic>(ui::WindowUIConfig::UI_DailyChallenge), window);
    // Sunday to Tuesday are the three blanks before the 1st.
    EXPECT_EQ(window->allDayItem.size(), 3u + 31u) << "May 2024 starts on a Wednesday";
    EXPECT_EQ(M::Day, 1);
    EXPECT_TRUE(Active(window->startGame));
    EXPECT_FALSE(Active(window->timeRoot));
}

TEST_F(CalendarWindowTest, TheSeventhWinOfTheMonthIsStampedBoxOneOpensAndTheCalendarClosesItself) {
    SetLocal(2024, 4, 12);
    auto& r = M::dailyChallengeCompleteData;
    r.currentMonth = 4;
    // Six wins with one box opened. The win below makes seven, which earns the second box and
    // leaves exactly one to open.
    r.completeMonthCount = 6;
    r.openBoxCount = 1;
    r.completeAllCount = 20;
    // The 6th to the 11th are six days, in line with the count above.
    M::GetMonthData(2024, 4).DayList = Days(6, 11);
    M::SetChallengeDate({2024, 4, 12});
    M::CompleteDailyChallenge();
    // Completing the day is what leaves the key that the calendar step reads next.
    ASSERT_EQ(engine::PlayerPrefs::GetString(M::KeyCalendarGuide), "4#4#12");
    // Taken before the calendar opens, so the box's gold can be measured as a difference.
    const int gold = GameManager::Role()->GoldAmount();

    DailyChallengeCalendarAction action;
    ASSERT_TRUE(action.ShouldGuide({}));
    action.StartGuide(Completion(), {});
    Frames(2);
    auto* window = Find<UIDailyChallengeDialogLogic>(ui::WindowUIConfig::UI_DailyChallenge);
    ASSERT_NE(window, nullptr);
    // The boxes count from 0, so this is the second one, earned at seven wins.
    EXPECT_EQ(window->openBoxIndex, 1);
    EXPECT_EQ(window->PayingNothingAnswer().kind, LogicBase::AnswerKind::ClosesItself);
    EXPECT_NE(InfoPv().find("how:0"), std::string::npos) << InfoPv();
    // The stamp (0.8 s and its 1 s landing), then the box at once and its 1 s flight.
    Seconds(2.0f);
    // The gold is added when the box opens, before the reward window appears, and the opened count
    // goes up with it.
    EXPECT_EQ(GameManager::Role()->GoldAmount(), gold + 200);
    EXPECT_EQ(r.openBoxCount, 2);
    // Covers the rest of the 1 s flight, at the end of which the reward window is there.
    Seconds(1.2f);
    auto* box = Find<UIGetBoxTaskLogic>(ui::WindowUIConfig::UI_GetBoxTask);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(window->BoxIconFlyTemp) << "the reward window takes the flying box";
    EXPECT_EQ(window->PayingNothingAnswer().kind, LogicBase::AnswerKind::ClosesItself);
    // Plays the reward window's closing. The calendar waits for this call; it then closes and the
    // guide step ends with its single completion.
    box->getBoxData->OnClose(true);
    Frames(2);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(action.Recursion());
    EXPECT_TRUE(M::OpenLevelDialogGuide);
    // The celebrated day is cleared at the end, so a later opening of the calendar does not stamp
    // it again.
    EXPECT_EQ(DailyChallengeCalendarAction::month, 0);
}

} // namespace
} // namespace game::progression::test
