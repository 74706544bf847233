#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

/// A set of integers that lists its members in the order they were added (removing one keeps the
/// order of the rest). Clear keeps the buffers, so a pooled set allocates nothing in steady use.
class IntSet {
public:
    using const_iterator = std::vector<int>::const_iterator;

    /// Returns false when the value was already present.
    bool Add(int value);
    bool Remove(int value) noexcept;
    bool Contains(int value) const noexcept;
    void Clear() noexcept;

    int Count() const noexcept { return static_cast<int>(m_items.size()); }
    bool Empty() const noexcept { return m_items.empty(); }
    const std::vector<int>& Items() const noexcept { return m_items; }
    const_iterator begin() const noexcept { return m_items.begin(); }
    const_iterator end() const noexcept { return m_items.end(); }

private:
    enum class SlotState : std::uint8_t { Empty, Full, Removed };
    struct Slot {
        int value = 0;
        SlotState state = SlotState::Empty;
    };

    std::size_t FindSlot(int value) const noexcept; // index of value, or npos
    void Rehash(std::size_t capacity);
    static std::size_t Hash(int value) noexcept;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::vector<int> m_items;  // insertion order
    std::vector<Slot> m_slots; // open addressing, power-of-two size
    std::size_t m_used = 0;    // full and removed slots
};

} // namespace game
