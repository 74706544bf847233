#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace runtime {

/// A list of handlers that any thread may add to, remove from and raise. The list is replaced whole
/// on every change, so raising walks a consistent snapshot and a handler may add or remove handlers
/// (the change takes effect at the next raise). The lock guards only the swap of the snapshot, never
/// a handler call.
template <typename... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    /// Returns an id for Remove.
    int Add(Handler handler) {
        int id = m_nextId.fetch_add(1, std::memory_order_relaxed);
        std::lock_guard lock(m_mutex);
        auto next = std::make_shared<List>(*m_list);
        next->push_back({id, std::move(handler)});
        m_list = std::move(next);
        return id;
    }

    void Remove(int id) {
        std::lock_guard lock(m_mutex);
        auto next = std::make_shared<List>(*m_list);
        std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
        m_list = std::move(next);
    }

    void Clear() {
        std::lock_guard lock(m_mutex);
        m_list = std::make_shared<const List>();
    }

    bool Empty() const { return Snapshot()->empty(); }

    /// Calls every handler of the current snapshot in the order added; what a handler throws reaches
    /// the caller and the later handlers are not called.
    void Raise(Args... args) const {
        auto snapshot = Snapshot();
        for (const Entry& entry : *snapshot) {
            entry.handler(args...);
        }
    }

    /// Like Raise, but a handler that throws is reported to `onError` and the later handlers still run.
    template <typename OnError>
    void RaiseIsolated(OnError&& onError, Args... args) const {
        auto snapshot = Snapshot();
        for (const Entry& entry : *snapshot) {
            try {
                entry.handler(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(m_mutex);
        return m_list;
    }

    mutable std::mutex m_mutex;
    std::shared_ptr<const List> m_list = std::make_shared<const List>();
    std::atomic<int> m_nextId{1};
};

} // namespace runtime
