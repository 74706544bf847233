#pragma once

#include "game/foundation/guides/IGuideAction.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace game {

/// Orders two actions by priority, ascending; an absent action counts as priority 0.
struct GuideComparer {
    static const GuideComparer Instance;
    bool operator()(const std::shared_ptr<IGuideAction>& a, const std::shared_ptr<IGuideAction>& b) const;
};

/// The tutorial scheduler: per trigger, the actions registered for it, whether its guide sequence
/// runs, and the count of overlay pages lying over its screen. Main thread only.
class GuideManager {
public:
    static GuideManager& Instance();

    /// A page lies over the trigger's screen; its guides wait while any does.
    void AddOverLayer(GuideTrigger trigger);
    /// Never takes the count below 0.
    void RemoveOverLayer(GuideTrigger trigger);
    bool HasOverLayers(GuideTrigger trigger) const;
    /// Any trigger's count is above 0.
    bool HasOverLayers() const;
    int OverLayers(GuideTrigger trigger) const;

    /// Any trigger's guide sequence runs.
    bool IsGuiding() const;
    /// That trigger's guide sequence runs.
    bool Guiding(GuideTrigger trigger) const;
    /// Set the trigger's running state (the sequence itself uses them).
    void StartGuide(GuideTrigger trigger);
    void EndGuide(GuideTrigger trigger);

    /// Appends the action to the trigger's list; the same action twice is asked twice.
    void RegisterGuideAction(GuideTrigger trigger, std::shared_ptr<IGuideAction> action);
    /// Removes the first occurrence; a running sequence keeps its own copy.
    void UnregisterGuideAction(GuideTrigger trigger, const std::shared_ptr<IGuideAction>& action);
    /// The trigger's actions in registration order.
    std::vector<std::shared_ptr<IGuideAction>> Actions(GuideTrigger trigger) const;

    /// Whether any registered action of the trigger wants to run: every one is asked, in
    /// registration order, without stopping at the first yes.
    bool ShouldGuide(GuideTrigger trigger, const GuideArgs& args = {});

    /// Runs the trigger's sequence over a snapshot of its actions, highest priority first: each is
    /// asked once; the first that wants to run is started and the sequence waits for its one
    /// completion (true: its OnGuideCompleted first). A recursive action lets the sequence go on
    /// with the actions not yet asked; any other ends it with callback(success). With none left
    /// the callback gets false and then the state clears; with no list at all the state clears
    /// before the callback. A completion after the first is logged and ignored; a StartGuide that
    /// throws completes false.
    void TriggerGuide(GuideTrigger trigger, std::function<void(bool)> callback = nullptr, GuideArgs args = {});

    /// Forgets every count, state and action (tests).
    static void ResetForTests();

private:
    struct Run;
    void Next(const std::shared_ptr<Run>& run);
    void Finish(const std::shared_ptr<Run>& run, bool success);

    std::map<GuideTrigger, std::vector<std::shared_ptr<IGuideAction>>> m_guideTriggers;
    std::map<GuideTrigger, bool> m_states;
    std::map<GuideTrigger, int> m_pageOverLayers;
};

} // namespace game
