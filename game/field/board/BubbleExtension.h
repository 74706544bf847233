#pragma once

#include "game/field/board/CellList.h"
#include "game/foundation/board/BubbleData.h"
#include "game/foundation/common/IntSet.h"

#include <span>
#include <vector>

namespace game {

class BubbleComponent;
class BubbleTable;

/// Neighbour lists, rings and searches over the offset-row grid, and the colour setters of a
/// level's cell records. Stateless.
namespace BubbleExtension {

/// Existing neighbours in the order BottomLeft, BottomRight, Left, Right, TopLeft, TopRight.
NeighborList GetNeighbors(int row, int column) noexcept;
NeighborList GetNeighbors(const BubbleComponent& bubble) noexcept;
/// Existing neighbours in ring order BottomLeft, BottomRight, Right, TopRight, TopLeft, Left.
NeighborList GetNeighborsOrder(int row, int column) noexcept;

/// The cells within two steps, the cell itself included: its neighbours, then for each of them in
/// turn their neighbours not yet listed.
CellArray<19> GetTwoTilesNeighbours(int row, int column) noexcept;
/// The cells exactly two steps away (12 in open field). Rows below the field and column 10 of an
/// odd row may appear; rows above 0 and columns outside 0 to 10 do not.
CellArray<12> GetSecondTileNeighbours(int id) noexcept;
/// The cells exactly three steps away (18 in open field), with the same edge rules.
CellArray<18> GetThirdTileNeighbours(int id) noexcept;
/// The union of the neighbours of every target, without the ids in `excepts`.
IntSet GetNeighborArray(std::span<const int> targets, const IntSet& excepts);

/// The bubbles reached by a three-wave search from the cell through occupied cells.
std::vector<BubbleComponent*> GetThreeTileComponents(const BubbleTable& table, int id);
/// The same, without listing the bubbles whose id is in `excepts` (the search passes through them).
std::vector<BubbleComponent*> GetThreeTileComponents(const BubbleTable& table, const IntSet& excepts, int id);

/// Writes the main kind (bits 0-7 of the packed colours) of one cell record. An index outside the
/// array is refused (false).
bool SetColor(std::span<BubbleData> cells, int index, int color) noexcept;
/// Writes the low three bits of `color` as the second colour (bits 8-10); other bits stay.
bool SetComposeColor(std::span<BubbleData> cells, int index, int color) noexcept;

} // namespace BubbleExtension

} // namespace game
