#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Color.h"
#include "engine/scene/Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Material;

/// A colour as the user-interface vertices carry it: four bytes.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;

    /// Each channel clamped to 0..1 and scaled to 0..255, rounded.
    static Color32 From(Color color);
};

/// One vertex of a user-interface mesh.
struct UIVertex {
    Vector3 position{};
    Vector3 normal{};
    Vector4 tangent{};
    Color32 color{};
    Vector4 uv0{};
    Vector4 uv1{};
    Vector4 uv2{};
    Vector4 uv3{};
};

/// Builds a user-interface mesh: vertices and triangles of indexes. A quad (a, b, c, d) is the
/// triangles (a, b, c) and (c, d, a); a triangle stream lists three vertices per triangle.
class VertexHelper {
public:
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    int currentVertCount() const noexcept { return static_cast<int>(m_vertices.size()); }
    int currentIndexCount() const noexcept { return static_cast<int>(m_indices.size()); }
    void AddVert(const UIVertex& vertex) { m_vertices.push_back(vertex); }
    void AddTriangle(int a, int b, int c) { m_indices.insert(m_indices.end(), {a, b, c}); }
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    /// Appends a triangle stream (a multiple of three vertices; a trailing part triangle is dropped).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
    /// The mesh as a triangle stream, replacing `stream`'s content.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    const std::vector<UIVertex>& vertices() const noexcept { return m_vertices; }
    const std::vector<int>& indices() const noexcept { return m_indices; }

private:
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

/// A user-interface graphic that fills a mesh: the drawing path asks it for its mesh whenever its
/// vertices are dirty, then lets every enabled mesh effect on the same object rewrite the mesh.
class MaskableGraphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = false;

    /// Fills `vh` with the graphic's mesh (in its rect transform's space, about the pivot).
    virtual void OnPopulateMesh(VertexHelper& vh) = 0;

    void SetVerticesDirty() noexcept { m_dirty = true; }
    bool verticesDirty() const noexcept { return m_dirty; }
    /// The mesh, rebuilt first when dirty: the fill, then the object's mesh effects in order.
    const VertexHelper& Mesh();
    /// The width and height of the element's rectangle.
    Vector2 RectSize() const;

    /// The material the graphic is drawn with; none: the default user-interface drawing.
    std::shared_ptr<Material> material;

protected:
    void OnEnable() override { SetVerticesDirty(); }

private:
    VertexHelper m_mesh;
    bool m_dirty = true;
};

/// Rewrites the mesh of the graphic on the same object before it is drawn.
class BaseMeshEffect : public Behaviour {
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    /// The graphic on the same object, or none.
    MaskableGraphic* graphic() const;
};

} // namespace engine
