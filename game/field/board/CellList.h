#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace game {

/// A short list of cell ids held inline: neighbour lists and rings come out of the grid searches
/// many times a frame, so they live on the caller's stack instead of a heap list.
template <std::size_t Capacity>
class CellArray {
public:
    constexpr void Add(int id) noexcept { m_ids[m_count++] = id; }
    constexpr std::size_t size() const noexcept { return m_count; }
    constexpr bool empty() const noexcept { return m_count == 0; }
    constexpr int operator[](std::size_t index) const noexcept { return m_ids[index]; }
    constexpr const int* begin() const noexcept { return m_ids.data(); }
    constexpr const int* end() const noexcept { return m_ids.data() + m_count; }
    constexpr bool Contains(int id) const noexcept {
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_ids[i] == id) {
                return true;
            }
        }
        return false;
    }
    /// Adds the id unless it is already there; true when added.
    constexpr bool AddUnique(int id) noexcept {
        if (Contains(id)) {
            return false;
        }
        Add(id);
        return true;
    }
    /// Moves the entry at `from` behind the one at `to` (from < to).
    constexpr void MoveBehind(std::size_t from, std::size_t to) noexcept {
        int moved = m_ids[from];
        for (std::size_t i = from; i < to; ++i) {
            m_ids[i] = m_ids[i + 1];
        }
        m_ids[to] = moved;
    }
    std::vector<int> ToVector() const { return {begin(), end()}; }

private:
    std::array<int, Capacity> m_ids{};
    std::size_t m_count = 0;
};

/// The neighbours of one cell: at most six.
using NeighborList = CellArray<6>;

} // namespace game
