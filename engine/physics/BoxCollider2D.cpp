#include "engine/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::AppendShapes(std::vector<detail::ConvexShape2D>& out) const {
    Vector2 scale = WorldScale();
    out.push_back(detail::ConvexShape2D::Box(TransformPoint(offset), Vector2{size.x * scale.x, size.y * scale.y},
                                             WorldRotation()));
}

} // namespace engine
