#pragma once

#include "game/foundation/board/BubbleData.h"
#include "game/play/difficulty/DynamicConnection.h"

#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {
class BubbleTable;
}

namespace game::play {

/// A census of same-colour groups: groups of two or more cells are connections, one-cell groups
/// singles (orphans); the census count is connections + 2 × singles. It can recolour a level's
/// cells to move that count (merging singles and small groups into a neighbouring group, or
/// splitting groups), reporting every (cell, colour) change. Main thread only.
class ConnectionController {
public:
    /// Changes are recorded in a list with room for this many; the merging and splitting passes
    /// stop after this many picks.
    static constexpr int MaxPicks = 100;
    using Change = std::pair<int, int>; ///< (cell, colour)

    /// Total cells per colour over the registered groups, in the order the colours first came.
    std::vector<std::pair<int, int>> colorSet;
    std::vector<DynamicConnection*> connections;
    std::vector<DynamicConnection*> orphans;
    std::unordered_map<int, DynamicConnection*> IDConnections;

    ConnectionController() = default;
    ConnectionController(const ConnectionController&) = delete;
    ConnectionController& operator=(const ConnectionController&) = delete;
    ConnectionController(ConnectionController&&) = default;
    ConnectionController& operator=(ConnectionController&&) = default;

    int Cn() const noexcept { return static_cast<int>(connections.size() + 2 * orphans.size()); }
    int rCn() const noexcept { return Cn(); }

    /// Registers the group (the census owns it) and adds its cells to its colour's total.
    DynamicConnection* AddConnection(DynamicConnection conn);
    /// Only when the group is listed there: unlisted and its cells taken off its colour's total.
    void RemoveConnection(DynamicConnection* conn);
    void RemoveOrphan(DynamicConnection* orphan);
    /// Empties the totals and both lists; IDConnections stays.
    void Reset();
    /// The first connection holding the cell, else the first single, else nullptr.
    DynamicConnection* FindConnectionByID(int id) const;

    /// Recolours `datas` in place to move the census count by about `vector` (negative: fewer
    /// groups), updating the census; the changes in the order made (a cell may come twice).
    std::vector<Change> ChangeConnection(std::span<BubbleData> datas, int vector);
    /// Registers the groups covering the given cells (any colour value) and answers their count.
    int CalculateLocalConnection(std::span<const BubbleData> bubbles, const std::vector<int>& members);

    /// The census of a level's cells: plain colours (1 to 7) only, NEST cells in no group.
    void CensusOfLevelData(std::span<const BubbleData> datas);
    /// The same census over the bubbles of the live field.
    void CensusOfTable(const BubbleTable& table);

    /// The total of a colour, 0 when it has none.
    int ColorTotal(int color) const noexcept;

private:
    std::vector<std::unique_ptr<DynamicConnection>> m_owned;
};

} // namespace game::play
