#pragma once

#include "game/field/board/NodeAllocation.h"

#include <memory>
#include <utility>

namespace game::Algorithm {

/// A singly linked list node owning the rest of its list. New elements of these lists usually go
/// right after the first node, not at the end.
template <typename T>
class Node : public detail::NodeAllocation<Node<T>> {
public:
    explicit Node(T value) : Value(std::move(value)) {}
    ~Node() { DropFollowers(); }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    T Value;
    std::unique_ptr<Node> Next;

    bool HasNext() const noexcept { return Next != nullptr; }

    /// Inserts a new node right after this one; returns it.
    Node* Prepend(T value) {
        auto node = std::make_unique<Node>(std::move(value));
        node->Next = std::move(Next);
        Next = std::move(node);
        return Next.get();
    }

    /// Makes a new node this node's successor, dropping whatever followed; returns it.
    Node* Append(T value) {
        DropFollowers();
        Next = std::make_unique<Node>(std::move(value));
        return Next.get();
    }

    /// This node and all that follow.
    int Count() const noexcept {
        int count = 0;
        for (const Node* n = this; n != nullptr; n = n->Next.get()) {
            ++count;
        }
        return count;
    }

    /// Frees the rest of the list one node at a time, so a long list cannot overflow the stack.
    void DropFollowers() noexcept {
        std::unique_ptr<Node> rest = std::move(Next);
        while (rest) {
            rest = std::move(rest->Next);
        }
    }
};

/// One cell of a flood-fill wave.
class IdNode {
public:
    IdNode(int value, int color) : Value(value), color(color) {}
    ~IdNode() {
        std::unique_ptr<IdNode> rest = std::move(Next);
        while (rest) {
            rest = std::move(rest->Next);
        }
    }
    IdNode(const IdNode&) = delete;
    IdNode& operator=(const IdNode&) = delete;

    int Value;
    int color;
    std::unique_ptr<IdNode> Next;

    bool HasNext() const noexcept { return Next != nullptr; }
    int Count() const noexcept {
        int count = 0;
        for (const IdNode* n = this; n != nullptr; n = n->Next.get()) {
            ++count;
        }
        return count;
    }
};

namespace NodeExtension {

/// Makes `head` the new node when empty, else inserts the new node right after `head`.
template <typename T>
void Link(std::unique_ptr<Node<T>>& head, T value) {
    if (!head) {
        head = std::make_unique<Node<T>>(std::move(value));
    } else {
        head->Prepend(std::move(value));
    }
}

inline void Link(std::unique_ptr<IdNode>& head, int id, int color) {
    auto node = std::make_unique<IdNode>(id, color);
    if (head) {
        node->Next = std::move(head->Next);
        head->Next = std::move(node);
    } else {
        head = std::move(node);
    }
}

} // namespace NodeExtension

} // namespace game::Algorithm
