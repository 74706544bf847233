#pragma once

namespace game {

/// A switch-arrow bubble as the switch-arrow dispatcher turns it after each shot.
class ISwitchArrow {
public:
    /// Turns to the next direction of SwitchArrowDispatcher::ArrowAngles.
    virtual void SwitchAngle() = 0;

protected:
    ~ISwitchArrow() = default;
};

} // namespace game
