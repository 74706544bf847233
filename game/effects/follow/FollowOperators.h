#pragma once

namespace game {

class BubbleComponent;

/// The follow operators of the bubble kinds: what a bubble does when it bursts.
class FollowOperators {
public:
    /// Subscribes the operators of the bubble's kind, then those of its FirePower decorator and its
    /// BURNING_METEOR and MESH attachments, in that order, when present. Called as a bubble is
    /// initialised. No operator exists yet, so nothing is subscribed.
    static void Attach(BubbleComponent& bubble);
};

} // namespace game
