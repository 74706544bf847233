#pragma once

namespace game {

class BubbleComponent;

/// A colour skill applied to one bubble.
class IBubbleSkillAction {
public:
    virtual ~IBubbleSkillAction() = default;
    /// True when the skill took effect; a bubble that does not qualify is left as it is.
    virtual bool DoSkill(BubbleComponent& component, int argument) = 0;
};

} // namespace game
