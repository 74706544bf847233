#pragma once

#include "engine/core/ProcessState.h"
#include "game/foundation/guides/IGuideAction.h"

#include <functional>

namespace game::progression {

/// The level-list step right after the box opened: under the input lock the map scrolls to the next
/// level that carries a box, plays that box, holds 1.5 s and scrolls back.
class ShowBoxAction final : public IGuideAction {
public:
    static constexpr float HoldSeconds = 1.5f;

    /// Armed by the box's opening when a next box level exists; not stored, so only the same stay
    /// on the map previews.
    static inline engine::ProcessState<bool> isShow{"progression::ShowBoxAction::isShow"};

    bool ShouldGuide(const GuideArgs& /*args*/) override { return *isShow; }
    bool Recursion() override { return true; }
    int Priority() override { return 100; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

} // namespace game::progression
