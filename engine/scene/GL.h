#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Material.h"
#include "engine/scene/Vector.h"

#include <string>
#include <vector>

namespace engine {

/// Immediate-mode drawing. The headless backend draws nothing; it keeps the last primitives drawn
/// (a bounded record) so tests can read what was drawn. Main thread only.
class GL {
public:
    static constexpr int QUADS = 7;

    struct Primitive {
        int mode = QUADS;
        bool pixelMatrix = false; ///< drawn under LoadPixelMatrix
        std::vector<Vector3> vertices;
        std::vector<engine::Color> colors; ///< the current colour at each vertex
    };

    static void PushMatrix();
    /// Unbalanced pops are ignored.
    static void PopMatrix();
    /// Pixel coordinates: (0, 0) bottom left, (screen width, screen height) top right.
    static void LoadPixelMatrix();
    static void Begin(int mode);
    static void End();
    static void Color(engine::Color color);
    static void Vertex3(float x, float y, float z);

    static int MatrixDepth();
    /// The last primitives drawn, oldest first (at most 64).
    static const std::vector<Primitive>& Drawn();
    static void ClearDrawn();
};

} // namespace engine
