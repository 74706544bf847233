#pragma once

#include <array>

namespace game {

class BubbleComponent;

/// One row of the field: 11 slots, slot c holding the bubble of column c or nullptr. Odd rows use
/// columns 0 to 9 only, but still have 11 slots.
class RowData {
public:
    static constexpr int Count = 11;

    /// The slot, or nullptr for an index outside 0 to 10.
    BubbleComponent* operator[](int index) const noexcept {
        return index >= 0 && index < Count ? _line[static_cast<std::size_t>(index)] : nullptr;
    }
    /// Writes a slot; the index must be 0 to 10.
    void Set(int index, BubbleComponent* value) noexcept { _line[static_cast<std::size_t>(index)] = value; }

    /// All 11 slots are empty.
    bool EmptyRow() const noexcept;
    /// Some slot holds a bubble whose kind is `color`.
    bool Contains(int color) const noexcept;

    /// The 11 slots in column order, empty ones included.
    auto begin() const noexcept { return _line.begin(); }
    auto end() const noexcept { return _line.end(); }

private:
    std::array<BubbleComponent*, Count> _line{};
};

} // namespace game
