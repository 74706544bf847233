/*
 * Collects one ring's bubbles and hittables in two owned linked lists, where a null pointer means
 * an empty list. Adding creates the head node or extends the existing list.
 */
#include "game/field/cascade/ChainRing.h"

namespace game::Algorithm {

void ChainRing::Link(BubbleComponent* bubble, int color, game::Eliminate kind) {
    if (BubbleNode) {
        BubbleNode->Insert(bubble, color, kind);
    } else {
        BubbleNode = Algorithm::BubbleNode::FromEliminate(bubble, color, kind);
    }
}

void ChainRing::LinkHittable(IHittable* hittable) { NodeExtension::Link(HittableNode, hittable); }

void ChainRing::Merge(std::unique_ptr<Algorithm::BubbleNode> list) noexcept {
    if (!list) {
        return;
    }
    if (BubbleNode) {
        // Ownership of the whole list moves in.
        BubbleNode->Merge(std::move(list));
    } else {
        BubbleNode = std::move(list);
    }
}

} // namespace game::Algorithm
