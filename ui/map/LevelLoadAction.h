#pragma once

#include "game/foundation/guides/IGuideAction.h"

namespace game::ui {

/// The first level-list guide on every return to the map: it uncovers the map, removing the
/// start-up screen after the start or fading out the loading screen after a level, and only then
/// do the lower guides and the map's buttons run.
class LevelLoadAction final : public IGuideAction {
public:
    static constexpr float LauncherCloseSeconds = 0.1f;

    /// The loading screen is up or the start-up screen still exists.
    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 190; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

} // namespace game::ui
