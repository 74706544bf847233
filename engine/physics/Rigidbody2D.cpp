/*
 * Enters the body in the physics world for its whole lifetime and carries out its moves on the
 * scene object, since the body keeps no position of its own.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Rigidbody2D::Rigidbody2D() { Physics2D::Register(this); }

Rigidbody2D::~Rigidbody2D() { Physics2D::Unregister(this); }

Vector2 Rigidbody2D::position() const { return gameObject() ? gameObject()->position().xy() : Vector2{}; }

void Rigidbody2D::SetPosition(Vector2 position) {
    if (SceneObject* object = gameObject()) {
        object->SetPosition({position.x, position.y, object->position().z});
    }
}

void Rigidbody2D::StepKinematic(double dt) {
    // A pending target wins over the velocity for this one step, then is cleared. Otherwise
    // velocity 2 with dt 0.5 moves x from 1 to 2.
    if (m_pendingMove) {
        Vector2 target = *m_pendingMove;
        m_pendingMove.reset();
        SetPosition(target);
    } else if (velocity.x != 0 || velocity.y != 0) {
        Vector2 at = position();
        SetPosition({static_cast<float>(at.x + velocity.x * dt), static_cast<float>(at.y + velocity.y * dt)});
    }
}

} // namespace engine
