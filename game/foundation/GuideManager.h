#pragma once

#include "game/foundation/IGuideAction.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace game {

/// The guide scheduler: guide actions registered per trigger run one after another from the
/// highest priority down. An action that answers ShouldGuide is started and the sequence waits for
/// its completion; with Recursion it goes on with the lower ones, else the sequence ends there.
/// Made on first use. Main thread only.
class GuideManager {
public:
    static GuideManager& Instance();

    /// Appends the action to the trigger's list; the same action registered twice is asked twice.
    void RegisterGuideAction(GuideTrigger trigger, std::shared_ptr<IGuideAction> action);
    /// Removes the first occurrence; a running sequence keeps its own copy.
    void UnregisterGuideAction(GuideTrigger trigger, const std::shared_ptr<IGuideAction>& action);
    /// Runs the trigger's sequence; `callback` (may be empty) hears its result: the answer of the
    /// action that ended it, or false when no action was left.
    void TriggerGuide(GuideTrigger trigger, std::function<void(bool)> callback = nullptr, GuideArgs args = {});
    /// A sequence of the trigger runs.
    bool Guiding(GuideTrigger trigger) const;
    /// A sequence of any trigger runs.
    bool IsGuiding() const;

    /// Forgets the scheduler; the next use makes a new one.
    static void ResetForTests();

private:
    GuideManager() = default;
    struct Run;
    static void Next(const std::shared_ptr<Run>& run);

    std::map<GuideTrigger, std::vector<std::shared_ptr<IGuideAction>>> m_guideTriggers;
    std::map<GuideTrigger, bool> m_states;
};

} // namespace game
