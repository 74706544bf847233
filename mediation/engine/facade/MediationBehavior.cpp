/*
 * Gives the library a place on the main thread through one scene component. Awake captures the
 * thread's context, which RunOnOrvanMainThread uses to post work from elsewhere. ExecuteInUpdate
 * takes the slower path: actions wait in a locked queue until Update runs them on the next frame.
 * The queue and the captured context live outside the component, so both can be used from other
 * threads and queued actions outlast a destroyed component.
 */
#include "mediation/engine/facade/MediationBehavior.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "runtime/async/OrvanSyncContext.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace OrvanMediation {

namespace {

// A handle and not a plain pointer, since the engine may destroy the component and Instance must
// notice that before using it.
engine::Handle<MediationBehavior> g_instance;
/// The main context as the component captured it, for posts from other threads.
std::atomic<engine::DispatchContext*> g_mainContext{nullptr};

std::mutex g_queueLock;
// Guarded by g_queueLock. The flag below mirrors whether it is empty and is written with the lock
// held, so the two can't drift apart.
std::vector<std::function<void()>> g_adEventsQueue;
std::atomic<bool> g_adEventsQueueEmpty{true};

} // namespace

MediationBehavior* MediationBehavior::Instance() {
    if (!g_instance.IsAlive()) {
        engine::SceneObject* object = engine::SceneObject::Create(ObjectName);
        g_instance = object->AddComponent<MediationBehavior>();
    }
    return g_instance.Get();
}

void MediationBehavior::Awake() {
    gameObject()->DontDestroyOnLoad();
    m_mainContext = engine::DispatchContext::Current();
    g_mainContext.store(m_mainContext);
}

void MediationBehavior::OnDestroy() {
    engine::DispatchContext* mine = m_mainContext;
    // A newer component keeps its own capture.
    g_mainContext.compare_exchange_strong(mine, nullptr);
}

void MediationBehavior::RunOnOrvanMainThread(std::function<void()> action) {
    if (!action) {
        throw std::invalid_argument("The action can not be null.");
    }
    // On the main thread the action runs before this method returns, and whatever it throws
    // reaches the caller; elsewhere it only gets posted.
    if (runtime::OrvanSyncContext::IsOrvanThread()) {
        action();
        return;
    }
    engine::DispatchContext* context = g_mainContext.load();
    // Covers calls made before the component woke or after it was destroyed.
    if (context == nullptr) {
        context = runtime::OrvanSyncContext::Context();
    }
    if (context == nullptr) {
        throw std::logic_error("The main thread's context is not captured yet.");
    }
    context->Post(std::move(action));
}

void MediationBehavior::ExecuteInUpdate(std::function<void()> action) {
    std::lock_guard lock(g_queueLock);
    g_adEventsQueue.push_back(std::move(action));
    g_adEventsQueueEmpty.store(false, std::memory_order_release);
}

void MediationBehavior::InvokeInUpdate(std::weak_ptr<engine::EngineEvent<>> eventParam) {
    // Only the weak pointer is captured, so waiting in the queue doesn't keep the event alive.
    ExecuteInUpdate([event = std::move(eventParam)] {
        if (auto alive = event.lock()) {
            alive->Invoke();
        }
    });
}

void MediationBehavior::Update() {
    // Lets a frame with nothing queued skip the lock. An action queued just after this read is
    // picked up on the next frame.
    if (g_adEventsQueueEmpty.load(std::memory_order_acquire)) {
        return;
    }
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_queueLock);
        // The swap takes the whole queue and the actions run after the lock is released. One that
        // calls ExecuteInUpdate therefore doesn't deadlock, and what it queues waits for the next
        // frame.
        batch.swap(g_adEventsQueue);
        g_adEventsQueueEmpty.store(true, std::memory_order_release);
    }
    // Each action on its own: one that throws is reported and the rest of the batch still runs.
    for (auto& action : batch) {
        // ExecuteInUpdate accepts empty functions without complaint, and calling one would throw.
        if (!action) {
            continue;
        }
        try {
            action();
        } catch (const std::exception& error) {
            engine::Console::LogError(std::string("MediationBehavior: a queued action failed: ") + error.what());
        } catch (...) {
            engine::Console::LogError("MediationBehavior: a queued action failed.");
        }
    }
}

runtime::HandlerList<bool>& MediationBehavior::FocusChangedEvent() noexcept {
    static runtime::HandlerList<bool> event;
    return event;
}

void MediationBehavior::OnApplicationFocus(bool focused) {
    if (!FocusChangedEvent().Empty()) {
        FocusChangedEvent().Raise(focused);
    }
}

void MediationBehavior::ResetForTests() {
    {
        std::lock_guard lock(g_queueLock);
        g_adEventsQueue.clear();
        g_adEventsQueueEmpty.store(true);
    }
    // Until a component wakes again, posts fall back to the context held by OrvanSyncContext.
    g_mainContext.store(nullptr);
    g_instance.Reset();
    FocusChangedEvent().Clear();
}

namespace {
const engine::ResetOnce resetMediationBehavior{"OrvanMediation::MediationBehavior",
                                               [] { MediationBehavior::ResetForTests(); }};
} // namespace

} // namespace OrvanMediation
