/*
 * Stores UI geometry as a vertex list plus an index list, and caches one such mesh per graphic.
 * Reading the mesh through Mesh() is what triggers a rebuild: the graphic fills an emptied helper,
 * then the enabled effects on the same object modify that result in turn, each seeing the previous
 * one's output.
 */
#include "engine/ui/UIMesh.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color32 Color32::From(Color color) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    const int start = currentVertCount();
    for (const auto& vertex : quad) {
        AddVert(vertex);
    }
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    const std::size_t whole = stream.size() - stream.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        // The index is taken before the push, so it equals the position the new vertex is about to
        // occupy. Stream vertices are never shared between triangles.
        m_indices.push_back(currentVertCount());
        m_vertices.push_back(stream[i]);
    }
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(m_indices.size());
    for (int index : m_indices) {
        if (index >= 0 && index < currentVertCount()) {
            stream.push_back(m_vertices[static_cast<std::size_t>(index)]);
        }
    }
}

const VertexHelper& MaskableGraphic::Mesh() {
    if (m_dirty) {
        // Cleared before the rebuild, so a SetVerticesDirty() made while filling or modifying
        // survives and causes another rebuild on the next call.
        m_dirty = false;
        m_mesh.Clear();
        OnPopulateMesh(m_mesh);
        for (auto* effect : gameObject()->GetComponents<BaseMeshEffect>()) {
            if (effect->isActiveAndEnabled()) {
                effect->ModifyMesh(m_mesh);
            }
        }
    }
    return m_mesh;
}

Vector2 MaskableGraphic::RectSize() const {
    if (auto* rect = gameObject()->GetComponent<RectTransform>()) {
        return {rect->width(), rect->height()};
    }
    return {};
}

MaskableGraphic* BaseMeshEffect::graphic() const { return gameObject()->GetComponent<MaskableGraphic>(); }

} // namespace engine
