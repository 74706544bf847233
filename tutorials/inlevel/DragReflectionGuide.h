#pragma once

#include "game/foundation/guides/IGuideAction.h"

namespace game::tutorials {

/// The second level's gesture tutorial: the finger shows a bank shot off the side wall. Runs on
/// every play of level index 1.
class DragReflectionGuide final : public IGuideAction {
public:
    static constexpr const char* EventName = "core_wall";

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 1; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

} // namespace game::tutorials
