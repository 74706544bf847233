#pragma once

#include "game/foundation/guides/IGuideAction.h"

#include <functional>

namespace game::progression {

/// The level-list step that offers today's challenge in the start window (96), once per process and
/// only while today is not complete. Closing the window lets the sequence go on; starting ends it.
class DailyChallengeDialogAction final : public IGuideAction {
public:
    bool isRecursion = false;

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return isRecursion; }
    int Priority() override { return 96; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

/// The level-list step that opens the calendar (95): to celebrate a won day ("need_daily_calendar_guide"
/// of this month) or after a missed day was played from it.
class DailyChallengeCalendarAction final : public IGuideAction {
public:
    static inline int month = 0;
    static inline int day = 0;
    static inline bool isGuide = false;
    static inline bool selfclose = false;
    bool isRecursion = false;

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return isRecursion; }
    int Priority() override { return 95; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

} // namespace game::progression
