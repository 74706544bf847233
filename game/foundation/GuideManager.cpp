/*
 * Schedules tutorial steps per trigger. TriggerGuide copies the registered actions into a Run, and
 * Next starts one at a time; the action's completion either calls Next again or finishes the run.
 * The window counts are only kept here: TriggerGuide does not consult them, so a caller that wants
 * to wait asks HasOverLayers first.
 */
#include "game/foundation/GuideManager.h"

#include "engine/ResetRegistry.h"
#include "game/foundation/QuenmarkLog.h"

#include <algorithm>
#include <exception>
#include <string>

namespace game {

// The state of one sequence, shared by m_running and the completion closures, so it outlives its
// map entry while an action still holds its completion.
struct GuideManager::Run {
    GuideTrigger trigger;
    std::function<void(bool)> callback;
    GuideArgs args;
    /// Sorted by priority ascending; taken from the end.
    std::vector<std::shared_ptr<IGuideAction>> pending;
};

namespace {
const engine::ResetOnce resetOnce{"game::GuideManager", [] { GuideManager::ResetForTests(); }};
} // namespace

GuideManager& GuideManager::Instance() {
    static GuideManager instance;
    return instance;
}

void GuideManager::AddOverLayer(GuideTrigger trigger) { ++m_overLayers[trigger]; }

void GuideManager::RemoveOverLayer(GuideTrigger trigger) {
    int& count = m_overLayers[trigger];
    count = std::max(0, count - 1);
}

int GuideManager::OverLayers(GuideTrigger trigger) const {
    const auto it = m_overLayers.find(trigger);
    return it != m_overLayers.end() ? it->second : 0;
}

bool GuideManager::HasOverLayers(GuideTrigger trigger) const { return OverLayers(trigger) > 0; }

bool GuideManager::IsGuiding() const { return !m_running.empty(); }

bool GuideManager::Guiding(GuideTrigger trigger) const { return m_running.count(trigger) != 0; }

void GuideManager::RegisterGuideAction(GuideTrigger trigger, std::shared_ptr<IGuideAction> action) {
    if (action) {
        m_actions[trigger].push_back(std::move(action));
    }
}

void GuideManager::UnregisterGuideAction(GuideTrigger trigger, const std::shared_ptr<IGuideAction>& action) {
    auto it = m_actions.find(trigger);
    if (it == m_actions.end()) {
        return;
    }
    if (auto found = std::find(it->second.begin(), it->second.end(), action); found != it->second.end()) {
        it->second.erase(found);
    }
}

void GuideManager::TriggerGuide(GuideTrigger trigger, std::function<void(bool)> callback, GuideArgs args) {
    auto run = std::make_shared<Run>();
    run->trigger = trigger;
    run->callback = std::move(callback);
    run->args = std::move(args);
    run->pending = m_actions[trigger];
    // Priorities 1, 5, 3 become 1, 3, 5, and Next takes 5 first. Among equal priorities the one
    // registered last runs first, since the list is taken from the back.
    std::stable_sort(run->pending.begin(), run->pending.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
    // Triggering again replaces the entry without cancelling the older run, whose callback can
    // still come.
    m_running[trigger] = run;
    Next(run);
}

void GuideManager::Next(const std::shared_ptr<Run>& run) {
    auto finish = [this](const std::shared_ptr<Run>& done, bool success) {
        // Erases only its own entry, so an older run that ends late does not clear a newer one.
        // Erasing comes before the callback, which may therefore trigger the same sequence again.
        if (auto it = m_running.find(done->trigger); it != m_running.end() && it->second == done) {
            m_running.erase(it);
        }
        if (done->callback) {
            done->callback(success);
        }
    };
    while (!run->pending.empty()) {
        std::shared_ptr<IGuideAction> action = std::move(run->pending.back());
        run->pending.pop_back();
        if (!action->ShouldGuide(run->args)) {
            // A refused action is already off the list and is not asked again in this run.
            continue;
        }
        // Completion may come at once or frames later; a second call of it is ignored.
        auto called = std::make_shared<bool>(false);
        // The action is held weakly: an action keeping its own completion would otherwise keep itself.
        const std::weak_ptr<IGuideAction> weak = action;
        // Copies of this closure share one flag through called, so whichever copy is invoked first
        // counts.
        auto completed = [this, run, weak, called, finish](bool success) {
            if (*called) {
                return;
            }
            *called = true;
            // If the action was unregistered and released meanwhile, OnGuideCompleted is skipped
            // and the run finishes with the reported result.
            const std::shared_ptr<IGuideAction> alive = weak.lock();
            if (success && alive) {
                alive->OnGuideCompleted();
            }
            // Recursion is followed after a failure too. When a recursive action was the last one,
            // Next finds nothing left and the callback gets false even though that action
            // succeeded.
            if (alive && alive->Recursion()) {
                Next(run);
            } else {
                finish(run, success);
            }
        };
        try {
            action->StartGuide(completed, run->args);
        } catch (const std::exception& e) {
            // A guide that fails to start must not hold its page for good.
            Quenmark::Log::E(std::string("[GuideManager] StartGuide : ") + e.what());
            // Does nothing if the action had already completed before it threw.
            completed(false);
        }
        return;
    }
    finish(run, false);
}

void GuideManager::ResetForTests() {
    GuideManager& instance = Instance();
    instance.m_overLayers.clear();
    instance.m_actions.clear();
    instance.m_running.clear();
}

} // namespace game
