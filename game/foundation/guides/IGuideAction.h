#pragma once

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace game {

/// When the guide scheduler runs a trigger's actions.
enum class GuideTrigger { LEVEL_LIST = 0, PLAY_LEVEL = 1, PROP_COLLECTED = 2 };

using GuideArgs = std::vector<std::any>;

/// One guide the scheduler may run.
class IGuideAction {
public:
    virtual ~IGuideAction() = default;
    virtual bool ShouldGuide(const GuideArgs& args) = 0;
    /// True: after this action the scheduler goes on with the next lower-priority one.
    virtual bool Recursion() = 0;
    /// Higher runs first.
    virtual int Priority() = 0;
    /// Runs the guide; calls completedGuide once when done (true: completed, then OnGuideCompleted).
    virtual void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) = 0;
    virtual void OnGuideCompleted() = 0;
};

} // namespace game
