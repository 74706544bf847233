/*
 * Holds an ordered list of callbacks that can be merged and run against a transaction. Empty
 * callbacks are dropped on entry, so Invoke needs no check.
 */
#include "game/field/cascade/FollowEvent.h"

namespace game {

FollowEvent::FollowEvent(Callback callback) { *this += std::move(callback); }

FollowEvent& FollowEvent::operator+=(Callback callback) {
    if (callback) {
        m_callbacks.push_back(std::move(callback));
    }
    return *this;
}

FollowEvent& FollowEvent::operator+=(const FollowEvent& other) {
    if (&other == this) {
        // Inserting a vector's own range into itself is undefined, so a copy is the source: A, B
        // becomes A, B, A, B.
        const auto copy = m_callbacks;
        m_callbacks.insert(m_callbacks.end(), copy.begin(), copy.end());
        return *this;
    }
    m_callbacks.insert(m_callbacks.end(), other.m_callbacks.begin(), other.m_callbacks.end());
    return *this;
}

void FollowEvent::Invoke(LoopTransaction& transaction) const {
    // A copy: a callback may add to the event it runs from.
    const auto callbacks = m_callbacks;
    for (const Callback& callback : callbacks) {
        callback(transaction);
    }
}

} // namespace game
