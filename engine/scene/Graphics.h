#pragma once

#include "engine/scene/Mesh.h"

#include <vector>

namespace engine {

class Material;

/// Meshes drawn for one frame. The headless backend keeps the last draws (a bounded record) so
/// tests can read what was drawn and with which mesh object. Main thread only.
class Graphics {
public:
    struct Draw {
        const Mesh* mesh = nullptr;    ///< borrowed for the frame; compare, do not read later
        std::vector<Vector3> vertices; ///< the mesh's vertices placed by the matrix
        Matrix4x4 matrix;
        std::vector<Vector2> uv;
        std::vector<int> triangles;
        const Material* material = nullptr;
        int layer = 0;
        int frame = 0; ///< the frame it was drawn in
    };

    static void DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material* material, int layer);
    /// The last draws, oldest first (at most 64).
    static const std::vector<Draw>& Drawn();
    static void ClearDrawn();
    /// The draws of the current frame, for the drawing path (materials borrowed for the frame).
    static std::vector<Draw> FrameDraws();
};

} // namespace engine
