#pragma once

#include "game/foundation/guides/IGuideAction.h"

namespace game {

/// The level-list guide that opens the restore window while a newer cloud copy waits.
class RestoreGuideAction final : public IGuideAction {
public:
    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 180; }
    /// Opens "UI-BackupDialog"; its answer ends the guide.
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}

    /// What the window's answer does: the coins and, after a restore, the level map follow the new
    /// state; then the guide is done.
    static void OnRestoreWindowClosed(bool restored, const std::function<void(bool)>& completedGuide);
};

} // namespace game
