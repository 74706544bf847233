#pragma once

#include <unordered_set>

namespace game {

/// An attachment that takes a hit when a bubble group next to it bursts (snow, membrane).
///
/// The rings of a cascade list the hittables they will hit when they are built, and a bubble
/// bursting in an earlier ring may take its attachment (and free it) before that: every hittable
/// is therefore listed while it exists, and a ring hits only those still listed. Main thread only.
class IHittable {
public:
    IHittable() { Live().insert(this); }
    IHittable(const IHittable&) { Live().insert(this); }
    IHittable& operator=(const IHittable&) = default;
    virtual ~IHittable() { Live().erase(this); }
    virtual void OnHit() = 0;

    /// The hittable has not been destroyed.
    static bool Alive(const IHittable* hittable) { return hittable != nullptr && Live().contains(hittable); }

private:
    static std::unordered_set<const IHittable*>& Live() {
        static auto* live = new std::unordered_set<const IHittable*>(); // never freed: destructors at exit use it
        return *live;
    }
};

/// A bubble that hangs in an anchor cell only while it has a neighbour; after the cascade such a
/// bubble left without neighbours is burst.
class INeighborParasitic {
public:
    virtual ~INeighborParasitic() = default;
};

} // namespace game
