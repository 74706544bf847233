/*
 * Queues handlers for the first frame, runs them at start, and shortens type names. The context
 * forwards to one shared host; once that has started, a new handler runs at once instead of being
 * queued. The queue is an immutable list behind an atomic pointer, so a change builds a copy and
 * swaps it in.
 */
#include "runtime/async/OrvanContext.h"

#include "engine/core/ProcessState.h"

#include <cxxabi.h>

#include <cstdlib>

namespace runtime {

// Looks for the last :: only before the first <, so one inside template arguments is not taken:
// a::Foo<b::Bar> gives Foo<b::Bar>.
std::string SimpleTypeName(const std::type_info& type) {
    std::string name = FullTypeName(type);
    auto template_start = name.find('<');
    std::string head = name.substr(0, template_start);
    auto colon = head.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

int OrvanHandlerContext::AddStartHandler(Handler handler) {
    int id = m_nextId.fetch_add(1);
    auto current = m_onStartEvent.load();
    for (;;) {
        // A failed swap reloads current, so the next pass copies the newer list; the handler is
        // copied, not moved, because a retry needs it again.
        auto next = std::make_shared<List>(*current);
        next->push_back({id, handler});
        if (m_onStartEvent.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) {
            return id;
        }
    }
}

void OrvanHandlerContext::RemoveStartHandler(int id) {
    auto current = m_onStartEvent.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
        if (m_onStartEvent.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) {
            return;
        }
    }
}

void OrvanHandlerContext::Start() {
    // This snapshot stays whole during the loop, so a handler removed by an earlier one still
    // runs.
    auto handlers = m_onStartEvent.load();
    // Set before the loop, so a handler that registers another through the context has it run at
    // once, not added to the list emptied below.
    m_started = true;
    for (auto& entry : *handlers) {
        if (entry.handler) {
            entry.handler();
        }
    }
    m_onStartEvent.store(std::make_shared<const List>());
}

IContext& IContext::OrvanContext::Instance() {
    static engine::ProcessState<OrvanContextImpl> instance{"runtime::IContext::OrvanContext::Instance"};
    return *instance;
}

int OrvanContextImpl::AddOnFirstFrameEvent(std::function<void()> handler) {
    auto* host = OrvanHandlerContext::Instance();
    if (!host->IsStarted()) {
        return host->AddStartHandler(std::move(handler));
    }
    if (handler) {
        handler();
    }
    return 0;
}

void OrvanContextImpl::RemoveOnFirstFrameEvent(int id) { OrvanHandlerContext::Instance()->RemoveStartHandler(id); }

engine::RoutineHandle OrvanContextImpl::StartCoroutine(engine::Routine routine) {
    return OrvanHandlerContext::Instance()->StartCoroutine(std::move(routine));
}

} // namespace runtime
