#pragma once

namespace engine {

class Collider2D;
class Rigidbody2D;
struct RaycastHit2D;

/// Surface response of a collider or body: friction mixes as the square root of the product,
/// bounciness as the larger of the two.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0;
};

/// Dynamic bodies fall and bounce; kinematic ones move only by their velocity or MovePosition;
/// static ones never move.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

} // namespace engine
