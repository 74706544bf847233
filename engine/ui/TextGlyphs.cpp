/*
 * Lays a label's text out as one quad per character, then lets the object's mesh effects rewrite
 * those quads. ForceMeshUpdate strips the markup, decodes and splits the text, and fills the
 * vertex and texture lists together with the bounds. ApplyMeshEffects then passes the quads
 * through a vertex helper, copies the result back and has the bounds measured again. The lists of
 * the mesh must stay parallel, since one index stands for the same corner in each of them.
 */
#include "engine/ui/TextGlyphs.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIMesh.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
/// Code points of UTF-8 text; a broken sequence is one replacement character per byte.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow, from 0 to 3.
        std::size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // The text ends before the sequence does: the lead byte becomes a replacement character
        // and decoding resumes at the next byte, so the loop below never reads past the end.
        if (extra != 0 && i + extra >= text.size()) {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte, 5, 4 or 3 of them for 1, 2 or 3 extra bytes. C3
        // A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        points.push_back(code);
        i += extra + 1;
    }
    return points;
}
} // namespace

void GlyphLabel::ForceMeshUpdate(bool /*ignoreActiveState*/, bool /*forceTextReparsing*/) {
    // `EnsureLaidOut` reads a count of 0 as never laid out.
    ++m_layouts;
    havePropertiesChanged = false;
    // Everything is rebuilt, so corner moves made on the previous layout are lost, and references
    // into its lists must not be kept across this call.
    m_info = {};
    m_info.meshInfo.resize(1);
    const std::string plain = richText ? RichText::Plain(text) : text;
    const float size = static_cast<float>(fontSize);
    // At font size 40 each character is 20 wide: "abc" spans 60 and starts at x -30, and the
    // second line's baseline is at -40.
    const float advance = size * 0.5f;

    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : CodePoints(plain)) {
        // A line break makes no quad and no character entry, so positions in `characterInfo` can
        // differ from positions in the text.
        if (c == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    m_boundsMin = {0, 0};
    m_boundsMax = {0, 0};
    bool any = false;
    auto& vertices = m_info.meshInfo[0].vertices;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float width = advance * static_cast<float>(lines[l].size());
        const float baseLine = -size * static_cast<float>(l);
        float x = -width * 0.5f;
        for (char32_t c : lines[l]) {
            TextCharacterInfo info;
            info.character = c;
            // Blanks are marked invisible but still get a quad, which keeps `vertexIndex` at four
            // times the character's index.
            info.isVisible = c != U' ' && c != U'\t';
            info.vertexIndex = static_cast<int>(vertices.size());
            info.baseLine = baseLine;
            // At size 40 the first line reaches from -10 to 30.
            const float bottom = baseLine - size * 0.25f;
            // Corners clockwise from the bottom left: 0 and 2 are opposite.
            vertices.push_back({x, bottom, 0});
            vertices.push_back({x, bottom + size, 0});
            vertices.push_back({x + advance, bottom + size, 0});
            vertices.push_back({x + advance, bottom, 0});
            auto& mesh = m_info.meshInfo[0];
            mesh.uvs0.insert(mesh.uvs0.end(),
                             {Vector4{0, 0, 0, 0}, Vector4{0, 1, 0, 0}, Vector4{1, 1, 0, 0}, Vector4{1, 0, 0, 0}});
            // The first quad sets the bounds outright; growing them from (0, 0) would pull in the
            // origin even where no character covers it. Text without characters keeps both at
            // zero.
            if (!any) {
                m_boundsMin = {x, bottom};
                m_boundsMax = {x + advance, bottom + size};
                any = true;
            } else {
                m_boundsMin = {std::min(m_boundsMin.x, x), std::min(m_boundsMin.y, bottom)};
                m_boundsMax = {std::max(m_boundsMax.x, x + advance), std::max(m_boundsMax.y, bottom + size)};
            }
            m_info.characterInfo.push_back(info);
            x += advance;
        }
    }
    m_info.characterCount = static_cast<int>(m_info.characterInfo.size());
    auto& mesh = m_info.meshInfo[0];
    // Zero-filled to the vertex count, because the effects pass below indexes these lists by
    // corner.
    mesh.uvs1.assign(vertices.size(), Vector4{});
    mesh.uvs2.assign(vertices.size(), Vector4{});
    mesh.uvs3.assign(vertices.size(), Vector4{});
    mesh.tangents.assign(vertices.size(), Vector4{});
    // Runs last, as it needs the complete lists and may replace the bounds found above.
    ApplyMeshEffects();
}

void GlyphLabel::ApplyMeshEffects() {
    if (gameObject() == nullptr || m_info.meshInfo.size() != 1) {
        return;
    }
    std::vector<BaseMeshEffect*> effects;
    for (auto* effect : gameObject()->GetComponents<BaseMeshEffect>()) {
        if (effect->isActiveAndEnabled()) {
            effects.push_back(effect);
        }
    }
    auto& mesh = m_info.meshInfo[0];
    const std::size_t corners = mesh.vertices.size();
    // With nothing to apply, the layout and its bounds already stand.
    if (effects.empty() || corners == 0) {
        return;
    }
    VertexHelper vh;
    for (std::size_t first = 0; first + 4 <= corners; first += 4) {
        std::array<UIVertex, 4> quad{};
        for (std::size_t k = 0; k < 4; ++k) {
            UIVertex& v = quad[k];
            v.position = mesh.vertices[first + k];
            // The colour is there for the effects to read; the copy back below does not take it,
            // so a colour change made by an effect does not reach this mesh.
            v.color = Color32::From(color);
            v.uv0 = mesh.uvs0[first + k];
            v.uv1 = mesh.uvs1[first + k];
            v.uv2 = mesh.uvs2[first + k];
            v.uv3 = mesh.uvs3[first + k];
            v.tangent = mesh.tangents[first + k];
        }
        vh.AddUIVertexQuad(quad);
    }
    // Effects run one after another on the same helper, each seeing what the one before it left.
    for (auto* effect : effects) {
        effect->ModifyMesh(vh);
    }
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    // Three characters have 12 corners and must return as 18 vertices. Any other count cannot be
    // mapped back onto the quads.
    if (stream.size() != corners / 4 * 6) {
        return;
    }
    // A quad (a, b, c, d) comes back as the triangles (a, b, c) and (c, d, a).
    constexpr std::array<std::size_t, 4> At{0, 1, 2, 4};
    for (std::size_t q = 0; q < corners / 4; ++q) {
        for (std::size_t k = 0; k < 4; ++k) {
            // Positions 3 and 5 of each six repeat corners c and a, so they are skipped. For the
            // second character's last corner, `stream[10]` goes to corner 7.
            const UIVertex& v = stream[q * 6 + At[k]];
            const std::size_t i = q * 4 + k;
            mesh.vertices[i] = v.position;
            mesh.uvs0[i] = v.uv0;
            mesh.uvs1[i] = v.uv1;
            mesh.uvs2[i] = v.uv2;
            mesh.uvs3[i] = v.uv3;
            mesh.tangents[i] = v.tangent;
        }
    }
    // Effects may have moved the corners, so the bounds from the layout no longer hold.
    UpdateBounds();
}

// Measures the first mesh from its present corners, blanks included. Without vertices the earlier
// bounds stay as they are.
void GlyphLabel::UpdateBounds() {
    if (m_info.meshInfo.empty() || m_info.meshInfo[0].vertices.empty()) {
        return;
    }
    const auto& vertices = m_info.meshInfo[0].vertices;
    // Starts from a real corner, so the origin is not counted in by accident.
    m_boundsMin = m_boundsMax = vertices[0].xy();
    for (const Vector3& v : vertices) {
        m_boundsMin = {std::min(m_boundsMin.x, v.x), std::min(m_boundsMin.y, v.y)};
        m_boundsMax = {std::max(m_boundsMax.x, v.x), std::max(m_boundsMax.y, v.y)};
    }
}

} // namespace engine
