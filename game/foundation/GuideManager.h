#pragma once

#include "game/foundation/IGuideAction.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace game {

/// The tutorial scheduler as the windows and the level map use it: per trigger, the count of
/// windows lying over its page, whether its guide sequence runs, and the sequence itself over the
/// actions registered for it. Main thread only.
class GuideManager {
public:
    static GuideManager& Instance();

    /// A window lies over the trigger's page; its guides wait while any does.
    void AddOverLayer(GuideTrigger trigger);
    /// Never takes the count below 0.
    void RemoveOverLayer(GuideTrigger trigger);
    bool HasOverLayers(GuideTrigger trigger) const;
    int OverLayers(GuideTrigger trigger) const;

    /// Any trigger's guide sequence runs.
    bool IsGuiding() const;
    /// That trigger's guide sequence runs.
    bool Guiding(GuideTrigger trigger) const;

    /// Appends the action to the trigger's list.
    void RegisterGuideAction(GuideTrigger trigger, std::shared_ptr<IGuideAction> action);
    /// Removes the first occurrence; a running sequence keeps its own copy.
    void UnregisterGuideAction(GuideTrigger trigger, const std::shared_ptr<IGuideAction>& action);
    /// Runs the trigger's actions from the highest priority down: the first that should guide is
    /// started and waited for; on its completion (with success, after its OnGuideCompleted) a
    /// recursive action lets the sequence go on with the lower ones, any other ends it with
    /// callback(success). With no action left the callback gets false. The trigger counts as
    /// guiding from the call until the callback.
    void TriggerGuide(GuideTrigger trigger, std::function<void(bool)> callback = nullptr, GuideArgs args = {});

    /// Forgets every count, sequence and action (tests).
    static void ResetForTests();

private:
    struct Run;
    void Next(const std::shared_ptr<Run>& run);

    std::map<GuideTrigger, int> m_overLayers;
    std::map<GuideTrigger, std::vector<std::shared_ptr<IGuideAction>>> m_actions;
    std::map<GuideTrigger, std::shared_ptr<Run>> m_running;
};

} // namespace game
