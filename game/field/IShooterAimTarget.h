#pragma once

namespace game {

/// A bubble that reacts while the player aims at a seat next to it (the jump bomb).
class IShooterAimTarget {
public:
    virtual ~IShooterAimTarget() = default;
    /// The shot would land in `seat`, a neighbour of this bubble.
    virtual void OnShooterAim(int seat) = 0;
    /// The aimed seat is no longer next to this bubble.
    virtual void OnShooterAimCanceled() = 0;
};

} // namespace game
