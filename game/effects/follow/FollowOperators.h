#pragma once

#include <memory>

namespace game {

class BubbleComponent;
class IFollowOperator;

/// The follow operators of the bubble kinds: what a bubble does when it bursts.
class FollowOperators {
public:
    /// Subscribes, in this order and each only when it applies: the operator of the bubble's
    /// colour (Create), then those of its FirePower decorator and its BURNING_METEOR and MESH
    /// attachments. Called as a bubble is initialised, once its list has been emptied.
    static void Attach(BubbleComponent& bubble);

    /// The operator of the bubble's colour, or nullptr for a colour without one. Shared operators
    /// are one instance for every bubble of the colour; per-bubble ones are made new each call.
    static std::shared_ptr<IFollowOperator> Create(BubbleComponent& component);
};

} // namespace game
