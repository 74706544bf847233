/*
 * Records mesh draws with their vertices already transformed, keeping the latest 64 in one shared
 * list.
 */
#include "engine/Graphics.h"

namespace engine {

namespace {
constexpr std::size_t MaxDrawn = 64;
std::vector<Graphics::Draw> s_drawn;
} // namespace

void Graphics::DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material* material, int layer) {
    // Holds the mesh's address, but the vertices are a snapshot that later edits to the mesh do
    // not change.
    Draw draw{&mesh, {}, matrix, material, layer};
    draw.vertices.reserve(mesh.vertices.size());
    for (const Vector3& vertex : mesh.vertices) {
        draw.vertices.push_back(matrix.MultiplyPoint(vertex));
    }
    if (s_drawn.size() == MaxDrawn) {
        s_drawn.erase(s_drawn.begin());
    }
    s_drawn.push_back(std::move(draw));
}

const std::vector<Graphics::Draw>& Graphics::Drawn() { return s_drawn; }

void Graphics::ClearDrawn() { s_drawn.clear(); }

} // namespace engine
