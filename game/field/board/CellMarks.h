#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

/// One mark per cell of a field search (visited, supported). Clearing is a version bump, so a
/// search pays only for the cells it touches, never for the whole board.
class CellMarks {
public:
    /// All `length` cells unmarked.
    void Reset(int length);
    int Length() const noexcept { return m_length; }

    /// `id` must be 0 to Length() − 1.
    bool Test(int id) const noexcept { return m_stamps[static_cast<std::size_t>(id)] == m_epoch; }
    void Set(int id) noexcept { m_stamps[static_cast<std::size_t>(id)] = m_epoch; }
    /// Marks the cell; true when it was not marked before.
    bool Mark(int id) noexcept {
        auto& stamp = m_stamps[static_cast<std::size_t>(id)];
        if (stamp == m_epoch) {
            return false;
        }
        stamp = m_epoch;
        return true;
    }

    /// Marks taken from a small shared pool for the span of a search and handed back after.
    class Lease {
    public:
        explicit Lease(int length);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        CellMarks& operator*() const noexcept { return *m_marks; }
        CellMarks* operator->() const noexcept { return m_marks.get(); }

    private:
        std::unique_ptr<CellMarks> m_marks;
    };

private:
    std::vector<std::uint32_t> m_stamps;
    std::uint32_t m_epoch = 0;
    int m_length = 0;
};

} // namespace game
