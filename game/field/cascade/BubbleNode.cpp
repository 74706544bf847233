/*
 * Implements the owning linked list that forms an explosion ring, with each node remembering its
 * bubble by pointer and engine id.
 */
#include "game/field/cascade/BubbleNode.h"

#include "game/field/bubbles/BubbleComponent.h"

namespace game::Algorithm {

// Kind value 3 with colour 5 packs to 3 × 8 + 5 = 29; 29 >> 3 gives back 3 and 29 & 7 gives 5. A
// colour above 7 loses its higher bits.
BubbleNode::BubbleNode(BubbleComponent* bubble, int color, game::Eliminate kind) noexcept
    : bubble(bubble), _symbol(EliminateExtension::Value(kind) * 8 + (color & ColorMask)),
      bubbleObjectId(bubble != nullptr ? bubble->InstanceId() : 0) {}

// The pointer is compared with the id's current object before use, never dereferenced.
BubbleComponent* BubbleNode::Bubble() const noexcept {
    if (bubble == nullptr || engine::Object::FromId(bubbleObjectId) != bubble) {
        return nullptr;
    }
    return bubble;
}

BubbleNode::~BubbleNode() {
    // Iteratively, so that a long ring cannot overflow the stack.
    std::unique_ptr<BubbleNode> rest = std::move(Next);
    while (rest) {
        // Each node is deleted after its Next was moved out, so its own destructor finds nothing
        // to follow.
        rest = std::move(rest->Next);
    }
}

std::unique_ptr<BubbleNode> BubbleNode::FromEliminate(BubbleComponent* bubble, int color, game::Eliminate kind) {
    return std::make_unique<BubbleNode>(bubble, color, kind);
}

void BubbleNode::Insert(BubbleComponent* bubble, int color, game::Eliminate kind) {
    auto node = FromEliminate(bubble, color, kind);
    node->Next = std::move(Next);
    Next = std::move(node);
}

void BubbleNode::Merge(std::unique_ptr<BubbleNode> node) noexcept { Last()->Next = std::move(node); }

BubbleNode* BubbleNode::Last() noexcept {
    BubbleNode* n = this;
    while (n->Next) {
        n = n->Next.get();
    }
    return n;
}

int BubbleNode::Count() const noexcept {
    int count = 0;
    for (const BubbleNode* n = this; n != nullptr; n = n->Next.get()) {
        ++count;
    }
    return count;
}

} // namespace game::Algorithm
