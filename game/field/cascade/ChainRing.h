#pragma once

#include "game/field/board/Node.h"
#include "game/field/cascade/BubbleNode.h"

#include <memory>

namespace game {
class IHittable;
}

namespace game::Algorithm {

/// One explosion ring: the bubbles to burst and the attachments to hit. In both lists the first
/// element is the head and every later one goes right after it.
class ChainRing {
public:
    std::unique_ptr<Algorithm::BubbleNode> BubbleNode;
    std::unique_ptr<Node<IHittable*>> HittableNode;

    bool IsEmptyBubble() const noexcept { return BubbleNode == nullptr; }

    void Link(BubbleComponent* bubble, int color, game::Eliminate kind);
    void LinkHittable(IHittable* hittable);
    /// Appends a bubble list at the end, or takes it as the list when empty.
    void Merge(std::unique_ptr<Algorithm::BubbleNode> list) noexcept;
};

} // namespace game::Algorithm
