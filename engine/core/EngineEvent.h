#pragma once

#include <functional>
#include <map>
#include <utility>

namespace engine {

/// An event whose listeners are bound by code (or, in the editor, by the object's author). Listeners
/// added or removed while it is raised take effect from the next raise.
template <typename... Args>
class EngineEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = m_nextId++;
        m_listeners.emplace(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) { m_listeners.erase(id); }
    void RemoveAllListeners() { m_listeners.clear(); }
    bool HasListeners() const noexcept { return !m_listeners.empty(); }

    void Invoke(Args... args) {
        auto listeners = m_listeners;
        for (auto& [id, listener] : listeners) {
            listener(args...);
        }
    }

private:
    std::map<int, Listener> m_listeners;
    int m_nextId = 1;
};

} // namespace engine
