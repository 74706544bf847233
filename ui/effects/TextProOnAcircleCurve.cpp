/*
 * Lays a label out flat, then moves and rotates the four vertices of each visible character so
 * that the line follows a circle. Enabling the component forces one rebuild, and LateUpdate
 * repeats it when the label reports a change or the object's scale differs from the stored one.
 * Rebuild edits the label's own mesh arrays in place and ends by handing them back to the label.
 */
#include "ui/effects/TextProOnAcircleCurve.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/TextGlyphs.h"
#include "ui/effects/Line2CirArcTransformator.h"

#include <array>
#include <cmath>

namespace game::ui {

namespace {
bool SameScale(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    // Compares the squared distance, so scales closer than about 0.00001 count as equal.
    return dx * dx + dy * dy + dz * dz < 9.99999944e-11f;
}
} // namespace

void TextProOnAcircleCurve::Awake() { m_TextComponent = gameObject()->GetComponent<engine::GlyphLabel>(); }

void TextProOnAcircleCurve::OnEnable() {
    m_forceUpdate = true;
    scale = gameObject()->localScale;
}

void TextProOnAcircleCurve::LateUpdate() {
    if (m_TextComponent == nullptr) {
        return;
    }
    const engine::Vector3 current = gameObject()->localScale;
    const bool scaleSame = SameScale(scale, current);
    if (!m_forceUpdate && !m_TextComponent->havePropertiesChanged && scaleSame) {
        return;
    }
    if (!scaleSame) {
        scale = current;
    }
    Rebuild();
}

void TextProOnAcircleCurve::Rebuild() {
    m_forceUpdate = false;
    // The vertices are laid out afresh before bending, so a bend does not build on the previous
    // one.
    m_TextComponent->ForceMeshUpdate(false, false);
    auto& info = m_TextComponent->textInfo();
    const int n = info.characterCount;
    if (n == 0) {
        return;
    }
    const float minX = m_TextComponent->boundsMin().x;
    const float maxX = m_TextComponent->boundsMax().x;
    const Line2CirArcTransformator T({minX, 0}, {maxX, 0}, {0, -radius}, {0, 0});
    if (!T.Bendable()) {
        // Half or the whole circle, or no radius: the text stays as laid out.
        return;
    }
    for (int i = 0; i < n; ++i) {
        const auto& character = info.characterInfo[static_cast<std::size_t>(i)];
        if (!character.isVisible) {
            continue;
        }
        const auto vi = static_cast<std::size_t>(character.vertexIndex);
        auto& V = info.meshInfo[static_cast<std::size_t>(character.materialReferenceIndex)].vertices;
        // Skips a quad whose fourth vertex would fall outside the mesh.
        if (vi + 3 >= V.size()) {
            continue;
        }
        std::array<engine::Vector3, 4> C{V[vi], V[vi + 1], V[vi + 2], V[vi + 3]};
        const float mx = (V[vi].x + V[vi + 2].x) * 0.5f;
        const float bl = character.baseLine;
        // Makes the quad relative to its middle and baseline, the point it is rotated about.
        for (std::size_t k = 0; k < 4; ++k) {
            V[vi + k].x -= mx;
            V[vi + k].y -= bl;
        }
        const engine::Vector2 P = T.MapLinePoint({mx, -bl});
        // The circle's centre is (0, -radius). At the top, P is (0, 0), the angle is 90 degrees
        // and phi is 0, so that character stays upright.
        const float a = std::atan2(P.y + radius, P.x);
        const float phi = a * 57.29578f - 90;
        const float rad = phi * 0.017453292f;
        const float c = std::cos(rad);
        const float s = std::sin(rad);
        for (std::size_t k = 0; k < 4; ++k) {
            const engine::Vector3 v = V[vi + k];
            V[vi + k] = {v.x * c - v.y * s + P.x, v.x * s + v.y * c + P.y, v.z};
        }
        if (isUp) {
            float moved = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                moved += V[vi + k].y - C[k].y;
            }
            // The mean shift is mirrored: a quad the arc lowered by 10 ends 10 above its laid-out
            // place.
            moved *= 0.25f;
            for (std::size_t k = 0; k < 4; ++k) {
                V[vi + k].y = C[k].y - moved;
            }
            for (std::size_t k = 0; k < 4; ++k) {
                V[vi + k].x = C[k].x;
            }
        }
    }
    m_TextComponent->UpdateVertexData();
}

} // namespace game::ui
