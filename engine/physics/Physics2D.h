#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2DTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace engine {

class SceneObject;

/// One hit of a cast. For a cast that starts overlapping a collider: distance and fraction 0,
/// centroid the cast's origin, normal opposite to the direction and point the collider's point
/// nearest to the origin (the origin itself when it lies inside the collider).
struct RaycastHit2D {
    Vector2 centroid; ///< where the cast shape's centre is at contact
    Vector2 point;    ///< the contact point on the collider's surface
    Vector2 normal;   ///< the collider's surface normal there
    float distance = 0;
    float fraction = 0; ///< distance over the cast's length (0 for an endless cast)
    Handle<Collider2D> collider;
    Handle<SceneObject> gameObject;
    Handle<Rigidbody2D> rigidbody;

    /// Something was hit and it still exists.
    explicit operator bool() const noexcept { return collider.Get() != nullptr; }
};

struct Physics2DSettings {
    Vector2 gravity{0, -9.81f};
    /// Casts and overlap tests also find trigger colliders.
    bool queriesHitTriggers = true;
    /// Casts report colliders they start in (at distance 0).
    bool queriesStartInColliders = true;
    /// Slower impacts (world units per second along the normal) do not bounce.
    float bounceThreshold = 1.0f;
    /// Bit b of entry a: layers a and b neither collide nor trigger.
    std::array<std::uint32_t, 32> ignoredLayers{};
};

/// While one is alive, casts read the colliders as they were when the outermost one was made:
/// their shapes, layers and states are taken once instead of at every cast. For a burst of
/// queries during which nothing moves, turns on or off, is made or is destroyed (an aim sweep);
/// the results are those of the same casts without it. Main thread only; scopes nest.
class Physics2DQueryScope {
public:
    Physics2DQueryScope();
    ~Physics2DQueryScope();
    Physics2DQueryScope(const Physics2DQueryScope&) = delete;
    Physics2DQueryScope& operator=(const Physics2DQueryScope&) = delete;
};

/// The 2D physics world: casts and overlap queries against the colliders in it, and the fixed
/// step that moves bodies and reports trigger contacts. Main thread only. The world steps by
/// itself at FramePhase::FixedStep while any collider or body exists.
class Physics2D {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Physics2DSettings& Settings();
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Casts: `direction` is normalised; hits are sorted by distance, one per collider; the
    // non-allocating forms keep the nearest results.size() hits and return their number.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                                int layerMask = DefaultRaycastLayers);
    static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance = Infinity, int layerMask = DefaultRaycastLayers);

    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Infinity,
                                   int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance = Infinity, int layerMask = DefaultRaycastLayers);
    static int CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, std::span<RaycastHit2D> results,
                                  float distance = Infinity, int layerMask = DefaultRaycastLayers);

    /// `angle`: the box's rotation in degrees, counter-clockwise.
    static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance = Infinity,
                                int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                                float distance = Infinity, int layerMask = DefaultRaycastLayers);
    static int BoxCastNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                               std::span<RaycastHit2D> results, float distance = Infinity,
                               int layerMask = DefaultRaycastLayers);

    // Overlap tests: touching counts. The returned colliders are borrowed for the caller's use now.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);

    /// One fixed step: kinematic and dynamic bodies move, then trigger contacts are reported.
    static void Simulate(float step);

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    static void Register(Collider2D* collider);
    static void Unregister(Collider2D* collider);
    static void Register(Rigidbody2D* body);
    static void Unregister(Rigidbody2D* body);
    /// Reports the end of every contact of a collider being disabled or destroyed.
    static void EndContacts(Collider2D* collider);
    /// The live body on `object` or its nearest parent.
    static Rigidbody2D* BodyOf(const SceneObject* object);
};

} // namespace engine
