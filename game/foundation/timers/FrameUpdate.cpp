#include "game/foundation/timers/FrameUpdate.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/Object.h"
#include "game/foundation/hub/GUIHandler.h"
#include "game/foundation/hub/GameManager.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

class Runner {
public:
    using ListOf = CallbackList<>* (*)(engine::Behaviour* owner);

    Runner(engine::Behaviour* owner, ListOf listOf, FrameUpdate::Step step, std::function<void()> then)
        : m_owner(owner), m_listOf(listOf), m_step(std::move(step)), m_then(std::move(then)) {}

    // Bound to this runner, which the registry keeps alive while it is subscribed.
    UpdateCallback Callback() { return UpdateCallback::Bind<&Runner::Tick>(*this); }

    void Subscribe() { m_listOf(m_owner.Get())->Add(Callback()); }

    void Tick() {
        if (m_done) {
            return;
        }
        bool finished = false;
        bool failed = false;
        try {
            finished = m_step();
        } catch (const std::exception& e) {
            engine::Console::LogError(std::string("Exception in a frame step: ") + e.what());
            finished = failed = true;
        } catch (...) {
            engine::Console::LogError("Exception in a frame step: unknown error");
            finished = failed = true;
        }
        if (!finished) {
            return;
        }
        m_done = true;
        if (engine::Behaviour* owner = m_owner.Get()) {
            m_listOf(owner)->Remove(Callback());
        }
        // Let go of what the step holds before anything else runs.
        auto then = std::move(m_then);
        m_step = nullptr;
        m_then = nullptr;
        if (then && !failed) {
            then();
        }
    }

    /// Done, or its list went away with its owner. An owner waiting for its deferred destroy still
    /// has its list, which may still run this frame.
    bool Over() const noexcept { return m_done || m_owner.Get() == nullptr; }

private:
    engine::Handle<engine::Behaviour> m_owner;
    ListOf m_listOf;
    FrameUpdate::Step m_step;
    std::function<void()> m_then;
    bool m_done = false;
};

std::vector<std::unique_ptr<Runner>>& Runners() {
    static engine::ProcessState<std::vector<std::unique_ptr<Runner>>> runners{"game::FrameUpdate::Runners"};
    return *runners;
}

bool Start(engine::Behaviour* owner, Runner::ListOf listOf, FrameUpdate::Step step, std::function<void()> then) {
    if (owner == nullptr || owner->IsDestroying()) {
        return false;
    }
    auto& runners = Runners();
    // Finished runners are no longer on any list, and a gone owner took its list along: neither
    // can be reached any more.
    std::erase_if(runners, [](const auto& runner) { return runner->Over(); });
    runners.push_back(std::make_unique<Runner>(owner, listOf, std::move(step), std::move(then)));
    runners.back()->Subscribe();
    return true;
}

} // namespace

bool FrameUpdate::Run(Step step, std::function<void()> then) {
    return Start(
        GameManager::Instance(),
        [](engine::Behaviour* owner) { return &static_cast<GameManager*>(owner)->UpdateEvent; }, std::move(step),
        std::move(then));
}

bool FrameUpdate::RunOnGUI(GUIHandler* relay, Step step, std::function<void()> then) {
    return Start(
        relay, [](engine::Behaviour* owner) { return &static_cast<GUIHandler*>(owner)->OnGUIEvent; }, std::move(step),
        std::move(then));
}

int FrameUpdate::RunningCount() {
    const auto& runners = Runners();
    return static_cast<int>(std::count_if(runners.begin(), runners.end(), [](const auto& r) { return !r->Over(); }));
}

} // namespace game
