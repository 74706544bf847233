#pragma once

#include "game/foundation/common/IntSet.h"

#include <vector>

namespace game::play {

/// One same-colour group: its colour and its cell ids (row × 11 + column) in insertion order.
struct DynamicConnection {
    int color = 0;
    IntSet bubbles;
    int id = 0;        ///< serial number of the cascade's multi-connection check
    int frequency = 0; ///< carried, read by nothing

    int Count() const noexcept { return bubbles.Count(); }
    void AddBubble(int cell) { bubbles.Add(cell); }
    void RemoveBubble(int cell) { bubbles.Remove(cell); }
    bool Contains(int cell) const noexcept { return bubbles.Contains(cell); }
    /// A new list of the cells, in the set's order.
    std::vector<int> GetBubbles() const { return {bubbles.begin(), bubbles.end()}; }
};

} // namespace game::play
