#pragma once

#include "engine/core/Dispatch.h"
#include "engine/core/EngineEvent.h"
#include "engine/scene/Behaviour.h"
#include "runtime/async/HandlerList.h"

#include <functional>
#include <memory>

namespace OrvanMediation {

/// The library's hidden object "SorvelMediation": it survives scene loads, knows the main thread's
/// context, drains a locked action queue once per frame and reports focus changes.
class MediationBehavior final : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "SorvelMediation";

    /// The component, made (again, when the engine destroyed it) on first use. Main thread only.
    static MediationBehavior* Instance();
    /// Runs the action now on the main thread, else posts it to the main context. Any thread.
    /// Throws std::invalid_argument("The action can not be null.") for an empty action.
    static void RunOnOrvanMainThread(std::function<void()> action);
    /// Queues the action for the next per-frame drain. Any thread.
    static void ExecuteInUpdate(std::function<void()> action);
    /// Queues a raise of the event for the next per-frame drain, on the main thread; an event gone
    /// by then is skipped. Any thread.
    static void InvokeInUpdate(std::weak_ptr<engine::EngineEvent<>> eventParam);
    /// Raised on the main thread with the new focus; subscribe from any thread.
    static runtime::HandlerList<bool>& FocusChangedEvent() noexcept;

    /// The context of the thread that woke the component (the main thread).
    engine::DispatchContext* OrvanMainContext() const noexcept { return m_mainContext; }

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    /// Drops queued actions and the captured context (tests).
    static void ResetForTests();

private:
    engine::DispatchContext* m_mainContext = nullptr;
};

} // namespace OrvanMediation
