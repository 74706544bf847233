/*
 * Implements effects that alter how a graphic or text is drawn. TextOutline and TextSpacing
 * rewrite the triangle list in ModifyMesh, and switching either on or off asks for the text to be
 * made again, since the change is baked into the vertices. UIFlowLight leaves the mesh alone and
 * gives the graphic a material of its own, whose values follow the component's fields.
 */
#include "ui/effects/TextEffects.h"

#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextGlyphs.h"
#include "ui/windows/ResourceLoad.h"

#include <algorithm>

namespace game::ui {

namespace {
// Starts with the object itself and climbs through its parents, so the nearest canvas wins; null
// if there is none.
engine::Canvas* CanvasAbove(engine::SceneObject* object) {
    for (auto* at = object; at != nullptr; at = at->parent()) {
        if (auto* canvas = at->GetComponent<engine::Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

/// The text on the object is made again with the effects as they now are.
void RebuildText(engine::SceneObject* object) {
    // Text may be drawn by either of two components, each with its own way of being marked for
    // rebuilding, so both are tried.
    if (auto* graphic = object->GetComponent<engine::MaskableGraphic>()) {
        graphic->SetVerticesDirty();
    }
    if (auto* label = object->GetComponent<engine::GlyphLabel>()) {
        label->havePropertiesChanged = true;
    }
}

/// A per-unit factor over an extent that may be empty (a space glyph): 0 then, never a NaN.
float Per(float uvExtent, float posExtent) { return posExtent != 0 ? uvExtent / posExtent : 0.0f; }
} // namespace

void TextOutline::Awake() {
    if (graphic() == nullptr && gameObject()->GetComponent<engine::GlyphLabel>() == nullptr) {
        return;
    }
    if (auto* canvas = CanvasAbove(gameObject())) {
        // ModifyMesh stores the outline's data in these extra vertex channels, so the canvas has
        // to pass them on. They are added to the flags, leaving those other graphics asked for.
        canvas->additionalShaderChannels |=
            engine::Canvas::TexCoord1 | engine::Canvas::TexCoord2 | engine::Canvas::TexCoord3 | engine::Canvas::Tangent;
    }
}

void TextOutline::OnEnable() { RebuildText(gameObject()); }

void TextOutline::OnDisable() { RebuildText(gameObject()); }

void TextSpacing::OnEnable() { RebuildText(gameObject()); }

void TextSpacing::OnDisable() { RebuildText(gameObject()); }

// Enlarges each triangle to make room for the outline and moves the texture coordinates by the
// same proportion, so the glyph keeps its size. The data for drawing the outline travels in the
// spare channels of each vertex.
void TextOutline::ModifyMesh(engine::VertexHelper& vh) {
    std::vector<engine::UIVertex> list;
    vh.GetUIVertexStream(list);
    // Handles whole triangles only. Both halves of an upright rectangular glyph have the same
    // bounding box, so their shared corners move alike and no gap opens.
    for (std::size_t t = 0; t + 3 <= list.size(); t += 3) {
        auto* v = &list[t];
        engine::Vector2 posMin{v[0].position.x, v[0].position.y};
        engine::Vector2 posMax = posMin;
        engine::Vector2 uvMin{v[0].uv0.x, v[0].uv0.y};
        engine::Vector2 uvMax = uvMin;
        for (int k = 1; k < 3; ++k) {
            posMin = {std::min(posMin.x, v[k].position.x), std::min(posMin.y, v[k].position.y)};
            posMax = {std::max(posMax.x, v[k].position.x), std::max(posMax.y, v[k].position.y)};
            uvMin = {std::min(uvMin.x, v[k].uv0.x), std::min(uvMin.y, v[k].uv0.y)};
            uvMax = {std::max(uvMax.x, v[k].uv0.x), std::max(uvMax.y, v[k].uv0.y)};
        }
        const engine::Vector2 centre = (posMin + posMax) * 0.5f;
        const engine::Vector2 uvCentre = (uvMin + uvMax) * 0.5f;
        // Texture units per unit of position. If a glyph 20 wide covers 0.1 of the texture, an
        // outline of 2 moves each side by 2 and its u by 0.01.
        const float perU = Per(uvMax.x - uvMin.x, posMax.x - posMin.x);
        const float perV = Per(uvMax.y - uvMin.y, posMax.y - posMin.y);
        for (int k = 0; k < 3; ++k) {
            auto& vertex = v[k];
            vertex.position.x += vertex.position.x > centre.x ? outlineDistance.x : -outlineDistance.x;
            vertex.position.y += vertex.position.y > centre.y ? outlineDistance.y : -outlineDistance.y;
            const float u = vertex.uv0.x;
            const float w = vertex.uv0.y;
            vertex.uv0 = {u + (u > uvCentre.x ? 1.0f : -1.0f) * outlineDistance.x * perU,
                          w + (w > uvCentre.y ? 1.0f : -1.0f) * outlineDistance.y * perV, 0, 0};
            // The glyph's bounds in the texture from before the enlargement, which can no longer
            // be read off uv0 afterwards.
            vertex.uv1 = {uvMin.x, uvMin.y, 0, 0};
            vertex.uv2 = {uvMax.x, uvMax.y, 0, 0};
            vertex.uv3 = {outlineDistance.x, outlineDistance.y, 0, 0};
            vertex.tangent = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a};
        }
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(list);
}

// Shifts each glyph by its column and line, both guessed from positions because the mesh carries
// no text. A glyph is six vertices, two triangles, in the stream.
void TextSpacing::ModifyMesh(engine::VertexHelper& vh) {
    if ((spacing_x == 0 && spacing_y == 0) || !isActiveAndEnabled() || vh.currentVertCount() == 0) {
        return;
    }
    vh.GetUIVertexStream(mVertexList);
    auto minXOf = [this](std::size_t first) {
        float minX = mVertexList[first].position.x;
        for (std::size_t k = first + 1; k < first + 6; ++k) {
            minX = std::min(minX, mVertexList[k].position.x);
        }
        return minX;
    };
    if (mVertexList.size() >= 6) {
        float lineStart = minXOf(0);
        int line = 1;
        int column = 2;
        for (std::size_t first = 6; first + 6 <= mVertexList.size(); first += 6) {
            const float minX = minXOf(first);
            // A glyph starting no more than 10 units to the right of the line's start counts as
            // the first of a new line. With a start of 0, a left edge at 8 opens a line and one at
            // 25 does not. The edge is measured before this glyph is shifted, so spacing does not
            // affect the test.
            if (lineStart - minX >= -10) {
                column = 1;
                line += 1;
                lineStart = minX;
            }
            for (std::size_t k = first; k < first + 6; ++k) {
                // The third glyph of the second line, with spacings of 4 and 6, moves 8 to the
                // right and 6 down.
                mVertexList[k].position.x += static_cast<float>(column - 1) * spacing_x;
                mVertexList[k].position.y -= static_cast<float>(line - 1) * spacing_y;
            }
            column += 1;
        }
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(mVertexList);
}

// Reads useMask only here, so the shader is settled at this point. If it cannot be loaded, no
// material is made and the graphic keeps the one it has.
void UIFlowLight::Awake() {
    const auto shader =
        game::ui::ResourceLoad::Instance().LoadShader(useMask ? "UIMaskFlowLight.shader" : "UIFlowLight.shader");
    if (!shader) {
        return;
    }
    m_material = std::make_shared<engine::Material>(shader->name);
    m_material->renderQueue = RenderQueue;
    RefreshMaterial();
    if (auto* graphic = gameObject()->GetComponent<engine::MaskableGraphic>()) {
        graphic->material = m_material;
    }
}

void UIFlowLight::RefreshMaterial() {
    // Reached from the layout binding too, which may come before Awake has made the material.
    if (!m_material) {
        return;
    }
    m_material->SetTexture("_LightTex", flowTexture);
    m_material->SetFloat("_StartDelay", startDelay);
    // A duration of zero or less is replaced by 1 in the material, while the field itself keeps
    // its value.
    m_material->SetFloat("_Duration", duration > 0 ? duration : 1);
    m_material->SetFloat("_Interval", interval);
}

} // namespace game::ui
