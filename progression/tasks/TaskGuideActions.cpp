/*
 * Runs the daily task's two guide steps and reports how each ended through completedGuide. For
 * progress won in a level, ShouldGuide reads the pending count and StartGuide hands it to the Bank
 * coroutine, which updates, pays and saves the record before the reward window opens. From there
 * the windows' close callbacks lead to EndGuideAsync, which settles the banner and ends the step.
 * The steps share TaskSystemManager::taskUserData and the window manager's input lock. The banner
 * is looked up afresh at each stage, because it may be gone by then.
 */
#include "progression/tasks/TaskGuideActions.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Task.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/timers/Handler.h"
#include "progression/rewards/RewardData.h"
#include "progression/tasks/TaskBanner.h"
#include "progression/tasks/TaskSystemManager.h"
#include "runtime/async/AsyncLatch.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/windows/Util.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace game::progression {

namespace {

using Prefs = engine::PlayerPrefs;
using Done = std::function<void()>;

const engine::ResetOnce resetUnlock{"progression::TaskUnLockAction", [] { TaskUnLockAction::isUnLock = false; }};

ui::WindowUIManager& Windows() { return ui::WindowUIManager::Instance(); }

/// Awaits a step that reports its end through a callback.
engine::Task<void> Await(std::function<void(Done)> start) {
    // The callback shares ownership of the latch, so a late call still finds it alive; it may also
    // run inside start, before the co_await is reached. A start that drops its callback leaves the
    // caller suspended, which is why the callers run done() themselves when the banner is gone.
    auto latch = std::make_shared<runtime::AsyncLatch>();
    start([latch] { latch->Set(); });
    co_await *latch;
}

/// `seconds` of scaled time, then `then`.
void AfterScaled(float seconds, Done then) {
    engine::Tweens::CreateSequence().AppendInterval(seconds).AppendCallback([then = std::move(then)] {
        if (then) {
            then();
        }
    });
}

int Gold() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->GoldAmount() : 0;
}

// The balance is passed in because Bank has already paid everything by the time the windows show
// it. With 100 gold, a task paying 50 and a prize paying 200, the display goes to 150 and then to
// 350, while the role already holds 350.
void ShowGold(int balance) {
    if (engine::Text* text = ui::TaskAction::GoldText.Get()) {
        text->text = ui::Util::GetCoinStr(balance);
    }
}

/// The big prize's rewards merged by type, in the order each type first appears.
std::vector<RewardData> MergeByType(const std::vector<RewardData>& rewards) {
    // Gold 50, bomb 1, gold 20 comes out as gold 70, bomb 1. Types are compared after conversion,
    // so two categories that convert to the same type share one entry.
    std::vector<RewardData> merged;
    for (const RewardData& reward : rewards) {
        auto it = std::find_if(merged.begin(), merged.end(),
                               [&reward](const RewardData& m) { return m.categoryConvert == reward.categoryConvert; });
        if (it == merged.end()) {
            merged.emplace_back(static_cast<Rewards::RewardType>(reward.categoryConvert), reward.number);
        } else {
            it->number += reward.number;
        }
    }
    return merged;
}

/// The task window's list: each reward inserted right behind the head.
std::shared_ptr<const RewardList> ShownList(const std::vector<RewardData>& rewards) {
    // The first reward stays the head and the others follow in reverse, so A, B, C is listed as A,
    // C, B. No rewards give a null list.
    std::unique_ptr<RewardList> head;
    for (const RewardData& reward : rewards) {
        const Rewards::TaskRewards item{static_cast<Rewards::RewardType>(reward.categoryConvert), reward.number};
        if (!head) {
            head = std::make_unique<RewardList>(item);
        } else {
            head->Prepend(item);
        }
    }
    return std::shared_ptr<const RewardList>(std::move(head));
}

// Gives back the input lock taken in StartGuide, so it may only be called while that lock is still
// held.
void Fail(const std::function<void(bool)>& completedGuide, const char* why) {
    engine::Console::LogError(std::string("[TaskAction] ") + why + "; the step ends");
    Windows().UnLock();
    completedGuide(false);
}

/// The task's reward window; once it closes, the day's box after the last task (its prize), then
/// the guide step's end.
void OpenRewardWindow(std::function<void(bool)> completedGuide, const std::vector<RewardData>& rewards,
                      int goldAfterTask, std::optional<std::vector<RewardData>> bigPrize, int goldAfterPrize) {
    auto data = std::make_shared<GetRewardData>();
    data->taskRewards = ShownList(rewards);
    data->isTask = true;
    data->OnGet = [] {
        if (TaskBanner* banner = TaskBanner::Ins->Get()) {
            banner->DestroyRewardIconFly();
        }
    };
    // Guards against repeated coin callbacks: the first one sets the text and later ones do
    // nothing.
    auto paid = std::make_shared<bool>(false);
    data->OnAddCoin = [paid, goldAfterTask] {
        if (!std::exchange(*paid, true)) {
            ShowGold(goldAfterTask);
        }
    };
    // The nested callbacks below each hold a copy of this pointer, so they share one prize instead
    // of copying the list. An empty optional means the day goes on with its next task.
    auto prize = std::make_shared<std::optional<std::vector<RewardData>>>(std::move(bigPrize));
    data->OnClose = [completedGuide, prize, goldAfterPrize](bool) {
        Components::Handler::Delay(0.0f, [completedGuide, prize, goldAfterPrize] {
            if (!*prize) {
                TaskAction::EndGuideAsync(completedGuide, true);
                return;
            }
            auto openBox = [completedGuide, prize, goldAfterPrize] {
                auto box = std::make_shared<GetBoxData>();
                box->taskRewards = MergeByType(**prize);
                auto shown = std::make_shared<bool>(false);
                box->OnAddCoin = [shown, goldAfterPrize] {
                    if (!std::exchange(*shown, true)) {
                        ShowGold(goldAfterPrize);
                    }
                };
                box->OnClose = [completedGuide](bool) { TaskAction::EndGuideAsync(completedGuide, false); };
                // The task box takes the banner's flying copy away as it opens.
                Windows().OpenWindow(ui::WindowUIConfig::UI_GetBoxTask, box, [](LogicBase*) {
                    if (TaskBanner* banner = TaskBanner::Ins->Get()) {
                        banner->DestroyBoxIconFly();
                    }
                });
            };
            if (TaskBanner* banner = TaskBanner::Ins->Get()) {
                banner->FlyBoxIcon(openBox);
            } else {
                openBox();
            }
        });
    };
    Windows().OpenWindow(ui::WindowUIConfig::UI_GetRewardTask, data);
}

// Expects the input lock to be held and releases it before ending or opening a window. The record
// is a reference to the shared one, so it stays current across each co_await.
engine::Task<void> Bank(std::function<void(bool)> completedGuide, int pending) {
    TaskUserData& record = TaskSystemManager::taskUserData;
    const TaskData* task = TaskSystemManager::GetCurrentTaskData();
    if (task == nullptr) {
        Fail(completedGuide, "the record names no task of the schedule");
        co_return;
    }
    const int number = task->number;
    const int start = record.count;
    // Progress beyond the target is dropped, not carried to the next task: with 8 of 10 done and 5
    // pending, 13 is cut to 10. The start value is kept so that the bar can move from 8 to 10.
    record.count += pending;
    if (record.count >= number) {
        record.count = number;
    }
    TaskSystemManager::SendDailyTask_PV();
    if (TaskBanner* banner = TaskBanner::Ins->Get()) {
        // A handle is used instead of the raw pointer so that a destroyed banner is noticed; the
        // step then goes on without the animation.
        const engine::Handle<TaskBanner> held(banner);
        co_await Await([held, start, number](Done done) {
            if (TaskBanner* alive = held.Get()) {
                alive->LoadProgress(static_cast<float>(start),
                                    static_cast<float>(TaskSystemManager::taskUserData.count),
                                    static_cast<float>(number), std::move(done));
            } else {
                done();
            }
        });
    }
    std::optional<std::vector<RewardData>> rewards;
    std::optional<std::vector<RewardData>> bigPrize;
    int goldAfterTask = 0;
    int goldAfterPrize = 0;
    // After the cut above, equality means the task is complete. Its rewards must be fetched before
    // indexTask moves, because the lookup goes by that index.
    if (record.count == number) {
        rewards = TaskSystemManager::GetCurrentRewardData();
        if (!rewards) {
            // The progress is still saved here, with the count left at the target and indexTask
            // unmoved.
            co_await TaskSystemManager::SaveUserData();
            Fail(completedGuide, "the current task has no rewards in the schedule");
            co_return;
        }
        TaskSystemManager::RewardTask(*rewards, true);
        // Read before the big prize is paid, so that the reward window can show the balance in
        // between.
        goldAfterTask = Gold();
        ++record.indexTask;
        record.count = 0;
        // After the seventh task indexTask goes from 6 to 7, so the lookup below reads the day's
        // eighth entry, the one that carries the big prize.
        if (record.indexTask > TaskSystemManager::DayTaskCount - 1) {
            record.isTaskFinish = true;
            bigPrize = TaskSystemManager::GetCurrentRewardData();
            if (bigPrize) {
                TaskSystemManager::RewardTask(*bigPrize, true);
                goldAfterPrize = Gold();
            }
        }
        TaskSystemManager::SyncCurrentTask();
    }
    // Saved before a reward window opens, so the payout does not depend on the player closing it.
    co_await TaskSystemManager::SaveUserData();
    Windows().UnLock();
    if (!rewards) {
        TaskAction::EndGuideAsync(completedGuide, false);
        co_return;
    }
    Windows().Lock();
    if (TaskBanner* banner = TaskBanner::Ins->Get()) {
        const engine::Handle<TaskBanner> held(banner);
        co_await Await([held](Done done) {
            if (TaskBanner* alive = held.Get()) {
                alive->FlyRewardIcon(std::move(done));
            } else {
                done();
            }
        });
    }
    Windows().UnLock();

    OpenRewardWindow(completedGuide, *rewards, goldAfterTask, std::move(bigPrize), goldAfterPrize);
}

} // namespace

void TaskUnLockAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    isUnLock = false;
    auto data = std::make_shared<LogicData>();
    // The result is stored before completedGuide runs, so Recursion() already gives the new answer
    // when the scheduler hears back. The callback uses this action's fields, so the action has to
    // outlive the window.
    data->actionBool = [this, completedGuide](bool closed) {
        isRecursion = closed;
        if (TaskBanner* banner = TaskBanner::Ins->Get()) {
            banner->UnLock();
        }
        completedGuide(true);
    };
    // The scheduler must hear back even when the window cannot be made; the banner comes back too.
    data->loadFailed = [completedGuide] {
        if (TaskBanner* banner = TaskBanner::Ins->Get()) {
            banner->UnLock();
        }
        completedGuide(false);
    };
    Windows().OpenWindow(ui::WindowUIConfig::UI_TaskDialog, data);
}

bool TaskAction::ShouldGuide(const GuideArgs& /*args*/) {
    const TaskUserData& record = TaskSystemManager::taskUserData;
    if (record.isUnLock && !record.isTaskFinish) {
        // The count is kept in the field for StartGuide, which does not read the preference again;
        // this method must therefore run first. When the step is not due, the preference is set to
        // zero, so progress won while the tasks are locked or finished is discarded.
        taskSystemAddCount = Prefs::GetInt(TaskSystemManager::KeyTaskSystemAddCount, 0);
        if (taskSystemAddCount > 0) {
            return true;
        }
    }
    Prefs::SetInt(TaskSystemManager::KeyTaskSystemAddCount, 0);
    return false;
}

void TaskAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    Windows().Lock();
    // Cleared before banking starts, so the same progress cannot be banked by a second run.
    Prefs::SetInt(TaskSystemManager::KeyTaskSystemAddCount, 0);
    engine::Forget(Bank(std::move(completedGuide), taskSystemAddCount));
}

// With changed set the banner plays its change clip, otherwise the record decides between the
// finished look and a plain refresh. Each path reports true after a pause of half a second, and
// without a banner only that pause remains.
void TaskAction::EndGuideAsync(std::function<void(bool)> completedGuide, bool changed) {
    auto finish = [completedGuide] {
        if (TaskBanner* banner = TaskBanner::Ins->Get()) {
            banner->InitTask(-1);
        }
        AfterScaled(0.5f, [completedGuide] {
            Windows().UnLock();
            completedGuide(true);
        });
    };
    TaskBanner* banner = TaskBanner::Ins->Get();
    if (banner == nullptr) {
        finish();
        return;
    }
    if (changed) {
        banner->PlayTaskChange(finish);
        return;
    }
    if (TaskSystemManager::taskUserData.isTaskFinish) {
        Windows().Lock();
        banner->ChangedFinishState(finish);
        return;
    }
    banner->InitTask(-1);
    Windows().Lock();
    AfterScaled(0.5f, [completedGuide] {
        Windows().UnLock();
        completedGuide(true);
    });
}

} // namespace game::progression
