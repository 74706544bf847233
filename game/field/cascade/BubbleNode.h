#pragma once

#include "game/field/board/NodeAllocation.h"
#include "game/field/cascade/Eliminate.h"

#include <cstdint>
#include <memory>

namespace game {
class BubbleComponent;
}

namespace game::Algorithm {

/// One bubble of an explosion ring with its colour and explosion kind packed as
/// kind × 8 + (colour & 7). The node owns the rest of its list.
class BubbleNode : public detail::NodeAllocation<BubbleNode> {
public:
    static constexpr int ColorMask = 7;

    BubbleNode(BubbleComponent* bubble, int color, game::Eliminate kind) noexcept;
    ~BubbleNode();
    BubbleNode(const BubbleNode&) = delete;
    BubbleNode& operator=(const BubbleNode&) = delete;

    BubbleComponent* bubble;
    int _symbol;
    std::uint64_t bubbleObjectId; ///< the bubble's engine id, to tell whether it still exists
    std::unique_ptr<BubbleNode> Next;

    /// The bubble while its object still exists (a ring may wait several frames to burst), else
    /// nullptr.
    BubbleComponent* Bubble() const noexcept;
    int Color() const noexcept { return _symbol & ColorMask; }
    game::Eliminate Eliminate() const noexcept { return static_cast<game::Eliminate>(_symbol >> 3); }
    bool HasNext() const noexcept { return Next != nullptr; }

    static std::unique_ptr<BubbleNode> FromEliminate(BubbleComponent* bubble, int color, game::Eliminate kind);
    /// Links a new node right after this one.
    void Insert(BubbleComponent* bubble, int color, game::Eliminate kind);
    /// Appends a whole list at the end of this one.
    void Merge(std::unique_ptr<BubbleNode> node) noexcept;
    BubbleNode* Last() noexcept;
    /// This node and its followers.
    int Count() const noexcept;
};

} // namespace game::Algorithm
