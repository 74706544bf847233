// The task banner, the task window and the two level-list steps of the daily tasks.
#include "engine/core/FramePacing.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelInfo.h"
#include "progression/rewards/UIGetBoxTaskLogic.h"
#include "progression/rewards/UIGetRewardLogic.h"
#include "progression/tasks/TaskBanner.h"
#include "progression/tasks/TaskGuideActions.h"
#include "progression/tasks/UITaskDialogLogic.h"
#include "tests/progression/tasks/TaskFixture.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/windows/UIConfirmDialogLogic.h"
#include "ui/windows/WindowUIConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::progression::test {
namespace {

using engine::PlayerPrefs;

std::string Text(const engine::Handle<engine::Text>& text) { return text ? text->text : "<none>"; }
// An empty handle counts as not shown, so EXPECT_FALSE(Shown(...)) also passes when the object is
// missing. Only the object's own flag is read, not its parents'.
bool Shown(const engine::Handle<engine::SceneObject>& object) { return object && object->activeSelf(); }

/// A step of the level list that never ends: a sequence stays running.
struct Endless final : IGuideAction {
    bool ShouldGuide(const GuideArgs&) override { return true; }
    bool Recursion() override { return true; }
    int Priority() override { return 500; }
    // Drops the completion callback without calling it, which is what keeps the sequence running
    // until the guide manager is reset.
    void StartGuide(std::function<void(bool)>, const GuideArgs&) override {}
    void OnGuideCompleted() override {}
};

// Runs the banner and the windows frame by frame at noon on 20 May 2026 with top level 8, one
// above the level at which the tasks unlock. Tests that need another level, time or record set it
// before the banner is made.
struct TaskWindowsTest : TaskTest {
    engine::SceneObject* root = nullptr;
    TaskBanner* banner = nullptr;
    // Keeps each completion in order, so a step that completes twice shows up as a second element.
    std::vector<bool> completions;

    void SetUp() override {
        TaskTest::SetUp();
        SetLocal(2026, 5, 20, 12);
        GameManager::Role()->SetTopestLevel(8);
    }
    // Stays 20 May even after a test moves the clock, which is why the checks past midnight expect
    // Today() + 1.
    int Today() const { return DaysOf(2026, 5, 20); }
    /// The map's task-banner root with its slide clip, and the banner on it.
    TaskBanner* MakeBanner() {
        root = engine::SceneObject::Create("TaskBannerRoot");
        auto* animation = root->AddComponent<engine::Animation>();
        engine::AnimationClip clip;
        clip.length = 0.4f;
        animation->AddClip(clip, TaskBanner::BannerClip);
        // Attaching already runs the first refresh, which may unlock the tasks or change the day,
        // so the level, clock and record have to be in place by now.
        banner = TaskBanner::Attach(root);
        return banner;
    }
    // Puts a record in memory as if it had been loaded, with the flag that a load sets, and brings
    // the current task's kind in line with it. Nothing is written to disk here.
    void Record(TaskUserData record) {
        TaskSystemManager::taskUserData = record;
        TaskSystemManager::hasTaskUserData = true;
        TaskSystemManager::SyncCurrentTask();
    }
    std::function<void(bool)> Completion() {
        return [this](bool ok) { completions.push_back(ok); };
    }
    // Gives the window up to 240 frames, four seconds, and returns null when it does not appear,
    // so the caller has to check the result.
    template <typename Logic>
    Logic* WaitFor(const std::string& name) {
        // The record's save before the window runs on the pool.
        for (int i = 0; i < 240 && Find<Logic>(name) == nullptr; ++i) {
            engine::StepAlongsideWorkers(engine, 1.0 / 60.0);
        }
        return Find<Logic>(name);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number is not cut
    // down: 0.3 s is 18 frames, not 17.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    /// The task window's data: what its buttons report goes to `results`.
    static std::shared_ptr<LogicData> TaskWindowData(std::vector<bool>& results) {
        auto data = std::make_shared<LogicData>();
        // Holds a reference to the caller's vector, which must therefore outlive the window that
        // uses this data.
        data->actionBool = [&results](bool r) { results.push_back(r); };
        return data;
    }
    /// Takes the reward window's reward and lets it fly home and close.
    void TakeReward() {
        auto* window = Find<UIGetRewardLogic>(ui::WindowUIConfig::UI_GetRewardTask);
        ASSERT_NE(window, nullptr);
        window->GetButton->Click();
        // Runs one frame at a time for at most ten seconds, so the wait ends on the frame the
        // window closes.
        for (int i = 0; i < 60 * 10 && Manager().IsShow(ui::WindowUIConfig::UI_GetRewardTask); ++i) {
            Frames(1);
        }
        ASSERT_FALSE(Manager().IsShow(ui::WindowUIConfig::UI_GetRewardTask));
    }
};

TEST_F(TaskWindowsTest, BelowTopLevelSevenTheBannerShowsTheLockAndTheRecordStaysNew) {
    // Lowered before the banner is made, since the fixture's level 8 would unlock the tasks in the
    // first refresh.
    GameManager::Role()->SetTopestLevel(6);
    ASSERT_NE(MakeBanner(), nullptr);
    EXPECT_TRUE(Shown(banner->TaskLock));
    EXPECT_FALSE(Shown(banner->TaskNormal));
    EXPECT_EQ(TaskSystemManager::taskUserData, TaskUserData{});
    EXPECT_FALSE(TaskUnLockAction::isUnLock);
    EXPECT_TRUE(PageViews().empty());
}

TEST_F(TaskWindowsTest, TheFirstRefreshAtTopLevelSevenUnlocksTheTasksAndHidesTheBanner) {
    GameManager::Role()->SetTopestLevel(7);
    ASSERT_NE(MakeBanner(), nullptr);
    // Unlocking turns a new record into today's rank 1 on ladder A1 with nothing counted yet.
    EXPECT_EQ(TaskSystemManager::taskUserData, (TaskUserData{Today(), 1, 0, 0, 0, true, false}));
    // This static flag hands the news from the banner to the unlock step, which reads it later to
    // decide whether to run.
    EXPECT_TRUE(TaskUnLockAction::isUnLock);
    EXPECT_FALSE(banner->gameObject()->activeSelf()) << "hidden until the unlock step shows it";
    ASSERT_EQ(PageViews().size(), 1u);
    EXPECT_EQ(PageViews()[0],
              "taskid:elim10 rewardid:c20,bomb which:1 progress_x:0 progress_y:10 group:A1 day:1 time:1");
    TaskUnLockAction::isUnLock = false; // as the unlock step does when it starts
    banner->UnLock();
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_TRUE(Shown(banner->TaskNormal));
    EXPECT_EQ(Text(banner->TxtProgress), "0/10");
    EXPECT_EQ(PageViews().size(), 1u) << "a refresh on the same day reports nothing";
}

// The later rounds refresh the same banner instead of building a new one, so what the previous
// index left switched on has to be cleared.
TEST_F(TaskWindowsTest, TheSlotsShowDoneCurrentAndComingTasks) {
    for (int index : {0, 3, 6}) {
        Record({Today(), 1, 0, index, 0, true, false});
        if (banner == nullptr) {
            MakeBanner();
        } else {
            banner->InitTask(-1);
        }
        ASSERT_EQ(banner->taskIndexs.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            engine::SceneObject* slot = banner->taskIndexs[static_cast<std::size_t>(i)].Get();
            // The current slot counts as done as well: at index 3, slots 0 to 3 show the complete
            // state, slot 3 also the go state, and 4 to 6 the empty one.
            const bool done = i <= index;
            EXPECT_EQ(slot->FindChild("completeState")->activeSelf(), done) << index << " " << i;
            EXPECT_EQ(slot->FindChild("goState")->activeSelf(), i == index) << index << " " << i;
            EXPECT_EQ(slot->FindChild("noState")->activeSelf(), !done) << index << " " << i;
            // Each state has its own label child, so the number is read from the state that is
            // switched on.
            const char* label = done ? "completeState" : "noState";
            EXPECT_EQ(slot->FindChild(label)->FindChild("text")->GetComponent<engine::Text>()->text,
                      std::to_string(i + 1));
        }
        // Seven slots have six gaps between them: index 3 fills the bar to 0.5 and index 6 to 1.
        EXPECT_FLOAT_EQ(banner->slicedFilledImage->fillAmount, static_cast<float>(index) / 6.0f);
    }
}

TEST_F(TaskWindowsTest, OnlyALevelsTaskShowsItsTargetBadge) {
    Record({Today(), 1, 0, 1, 2, true, false}); // lvl3
    MakeBanner();
    EXPECT_TRUE(banner->TxtTaskCount->gameObject()->activeSelf());
    EXPECT_EQ(Text(banner->TxtTaskCount), "3");
    EXPECT_EQ(Text(banner->TxtTaskName), "Complete 3 levels.");
    EXPECT_EQ(Text(banner->TxtRewardCount), "x20");
    // Icons are counted from 0 and categories from 1, so category 4 uses icon 3.
    EXPECT_EQ(banner->ImgTaskIcon->sprite, banner->TaskIcons[3]);
    EXPECT_FLOAT_EQ(banner->ImgProgress->fillAmount, 2.0f / 3.0f);
    Record({Today(), 1, 0, 2, 0, true, false}); // drop5
    banner->InitTask(-1);
    EXPECT_FALSE(banner->TxtTaskCount->gameObject()->activeSelf());
    EXPECT_EQ(Text(banner->TxtTaskName), "Drop 5 bubbles.");
}

// Count and target are both 0 here, and a plain division would give no usable number; the bar has
// to read full instead.
TEST_F(TaskWindowsTest, ATargetOfZeroIsAFullBar) {
    auto schedule = SmallSchedule();
    schedule["datas"][0]["datas"][0]["task_id"] = "zero";
    SetSchedule(schedule);
    Record({Today(), 1, 0, 0, 0, true, false});
    MakeBanner();
    EXPECT_FLOAT_EQ(banner->ImgProgress->fillAmount, 1.0f);
}

TEST_F(TaskWindowsTest, AtMidnightTheBannerAndTheOpenWindowMoveToTheNewDay) {
    SetLocal(2026, 5, 20, 23, 59, 30);
    Record({Today(), 1, 0, 3, 4, true, false});
    MakeBanner();
    auto* dialog = Open<UITaskDialogLogic>(ui::WindowUIConfig::UI_TaskDialog, std::make_shared<LogicData>());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog->TxtTime), "00:00:30");
    EXPECT_EQ(Text(dialog->TxtProgress), "4/10");
    // Moves the wall clock to exactly 00:00:00 on 21 May. Nothing reacts until frames run and the
    // next check compares the days.
    engine.ManualWall()->Advance(30'000);
    Frames(7); // the next check, within 0.1 s
    // The day was left unfinished, so the rank stays 1, and the first week has no other ladder to
    // swap to. Index 3 and count 4 are gone.
    EXPECT_EQ(TaskSystemManager::taskUserData, (TaskUserData{Today() + 1, 1, 0, 0, 0, true, false}));
    EXPECT_EQ(Text(banner->TxtProgress), "0/10");
    EXPECT_EQ(Text(dialog->TxtProgress), "0/10");
    // Banner and window both refresh at midnight, but the day changes once, so one page view is
    // sent.
    EXPECT_EQ(PageViews().size(), 1u);
}

TEST_F(TaskWindowsTest, AFinishedDayCountsDownAndTheNextDayStartsItsFirstTask) {
    SetLocal(2026, 5, 20, 23, 59, 30);
    Record({Today(), 5, 0, 7, 0, true, true});
    MakeBanner();
    EXPECT_TRUE(Shown(banner->TaskComplete));
    EXPECT_FALSE(Shown(banner->TaskNormal));
    EXPECT_EQ(Text(banner->TxtTime), "00:00:30");
    engine.ManualWall()->Advance(10'000);
    // Seven frames are about 0.117 s, just enough to include one check of the countdown.
    Frames(7);
    EXPECT_EQ(Text(banner->TxtTime), "00:00:20");
    engine.ManualWall()->Advance(20'000);
    Frames(7);
    // The finished day moves the rank from 5 to 6, and the finished flag is cleared so the new day
    // can be played.
    EXPECT_EQ(TaskSystemManager::taskUserData, (TaskUserData{Today() + 1, 6, 0, 0, 0, true, false}));
}

// One record is three days behind today and the other three days ahead. What counts is that the
// day differs, not by how much: rank 2 becomes 3 in both cases, not 5.
TEST_F(TaskWindowsTest, MissedDaysAndAClockSetBackAreOneDayChangeEach) {
    struct Case {
        int recordDay;
        int wantRank;
    } cases[] = {{DaysOf(2026, 5, 17), 3}, {DaysOf(2026, 5, 23), 3}};
    for (const Case& c : cases) {
        Record({c.recordDay, 2, 0, 7, 0, true, true});
        if (banner == nullptr) {
            MakeBanner();
        } else {
            banner->InitTask(-1);
        }
        EXPECT_EQ(TaskSystemManager::taskUserData.rank, c.wantRank) << c.recordDay;
        EXPECT_EQ(TaskSystemManager::taskUserData.currentDay, Today());
        // Half a second covers several checks. The record now carries today's number, so they find
        // nothing to change.
        Frames(30);
        EXPECT_EQ(TaskSystemManager::taskUserData.rank, c.wantRank) << "no further step on later checks";
    }
}

TEST_F(TaskWindowsTest, ARecordPastTheScheduleShowsTheLockLook) {
    Record({Today(), 40, 0, 0, 0, true, false}); // a backup restored from a later build
    // Cleared before the banner is made, so the single error line below comes from its first
    // refresh.
    console.Clear();
    ASSERT_NE(MakeBanner(), nullptr);
    // The level is high enough for the tasks, yet the lock look is used because there is no entry
    // to show for rank 40.
    EXPECT_TRUE(Shown(banner->TaskLock));
    EXPECT_FALSE(Shown(banner->TaskNormal));
    EXPECT_EQ(console.Count(engine::LogType::Error), 1u);
}

TEST_F(TaskWindowsTest, TappingTheBanner) {
    Record({Today(), 1, 0, 0, 0, true, false});
    MakeBanner();
    auto* button = banner->gameObject()->GetComponent<engine::Button>();
    // While a level-list sequence runs the tap does nothing.
    GuideManager::Instance().RegisterGuideAction(GuideTrigger::LEVEL_LIST, std::make_shared<Endless>());
    GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST);
    button->Click();
    Seconds(0.3);
    EXPECT_FALSE(Manager().IsShow(ui::WindowUIConfig::UI_TaskDialog));
    EXPECT_FALSE(engine::Tweens::IsTweening(banner->gameObject()));
    // Ends the endless sequence; without this the next tap would be ignored as well.
    GuideManager::ResetForTests();
    // A running task opens the window after the banner slid out.
    button->Click();
    // The lock is held while the banner slides out and must be gone once the window is up, or the
    // window could not be used.
    EXPECT_TRUE(Manager().isLock);
    Seconds(0.3);
    EXPECT_FALSE(Manager().isLock);
    ASSERT_TRUE(Manager().IsShow(ui::WindowUIConfig::UI_TaskDialog));
    Find<UITaskDialogLogic>(ui::WindowUIConfig::UI_TaskDialog)->closeBtn->Click();
    Seconds(0.5);
    // The locked and the finished looks shake.
    for (int top : {3, 8}) {
        GameManager::Role()->SetTopestLevel(top);
        Record({Today(), 1, 0, 7, 0, true, top == 8});
        banner->InitTask(-1);
        button->Click();
        EXPECT_TRUE(engine::Tweens::IsTweening(banner->gameObject())) << top;
        Seconds(1);
        EXPECT_FALSE(Manager().IsShow(ui::WindowUIConfig::UI_TaskDialog)) << top;
    }
}

TEST_F(TaskWindowsTest, TheChangeClipRunsItsActionOnceHoweverOftenItsEventFires) {
    Record({Today(), 1, 0, 0, 0, true, false});
    MakeBanner();
    int runs = 0;
    banner->PlayTaskChange([&runs] { ++runs; });
    EXPECT_TRUE(Manager().isLock);
    Seconds(0.6); // the clip's end event
    EXPECT_EQ(runs, 1);
    // Fires the clip's event by hand a second time. The action has to be used up by its first run,
    // or a reward step tied to it would run twice.
    engine::SendAnimationEvent(*banner->TaskNormal.Get(), "OnEvent");
    EXPECT_EQ(runs, 1);
    // The task faded out for the change fades back in: the banner is never left without its text.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(banner->TaskNormal->GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_GT(engine::Visibility::DrawnAlpha(*banner->TxtTaskName.Get()), 0.99f);
    EXPECT_EQ(runs, 1);
    // The next change plays forwards again and runs its action.
    banner->PlayTaskChange([&runs] { ++runs; });
    Seconds(0.6);
    EXPECT_EQ(runs, 2);
}

TEST_F(TaskWindowsTest, TheTaskWindowShowsTheBigPrizeSentenceAndReportsWhichButtonClosedIt) {
    Record({Today(), 1, 0, 4, 1, true, false});
    std::vector<bool> results;
    auto data = TaskWindowData(results);
    auto* dialog = Open<UITaskDialogLogic>(ui::WindowUIConfig::UI_TaskDialog, data);
    ASSERT_NE(dialog, nullptr);
    // Index 4 leaves the entries 4, 5 and 6 to do: 7 - 4 = 3.
    EXPECT_EQ(Text(dialog->txtTaskIndex), "After <color=#FBAB02>3</color> tasks to get Big-Prize.");
    EXPECT_EQ(Text(dialog->TxtProgress), "1/3");
    EXPECT_EQ(UITaskDialogLogic::ins.Get(), dialog);
    dialog->closeBtn->Click();
    Frames(30);
    // The reported value tells the buttons apart: true for close, false for start.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(Manager().IsShow(ui::WindowUIConfig::UI_TaskDialog));
    // The static handle is filled while the window is open and empty after it closes, so code that
    // reads it must allow for null.
    EXPECT_EQ(UITaskDialogLogic::ins.Get(), nullptr);

    // Start with no level offered yet only closes.
    ui::LevelDialogGuideAction::levelInfo.reset();
    dialog = Open<UITaskDialogLogic>(ui::WindowUIConfig::UI_TaskDialog, data);
    ASSERT_NE(dialog, nullptr);
    dialog->startBtn->Click();
    Frames(30);
    // The same data object serves both openings, so the second result is added after the first.
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Manager().IsShow(ui::WindowUIConfig::UI_TaskDialog));
    EXPECT_FALSE(Manager().IsShow(ui::WindowUIConfig::UI_ConfirmDialog));
}

TEST_F(TaskWindowsTest, TheStartButtonOpensTheOfferedLevelAndTheWindowCountsDownToMidnight) {
    SetLocal(2026, 5, 20, 21, 15, 5);
    Record({Today(), 1, 0, 4, 1, true, false});
    std::vector<bool> results;
    auto* dialog = Open<UITaskDialogLogic>(ui::WindowUIConfig::UI_TaskDialog, TaskWindowData(results));
    ASSERT_NE(dialog, nullptr);
    Frames(7);
    // From 21:15:05 to midnight there are 2 h, 44 min and 55 s; 65 s later the text must be
    // 02:43:50.
    EXPECT_EQ(Text(dialog->TxtTime), "02:44:55");
    engine.ManualWall()->Advance(65'000);
    Frames(7);
    EXPECT_EQ(Text(dialog->TxtTime), "02:43:50");

    // Stands in for the map's offer of level 6, which the start button passes on to the
    // level-start window.
    ui::LevelDialogGuideAction::levelInfo.emplace(6, Level{}, std::nullopt);
    dialog->startBtn->Click();
    auto* start = WaitFor<ui::UIConfirmDialogLogic>(ui::WindowUIConfig::UI_ConfirmDialog);
    ASSERT_NE(start, nullptr) << "the level-start window opened";
    ASSERT_TRUE(start->levelInfo.has_value());
    EXPECT_EQ(start->levelInfo->LevelIndex(), 6) << "the level the map offered";
    EXPECT_EQ(results, std::vector<bool>{false});
    Frames(30);
    // Only the task window closes; the level-start window opened by its button must not go with
    // it.
    EXPECT_FALSE(Manager().IsShow(ui::WindowUIConfig::UI_TaskDialog));
    EXPECT_TRUE(Manager().IsShow(ui::WindowUIConfig::UI_ConfirmDialog)) << "it stays open for the level";
    // Clears the static offer so that it does not leak into a later test.
    ui::LevelDialogGuideAction::levelInfo.reset();
}

// Follows one banking from start to end. The record and the purse change first, the reward window
// comes next, and completion is reported only after the window has closed and the next task is
// shown.
TEST_F(TaskWindowsTest, PendingProgressFillsTheBarPaysTheTaskAndShowsTheNext) {
    Record({Today(), 1, 0, 0, 5, true, false}); // elim10 at 5
    MakeBanner();
    RoleComponent& role = *GameManager::Role();
    role.SetGoldAmount(100);
    role.SetBoomCount(0);
    // Progress earned in a level waits in this preference. 5 + 12 would be 17, but the bar stops
    // at the target of 10 and the surplus is not carried over: the next task starts at 0.
    PlayerPrefs::SetInt("TaskSystemAddCount", 12);
    TaskAction action;
    ASSERT_TRUE(action.ShouldGuide({}));
    action.StartGuide(Completion(), {});
    // The waiting amount is zeroed by the time the step has started, so it cannot be banked a
    // second time. The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("TaskSystemAddCount", -1), 0);
    EXPECT_TRUE(Manager().isLock);
    ASSERT_EQ(PageViews().size(), 1u);
    // The page view already carries the final 10 of 10, while the bar has only begun to move.
    EXPECT_EQ(PageViews()[0],
              "taskid:elim10 rewardid:c20,bomb which:1 progress_x:10 progress_y:10 group:A1 day:1 time:1");
    Seconds(0.25);
    // Half of the half second has passed, so the bar stands at 7.5, which is shown without its
    // fraction.
    EXPECT_EQ(Text(banner->TxtProgress), "7/10") << "5 to 10 in 0.5 s";
    Seconds(0.3);
    EXPECT_EQ(Text(banner->TxtProgress), "10/10");
    EXPECT_EQ(role.GoldAmount(), 120);
    EXPECT_EQ(role.BoomCount(), 1);
    // The record already points at the second task before the player has taken anything, so
    // closing the game at the reward window does not undo the payment.
    EXPECT_EQ(TaskSystemManager::taskUserData, (TaskUserData{Today(), 1, 0, 1, 0, true, false}));
    WaitFor<UIGetRewardLogic>(ui::WindowUIConfig::UI_GetRewardTask);
    auto* window = Find<UIGetRewardLogic>(ui::WindowUIConfig::UI_GetRewardTask);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->getRewardData->isTask);
    EXPECT_EQ(window->getRewardData->taskRewards->Value, (Rewards::TaskRewards{Rewards::RewardType::GOLD, 20}));
    // The sequence is still held here, because the player has not taken the reward yet.
    EXPECT_TRUE(completions.empty());
    TakeReward();
    Seconds(1.5);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(Manager().isLock);
    // The banner has changed to lvl3, and its count starts from zero.
    EXPECT_EQ(Text(banner->TxtProgress), "0/3");
    EXPECT_EQ(Text(banner->TxtTaskName), "Complete 3 levels.");
}

// The last task of a day sets off two payments and two windows in turn, the reward first and the
// box second.
TEST_F(TaskWindowsTest, TheSeventhTaskPaysItsRewardAndTheBigPrizeThenShowsTheFinishedDay) {
    Record({Today(), 1, 0, 6, 9, true, false}); // the seventh task, elim10 at 9
    MakeBanner();
    RoleComponent& role = *GameManager::Role();
    role.SetGoldAmount(0);
    role.SetBoomCount(0);
    role.SetVLaserCount(0);
    // 9 + 3 passes the target of 10, so the seventh task is done with this one banking.
    PlayerPrefs::SetInt("TaskSystemAddCount", 3);
    TaskAction action;
    ASSERT_TRUE(action.ShouldGuide({}));
    action.StartGuide(Completion(), {});
    Seconds(0.3);
    // Both paid before any window: 20 for the task, 20 + 20 coins, a bomb and a rocket for the prize.
    EXPECT_EQ(role.GoldAmount(), 60);
    EXPECT_EQ(role.BoomCount(), 1);
    EXPECT_EQ(role.VLaserCount(), 1);
    // Index 7 together with the finished flag is the state of a finished day; the banner keeps its
    // finished look until the day changes.
    EXPECT_EQ(TaskSystemManager::taskUserData, (TaskUserData{Today(), 1, 0, 7, 0, true, true}));
    WaitFor<UIGetRewardLogic>(ui::WindowUIConfig::UI_GetRewardTask);
    TakeReward();
    // The box window comes only after the reward window has closed, hence the second wait.
    auto* box = WaitFor<UIGetBoxTaskLogic>(ui::WindowUIConfig::UI_GetBoxTask);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBoxData->boxType, -1);
    ASSERT_EQ(box->getBoxData->taskRewards.size(), 3u);
    // The box joins rewards of the same type where the type first appears: c20, bomb, c20, rock
    // becomes 40 gold, 1 bomb, 1 rocket. The grant itself was made from the four separate rewards.
    const std::pair<Rewards::RewardType, int> merged[] = {
        {Rewards::RewardType::GOLD, 40}, {Rewards::RewardType::BOMB, 1}, {Rewards::RewardType::ROCKET, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(box->getBoxData->taskRewards[i].categoryConvert, static_cast<int>(merged[i].first));
        EXPECT_EQ(box->getBoxData->taskRewards[i].number, merged[i].second);
    }
    EXPECT_EQ(banner->BoxIconFlyTemp.Get(), nullptr) << "the box window took the flying box away";
    Seconds(1.5);
    box->GetButton->Click();
    // Waits for the completion itself, at most ten seconds, because the box's closing and the
    // banner's change both come before it.
    for (int i = 0; i < 60 * 10 && completions.empty(); ++i) {
        Frames(1);
    }
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(Shown(banner->TaskComplete));
    EXPECT_FALSE(Manager().isLock);
}

// Asking is not free of effects: when the day is finished or the tasks are locked, ShouldGuide
// returns false and also empties the waiting progress, so it cannot count towards a later day.
TEST_F(TaskWindowsTest, PendingProgressIsDroppedWhileTheDayIsFinishedOrTheTasksAreLocked) {
    TaskAction action;
    for (const TaskUserData& record : {TaskUserData{Today(), 1, 0, 7, 0, true, true}, TaskUserData{}}) {
        Record(record);
        // Set again in each round, since the previous question has emptied it.
        PlayerPrefs::SetInt("TaskSystemAddCount", 8);
        EXPECT_FALSE(action.ShouldGuide({}));
        EXPECT_EQ(PlayerPrefs::GetInt("TaskSystemAddCount", -1), 0);
    }
}

// The step completes with true whichever button is used. The difference lies in Recursion(): close
// lets the level-list sequence go on, start ends it.
TEST_F(TaskWindowsTest, TheUnlockStepOpensTheWindowAndItsButtonDecidesWhetherTheSequenceGoesOn) {
    for (bool close : {true, false}) {
        GameManager::Role()->SetTopestLevel(7);
        // A new record at level 7 makes the refresh below unlock the tasks again, so the second
        // round starts from the same state as the first.
        Record({});
        if (banner == nullptr) {
            MakeBanner();
        } else {
            banner->InitTask(-1);
        }
        ASSERT_TRUE(TaskUnLockAction::isUnLock);
        TaskUnLockAction action;
        ASSERT_TRUE(action.ShouldGuide({}));
        completions.clear();
        action.StartGuide(Completion(), {});
        // The step takes the flag down as it starts, so the unlocking is shown once.
        EXPECT_FALSE(TaskUnLockAction::isUnLock);
        Frames(2);
        auto* dialog = Find<UITaskDialogLogic>(ui::WindowUIConfig::UI_TaskDialog);
        ASSERT_NE(dialog, nullptr);
        (close ? dialog->closeBtn : dialog->startBtn)->Click();
        Frames(30);
        EXPECT_EQ(completions, std::vector<bool>{true});
        EXPECT_EQ(action.Recursion(), close);
        // The banner was hidden at the unlock and must be back whichever button closed the window.
        EXPECT_TRUE(banner->gameObject()->activeSelf());
    }
}

TEST_F(TaskWindowsTest, BankingARecordPastTheScheduleReleasesTheLockAndCompletesFalse) {
    Record({Today(), 40, 0, 0, 0, true, false});
    MakeBanner();
    console.Clear();
    PlayerPrefs::SetInt("TaskSystemAddCount", 5);
    TaskAction action;
    // The step still accepts the record, which is unlocked and unfinished with progress waiting;
    // the missing entry is met only once it has started.
    ASSERT_TRUE(action.ShouldGuide({}));
    action.StartGuide(Completion(), {});
    Frames(5);
    // Completing with false still hands control back. A step that returned without completing
    // would leave the sequence waiting and the interface locked.
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_FALSE(Manager().isLock);
    EXPECT_EQ(console.Count(engine::LogType::Error), 1u);
    // The waiting progress is used up even though nothing could be banked, so the same failure
    // does not come back with it.
    EXPECT_EQ(PlayerPrefs::GetInt("TaskSystemAddCount", -1), 0);
}

} // namespace
} // namespace game::progression::test
