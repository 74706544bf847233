#pragma once

#include "engine/scene/Vector.h"
#include "game/field/Fwd.h"
#include "game/field/board/CellList.h"
#include "game/field/board/RowData.h"
#include "game/foundation/common/IntSet.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

/// The hexagonal bubble field of one play of a level: rows of 11 slots (row 0 is the ceiling,
/// rows count downwards), plus the cells that anchor the field, the mesh and vine cells, the
/// simple colours the level uses, the cells promised to relocating canaries and the boss cell.
///
/// The table refers to bubbles it does not own: they come from and return to the level's pools.
/// Main thread only.
class BubbleTable {
public:
    /// The most rows a table grows to; a cell id further down is refused as corrupt.
    static constexpr int MaxRows = 4096;

    using Filter = std::function<bool(const BubbleComponent&)>;

    BubbleTable();

    // Rows.
    int Count() const noexcept { return static_cast<int>(m_rows.size()); }
    /// The row; `row` must be 0 to Count() − 1.
    const RowData& operator[](int row) const noexcept { return m_rows[static_cast<std::size_t>(row)]; }
    auto begin() const noexcept { return m_rows.begin(); }
    auto end() const noexcept { return m_rows.end(); }

    // Cell access.
    /// nullptr for a negative id, a row past the table or a column above 10.
    BubbleComponent* GetBubble(int id) const noexcept {
        return id < 0 ? nullptr : GetBubble(id / RowData::Count, id % RowData::Count);
    }
    BubbleComponent* GetBubble(int row, int column) const noexcept {
        if (row < 0 || row >= Count()) {
            return nullptr;
        }
        return m_rows[static_cast<std::size_t>(row)][column];
    }
    /// The slot holds a bubble whose object has not gone away; false outside the table.
    bool HasBubble(int id) const noexcept { return LiveBubble(id) != nullptr; }
    /// The bubble in the cell when HasBubble, else nullptr.
    BubbleComponent* LiveBubble(int id) const noexcept;
    bool RowContains(int row, int color) const noexcept;
    /// max(ignored rows, Count() − visible lines): the first row on screen.
    int FirstVisibleRow() const noexcept;
    int FirstScreenRow() const noexcept { return FirstVisibleRow(); }

    // Changing cells.
    /// Puts the bubble in the cell of its ID, appending empty rows as needed and replacing what was
    /// there, and files the cell as anchor or mesh cell. A bubble whose ID is no seat of the field
    /// (negative, column 10 of an odd row, past MaxRows) is refused with an error line; false then.
    bool AddBubble(BubbleComponent* c);
    /// Empties the cell and forgets it as anchor and mesh cell; ignores ids outside the table.
    void ClearBubble(int id);
    /// Appends empty rows until the row exists, then empties the cell and forgets it.
    void FillEmptyBubble(int id);
    /// Moves a bubble to another cell (callers pick an empty one; an occupied one is logged).
    void LocateBubble(BubbleComponent* c, int newId);
    /// Removes empty rows from the bottom up to the first row that holds a bubble.
    void DeleteEmptyRows();
    /// Removes every row, the anchor and mesh cells and the colours; keeps the relocation cells
    /// and the boss cell.
    void ClearAll();
    /// Appends one empty row at the bottom.
    void AppendRow();

    // Anchor, mesh and relocation cells.
    void AddAdhesionBubble(int id);
    void RemoveAdhesionBubble(int id);
    void RemoveMesh(int id);
    /// Snapshots of the anchor and mesh cells.
    std::vector<int> AdhesionFields() const { return _adhesionFields.Items(); }
    std::vector<int> MeshFields() const { return _meshFields.Items(); }
    /// The live sets, for the searches that only read them.
    const IntSet& AdhesionSet() const noexcept { return _adhesionFields; }
    const IntSet& MeshSet() const noexcept { return _meshFields; }
    bool HasMeshes() const noexcept { return !_meshFields.Empty(); }
    void AddRelocateID(int id);
    void CleanRelocateID();
    bool IsRelocateID(int id) const { return _relocateBubble.Contains(id); }

    // Colours.
    /// Records a colour 0 to 7 the first time it is seen; other values are ignored.
    void AddColor(int color);
    const std::vector<int>& Colors() const noexcept { return _colors; }
    /// A colour of the level, or any simple colour when none was recorded.
    int RandomColor() const;

    int BossLocation = -1; ///< the boss bubble's cell, −1 for none
    /// The board-frame position of the boss cell.
    engine::Vector3 GetBossLocation() const;

    // Random targets.
    /// `randomCount` picks among the hanging bubbles of the rows on screen, some possibly nullptr.
    std::vector<BubbleComponent*> RandomBubbleImpl(int randomCount, const Filter& filter = {},
                                                   const Filter& fallback = {}) const;
    BubbleComponent* RandomBubble() const;
    std::vector<BubbleComponent*> RandomBubbles(int randomCount) const;
    /// A simple-coloured bubble on screen, or nullptr.
    BubbleComponent* RandomColorBubbleFirst() const;
    /// A plain target not yet in `currentTargetIds`; its id is added there.
    BubbleComponent* RandomPureBubble(IntSet& currentTargetIds) const;
    /// A free cell for a relocating canary; never fails (may append a row).
    int GetRandomBubbleIdCanary();
    /// A random plain neighbour of the bubble, or nullptr.
    BubbleComponent* GetRandomBubbleIceButterfly(const BubbleComponent* bubble) const;
    /// A random round-wind target, or nullptr; reserves it and its neighbours with RoundFlag.
    BubbleComponent* GetRandomBubbleRoundWind();

private:
    void OnBubbleAdded(const BubbleComponent& c, int row, int id);
    void OnBubbleCleared(int id);
    void EnsureRow(int row);
    int GetRandomBubbleIdCanaryImpl();

    std::vector<RowData> m_rows;
    IntSet _adhesionFields;
    IntSet _meshFields;
    std::vector<int> _colors;
    std::uint8_t _colorsStatus = 0;
    IntSet _relocateBubble;
};

} // namespace game
