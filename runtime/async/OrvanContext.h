#pragma once

#include "engine/core/Routine.h"
#include "runtime/core/SingletonComponent.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace runtime {

/// The shared host of the runtime's routines and of the handlers waiting for the first frame.
class OrvanHandlerContext final : public SingletonComponent<OrvanHandlerContext> {
public:
    using Handler = std::function<void()>;

    /// Adds a handler for the first frame; returns an id for RemoveStartHandler.
    int AddStartHandler(Handler handler);
    void RemoveStartHandler(int id);
    bool IsStarted() const noexcept { return m_started; }

    void Start() override;

private:
    struct Entry {
        int id;
        Handler handler;
    };
    using List = std::vector<Entry>;
    // Replaced whole on every change, so a reader always sees a consistent list.
    std::atomic<std::shared_ptr<const List>> m_onStartEvent{std::make_shared<const List>()};
    std::atomic<int> m_nextId{1};
    bool m_started = false;
};

/// The start-up context: first-frame handlers and the shared routine host.
class IContext {
public:
    virtual ~IContext() = default;
    /// Runs the handler at the first frame, or at once when that has passed. Returns an id for removal
    /// (0 when it already ran).
    virtual int AddOnFirstFrameEvent(std::function<void()> handler) = 0;
    virtual void RemoveOnFirstFrameEvent(int id) = 0;
    /// Starts a routine on the shared host; its first step runs inside the call.
    virtual engine::RoutineHandle StartCoroutine(engine::Routine routine) = 0;

    struct OrvanContext {
        static IContext& Instance();
    };
};

class OrvanContextImpl final : public IContext {
public:
    int AddOnFirstFrameEvent(std::function<void()> handler) override;
    void RemoveOnFirstFrameEvent(int id) override;
    engine::RoutineHandle StartCoroutine(engine::Routine routine) override;
};

} // namespace runtime
