/*
 * Gives the physics one box, centred on the transformed offset, sized by the object's world scale
 * and turned by its world rotation.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::AppendShapes(std::vector<detail::ConvexShape2D>& out) const {
    const Placement placement = WorldPlacement();
    const Vector2 scale{placement.scale.x, placement.scale.y};
    out.push_back(detail::ConvexShape2D::Box(TransformPoint(offset, placement),
                                             Vector2{size.x * scale.x, size.y * scale.y}, placement.degrees));
}

} // namespace engine
