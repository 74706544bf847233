#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace runtime {

/// A list of handlers that any thread may add to, remove from and raise. The list is replaced whole
/// on every change, so raising walks a consistent snapshot and a handler may add or remove handlers
/// (the change takes effect at the next raise).
template <typename... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    /// Returns an id for Remove.
    int Add(Handler handler) {
        int id = m_nextId.fetch_add(1, std::memory_order_relaxed);
        // Copied, not moved: a lost race runs the change again.
        Update([&](List& list) { list.push_back({id, handler}); });
        return id;
    }

    void Remove(int id) {
        Update([id](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
    }

    void Clear() { m_list.store(std::make_shared<const List>()); }

    bool Empty() const { return m_list.load()->empty(); }

    /// Calls every handler of the current snapshot in the order added; what a handler throws reaches
    /// the caller and the later handlers are not called.
    void Raise(Args... args) const {
        auto snapshot = m_list.load();
        for (const Entry& entry : *snapshot) {
            entry.handler(args...);
        }
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    template <typename Change>
    void Update(Change&& change) {
        auto current = m_list.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            change(*next);
            if (m_list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) {
                return;
            }
        }
    }

    std::atomic<std::shared_ptr<const List>> m_list{std::make_shared<const List>()};
    std::atomic<int> m_nextId{1};
};

} // namespace runtime
