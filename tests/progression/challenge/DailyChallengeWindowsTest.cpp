// The daily challenge's start window and its two level-list steps.
#include "progression/challenge/DailyChallengeGuideActions.h"
#include "progression/challenge/DailyChallengeManager.h"
#include "progression/challenge/UIDailyChallengeStartLogic.h"

#include "tests/progression/tasks/TaskFixture.h"

#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/Level.h"
#include "ui/windows/WindowUIConfig.h"

#include <gtest/gtest.h>

namespace game::progression::test {
namespace {

using M = DailyChallengeManager;
using Calendar = DailyChallengeCalendarAction;

struct DailyChallengeWindowsTest : TaskTest {
    std::vector<Level> savedAssets;
    std::vector<bool> completions;
    void SetUp() override {
        TaskTest::SetUp();
        savedAssets = CoinLevelManager::Ins().Assets;
        CoinLevelManager::Ins().Assets.assign(25, Level{});
        GameManager::Role()->SetTopestLevel(13);
    }
    void TearDown() override {
        CoinLevelManager::Ins().Assets = savedAssets;
        TaskTest::TearDown();
    }
    std::function<void(bool)> Completion() {
        return [this](bool ok) { completions.push_back(ok); };
    }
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
    M::GetMonthData(2024, 4).DayList = {12};
    EXPECT_FALSE(action.ShouldGuide({}));
    EXPECT_TRUE(M::ShouldShowDailyDialog) << "a later day of the same process may still offer it";
    M::GetMonthData(2024, 4).DayList = {11};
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
    EXPECT_EQ(window->PayingNothingAnswer().control, window->closeBtn->gameObject());
    window->closeBtn->Click();
    Frames(2);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(action.Recursion());
    EXPECT_TRUE(M::OpenLevelDialogGuide);
    EXPECT_EQ(Find<UIDailyChallengeStartLogic>(ui::WindowUIConfig::UI_DailyChallengeStart), nullptr);
    EXPECT_EQ(Events("daily_challenge_popup"),
              (std::vector<std::string>{"daily_challenge_popup_pv popup_times:1", "daily_challenge_popup_done how:0"}));
}

TEST_F(DailyChallengeWindowsTest, StartingPlaysTodayEvenWithOlderDaysOpenAndEndsTheSequence) {
    SetLocal(2024, 4, 12);
    M::dailyChallengeCompleteData.completeAllCount = 2;
    engine::PlayerPrefs::SetString(M::KeyShowCount, "12#1"); // a launch earlier today
    DailyChallengeDialogAction action;
    action.StartGuide(Completion(), {});
    Frames(2);
    auto* window = Find<UIDailyChallengeStartLogic>(ui::WindowUIConfig::UI_DailyChallengeStart);
    ASSERT_NE(window, nullptr);
    window->startBtn->Click();
    window->closeBtn->Click(); // a second tap on the way out does nothing
    Frames(2);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(action.Recursion());
    EXPECT_EQ(M::Year, 2024);
    EXPECT_EQ(M::Month, 4);
    EXPECT_EQ(M::Day, 12);
    EXPECT_EQ(M::MonthStr, "APR");
    EXPECT_EQ(GameManager::Role()->CurrentLevel, 1000002);
    EXPECT_EQ(Events("daily_challenge_popup"),
              (std::vector<std::string>{"daily_challenge_popup_pv popup_times:2", "daily_challenge_popup_done how:1"}));
    M::CompleteDailyChallenge();
    EXPECT_EQ(M::GetMonthData(2024, 4).DayList, std::vector<std::int32_t>{12});
}

TEST_F(DailyChallengeWindowsTest, TheCalendarStepReadsTheWonDayOfThisMonth) {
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
        {"3#3#31", 13, true, true, 0, 0, false, "3#3#31"},   // a missed day was played: no celebration
        {"", 13, false, false, 0, 0, false, ""},
        {"4#4", 13, true, true, 0, 0, false, ""},            // malformed: cleared, not celebrated
        {"4#4#12#1", 13, false, false, 0, 0, false, ""},
        {"4#x#12", 13, false, false, 0, 0, false, ""},
        {"4#4#99999999999", 13, false, false, 0, 0, false, ""},
    };
    SetLocal(2024, 4, 12);
    for (const Case& c : cases) {
        Calendar::month = Calendar::day = 0;
        engine::PlayerPrefs::SetString(M::KeyCalendarGuide, c.stored);
        GameManager::Role()->SetTopestLevel(c.topLevel);
        M::OpenDailyChallengeDialog = c.openAfterPlay;
        Calendar action;
        EXPECT_EQ(action.ShouldGuide({}), c.should) << c.stored;
        EXPECT_EQ(Calendar::isGuide, c.month != 0) << c.stored;
        EXPECT_EQ(Calendar::month, c.month) << c.stored;
        EXPECT_EQ(Calendar::day, c.day) << c.stored;
        EXPECT_EQ(engine::PlayerPrefs::GetString(M::KeyCalendarGuide), c.left) << c.stored;
        if (c.should) {
            M::OpenLevelDialogGuide = true;
            action.StartGuide(Completion(), {});
            EXPECT_EQ(Calendar::selfclose, c.selfclose) << c.stored;
            EXPECT_FALSE(M::OpenDailyChallengeDialog);
            EXPECT_FALSE(M::OpenLevelDialogGuide);
            ui::WindowUIManager::ResetForTests();
        }
    }
}

TEST_F(DailyChallengeWindowsTest, AWinOnTheLastOfJanuaryIsNotCelebratedOnTheFirstOfFebruary) {
    SetLocal(2024, 1, 31);
    M::SetChallengeDate({2024, 1, 31});
    M::CompleteDailyChallenge();
    SetLocal(2024, 2, 1);
    Calendar action;
    EXPECT_FALSE(action.ShouldGuide({}));
    EXPECT_EQ(engine::PlayerPrefs::GetString(M::KeyCalendarGuide), "1#1#31");
}

} // namespace
} // namespace game::progression::test
