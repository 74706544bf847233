#pragma once

#include "engine/physics/Physics2DTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector.h"

#include <optional>

namespace engine {

/// A body moving its object (and the colliders on it and its children) at the fixed step.
/// Rotation is not simulated. A dynamic body is treated as a point of contact against every other
/// collider: it bounces off them without pushing them.
class Rigidbody2D final : public Behaviour {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    Vector2 velocity{}; ///< world units per second
    float drag = 0;     ///< linear damping per second
    /// Off: the body and its colliders leave the physics world (no casts, no contacts).
    bool simulated = true;
    std::optional<PhysicsMaterial2D> sharedMaterial;

    bool isKinematic() const noexcept { return bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) noexcept {
        bodyType = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
    }
    bool IsSimulating() const noexcept { return simulated && isActiveAndEnabled(); }

    /// The object's world position.
    Vector2 position() const;
    /// Moves the object now.
    void SetPosition(Vector2 position);
    /// A kinematic body arrives there at the next fixed step (instead of following its velocity).
    void MovePosition(Vector2 position) { m_pendingMove = position; }

private:
    friend class Physics2D;
    void StepKinematic(double dt);

    std::optional<Vector2> m_pendingMove;
};

} // namespace engine
