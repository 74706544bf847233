#pragma once

#include <memory>

namespace game {

/// A registration in one of a registry's lists. The registry clears `list` when it takes the node
/// out, and `value` when the registered object goes away, so a kept node never reaches freed memory.
template <typename T>
struct LinkedNode {
    T* value = nullptr;
    const void* list = nullptr; ///< the list holding the node; nullptr once removed
};

template <typename T>
using LinkedNodePtr = std::shared_ptr<LinkedNode<T>>;

/// Keeps the node under which the object was last registered.
template <typename T>
class INodeSaver {
public:
    virtual void SaveNode(LinkedNodePtr<T> node) = 0;

protected:
    ~INodeSaver() = default;
};

/// Hands back the node that SaveNode kept (nullptr when never registered).
template <typename T>
class INodeFetcher {
public:
    virtual LinkedNodePtr<T> FetchNode() const = 0;

protected:
    ~INodeFetcher() = default;
};

} // namespace game
