#pragma once

#include "engine/scene/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

/// Triangles with texture coordinates. Kept as data: the headless backend draws nothing.
class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles; ///< three vertex indexes per triangle
};

/// A 4×4 transform in columns (column 3 is the translation), as meshes are placed with.
struct Matrix4x4 {
    std::array<std::array<float, 4>, 4> columns{}; ///< columns[c][r]

    static Matrix4x4 Identity() noexcept {
        Matrix4x4 m;
        for (int i = 0; i < 4; ++i) {
            m.columns[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 1;
        }
        return m;
    }
    /// Sets column `c` to (v, w).
    void SetColumn(int c, Vector3 v, float w) noexcept { columns[static_cast<std::size_t>(c)] = {v.x, v.y, v.z, w}; }
    /// The point transformed (w = 1).
    Vector3 MultiplyPoint(Vector3 p) const noexcept {
        const auto& c = columns;
        return {c[0][0] * p.x + c[1][0] * p.y + c[2][0] * p.z + c[3][0],
                c[0][1] * p.x + c[1][1] * p.y + c[2][1] * p.z + c[3][1],
                c[0][2] * p.x + c[1][2] * p.y + c[2][2] * p.z + c[3][2]};
    }
};

} // namespace engine
