/*
 * Keeps a set of ints as a list in insertion order plus an open-addressed hash table that answers
 * lookups. Add and Remove update both, and Rehash rebuilds the table from the list.
 */
#include "game/foundation/common/IntSet.h"

#include <algorithm>

namespace game {

std::size_t IntSet::Hash(int value) noexcept {
    // Fibonacci hashing spreads neighbouring cell ids.
    return static_cast<std::size_t>(static_cast<std::uint32_t>(value) * 2654435769u);
}

std::size_t IntSet::FindSlot(int value) const noexcept {
    if (m_slots.empty()) {
        return npos;
    }
    // The mask stands in for modulo, which needs a power-of-two table size; Add keeps to that by
    // doubling from 16.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Hash(value) & mask, probes = 0; probes < m_slots.size(); i = (i + 1) & mask, ++probes) {
        const Slot& slot = m_slots[i];
        if (slot.state == SlotState::Empty) {
            return npos;
        }
        // A Removed slot doesn't end the probe, because the value may have been placed beyond it.
        if (slot.state == SlotState::Full && slot.value == value) {
            return i;
        }
    }
    return npos;
}

void IntSet::Rehash(std::size_t capacity) {
    m_slots.assign(capacity, Slot{});
    m_used = 0;
    const std::size_t mask = capacity - 1;
    for (int value : m_items) {
        std::size_t i = Hash(value) & mask;
        while (m_slots[i].state == SlotState::Full) {
            i = (i + 1) & mask;
        }
        m_slots[i] = Slot{value, SlotState::Full};
        ++m_used;
    }
}

bool IntSet::Add(int value) {
    if (FindSlot(value) != npos) {
        return false;
    }
    // Keep at most half of the slots used (removed ones included) so probes stay short and end.
    if ((m_used + 1) * 2 > m_slots.size()) {
        std::size_t capacity = std::max<std::size_t>(16, m_slots.size());
        // With 8 live items in 16 slots, a ninth grows the table to 64. With 2 live and 6 removed,
        // it stays at 16 and the rebuild just discards the removed marks.
        while ((m_items.size() + 1) * 2 > capacity / 2) {
            capacity *= 2;
        }
        Rehash(capacity);
    }
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = Hash(value) & mask;
    while (m_slots[i].state == SlotState::Full) {
        i = (i + 1) & mask;
    }
    // Reusing a Removed slot adds nothing, as m_used already counts it.
    if (m_slots[i].state == SlotState::Empty) {
        ++m_used;
    }
    m_slots[i] = Slot{value, SlotState::Full};
    m_items.push_back(value);
    return true;
}

bool IntSet::Remove(int value) noexcept {
    std::size_t i = FindSlot(value);
    if (i == npos) {
        return false;
    }
    m_slots[i].state = SlotState::Removed;
    // This search and shift take linear time, but keep the remaining items in order.
    m_items.erase(std::find(m_items.begin(), m_items.end(), value));
    return true;
}

bool IntSet::Contains(int value) const noexcept { return FindSlot(value) != npos; }

void IntSet::Clear() noexcept {
    m_items.clear();
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_used = 0;
}

} // namespace game
