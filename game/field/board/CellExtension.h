#pragma once

namespace game {

/// Cell-id arithmetic of the field: id = row × 11 + column, −1 is no cell.
namespace CellExtension {

inline constexpr int Columns = 11;
inline constexpr int NoCell = -1;

/// row × 11 + column.
constexpr int RowId(int row, int column) noexcept { return row * Columns + column; }
/// row × 11 + column; note the argument order.
constexpr int ColumnId(int column, int row) noexcept { return row * Columns + column; }
/// Row of an id (division truncating toward zero).
constexpr int Row(int id) noexcept { return id / Columns; }
/// Column of an id (remainder truncating toward zero).
constexpr int Column(int id) noexcept { return id % Columns; }
/// min ≤ value ≤ max.
constexpr bool InRange(int value, int min, int max) noexcept { return min <= value && value <= max; }
/// Odd rows sit half a cell to the right and use columns 0 to 9 only.
constexpr bool OddRow(int row) noexcept { return (row & 1) != 0; }
/// The last column a bubble can take in the row: 10 in even rows, 9 in odd rows.
constexpr int LastColumn(int row) noexcept { return OddRow(row) ? 9 : 10; }
/// Whether the id names a cell that can hold a bubble: row ≥ 0 and a column the row uses.
constexpr bool IsSeat(int id) noexcept { return id >= 0 && Column(id) <= LastColumn(Row(id)); }

} // namespace CellExtension

} // namespace game
