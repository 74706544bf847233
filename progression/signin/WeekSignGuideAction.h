#pragma once

#include "game/foundation/guides/IGuideAction.h"

#include <functional>

namespace game::progression {

/// The level-list step that opens the weekly sign-in by itself: once a calendar day, only while
/// today is unsigned, never while the topmost level index is 7 or less, and not again after the
/// player closed it until the next return home from a level (`ignoreOnce`).
class WeekSignGuideAction final : public IGuideAction {
public:
    static constexpr const char* KeyOpenWeeklySignIn = "OpenWeeklySignIn";

    static inline bool ignoreOnce = false;

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 120; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

} // namespace game::progression
