/*
 * Works out which cells surround a cell on a grid whose odd and even rows are shifted by half a
 * cell, and writes colours into packed cell records. Direct neighbours come from two offset
 * tables, built on first use and only read afterwards, which differ in their order alone. The
 * two-step list and the wave search are built on those neighbours, while the exact second and
 * third rings use column arithmetic by row parity.
 */
#include "game/field/board/BubbleExtension.h"

#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/HitAngleExtension.h"
#include "game/field/board/WaveList.h"
#include "game/field/bubbles/BubbleComponent.h"

#include <array>

namespace game::BubbleExtension {

namespace {

// GetTwoTilesNeighbours inherits this order, so changing it reorders that list too.
constexpr std::array<HitAngle, 6> NeighborOrder{HitAngle::BottomLeft, HitAngle::BottomRight, HitAngle::Left,
                                                HitAngle::Right,      HitAngle::TopLeft,     HitAngle::TopRight};
// Each angle lies beside the next and the last beside the first, so a list walks round the cell.
constexpr std::array<HitAngle, 6> RingOrder{HitAngle::BottomLeft, HitAngle::BottomRight, HitAngle::Right,
                                            HitAngle::TopRight,   HitAngle::TopLeft,     HitAngle::Left};

NeighborList Collect(const std::array<HitAngle, 6>& order, int row, int column) noexcept {
    NeighborList list;
    for (HitAngle angle : order) {
        const int id = HitAngleExtension::GetNeighborByHitAngle(row, column, angle);
        // Missing neighbours are left out, so a position in the list does not tell the angle.
        if (id != -1) {
            list.Add(id);
        }
    }
    return list;
}

/// The neighbour lists as id offsets, by row kind (the ceiling row, other even rows, odd rows) and
/// column: every search asks for neighbours many times per cell, and below the ceiling the offsets
/// depend only on the row's parity. Built from the neighbour table itself, so the two agree.
class OffsetTable {
public:
    explicit OffsetTable(const std::array<HitAngle, 6>& order) noexcept {
        // Rows 0, 2 and 1 stand for kinds 0, 1 and 2, the numbering Of uses. Row 0 has a kind of
        // its own because nothing lies above it.
        constexpr int sampleRows[3] = {0, 2, 1};
        for (int kind = 0; kind < 3; ++kind) {
            for (int column = 0; column < CellExtension::Columns; ++column) {
                const int row = sampleRows[kind];
                const int self = CellExtension::RowId(row, column);
                for (int id : Collect(order, row, column)) {
                    m_offsets[static_cast<std::size_t>(kind)][static_cast<std::size_t>(column)].Add(id - self);
                }
            }
        }
    }

    NeighborList Of(int row, int column) const noexcept {
        // There is no lower limit on the board: the table does not know its height, so callers
        // must check that a returned cell exists.
        if (row < 0 || column < 0 || column >= CellExtension::Columns) {
            return {};
        }
        const std::size_t kind = row == 0 ? 0 : (CellExtension::OddRow(row) ? 2 : 1);
        const NeighborList& offsets = m_offsets[kind][static_cast<std::size_t>(column)];
        const int self = CellExtension::RowId(row, column);
        NeighborList list;
        for (int offset : offsets) {
            list.Add(self + offset);
        }
        return list;
    }

private:
    std::array<std::array<NeighborList, CellExtension::Columns>, 3> m_offsets{};
};

const OffsetTable& Neighbors() noexcept {
    static const OffsetTable table(NeighborOrder);
    return table;
}

const OffsetTable& Ring() noexcept {
    static const OffsetTable table(RingOrder);
    return table;
}

/// Adds (row, column) unless it lies above row 0 or outside columns 0 to 10.
template <std::size_t N>
void AddCell(CellArray<N>& ring, int row, int column) noexcept {
    if (row >= 0 && column >= 0 && column <= 10) {
        ring.Add(CellExtension::RowId(row, column));
    }
}

} // namespace

NeighborList GetNeighbors(int row, int column) noexcept { return Neighbors().Of(row, column); }

NeighborList GetNeighbors(const BubbleComponent& bubble) noexcept {
    return Neighbors().Of(bubble.Row(), bubble.Column());
}

NeighborList GetNeighborsOrder(int row, int column) noexcept { return Ring().Of(row, column); }

CellArray<19> GetTwoTilesNeighbours(int row, int column) noexcept {
    CellArray<19> cells;
    const NeighborList first = GetNeighbors(row, column);
    for (int id : first) {
        cells.AddUnique(id);
    }
    // The starting cell enters here, as a neighbour of its own neighbours. The capacity is 1 + 6 +
    // 12 = 19, and AddUnique drops the many repeats.
    for (int id : first) {
        for (int next : GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
            cells.AddUnique(next);
        }
    }
    return cells;
}

CellArray<12> GetSecondTileNeighbours(int id) noexcept {
    CellArray<12> ring;
    if (id < 0) {
        return ring;
    }
    const int r = CellExtension::Row(id);
    const int c = CellExtension::Column(id);
    // Two rows away the half-cell shift cancels out, so the columns are the same for both
    // parities. These six cells, two in the own row and four in the adjacent rows make 12.
    for (int row : {r - 2, r + 2}) {
        AddCell(ring, row, c);
        AddCell(ring, row, c - 1);
        AddCell(ring, row, c + 1);
    }
    AddCell(ring, r, c - 2);
    AddCell(ring, r, c + 2);
    // An odd row touches columns c and c + 1 of the adjacent rows, an even row c - 1 and c; the
    // ring takes the cell just outside each pair. From row 5, column 5 that is columns 4 and 7;
    // from row 4, column 5 it is 3 and 6.
    const bool odd = CellExtension::OddRow(r);
    for (int row : {r - 1, r + 1}) {
        AddCell(ring, row, odd ? c - 1 : c - 2);
        AddCell(ring, row, odd ? c + 2 : c + 1);
    }
    return ring;
}

CellArray<18> GetThirdTileNeighbours(int id) noexcept {
    CellArray<18> ring;
    if (id < 0) {
        return ring;
    }
    const int r = CellExtension::Row(id);
    const int c = CellExtension::Column(id);
    const bool odd = CellExtension::OddRow(r);
    // Three rows away the shift counts again. From row 5, column 5 this adds columns 4 to 7 of
    // rows 2 and 8; from row 4, column 5 it adds columns 3 to 6 of rows 1 and 7.
    for (int row : {r - 3, r + 3}) {
        if (odd) {
            AddCell(ring, row, c);
            AddCell(ring, row, c - 1);
            AddCell(ring, row, c + 1);
            AddCell(ring, row, c + 2);
        } else {
            AddCell(ring, row, c - 1);
            AddCell(ring, row, c - 2);
            AddCell(ring, row, c);
            AddCell(ring, row, c + 1);
        }
    }
    AddCell(ring, r, c - 3);
    AddCell(ring, r, c + 3);
    // One row away the columns depend on parity, two rows away they do not. From row 4, column 5
    // this gives columns 2 and 7 in rows 3 and 5, and columns 3 and 7 in rows 2 and 6.
    for (int side : {-1, 1}) {
        AddCell(ring, r + side, odd ? c - 2 : c - 3);
        AddCell(ring, r + side, odd ? c + 3 : c + 2);
        AddCell(ring, r + 2 * side, c - 2);
        AddCell(ring, r + 2 * side, c + 2);
    }
    return ring;
}

IntSet GetNeighborArray(std::span<const int> targets, const IntSet& excepts) {
    IntSet cells;
    for (int target : targets) {
        if (target < 0) {
            continue;
        }
        for (int id : GetNeighbors(CellExtension::Row(target), CellExtension::Column(target))) {
            // Only `excepts` filters: a target that adjoins another target is itself in the result
            // unless it is listed there.
            if (!excepts.Contains(id)) {
                cells.Add(id);
            }
        }
    }
    return cells;
}

std::vector<BubbleComponent*> GetThreeTileComponents(const BubbleTable& table, int id) {
    return GetThreeTileComponents(table, IntSet{}, id);
}

std::vector<BubbleComponent*> GetThreeTileComponents(const BubbleTable& table, const IntSet& excepts, int id) {
    std::vector<BubbleComponent*> found;
    if (id < 0) {
        return found;
    }
    IntSet visited;
    // Marking the start keeps its own bubble out of the result. The start cell may be empty, since
    // its content is not looked at.
    visited.Add(id);
    detail::WaveList wave;
    detail::WaveList next;
    wave.Add(id);
    for (int step = 0; step < 3 && !wave.empty(); ++step) {
        // After the swap `next` still holds the wave before, so it must be emptied before it
        // collects again.
        next.Clear();
        wave.ForEach([&](int cell) {
            for (int n : GetNeighbors(CellExtension::Row(cell), CellExtension::Column(cell))) {
                // Marked before the lookup, so a cell reached from several sides is looked up and
                // listed once.
                if (!visited.Add(n)) {
                    continue;
                }
                BubbleComponent* bubble = table.LiveBubble(n);
                if (bubble == nullptr) {
                    // An empty cell is not added to the wave, so the search cannot cross a gap
                    // through it.
                    continue;
                }
                if (!excepts.Contains(n)) {
                    found.push_back(bubble);
                }
                // Outside the `excepts` test on purpose: an excluded bubble still carries the
                // search onwards.
                next.Add(n);
            }
        });
        wave.Swap(next);
    }
    return found;
}

namespace {

bool InCells(std::span<BubbleData> cells, int index) noexcept {
    return index >= 0 && static_cast<std::size_t>(index) < cells.size();
}

} // namespace

bool SetColor(std::span<BubbleData> cells, int index, int color) noexcept {
    if (!InCells(cells, index)) {
        return false;
    }
    auto& colors = cells[static_cast<std::size_t>(index)].colors;
    // Masking in unsigned keeps the upper bits intact. Colours 0x305 with colour 2 become 0x302.
    colors = static_cast<std::int32_t>((static_cast<std::uint32_t>(colors) & ~0xFFu) |
                                       (static_cast<std::uint32_t>(color) & 0xFFu));
    return true;
}

bool SetComposeColor(std::span<BubbleData> cells, int index, int color) noexcept {
    if (!InCells(cells, index)) {
        return false;
    }
    auto& colors = cells[static_cast<std::size_t>(index)].colors;
    // Colours 0x305 with colour 6 become 0x605. A colour above 7 loses its higher bits, so 9 is
    // stored as 1.
    colors = static_cast<std::int32_t>((static_cast<std::uint32_t>(colors) & ~0x700u) |
                                       ((static_cast<std::uint32_t>(color) & 7u) << 8));
    return true;
}

} // namespace game::BubbleExtension
