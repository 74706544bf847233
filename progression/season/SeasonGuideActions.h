#pragma once

#include "engine/core/Task.h"
#include "engine/scene/Object.h"
#include "game/foundation/guides/IGuideAction.h"
#include "progression/season/SeasonTasks.h"

#include <functional>
#include <vector>

namespace game::progression {

class SeasonBanner;

/// The level-list step (160) that opens the new-season dialog once the banner found a new season;
/// when the dialog closes (or cannot open) it posts ID_SEASON_DIALOG_CLOSED, which shows and
/// refreshes the banner.
class SeasonAction final : public IGuideAction {
public:
    /// A new season waits for its dialog; set by the banner, cleared when the dialog opens.
    static inline bool isSeasonAction = false;

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 160; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

/// The level-list step (150) that banks the bubbles of the level just won ("SeasonEmitBubbles"),
/// plays the banner's progress and then pays every waiting task through "UI-GetReward".
class SeasonBannerAction final : public IGuideAction {
public:
    static constexpr const char* KeySeasonEmitBubbles = "SeasonEmitBubbles";

    /// The level map's banner, set by the banner when it is made.
    static inline engine::Handle<SeasonBanner> seasonBanner;

    int seasonEmitBubbles = 0;
    std::vector<TaskResult> results;

    /// Banks the stored bubbles (always, whatever the answer) and stores 0; true when that made progress.
    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 150; }
    /// Under the input lock the banner animates (skipped when there is no banner), then GetAllTasks.
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
    /// Shows the waiting tasks' rewards in "UI-GetReward", which pays them once however often it
    /// runs its adding step; completes at once when none waits.
    static void GetAllTasks(std::function<void(bool)> completedGuide);

private:
    static engine::Task<void> Play(std::vector<TaskResult> results, int bubbles,
                                   std::function<void(bool)> completedGuide);
};

} // namespace game::progression
