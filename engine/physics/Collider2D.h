#pragma once

#include "engine/physics/ConvexShape2D.h"
#include "engine/physics/Physics2DTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Base of the 2D colliders. Its shape is read from its object's transform whenever the physics
/// asks, so moving the object (or a parent) moves the collider. It takes part in casts, bodies and
/// triggers only while active and enabled and, when it has a body, while that body is simulated.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool isTrigger = false;
    Vector2 offset{}; ///< in the object's local space
    std::optional<PhysicsMaterial2D> sharedMaterial;

    /// The body on this object or the nearest parent, or nullptr.
    Rigidbody2D* attachedRigidbody() const;
    int layer() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    bool IsInWorld() const;
    bool OverlapPoint(Vector2 point) const;

    /// Appends this collider's convex shapes in world space.
    virtual void AppendShapes(std::vector<detail::ConvexShape2D>& out) const = 0;

protected:
    Collider2D();
    void OnDisable() override;
    /// The object's world placement, read once for all the points of a shape.
    struct Placement {
        Vector3 origin;
        Vector3 scale;
        float degrees = 0;
    };
    Placement WorldPlacement() const;
    /// Local point (scaled, turned and placed by the object's world transform) to world space.
    Vector2 TransformPoint(Vector2 local) const;
    Vector2 TransformPoint(Vector2 local, const Placement& placement) const;
    /// The object's world rotation about z, in degrees.
    float WorldRotation() const;
    Vector2 WorldScale() const;
};

} // namespace engine
