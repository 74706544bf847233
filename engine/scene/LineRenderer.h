#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Material.h"
#include "engine/scene/Vector.h"

#include <memory>
#include <vector>

namespace engine {

/// Draws a line through its points, in world space. The headless backend draws nothing; the
/// points are kept for tests.
class LineRenderer : public Behaviour {
public:
    /// The material the line is drawn with (its texture placement is state); none for the default.
    std::shared_ptr<Material> material;
    float startWidth = 1; ///< world units
    float endWidth = 1;   ///< world units

    int positionCount() const noexcept { return static_cast<int>(m_positions.size()); }
    void SetPositionCount(int count) { m_positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }
    /// An index outside the points is ignored.
    void SetPosition(int index, Vector3 position) {
        if (index >= 0 && index < positionCount()) {
            m_positions[static_cast<std::size_t>(index)] = position;
        }
    }
    /// The origin for an index outside the points.
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? m_positions[static_cast<std::size_t>(index)] : Vector3{};
    }

private:
    std::vector<Vector3> m_positions = std::vector<Vector3>(2);
};

} // namespace engine
