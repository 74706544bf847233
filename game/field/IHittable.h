#pragma once

namespace game {

/// An attachment that takes a hit when a bubble group next to it bursts (snow, membrane).
class IHittable {
public:
    virtual ~IHittable() = default;
    virtual void OnHit() = 0;
};

/// A bubble that hangs in an anchor cell only while it has a neighbour; after the cascade such a
/// bubble left without neighbours is burst.
class INeighborParasitic {
public:
    virtual ~INeighborParasitic() = default;
};

} // namespace game
