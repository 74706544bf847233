#include "game/foundation/GuideManager.h"

#include "engine/ResetRegistry.h"
#include "game/foundation/QuenmarkLog.h"

#include <algorithm>
#include <exception>
#include <string>

namespace game {

namespace {
std::unique_ptr<GuideManager>& Slot() {
    static std::unique_ptr<GuideManager> instance;
    return instance;
}
} // namespace

/// One running sequence: its own copy of the actions, lowest priority first, taken from the end.
struct GuideManager::Run {
    GuideTrigger trigger;
    std::vector<std::shared_ptr<IGuideAction>> actions;
    std::function<void(bool)> callback;
    GuideArgs args;
    /// The scheduler that started it: a completion that arrives after a reset does nothing.
    GuideManager* owner;
};

GuideManager& GuideManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new GuideManager());
        engine::ResetRegistry::Add("game::GuideManager", [] { GuideManager::ResetForTests(); });
    }
    return *slot;
}

void GuideManager::ResetForTests() { Slot().reset(); }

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
    auto found = std::find(it->second.begin(), it->second.end(), action);
    if (found != it->second.end()) {
        it->second.erase(found);
    }
}

bool GuideManager::Guiding(GuideTrigger trigger) const {
    auto it = m_states.find(trigger);
    return it != m_states.end() && it->second;
}

bool GuideManager::IsGuiding() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const auto& state) { return state.second; });
}

void GuideManager::TriggerGuide(GuideTrigger trigger, std::function<void(bool)> callback, GuideArgs args) {
    auto run = std::make_shared<Run>();
    run->trigger = trigger;
    if (auto it = m_guideTriggers.find(trigger); it != m_guideTriggers.end()) {
        run->actions = it->second;
    }
    // Ascending and stable; taken from the end, so the highest priority runs first.
    std::stable_sort(run->actions.begin(), run->actions.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
    run->callback = std::move(callback);
    run->args = std::move(args);
    run->owner = this;
    m_states[trigger] = true;
    Next(run);
}

void GuideManager::Next(const std::shared_ptr<Run>& run) {
    auto finish = [run](bool result) {
        if (Slot().get() == run->owner) {
            run->owner->m_states[run->trigger] = false;
        }
        if (run->callback) {
            run->callback(result);
        }
    };
    while (!run->actions.empty()) {
        std::shared_ptr<IGuideAction> action = run->actions.back();
        run->actions.pop_back();
        if (!action->ShouldGuide(run->args)) {
            continue;
        }
        auto done = std::make_shared<bool>(false);
        // The action may keep its completion: it holds the action weakly, so neither outlives the other.
        std::weak_ptr<IGuideAction> weak = action;
        std::function<void(bool)> completed = [run, weak, done, finish](bool success) {
            std::shared_ptr<IGuideAction> action = weak.lock();
            if (*done || Slot().get() != run->owner || !action) {
                return; // once only, and never into a scheduler that was reset
            }
            *done = true;
            if (success) {
                action->OnGuideCompleted();
            }
            if (action->Recursion()) {
                Next(run);
            } else {
                finish(success);
            }
        };
        try {
            action->StartGuide(completed, run->args);
        } catch (const std::exception& e) {
            // A guide that fails to start must not hold the level list for good.
            Quenmark::Log::E(std::string("[GuideManager] StartGuide : ") + e.what());
            completed(false);
        }
        return;
    }
    finish(false);
}

} // namespace game
