#pragma once

#include "game/foundation/guides/IGuideAction.h"

#include <functional>

namespace game::progression {

/// The level-list step of the day the tasks unlock (165): opens the task window, then slides the
/// banner in. Closing the window lets the sequence go on; pressing start ends it.
class TaskUnLockAction final : public IGuideAction {
public:
    /// Set by the banner when it creates the unlocked record; cleared when the step starts.
    static inline bool isUnLock = false;
    bool isRecursion = false;

    bool ShouldGuide(const GuideArgs& /*args*/) override { return isUnLock; }
    bool Recursion() override { return isRecursion; }
    int Priority() override { return 165; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

/// The level-list step that banks the progress the last won level handed over (105): fills the
/// banner's bar, pays a completed task and, after the seventh, the big prize, and moves the banner to
/// the next task or the finished look. A record the schedule cannot answer releases the input lock
/// and completes false.
class TaskAction final : public IGuideAction {
public:
    int taskSystemAddCount = 0;

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 105; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}

    /// The common ending: the change clip (changed), the slide to the finished look, or a refresh.
    static void EndGuideAsync(std::function<void(bool)> completedGuide, bool changed);
};

} // namespace game::progression
