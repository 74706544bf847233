#pragma once

#include "game/foundation/common/ArgumentOutOfRangeError.h"

#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

namespace detail {

// An idle item that can no longer be handed out: a null pointer, or a handle whose object is gone.
template <typename T>
bool IsAbsentItem(const T& item) noexcept {
    if constexpr (requires { item.IsAlive(); }) {
        return !item.IsAlive();
    } else if constexpr (requires { item == nullptr; }) {
        return item == nullptr;
    } else {
        return false;
    }
}

// Items that are identities (handles, pointers) can be told apart from their equals; values such as
// lists cannot: two empty lists are equal without being the same list.
template <typename T>
concept IdentityItem = requires(const T& a, const T& b) {
    { a == b } -> std::convertible_to<bool>;
}
&&(
    std::is_pointer_v<T> || requires(const T& a) { a.Get(); } || requires(const T& a) { a.get(); });

} // namespace detail

/// A bounded pool of idle items, handed out last-in first-out. An item taken with Retrieve belongs
/// to the caller until it goes back with Recycle. For identity items (handles, pointers) a second
/// recycle of an item that is already idle is refused and leaves it idle: it is neither disposed
/// of nor pooled twice, so a later Retrieve never hands out a disposed item. Main thread only.
template <typename T>
class Recycler {
public:
    using Producer = std::function<T()>;
    using RecycleCallback = std::function<void(T&)>;
    using ReuseCallback = std::function<void(T&)>;

    /// Throws std::invalid_argument "Producer Can not be null" without a producer.
    Recycler(int max, Producer producer, RecycleCallback recycleCallback = {}, ReuseCallback reuseCallback = {})
        : m_max(max), m_producer(std::move(producer)), m_recyclerCallback(std::move(recycleCallback)),
          m_reuseCallback(std::move(reuseCallback)) {
        if (!m_producer) {
            throw std::invalid_argument("Producer Can not be null");
        }
        if (max < 0) {
            throw ArgumentOutOfRangeError("capacity");
        }
        m_cache.reserve(static_cast<std::size_t>(max));
    }
    virtual ~Recycler() = default;
    Recycler(const Recycler&) = delete;
    Recycler& operator=(const Recycler&) = delete;

    /// An idle item (after the reuse callback), or a new one straight from the producer. Idle
    /// items that are absent or refused by OnRetrieve are dropped on the way, not disposed of.
    T Retrieve() {
        while (!m_cache.empty()) {
            T item = std::move(m_cache.back());
            m_cache.pop_back();
            if (detail::IsAbsentItem(item) || !OnRetrieve(item)) {
                continue;
            }
            if (m_reuseCallback) {
                m_reuseCallback(item);
            }
            return item;
        }
        return m_producer();
    }

    /// Keeps the item when there is room and OnRecycle accepts it (then runs the recycle callback);
    /// otherwise disposes of it through OnDestroy. Returns whether it was kept by this call: an
    /// identity item that is already idle is refused and stays idle, untouched.
    bool Recycle(T t) {
        if constexpr (detail::IdentityItem<T>) {
            if (!detail::IsAbsentItem(t) && std::find(m_cache.begin(), m_cache.end(), t) != m_cache.end()) {
                return false;
            }
        }
        if (static_cast<int>(m_cache.size()) >= m_max || !OnRecycle(t)) {
            OnDestroy(t);
            return false;
        }
        m_cache.push_back(std::move(t));
        if (m_recyclerCallback) {
            m_recyclerCallback(m_cache.back());
        }
        return true;
    }

    /// Forgets every idle item without disposing of it.
    void Clear() noexcept { m_cache.clear(); }

    /// Whether the item is among the idle ones (a caller about to give an item back twice asks first).
    bool Holds(const T& item) const requires std::equality_comparable<T> {
        return std::find(m_cache.begin(), m_cache.end(), item) != m_cache.end();
    }

    int IdleCount() const noexcept { return static_cast<int>(m_cache.size()); }
    int Max() const noexcept { return m_max; }

protected:
    /// Whether a popped idle item may be handed out.
    virtual bool OnRetrieve(T& /*t*/) { return true; }
    /// Whether an item given back may be kept.
    virtual bool OnRecycle(T& /*t*/) { return true; }
    /// Disposes of an item the pool does not keep.
    virtual void OnDestroy(T& /*t*/) {}

private:
    std::vector<T> m_cache;
    int m_max;
    Producer m_producer;
    RecycleCallback m_recyclerCallback;
    ReuseCallback m_reuseCallback;
};

} // namespace game
