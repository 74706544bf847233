// The season's windows, notice, banner and level-list steps over the shipped layouts.
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/foundation/guides/GuideManager.h"
#include "localisation/GlobalState.h"
#include "progression/rewards/UIGetRewardLogic.h"
#include "progression/season/SeasonBanner.h"
#include "progression/season/SeasonGuideActions.h"
#include "progression/season/SeasonNotification.h"
#include "progression/season/UISeasonDialogLogic.h"
#include "progression/season/UISeasonPanelLogic.h"
#include "tests/progression/season/SeasonFixture.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/windows/SceneBehaviours.h"
#include "ui/windows/UIPaySuccessLogic.h"
#include "ui/windows/WindowUIConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace game::progression::test {
namespace {

using engine::PlayerPrefs;
using ui::WindowUIConfig;

// Drives the season panel, the two dialogs, the map banner, the notice and the guide steps through
// whole player flows, and checks what they leave behind: labels, gold, the record on disk,
// reported events and guide layers. A test first loads a record, because the window or banner
// reads it as it appears, then presses buttons and runs frames so that opening and closing can
// finish. Payment is the main thread: a reward has to be paid and saved as collected before the
// player sees it, and a second press or callback must pay nothing. Role, preferences, guide layers
// and the event list are shared by all the parts, so amounts are compared with a reading taken
// just before the action. Reward lists are compared as "type:count" strings in list order, where
// type 0 is gold.
std::vector<std::string> Listed(const RewardList* node) {
    std::vector<std::string> listed;
    for (; node != nullptr; node = node->Next.get()) {
        listed.push_back(std::to_string(static_cast<int>(node->Value.type)) + ":" + std::to_string(node->Value.count));
    }
    return listed;
}

/// Inside, with half a unit for rounding.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

/// The drawn rectangle of a "ui_frame" picture within its border (8 of its 240 pixels each way).
engine::Rect InsideFrame(const engine::SceneObject& frame, int width, int height) {
    // The result is dereferenced unchecked, so the frame must have a canvas rectangle.
    const engine::Rect r = *engine::SceneDrawer::CanvasRect(frame, width, height);
    // The border stretches with the picture, separately in each direction: a frame drawn 480 wide
    // has a border of 480 * 8 / 240 = 16 on each side, which leaves 448 inside.
    const float x = r.width * 8 / 240;
    const float y = r.height * 8 / 240;
    return {r.x + x, r.y + y, r.width - 2 * x, r.height - 2 * y};
}

// Adds window lookups and record builders to the season fixture. The lookups search again on each
// call instead of keeping a pointer, so a test can ask for a window after its close and get null.
struct SeasonWindowsTest : SeasonTest {
    void SetUp() override {
        SeasonTest::SetUp();
        // The game's listener that shows posted rewards in "UI_CommonGet".
        engine::SceneObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    }
    UISeasonPanelLogic* Panel() { return Find<UISeasonPanelLogic>(WindowUIConfig::UI_SeasonPanel); }
    UISeasonDialogLogic* Dialog() { return Find<UISeasonDialogLogic>(WindowUIConfig::UI_SeasonDialog); }
    ui::UIPaySuccessLogic* Paid() { return Find<ui::UIPaySuccessLogic>(WindowUIConfig::UI_PaySuccess); }
    UIGetRewardLogic* RewardWindow() { return Find<UIGetRewardLogic>(WindowUIConfig::UI_GetReward); }
    int Gold() { return GameManager::Role()->GoldAmount(); }
    /// The statuses of season 99 with tasks 0 Got and the ones given waiting.
    static std::vector<std::int32_t> Waiting(std::initializer_list<int> indexes, int got = 1) {
        std::vector<std::int32_t> statuses = GotUpTo(got);
        for (int i : indexes) {
            statuses[static_cast<std::size_t>(i)] = 1;
        }
        return statuses;
    }
    // Finds a row by the task it shows, not by its place among the children. Children without a
    // TaskItem and inactive rows are passed over, and null means that the task has no visible row
    // at the moment. The panel must be open.
    TaskItem* Row(int index) {
        UISeasonPanelLogic* panel = Panel();
        for (const auto& child : panel->contentTransform->gameObject()->children()) {
            auto* row = child->GetComponent<TaskItem>();
            if (row != nullptr && child->activeSelf() && row->Index == index) {
                return row;
            }
        }
        return nullptr;
    }
    // The handle is tested before it is used, so an empty one counts as hidden. Only the object's
    // own flag is read, not its parents'.
    static bool Shown(const engine::Handle<engine::SceneObject>& object) { return object && object->activeSelf(); }
};

// Opening the panel is itself the rollover: it pays what the old record still owes, starts the new
// season, saves it and puts the reward window up. Closing either window afterwards must not pay
// again.
TEST_F(SeasonWindowsTest, ThePanelInANewWeekPaysTheOldRewardsOnceAndShowsTheNewSeason) {
    LoadRecord(Season - 1, 30, Waiting({1, 2}, 1));
    const int gold = Gold();
    auto data = std::make_shared<LogicData>();
    int closed = 0;
    data->action = [&closed] { ++closed; };
    UISeasonPanelLogic* panel = Open<UISeasonPanelLogic>(WindowUIConfig::UI_SeasonPanel, data);
    ASSERT_NE(panel, nullptr);
    ui::UIPaySuccessLogic* paid = Paid();
    ASSERT_NE(paid, nullptr) << "the old season's two rewards are shown";
    // The two tasks stay two entries of 5 and are not merged into one of 10.
    EXPECT_EQ(Listed(paid->paySuccessData->taskRewards.get()), (std::vector<std::string>{"0:5", "0:5"}));
    EXPECT_EQ(Gold(), gold + 10) << "paid before they are shown";
    EXPECT_EQ(Season_().SeasonInfo().seasonIndex, Season);
    EXPECT_EQ(panel->seasonTex->text, "Season 101");
    // Task numbers are shown counted from one. The new season begins with task 0 finished and
    // waiting, so the current task is index 1 and reads "2".
    EXPECT_EQ(panel->taskIndexTex->text, "2");
    // The old record's 30 bubbles are not carried into the new season.
    EXPECT_EQ(panel->progressTex->text, "0/72");
    EXPECT_EQ(panel->progressImage->sizeDelta.x, 0.0f);
    // Progress changes only the bar's width, so its height must keep the layout's value even when
    // it is empty.
    EXPECT_EQ(panel->progressImage->sizeDelta.y, 52.0f);
    EXPECT_EQ(Season_().Task(0).GetStatus(), TaskStatus::CompletedNotGet);
    // Task 0's reward is waiting, which enables the button. btnBg is its counterpart and shows
    // when there is nothing to collect.
    EXPECT_TRUE(panel->getAllButton->interactable);
    EXPECT_FALSE(Shown(panel->btnBg));
    // The open panel holds one layer over the level list. The count has to be back at 0 after the
    // close, or the level list would still count as covered.
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 1);
    EXPECT_EQ(events.front(), "pv");
    // The new season is on disk while the reward window is still open, so a restart at this point
    // would not find the old rewards waiting again.
    EXPECT_EQ(OnDisk()->seasonIndex, Season);

    paid->OnClose();
    // A closed window needs some frames to go away, so lookups and callbacks are checked only
    // after these.
    Frames(30);
    panel->closeButton->Click();
    Frames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 0);
    EXPECT_EQ(Gold(), gold + 10);
}

// Tasks 0 to 3 are collected and nothing waits, so the rollover opens no reward window and still
// resets the bubbles from 30 to 0.
TEST_F(SeasonWindowsTest, ThePanelInANewWeekWithNothingWaitingJustStartsTheSeason) {
    LoadRecord(Season - 1, 30, GotUpTo(4));
    ASSERT_NE(Open<UISeasonPanelLogic>(WindowUIConfig::UI_SeasonPanel, nullptr), nullptr);
    EXPECT_EQ(Paid(), nullptr);
    EXPECT_EQ(Season_().SeasonInfo().seasonIndex, Season);
    EXPECT_EQ(Season_().SeasonInfo().bubbles, 0);
}

// The target is the row two above the current task, held at the first row. Tasks 0 and 2 therefore
// both give 60, while task 5 scrolls on to 3.8 * 182 = 691.6.
TEST_F(SeasonWindowsTest, TheListJumpsTwoRowsAboveTheCurrentTask) {
    struct Case {
        int current;
        float y;
    };
    // Row 0's place is the list's top padding (60).
    for (const Case c : {Case{0, 60.0f}, Case{2, 60.0f}, Case{5, 3.8f * 182}}) {
        SCOPED_TRACE(c.current);
        // The first c.current tasks are collected, which makes the index c.current the current
        // one.
        LoadRecord(Season, 0, GotUpTo(c.current));
        UISeasonPanelLogic* panel = Open<UISeasonPanelLogic>(WindowUIConfig::UI_SeasonPanel, nullptr);
        ASSERT_NE(panel, nullptr);
        // The position is read only after a few frames, when the list has been built and moved.
        Frames(3);
        EXPECT_NEAR(panel->contentTransform->anchoredPosition.y, c.y, 0.01f);
        EXPECT_EQ(panel->taskIndexTex->text, std::to_string(c.current + 1));
        // Closed before the next case, so that the next Open makes a panel that reads the new
        // record.
        panel->closeButton->Click();
        Frames(30);
    }
}

// With all 25 tasks collected there is no next task. The panel stays on number 25 instead of 26
// and shows its full goal, not the 12 bubbles in the record.
TEST_F(SeasonWindowsTest, EveryTaskDoneShowsTheLastTaskFull) {
    LoadRecord(Season, 12, GotUpTo(25));
    UISeasonPanelLogic* panel = Open<UISeasonPanelLogic>(WindowUIConfig::UI_SeasonPanel, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->taskIndexTex->text, "25");
    EXPECT_EQ(panel->progressTex->text, "572/572");
    EXPECT_FLOAT_EQ(panel->progressImage->sizeDelta.x, UISeasonPanelLogic::BarWidth);
    EXPECT_FALSE(panel->getAllButton->interactable);
    EXPECT_TRUE(Shown(panel->btnBg));
}

TEST_F(SeasonWindowsTest, TheProgressBarStaysInsideItsBackAndThePanelAtEveryScreenSize) {
    struct Size {
        int width;
        int height;
    };
    // Nothing yet, half the task, all of it, and more than it before it is banked.
    for (const int bubbles : {0, 36, 72, 200}) {
        SCOPED_TRACE(bubbles);
        // With task 0 collected the current task is index 1, whose goal is 72.
        LoadRecord(Season, bubbles, GotUpTo(1));
        UISeasonPanelLogic* panel = Open<UISeasonPanelLogic>(WindowUIConfig::UI_SeasonPanel, nullptr);
        ASSERT_NE(panel, nullptr);
        const engine::SceneObject* bar = panel->progressImage->gameObject();
        // The bar's parent is its back, so the two can be compared without looking the back up by
        // name.
        const engine::SceneObject* back = bar->parent();
        const engine::SceneObject* frame = panel->gameObject()->FindChild("Frame");
        ASSERT_NE(frame, nullptr);
        const engine::SceneObject* task = frame->FindChild("Current")->FindChild("Bubble");
        // Width to height is about 0.56, 0.46 and 0.75, which covers a common phone, a very tall
        // one and a tablet. The size is passed to CanvasRect, so one open panel serves for all
        // three.
        for (const Size size : {Size{1080, 1920}, Size{1080, 2340}, Size{1536, 2048}}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
            const engine::Rect fill = *engine::SceneDrawer::CanvasRect(*bar, size.width, size.height);
            const engine::Rect behind = *engine::SceneDrawer::CanvasRect(*back, size.width, size.height);
            EXPECT_TRUE(Inside(fill, behind)) << "the fill runs past its back";
            EXPECT_TRUE(Inside(behind, InsideFrame(*frame, size.width, size.height))) << "the bar runs past the panel";
            // The fill is a share of the back, capped at one: 36 of 72 gives half, and 200 of 72
            // gives the full width instead of 2.8 times it.
            EXPECT_NEAR(fill.width, behind.width * std::min(1.0f, bubbles / 72.0f), 0.5f);
            const engine::Rect bubble = *engine::SceneDrawer::CanvasRect(*task, size.width, size.height);
            EXPECT_LE(bubble.x + bubble.width, behind.x + 0.5f) << "the task's bubble is under the bar";
        }
        panel->closeButton->Click();
        Frames(30);
    }
}

// Covers both row layouts, for one reward and for several, and the collecting of a single row. The
// press has to pay, mark the task, save the record and refresh the panel's collect-all button
// together.
TEST_F(SeasonWindowsTest, RowsShowTheirRewardsAndARowCollectsItsOwnOnce) {
    LoadRecord(Season, 0, Waiting({1}, 1));
    UISeasonPanelLogic* panel = Open<UISeasonPanelLogic>(WindowUIConfig::UI_SeasonPanel, nullptr);
    ASSERT_NE(panel, nullptr);
    Frames(3);
    TaskItem* row = Row(1);
    ASSERT_NE(row, nullptr);
    // A single reward uses oneGo; moveGo is the layout with several slots and must stay hidden
    // here.
    EXPECT_TRUE(Shown(row->oneGo));
    EXPECT_FALSE(Shown(row->moveGo));
    EXPECT_EQ(row->oneCount->text, "X5");
    EXPECT_TRUE(Shown(row->BtnGet));
    // Child 0 of a line is its lit picture and child 1 its unlit one.
    EXPECT_TRUE(row->upLick->children()[0]->activeSelf()) << "a finished task lights its line up";
    EXPECT_TRUE(row->downLick->children()[1]->activeSelf()) << "toward the unfinished next task";
    const int gold = Gold();
    row->button->Click();
    Frames(3);
    EXPECT_EQ(Gold(), gold + 5);
    EXPECT_EQ(Season_().Task(1).GetStatus(), TaskStatus::Got);
    EXPECT_TRUE(Shown(row->ImgOk));
    EXPECT_NE(Paid(), nullptr) << "the row's rewards are shown";
    // The same row object is pressed again. The payment depends on the task's status, which is Got
    // by now, so nothing is added.
    row->button->Click();
    EXPECT_EQ(Gold(), gold + 5) << "a second press finds the task collected";
    // 2 is the stored form of Got, so the disk agrees with the status checked above.
    EXPECT_EQ(OnDisk()->Item(1), 2);
    EXPECT_FALSE(panel->getAllButton->interactable) << "nothing else waits";

    // The last task's row has three reward slots.
    SeasonListView& view = *panel->listView;
    // Task 24 is bound straight to the row already at hand, which tests the slots without
    // scrolling to the end of the list.
    row->SetRewards(view, &Season_().Task(24), nullptr);
    EXPECT_TRUE(Shown(row->moveGo));
    EXPECT_EQ(row->propCountTex[0]->text, "X25");
    EXPECT_EQ(row->propImage[1]->sprite, view.GetPropSprite(Rewards::RewardType::BOMB, 1));
    EXPECT_EQ(row->propImage[2]->sprite, view.GetPropSprite(Rewards::RewardType::NECTAR, 1));
    // A reward type without a picture throws instead of leaving the slot blank.
    EXPECT_THROW(view.GetPropSprite(static_cast<Rewards::RewardType>(9), 1), std::out_of_range);
}

// Tasks 0, 3 and 10 wait with gaps between them, so collecting must look through the whole list
// and not stop at the first unfinished task.
TEST_F(SeasonWindowsTest, CollectAllPaysEveryWaitingTaskAndSavesOnce) {
    LoadRecord(Season, 0, Waiting({0, 3, 10}, 0));
    UISeasonPanelLogic* panel = Open<UISeasonPanelLogic>(WindowUIConfig::UI_SeasonPanel, nullptr);
    ASSERT_NE(panel, nullptr);
    const int gold = Gold();
    const int paint = GameManager::Role()->PaintCount();
    // Drops what opening the panel reported, so the comparison below sees only the collecting.
    events.clear();
    panel->getAllButton->Click();
    Frames(3);
    // The three tasks are worth 10 gold and 2 paint between them.
    EXPECT_EQ(Gold(), gold + 10);
    EXPECT_EQ(GameManager::Role()->PaintCount(), paint + 2);
    // One event per collected task, in ascending task order.
    EXPECT_EQ(events, (std::vector<std::string>{"got 0", "got 3", "got 10"}));
    EXPECT_NE(Paid(), nullptr);
    const auto disk = OnDisk();
    EXPECT_EQ(disk->Item(0), 2);
    EXPECT_EQ(disk->Item(10), 2);
    EXPECT_FALSE(panel->getAllButton->interactable);
    // With nothing left waiting, another press must leave the gold as it was.
    panel->getAllButton->Click();
    EXPECT_EQ(Gold(), gold + 10);
}

TEST_F(SeasonWindowsTest, TheCountdownShowsTwentyFourHoursInADaysFirstHour) {
    // The clock is set before the record is loaded and the panel opened, so both work from the
    // same day.
    SetNow(UtcMs(2023, 6, 28, 0, 30)); // the season's second day, its first UTC hour
    LoadRecord(Season, 0, GotUpTo(1));
    UISeasonPanelLogic* panel = Open<UISeasonPanelLogic>(WindowUIConfig::UI_SeasonPanel, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->countDownTimerTex->text, "") << "the first refresh waits for 10 s of unscaled time";
    // Ten seconds at sixty frames a second is 600 frames; one more takes the panel past its first
    // refresh.
    Frames(601);
    // Half an hour into the day 23.5 hours of it are left, shown as 24 hours without being carried
    // into a sixth day. Five whole days follow.
    EXPECT_EQ(panel->countDownTimerTex->text, "Remain 5D 24H");
}

// The start button works in two passes. The first finds rewards waiting, so it pays them, marks
// them in the old record, saves and shows them. Closing the reward window runs the start again,
// and this time nothing waits, so the dialog gives way to the panel and the season begins.
TEST_F(SeasonWindowsTest, TheDialogsFirstStartPaysMarksGotAndSavesBeforeTheRewardWindow) {
    LoadRecord(Season - 1, 30, Waiting({1, 2}, 1));
    auto data = std::make_shared<LogicData>();
    int closed = 0;
    data->action = [&closed] { ++closed; };
    UISeasonDialogLogic* dialog = Open<UISeasonDialogLogic>(WindowUIConfig::UI_SeasonDialog, data);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->seasonTopText->text, "Season 101 is now on! Season lasts 6 days 12 hours. Let's pop bubbles!");
    EXPECT_TRUE(dialog->_hasReward);
    // Read after the dialog has opened, so the difference shows what the press alone pays.
    const int gold = Gold();
    dialog->startBtn->Click();
    Frames(3);
    ASSERT_NE(Paid(), nullptr);
    EXPECT_EQ(Gold(), gold + 10);
    // Killed now: the record on disk already has them collected, so nothing pays twice.
    const auto disk = OnDisk();
    // 2 means collected. The marks go into the old season's record, which is still the current one
    // here.
    EXPECT_EQ(disk->Item(1), 2);
    EXPECT_EQ(disk->Item(2), 2);
    EXPECT_EQ(disk->seasonIndex, Season - 1) << "the season is not started yet";
    // The dialog has to outlive the first pass, because the second one runs from it.
    EXPECT_NE(Dialog(), nullptr);

    Paid()->OnClose(); // its close runs the start again
    Frames(30);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_NE(Panel(), nullptr);
    EXPECT_EQ(Season_().SeasonInfo().seasonIndex, Season);
    // The second pass and the panel's own rollover find the tasks collected, so the gold stays
    // put.
    EXPECT_EQ(Gold(), gold + 10);
    EXPECT_EQ(closed, 0) << "the action is the panel's now";
    Panel()->closeButton->Click();
    Frames(30);
    EXPECT_EQ(closed, 1);
}

// A waiting task 0 alone does not make an offer. With a season index of -1 there is no earlier
// season to pay for, and closing the dialog must leave the index so.
TEST_F(SeasonWindowsTest, TheDialogInTheFirstSeasonOffersNothingAndItsCloseStartsNothing) {
    Load(); // the default record: task 0 waits, but no season was played
    auto data = std::make_shared<LogicData>();
    int closed = 0;
    data->action = [&closed] { ++closed; };
    UISeasonDialogLogic* dialog = Open<UISeasonDialogLogic>(WindowUIConfig::UI_SeasonDialog, data);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->_hasReward);
    // The dialog covers the level list in the same way as the panel, and gives its layer back on
    // close.
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 1);
    dialog->closeBtn->Click();
    Frames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Season_().SeasonInfo().seasonIndex, -1);
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 0);
}

// Here the dialog is a component on a plain object instead of a window. With no reward to show,
// Enter goes on to the panel at once, and the listeners of CloseAction are raised when the panel
// closes, not when the dialog does.
TEST_F(SeasonWindowsTest, TheStandAloneDialogHandsItsCloseToThePanelAndRaisesItOnce) {
    LoadRecord(Season - 1, 0, GotUpTo(2));
    engine::SceneObject* object = engine::SceneObject::Create("SeasonDialog");
    auto* dialog = object->AddComponent<SeasonDialog>();
    // Enter destroys the dialog, so its end is observed through a handle; the raw pointer must not
    // be used after that.
    engine::Handle<SeasonDialog> alive(dialog);
    EXPECT_FALSE(dialog->_hasReward);
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 1);
    int closed = 0;
    dialog->CloseAction->Add(EventCallback<>::From([&closed] { ++closed; }));
    dialog->Enter();
    Frames(3);
    EXPECT_FALSE(alive.IsAlive());
    // The dialog has given up its layer and the panel has taken one. A count of 2 would leave the
    // level list covered after the panel's close.
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 1) << "the panel's";
    EXPECT_EQ(Season_().SeasonInfo().seasonIndex, Season);
    ASSERT_NE(Panel(), nullptr);
    Panel()->closeButton->Click();
    Frames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 0);
}

// ---- the level-list steps ------------------------------------------------------------------------

TEST_F(SeasonWindowsTest, StoredBubblesAreBankedAnimatedAndPaidOnceThoughTheAddingStepRunsTwice) {
    // Task 1 is current, with no bubbles towards its goal of 72.
    LoadRecord(Season, 0, GotUpTo(1));
    engine::SceneObject* mapBanner = engine::SceneObject::Create("SeasonBanner");
    SeasonBanner* banner = SeasonBanner::Attach(mapBanner);
    ASSERT_NE(banner, nullptr);
    Frames(2);
    // Attaching registers the banner in this static handle, and the step finds it there when it
    // animates.
    EXPECT_EQ(SeasonBannerAction::seasonBanner.Get(), banner);
    PlayerPrefs::SetInt("SeasonEmitBubbles", 150);
    SeasonBannerAction action;
    // This is more than a question: it takes the stored bubbles, banks them in the season and
    // keeps the results for StartGuide. It must therefore be called before StartGuide.
    ASSERT_TRUE(action.ShouldGuide({}));
    // The fallback of -1 tells a stored 0 from a missing key: the amount is reset, not removed.
    EXPECT_EQ(PlayerPrefs::GetInt("SeasonEmitBubbles", -1), 0);
    // Each result is task, count before, count after, goal. Of the 150 bubbles 72 finish task 1,
    // and the remaining 78 go to task 2, whose goal is 142.
    EXPECT_EQ(action.results, (std::vector<TaskResult>{{1, 0, 72, 72}, {2, 0, 78, 142}}));
    std::vector<bool> completions;
    action.StartGuide([&completions](bool ok) { completions.push_back(ok); }, {});
    EXPECT_TRUE(Manager().isLock) << "the animation runs under the input lock";
    // Steps one frame at a time and stops as soon as the window is up, with 240 frames as the
    // limit so that a stuck animation fails the test instead of hanging it.
    for (int i = 0; i < 240 && RewardWindow() == nullptr; ++i) {
        Frames(1);
    }
    ASSERT_NE(RewardWindow(), nullptr);
    EXPECT_EQ(banner->_partTex->text, "3") << "the first step filled its task";
    EXPECT_EQ(banner->progressTex->text, "78/142");
    EXPECT_FALSE(Manager().isLock);
    GetRewardData& data = *RewardWindow()->getRewardData;
    EXPECT_EQ(Listed(data.taskRewards.get()), (std::vector<std::string>{"0:5"}));
    // Taken with the reward window already open: the coins arrive through OnAddCoin, not through
    // the banking.
    const int gold = Gold();
    events.clear();
    data.OnAddCoin();
    // The second call stands for the adding step running again; it must neither pay nor report.
    data.OnAddCoin();
    EXPECT_EQ(Gold(), gold + 5);
    EXPECT_EQ(events, (std::vector<std::string>{"got 1"}));
    EXPECT_EQ(OnDisk()->Item(1), 2);
    // Paying does not finish the step. The guide goes on only after the reward window has closed.
    EXPECT_TRUE(completions.empty());
    data.OnClose(true);
    EXPECT_EQ(completions, std::vector<bool>{true});
}

// No banner is attached, so there is nothing to animate and the reward window is up within three
// frames. The 80 bubbles finish task 1 with 8 to spare, so a reward is due. The input lock must
// not be left on when the animation is skipped.
TEST_F(SeasonWindowsTest, WithoutABannerTheStepSkipsTheAnimationAndPays) {
    LoadRecord(Season, 0, GotUpTo(1));
    PlayerPrefs::SetInt("SeasonEmitBubbles", 80);
    SeasonBannerAction action;
    ASSERT_TRUE(action.ShouldGuide({}));
    std::vector<bool> completions;
    action.StartGuide([&completions](bool ok) { completions.push_back(ok); }, {});
    Frames(3);
    ASSERT_NE(RewardWindow(), nullptr);
    EXPECT_FALSE(Manager().isLock);
}

// The step is refused in two ways: with nothing stored, and with bubbles stored while the record
// still belongs to the old season. In the second case the 90 bubbles are thrown away and not kept
// for the season to come.
TEST_F(SeasonWindowsTest, NoStoredOrDeclinedBubblesMeanNoStep) {
    LoadRecord(Season - 1, 0, GotUpTo(1));
    SeasonBannerAction action;
    EXPECT_FALSE(action.ShouldGuide({}));
    EXPECT_EQ(PlayerPrefs::GetInt("SeasonEmitBubbles", 0), 0);
    PlayerPrefs::SetInt("SeasonEmitBubbles", 90);
    EXPECT_FALSE(action.ShouldGuide({})) << "an old season's record declines them";
    EXPECT_EQ(PlayerPrefs::GetInt("SeasonEmitBubbles", -1), 0) << "and they are dropped";
    EXPECT_EQ(Season_().SeasonInfo().bubbles, 0);
}

// A banner that meets an old season's record hides itself, sets a static flag for the dialog's
// guide step and notes the season as shown. The step opens the dialog, and closing it completes
// the step and brings the banner back on the new season.
TEST_F(SeasonWindowsTest, TheBannerArmsTheDialogOnANewSeasonAndItsCloseBringsTheBannerBack) {
    LoadRecord(Season - 1, 0, GotUpTo(3));
    engine::SceneObject* mapBanner = engine::SceneObject::Create("SeasonBanner");
    SeasonBanner* banner = SeasonBanner::Attach(mapBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->gameObject()->activeSelf()) << "hidden until the dialog was seen";
    EXPECT_TRUE(SeasonAction::isSeasonAction);
    EXPECT_EQ(PlayerPrefs::GetInt("LastShowSeason", -1), Season);
    // The 3 matches the three tasks collected in the old record.
    EXPECT_EQ(events, std::vector<std::string>{"end 3"});

    SeasonAction step;
    ASSERT_TRUE(step.ShouldGuide({}));
    std::vector<bool> completions;
    step.StartGuide([&completions](bool ok) { completions.push_back(ok); }, {});
    // The flag is used up when the step starts, so the dialog is not opened a second time for the
    // same season.
    EXPECT_FALSE(SeasonAction::isSeasonAction);
    Frames(3);
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->closeBtn->Click();
    Frames(30);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_EQ(Season_().SeasonInfo().seasonIndex, Season) << "the recorded dialog lets the refresh start the season";
    // Task 0 is finished and waiting in the new season, so the banner is on index 1, shown as "2".
    EXPECT_EQ(banner->_partTex->text, "2");
    EXPECT_EQ(banner->progressTex->text, "0/72");
    EXPECT_TRUE(banner->point->activeSelf()) << "task 0's reward waits";
}

// The dialog's step is armed as for a later season, but with no season played there is none to
// report as ended.
TEST_F(SeasonWindowsTest, TheFirstSeasonSendsNoSeasonEnd) {
    Load();
    SeasonBanner* banner = SeasonBanner::Attach(engine::SceneObject::Create("SeasonBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(SeasonAction::isSeasonAction);
    EXPECT_TRUE(events.empty());
}

TEST_F(SeasonWindowsTest, BelowLevelThirtyTheBannerIsLockedAndATapShakes) {
    GameManager::Role()->SetTopestLevel(29);
    Load();
    SeasonBanner* banner = SeasonBanner::Attach(engine::SceneObject::Create("SeasonBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->lockGo->activeSelf());
    EXPECT_FALSE(banner->unLockGo->activeSelf());
    EXPECT_EQ(banner->lockedTex->text, "LV 30 to unlock");
    banner->button->Click();
    // Checked straight after the press, while the shake is still running.
    EXPECT_TRUE(engine::Tweens::IsTweening(banner->gameObject()));
    // Gives a panel the time to open, so that its absence means something.
    Frames(3);
    EXPECT_EQ(Panel(), nullptr);

    GameManager::Role()->SetTopestLevel(30);
    // The season is started by hand, because with an old record the banner would hide and wait for
    // the dialog instead of showing its unlocked side.
    Season_().StartNewSeason();
    // The banner is told to read the level again. Level 30 itself already unlocks it.
    banner->InitializeSeasonState();
    EXPECT_FALSE(banner->lockGo->activeSelf());
    EXPECT_TRUE(banner->unLockGo->activeSelf());
}

TEST_F(SeasonWindowsTest, InTraditionalChineseTheLockedLabelSitsAHundredToTheRight) {
    Load();
    // Set before the banner is attached, since the label is placed during attaching.
    Languages::GlobalState::Instance().SetLocaleLanguage(Languages::LocalLanguage::ChineseTraditional);
    SeasonBanner* banner = SeasonBanner::Attach(engine::SceneObject::Create("SeasonBanner"));
    ASSERT_NE(banner, nullptr);
    auto* rect = banner->lockedTex->gameObject()->GetComponent<engine::RectTransform>();
    // The shift is measured from the position the banner remembers, not from a fixed number in the
    // layout.
    EXPECT_EQ(rect->anchoredPosition.x, banner->_oriPosition.x + 100);
}

// The count rises by total / 30 in whole numbers, but by at least 1. For 90 the step is 3; for 20
// the division gives 0, so the step is 1.
TEST_F(SeasonWindowsTest, TheBannersCountStepsByAThirtiethOfTheTotal) {
    Load();
    Season_().StartNewSeason();
    SeasonBanner* banner = SeasonBanner::Attach(engine::SceneObject::Create("SeasonBanner"));
    ASSERT_NE(banner, nullptr);
    struct Case {
        int total;
        int frames;
        const char* second;
    };
    for (const Case c : {Case{90, 30, "6/90"}, Case{20, 20, "2/20"}}) {
        SCOPED_TRACE(c.total);
        banner->StartCoroutine(banner->LoadProgress(0, c.total, c.total));
        // Starting the coroutine already makes the first step and this frame makes the second,
        // hence 6 of 90 and 2 of 20.
        Frames(1);
        EXPECT_EQ(banner->progressTex->text, c.second);
        // After two steps 90 needs 28 more and 20 needs 18, so both cases have two frames to
        // spare.
        Frames(c.frames);
        EXPECT_EQ(banner->progressTex->text, std::to_string(c.total) + "/" + std::to_string(c.total));
        EXPECT_FLOAT_EQ(banner->progressImage->fillAmount, 1.0f);
    }
}

// ---- the notice -----------------------------------------------------------------------------------

TEST_F(SeasonWindowsTest, TheNoticeCountsARowThatFallsShortAndReleasesItself) {
    // The notice counts one row from 0 to 40 of 300 for task 5, shown as "6". As the goal is not
    // reached, the number must not move on to the next task.
    Load();
    SeasonNotification* notice = SeasonNotification::Show({{5, 0, 40, 300}});
    ASSERT_NE(notice, nullptr);
    // The notice destroys itself when it is done, so the raw pointer is used only while this
    // handle is alive.
    engine::Handle<SeasonNotification> alive(notice);
    EXPECT_EQ(notice->taskIndexTex->text, "6");
    EXPECT_EQ(notice->notificationTitleTex->text, "Season 101");
    EXPECT_EQ(notice->taskProgressTex->text, "0/300");
    // About 36 frames for the wait before the count and 45 for the count itself.
    Frames(36 + 45);
    ASSERT_TRUE(alive.IsAlive());
    EXPECT_EQ(notice->taskProgressTex->text, "40/300");
    // 40 of 300 is a little over 13 percent of the full width.
    EXPECT_FLOAT_EQ(notice->taskProgressImage->sizeDelta.x, 40.0f / 300 * SeasonNotification::BarWidth);
    EXPECT_EQ(notice->taskIndexTex->text, "6");
    // On the map at every screen size: the bar inside its back, the back and the number inside the panel.
    const engine::SceneObject* bar = notice->taskProgressImage->gameObject();
    // The bar's parent is its back, and the back's parent is the notice's panel.
    const engine::SceneObject* panel = bar->parent()->parent();
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        const engine::Rect within = InsideFrame(*panel, width, height);
        EXPECT_TRUE(Inside(*engine::SceneDrawer::CanvasRect(*bar, width, height),
                           *engine::SceneDrawer::CanvasRect(*bar->parent(), width, height)));
        EXPECT_TRUE(Inside(*engine::SceneDrawer::CanvasRect(*bar->parent(), width, height), within)) << width;
        EXPECT_TRUE(
            Inside(*engine::SceneDrawer::CanvasRect(*notice->taskIndexTex->gameObject(), width, height), within))
            << width;
        EXPECT_TRUE(Inside(*engine::SceneDrawer::CanvasRect(*panel, width, height),
                           *engine::SceneDrawer::CanvasRect(*panel->parent(), width, height)))
            << "the notice is wider than the screen at " << width;
    }
    Frames(60);
    EXPECT_FALSE(alive.IsAlive());
}

TEST_F(SeasonWindowsTest, TheNoticeNeverNumbersATaskAboveTwentyFive) {
    Load();
    // The first row finishes task 23, and the second is the last task, already full. A finished
    // row moves the number on by one, so without a cap the last row would show 26.
    SeasonNotification* notice = SeasonNotification::Show({{23, 500, 558, 558}, {24, 0, 572, 572}});
    ASSERT_NE(notice, nullptr);
    engine::Handle<SeasonNotification> alive(notice);
    std::string highest = "0";
    // The text is read before the frame runs, because the notice may be gone after it.
    for (int i = 0; i < 400 && alive.IsAlive(); ++i) {
        // Compared as numbers, since as plain text "9" would rank above "25".
        highest = std::max(highest, notice->taskIndexTex->text,
                           [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
        Frames(1);
    }
    EXPECT_EQ(highest, "25");
    EXPECT_FALSE(alive.IsAlive());
}

// A notice without rows is still created and waits as usual, then goes without counting. The
// checks at 34 and 38 frames bracket the end of that wait and leave room for rounding of the frame
// time.
TEST_F(SeasonWindowsTest, AnEmptyNoticeGoesAfterItsFirstWait) {
    Load();
    engine::Handle<SeasonNotification> alive(SeasonNotification::Show({}));
    ASSERT_TRUE(alive.IsAlive());
    Frames(34);
    EXPECT_TRUE(alive.IsAlive());
    Frames(4);
    EXPECT_FALSE(alive.IsAlive());
}

} // namespace
} // namespace game::progression::test
