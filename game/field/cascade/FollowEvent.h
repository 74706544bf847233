#pragma once

#include <functional>
#include <vector>

namespace game {

class LoopTransaction;

/// What a burst hands on to the cascade: callbacks run later on the transaction of the chain that
/// steps them (a special bubble's effect on the field). An empty one stands for "nothing".
class FollowEvent {
public:
    using Callback = std::function<void(LoopTransaction& transaction)>;

    FollowEvent() = default;
    /// An empty callback makes an empty event.
    FollowEvent(Callback callback);

    /// Adds a callback (an empty one is ignored) or every callback of another event, in order.
    FollowEvent& operator+=(Callback callback);
    FollowEvent& operator+=(const FollowEvent& other);

    bool Empty() const noexcept { return m_callbacks.empty(); }
    explicit operator bool() const noexcept { return !Empty(); }
    std::size_t Count() const noexcept { return m_callbacks.size(); }

    /// Runs the callbacks in the order added.
    void Invoke(LoopTransaction& transaction) const;

private:
    std::vector<Callback> m_callbacks;
};

} // namespace game
