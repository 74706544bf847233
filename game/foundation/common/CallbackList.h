#pragma once

#include "game/foundation/common/EventBus.h"

#include <cstdint>
#include <utility>

namespace game {

/// A multicast callback: callbacks run in the order added; the same callback may be added more than
/// once; Remove takes out the last equal entry. One removed while the list runs is not called
/// afterwards; one added while it runs waits for the next run. Main thread only.
template <typename... Args>
class CallbackList {
public:
    void Add(EventCallback<Args...> callback) { m_slot.Add(std::move(callback), m_nextSerial++); }
    void Remove(const EventCallback<Args...>& callback) noexcept { m_slot.RemoveLast(callback); }
    void Clear() noexcept { m_slot.Kill(); }
    bool Empty() const noexcept { return m_slot.Empty(); }

    void Invoke(const Args&... args) { m_slot.Post(args...); }

    CallbackList& operator+=(EventCallback<Args...> callback) {
        Add(std::move(callback));
        return *this;
    }
    CallbackList& operator-=(const EventCallback<Args...>& callback) noexcept {
        Remove(callback);
        return *this;
    }

private:
    detail::ListenerSlot<Args...> m_slot;
    std::uint64_t m_nextSerial = 1;
};

} // namespace game
