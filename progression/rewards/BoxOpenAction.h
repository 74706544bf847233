#pragma once

#include "game/foundation/guides/IGuideAction.h"

#include <functional>

namespace game::progression {

/// The level-list step after a won box level: the box flies off the level's station (when the map
/// set it) and the treasure box "UI-GetBox" opens; the step completes when the box window, and the
/// rating window that may follow it, are done. It arms the next box's preview when there is one.
/// Its data (the box level, the stations, "OpenBoxLevel") are the map's hand-overs.
class BoxOpenAction final : public IGuideAction {
public:
    /// A box level was won and its box is still to be opened.
    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 110; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

} // namespace game::progression
