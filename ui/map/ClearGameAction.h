#pragma once

#include "game/foundation/guides/IGuideAction.h"

namespace game::ui {

/// The level-list guide that congratulates a player whose topmost level is the catalogue's last
/// and has been played: "UI-ClearGameDialog" once, until the victory window clears
/// "ID_LEVEL_CLEAR" because the topmost level advanced again.
class ClearGameAction final : public IGuideAction {
public:
    static constexpr const char* KeyLevelClear = "ID_LEVEL_CLEAR";

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 80; }
    /// Opens the window, whose close completes the guide; a window that cannot be made completes
    /// it false.
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

} // namespace game::ui
