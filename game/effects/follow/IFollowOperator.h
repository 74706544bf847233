#pragma once

#include "game/field/cascade/FollowEvent.h"

#include <memory>

namespace game {

class BubbleComponent;
class Chain;

/// What a special bubble does when it bursts: run once, with the chain the bubble burst on; the
/// answer is the follow event for that chain's next step, or an empty one.
class IFollowOperator {
public:
    virtual ~IFollowOperator() = default;
    virtual FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) = 0;
};

/// An operator kept as one instance for every bubble of its colour, made at first use and kept
/// for the whole process. It holds no state between bursts.
template <typename T>
class SharedFollowOperator : public IFollowOperator {
public:
    static const std::shared_ptr<T>& Instance() {
        static const std::shared_ptr<T> instance = std::make_shared<T>();
        return instance;
    }
};

} // namespace game
