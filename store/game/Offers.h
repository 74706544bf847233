#pragma once

#include "game/foundation/guides/IGuideAction.h"

namespace game {

/// The level-list guide that opens the weekend sale once per weekend, from top level 20 on.
class WeekendSaleWindowActive final : public IGuideAction {
public:
    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 90; }
    /// Opens "UI-WeekendSaleWindow"; the window's close ends the guide.
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

} // namespace game
