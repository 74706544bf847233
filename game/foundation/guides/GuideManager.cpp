/*
 * Schedules guide actions per trigger and runs them one after another through completion
 * callbacks. TriggerGuide copies the registered actions into a Run, and Next takes them from its
 * end until one wants to start. That action's completion either calls Next again for a recursive
 * action or calls Finish, which reports to the caller and clears the running state. Overlay counts
 * are kept beside this and do not influence a sequence.
 */
#include "game/foundation/guides/GuideManager.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/common/QuenmarkLog.h"

#include <algorithm>
#include <exception>
#include <string>

namespace game {

const GuideComparer GuideComparer::Instance{};

// An absent action sorts after negative priorities and before positive ones.
bool GuideComparer::operator()(const std::shared_ptr<IGuideAction>& a, const std::shared_ptr<IGuideAction>& b) const {
    return (a ? a->Priority() : 0) < (b ? b->Priority() : 0);
}

// One sequence's progress. The completion callback shares ownership of it, so it survives after
// TriggerGuide returns for as long as someone keeps that callback.
struct GuideManager::Run {
    GuideTrigger trigger;
    std::function<void(bool)> callback;
    GuideArgs args;
    /// Sorted by priority ascending; taken from the end.
    std::vector<std::shared_ptr<IGuideAction>> pending;
};

namespace {
const engine::ResetOnce resetOnce{"game::GuideManager", [] { GuideManager::ResetForTests(); }};

int Index(GuideTrigger trigger) { return static_cast<int>(trigger); }
} // namespace

GuideManager& GuideManager::Instance() {
    static GuideManager instance;
    return instance;
}

void GuideManager::AddOverLayer(GuideTrigger trigger) { ++m_pageOverLayers[trigger]; }

void GuideManager::RemoveOverLayer(GuideTrigger trigger) {
    int& count = m_pageOverLayers[trigger];
    // The clamp stops an unmatched removal from swallowing a later page: add, remove, remove, add
    // ends at 1, not 0.
    count = std::max(0, count - 1);
}

int GuideManager::OverLayers(GuideTrigger trigger) const {
    const auto it = m_pageOverLayers.find(trigger);
    return it != m_pageOverLayers.end() ? it->second : 0;
}

bool GuideManager::HasOverLayers(GuideTrigger trigger) const { return OverLayers(trigger) > 0; }

bool GuideManager::HasOverLayers() const {
    return std::any_of(m_pageOverLayers.begin(), m_pageOverLayers.end(),
                       [](const auto& entry) { return entry.second > 0; });
}

bool GuideManager::IsGuiding() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const auto& entry) { return entry.second; });
}

bool GuideManager::Guiding(GuideTrigger trigger) const {
    const auto it = m_states.find(trigger);
    return it != m_states.end() && it->second;
}

void GuideManager::StartGuide(GuideTrigger trigger) { m_states[trigger] = true; }

void GuideManager::EndGuide(GuideTrigger trigger) { m_states[trigger] = false; }

// Absent actions are dropped here, which lets ShouldGuide and Next call through the pointers
// without a check.
void GuideManager::RegisterGuideAction(GuideTrigger trigger, std::shared_ptr<IGuideAction> action) {
    if (action) {
        m_guideTriggers[trigger].push_back(std::move(action));
    }
}

void GuideManager::UnregisterGuideAction(GuideTrigger trigger, const std::shared_ptr<IGuideAction>& action) {
    auto it = m_guideTriggers.find(trigger);
    if (it == m_guideTriggers.end()) {
        return;
    }
    // Compares pointers, so only the very object that was registered is found, not an equal one.
    if (auto found = std::find(it->second.begin(), it->second.end(), action); found != it->second.end()) {
        it->second.erase(found);
    }
}

std::vector<std::shared_ptr<IGuideAction>> GuideManager::Actions(GuideTrigger trigger) const {
    const auto it = m_guideTriggers.find(trigger);
    return it != m_guideTriggers.end() ? it->second : std::vector<std::shared_ptr<IGuideAction>>{};
}

bool GuideManager::ShouldGuide(GuideTrigger trigger, const GuideArgs& args) {
    bool any = false;
    // A copy: an action asked here may register or remove actions.
    for (const auto& action : Actions(trigger)) {
        // The action stands left of || on purpose: the other way round, the first yes would keep
        // later actions from being asked.
        any = action->ShouldGuide(args) || any;
    }
    return any;
}

void GuideManager::TriggerGuide(GuideTrigger trigger, std::function<void(bool)> callback, GuideArgs args) {
    StartGuide(trigger);
    const auto list = m_guideTriggers.find(trigger);
    // Only a trigger that never had an action ends here. A list emptied by UnregisterGuideAction
    // still exists and goes through Next to Finish, where the callback runs before the state
    // clears.
    if (list == m_guideTriggers.end()) {
        EndGuide(trigger);
        if (callback) {
            callback(false);
        }
        return;
    }
    auto run = std::make_shared<Run>();
    run->trigger = trigger;
    run->callback = std::move(callback);
    run->args = std::move(args);
    run->pending = list->second;
    // Taken from the end, equal priorities run in reverse registration order: A with 1, B with 5
    // and C with 5 are asked as C, B, A.
    std::stable_sort(run->pending.begin(), run->pending.end(), GuideComparer::Instance);
    Next(run);
}

void GuideManager::Finish(const std::shared_ptr<Run>& run, bool success) {
    if (run->callback) {
        run->callback(success);
    }
    EndGuide(run->trigger);
}

void GuideManager::Next(const std::shared_ptr<Run>& run) {
    while (!run->pending.empty()) {
        std::shared_ptr<IGuideAction> action = std::move(run->pending.back());
        // Removed before it is asked or started, so a completion that arrives inside StartGuide
        // and calls Next again sees only the remaining actions.
        run->pending.pop_back();
        if (!action->ShouldGuide(run->args)) {
            continue;
        }
        // Shared and not a plain captured bool, because copies of the callback must all see that
        // one of them was already called.
        auto called = std::make_shared<bool>(false);
        // Held weakly: an action that keeps its own completion would otherwise keep itself alive.
        const std::weak_ptr<IGuideAction> weak = action;
        auto completed = [this, run, weak, called](bool success) {
            if (*called) {
                // A second completion would run the rest of the sequence twice.
                Quenmark::Log::W("[GuideManager] completedGuide called again on trigger " +
                                 std::to_string(Index(run->trigger)) + "; ignored");
                return;
            }
            *called = true;
            // The lock fails when the action was released in the meantime; the sequence then ends
            // with the reported result, without OnGuideCompleted.
            const std::shared_ptr<IGuideAction> alive = weak.lock();
            if (success && alive) {
                alive->OnGuideCompleted();
            }
            // Recursion is asked after a failure too, so a recursive action that completes false
            // still lets the next ones run.
            if (alive && alive->Recursion()) {
                Next(run);
            } else {
                Finish(run, success);
            }
        };
        try {
            action->StartGuide(completed, run->args);
        } catch (const std::exception& e) {
            // A guide that fails to start must not hold its screen for good.
            Quenmark::Log::E(std::string("[GuideManager] StartGuide : ") + e.what());
            // If StartGuide had already completed before it threw, the `called` flag turns this
            // into a logged no-op.
            completed(false);
        }
        // The loop stops after one start; the rest waits in `pending` until the completion calls
        // Next.
        return;
    }
    // Also reached after recursive actions that succeeded once no further action wants to run, so
    // false here does not mean that no guide was shown.
    Finish(run, false);
}

// A sequence already under way keeps its own Run, so its completion still works on the actions it
// copied.
void GuideManager::ResetForTests() {
    GuideManager& instance = Instance();
    instance.m_pageOverLayers.clear();
    instance.m_guideTriggers.clear();
    instance.m_states.clear();
}

} // namespace game
