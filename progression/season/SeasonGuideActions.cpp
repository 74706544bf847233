/*
 * Runs two steps of the level list: opening the season dialog, and banking won bubbles followed by
 * the banner animation and the reward window. In the banner step ShouldGuide does the banking and
 * leaves its results in the action, so it has to run before StartGuide, which passes them to Play.
 * Play ends in GetAllTasks, and the completion callback travels along that chain until the reward
 * window closes, fails to load or turns out not to be needed.
 */
#include "progression/season/SeasonGuideActions.h"

#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/LogicData.h"
#include "progression/rewards/RewardData.h"
#include "progression/season/SeasonBanner.h"
#include "progression/season/SeasonManager.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>
#include <utility>

namespace game::progression {

namespace {
// Both statics live as long as the process, so a reset has to clear them by hand.
const engine::ResetOnce resetStatics{"progression::SeasonGuideActions", [] {
                                         SeasonAction::isSeasonAction = false;
                                         SeasonBannerAction::seasonBanner.Reset();
                                     }};
} // namespace

bool SeasonAction::ShouldGuide(const GuideArgs& /*args*/) { return isSeasonAction; }

void SeasonAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    // Cleared before the window opens, so ShouldGuide does not offer the same dialog again even
    // when loading it fails.
    isSeasonAction = false;
    auto data = std::make_shared<LogicData>();
    // Closing and failing both post the event before completing; they differ in the answer given
    // to the guide chain.
    data->action = [completedGuide] {
        EventBus::Instance().PostEvent<>(Events::ID_SEASON_DIALOG_CLOSED);
        completedGuide(true);
    };
    data->loadFailed = [completedGuide] {
        EventBus::Instance().PostEvent<>(Events::ID_SEASON_DIALOG_CLOSED);
        completedGuide(false);
    };
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_SeasonDialog, data);
}

bool SeasonBannerAction::ShouldGuide(const GuideArgs& /*args*/) {
    seasonEmitBubbles = engine::PlayerPrefs::GetInt(KeySeasonEmitBubbles, 0);
    if (seasonEmitBubbles <= 0) {
        return false;
    }
    SeasonManager& season = SeasonManager::Instance();
    // Before the record has loaded there is nothing to bank into; the bubbles wait.
    if (!season.Loaded()) {
        // Returns before the stored count is cleared, so a later call finds the same bubbles.
        return false;
    }
    auto banked = season.SeasonBubbleCompleted(seasonEmitBubbles);
    // Zeroed even when the manager banked nothing, so one win cannot be counted twice.
    engine::PlayerPrefs::SetInt(KeySeasonEmitBubbles, 0);
    results = banked ? std::move(*banked) : std::vector<TaskResult>{};
    return !results.empty();
}

void SeasonBannerAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    // Play is a coroutine that takes its arguments by value, so it does not depend on this
    // action's members once it is suspended.
    engine::Forget(Play(results, seasonEmitBubbles, std::move(completedGuide)));
}

engine::Task<void> SeasonBannerAction::Play(std::vector<TaskResult> results, int bubbles,
                                            std::function<void(bool)> completedGuide) {
    ui::WindowUIManager::Instance().Lock();
    // Without the map's banner (the daily-task banner shows instead) the animation is skipped.
    if (SeasonBanner* banner = seasonBanner.Get(); banner != nullptr && banner->isActiveAndEnabled()) {
        co_await banner->SetTaskResult(std::move(results), bubbles);
    }
    // The animation may have taken many frames, so the manager is looked up again without creating
    // one, and the lock is released only if it still exists.
    if (ui::WindowUIManager* manager = ui::WindowUIManager::Existing()) {
        manager->UnLock();
    }
    GetAllTasks(std::move(completedGuide));
}

void SeasonBannerAction::GetAllTasks(std::function<void(bool)> completedGuide) {
    SeasonManager& season = SeasonManager::Instance();
    std::unique_ptr<RewardList> chain;
    for (const auto& task : season.Tasks()) {
        if (task->GetStatus() != TaskStatus::CompletedNotGet) {
            continue;
        }
        // Collects the rewards to show; nothing is paid here. Payment waits for OnAddCoin.
        AppendCopies(chain, task->GetRewards());
    }
    EventBus::Instance().PostEvent<>(Events::RESET_POINT_ACTIVE);
    if (!chain) {
        completedGuide(true);
        return;
    }
    auto data = std::make_shared<GetRewardData>();
    data->taskRewards = std::shared_ptr<const RewardList>(std::move(chain));
    data->OnClose = completedGuide;
    data->loadFailed = [completedGuide] { completedGuide(false); };
    // Collect turns each task to Got, so a second run finds no CompletedNotGet task and pays
    // nothing. The manager is fetched anew because a reset may have replaced it while the window
    // was open. Tasks are collected without saving, and one Save covers them all.
    data->OnAddCoin = [] {
        SeasonManager& manager = SeasonManager::Instance();
        for (const auto& task : manager.Tasks()) {
            if (task->GetStatus() == TaskStatus::CompletedNotGet) {
                manager.Collect(*task, false);
            }
        }
        manager.Save();
    };
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_GetReward, data);
    season.Save();
}

} // namespace game::progression
