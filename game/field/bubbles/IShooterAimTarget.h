#pragma once

namespace game {

/// A bubble that reacts to being aimed at (the jump bomb): it hears OnShooterAim at every redraw
/// while it is next to the landing seat, and one OnShooterAimCanceled when it stops being next to
/// it or the gesture ends.
class IShooterAimTarget {
public:
    virtual ~IShooterAimTarget() = default;
    virtual void OnShooterAim(int targetSeat) = 0;
    virtual void OnShooterAimCanceled() = 0;
};

} // namespace game
