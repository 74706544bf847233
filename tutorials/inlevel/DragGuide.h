#pragma once

#include "game/foundation/guides/IGuideAction.h"

#include <optional>
#include <string>

namespace game::tutorials {

/// The first level's gesture tutorial: a finger drags the aim line, the player's release fires
/// the first shot. Runs on every play of level index 0.
class DragGuide final : public IGuideAction {
public:
    static constexpr const char* EventName = "core_shoot";

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 2; }
    /// Without a play, its shooter or the interface parent: completedGuide(false) at once.
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}

    /// The gesture overlay over the play with that analytics name (and text, when given), the
    /// player's release completing the guide.
    static void StartGesture(const std::function<void(bool)>& completedGuide, const GuideArgs& args,
                             const char* eventName, const std::optional<std::string>& text);
};

} // namespace game::tutorials
