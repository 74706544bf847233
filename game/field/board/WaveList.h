#pragma once

#include <cstddef>
#include <vector>

namespace game::detail {

/// The order of the field searches' wave lists: each new cell goes right after the list's first
/// cell, so cells added as a, b, c, d are visited a, d, c, b. Kept in a vector so that a search
/// reuses its storage instead of allocating a node per cell.
class WaveList {
public:
    void Clear() noexcept { m_cells.clear(); }
    void Add(int id) { m_cells.push_back(id); }
    bool empty() const noexcept { return m_cells.empty(); }
    std::size_t size() const noexcept { return m_cells.size(); }
    void Swap(WaveList& other) noexcept { m_cells.swap(other.m_cells); }

    /// Calls fn(id) in list order.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        const std::size_t n = m_cells.size();
        if (n == 0) {
            return;
        }
        fn(m_cells[0]);
        for (std::size_t i = n - 1; i >= 1; --i) {
            fn(m_cells[i]);
        }
    }

private:
    std::vector<int> m_cells;
};

} // namespace game::detail
