/*
 * Links a collider to the physics and turns its local geometry into world space. Nothing is
 * cached: each query reads the transform again, and derived classes build their shapes from
 * WorldPlacement and TransformPoint. Without an object, local space counts as world space.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
const std::string kNoTag = "Untagged";
}

// Registration lasts from construction to destruction, so disabled colliders stay registered;
// IsInWorld tells which ones take part.
Collider2D::Collider2D() { Physics2D::Register(this); }

Collider2D::~Collider2D() { Physics2D::Unregister(this); }

void Collider2D::OnDisable() { Physics2D::EndContacts(this); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return Physics2D::BodyOf(gameObject()); }

int Collider2D::layer() const { return gameObject() ? gameObject()->layer() : 0; }

const std::string& Collider2D::tag() const { return gameObject() ? gameObject()->tag() : kNoTag; }

bool Collider2D::CompareTag(std::string_view tag) const { return this->tag() == tag; }

bool Collider2D::IsInWorld() const {
    if (!isActiveAndEnabled()) {
        return false;
    }
    Rigidbody2D* body = attachedRigidbody();
    return body == nullptr || body->IsSimulating();
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    std::vector<detail::ConvexShape2D> shapes;
    AppendShapes(shapes);
    auto probe = detail::ConvexShape2D::Point(point);
    for (const auto& shape : shapes) {
        // The tolerance makes a point on the edge count as inside.
        if (detail::Separate(probe, shape).distance <= detail::kTouchTolerance) {
            return true;
        }
    }
    return false;
}

Collider2D::Placement Collider2D::WorldPlacement() const {
    const SceneObject* object = gameObject();
    if (object == nullptr) {
        return {{}, {1, 1, 1}, 0};
    }
    return {object->position(), object->lossyScale(), WorldRotation()};
}

Vector2 Collider2D::TransformPoint(Vector2 local) const {
    if (gameObject() == nullptr) {
        return local;
    }
    return TransformPoint(local, WorldPlacement());
}

Vector2 Collider2D::TransformPoint(Vector2 local, const Placement& placement) const {
    if (gameObject() == nullptr) {
        return local;
    }
    const Vector3 origin = placement.origin;
    const Vector3 scale = placement.scale;
    double x = static_cast<double>(local.x) * scale.x;
    double y = static_cast<double>(local.y) * scale.y;
    const float degrees = placement.degrees;
    // Skips the trigonometry for unturned objects.
    if (degrees == 0) {
        return {static_cast<float>(origin.x + x), static_cast<float>(origin.y + y)};
    }
    double radians = degrees * std::numbers::pi / 180.0;
    double c = std::cos(radians);
    double s = std::sin(radians);
    // Scaled first, then turned, then moved: (1, 0) at scale 1, turned by 90 degrees about origin
    // (2, 3), lands on (2, 4).
    return {static_cast<float>(origin.x + x * c - y * s), static_cast<float>(origin.y + x * s + y * c)};
}

// Sums the local turns up the parent chain without wrapping, so 350 under a parent at 20 gives
// 370.
float Collider2D::WorldRotation() const {
    float degrees = 0;
    for (const SceneObject* object = gameObject(); object != nullptr; object = object->parent()) {
        degrees += object->localRotationZ;
    }
    return degrees;
}

Vector2 Collider2D::WorldScale() const {
    if (gameObject() == nullptr) {
        return {1, 1};
    }
    Vector3 scale = gameObject()->lossyScale();
    return {scale.x, scale.y};
}

} // namespace engine
