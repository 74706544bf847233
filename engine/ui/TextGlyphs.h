#pragma once

#include "engine/scene/Vector.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <vector>

namespace engine {

/// One laid-out character of a glyph label: a quad of four consecutive vertices from `vertexIndex`
/// (corners 0 and 2 opposite) in mesh `materialReferenceIndex`.
struct TextCharacterInfo {
    char32_t character = 0;
    bool isVisible = false;
    int vertexIndex = 0;
    int materialReferenceIndex = 0;
    float baseLine = 0;
};

/// The quads of a label's characters: corners in local space with the texture data mesh effects
/// leave on them (parallel lists, four entries per character). uv0 spans the glyph's picture from
/// (0, 0) at its bottom left to (1, 1); an outline effect sets uv1 to uv3 and the tangent.
struct TextMeshInfo {
    std::vector<Vector3> vertices;
    std::vector<Vector4> uvs0;
    std::vector<Vector4> uvs1;
    std::vector<Vector4> uvs2;
    std::vector<Vector4> uvs3;
    std::vector<Vector4> tangents;
};

struct TextInfo {
    int characterCount = 0;
    std::vector<TextCharacterInfo> characterInfo;
    std::vector<TextMeshInfo> meshInfo;
};

/// A label whose text is laid out as glyph quads in its local space, which effects may move before the
/// quads are drawn. The layout is the headless one: every character is an advance of half the font size
/// wide and the font size high (a quarter below the baseline), centred across on the origin; the
/// first line's baseline is y 0 and each further line one font size lower. The enabled mesh effects
/// on the label's object then rewrite the quads, as they rewrite a graphic's mesh: they see six
/// vertices per character (the quad's triangles), blanks included.
class GlyphLabel : public Text {
public:
    /// Set when the text or a setting changed since the last layout; the layout clears it.
    bool havePropertiesChanged = true;

    virtual ~GlyphLabel() = default;
    /// Lays the text out again now (the flags are accepted for the label's interface; both off here).
    virtual void ForceMeshUpdate(bool ignoreActiveState = false, bool forceTextReparsing = false);
    /// Lays the text out when it never was or has changed, for drawing; the changed flag stays as it
    /// was, so an effect that moves the quads still sees the change.
    void EnsureLaidOut() {
        if (m_layouts == 0 || havePropertiesChanged) {
            const bool changed = havePropertiesChanged;
            ForceMeshUpdate();
            havePropertiesChanged = changed;
        }
    }
    const TextInfo& textInfo() const noexcept { return m_info; }
    TextInfo& textInfo() noexcept { return m_info; }
    /// The laid-out text's bounds (local space).
    Vector2 boundsMin() const noexcept { return m_boundsMin; }
    Vector2 boundsMax() const noexcept { return m_boundsMax; }
    /// Hands the changed vertices to the meshes drawn.
    void UpdateVertexData() { ++m_uploads; }
    int uploads() const noexcept { return m_uploads; }
    int layouts() const noexcept { return m_layouts; }

    /// Changes the text and marks the label changed.
    void SetText(std::string value) {
        text = std::move(value);
        havePropertiesChanged = true;
    }

protected:
    /// Hands the laid-out quads to the object's mesh effects and takes back what they made; a result
    /// with another number of vertices leaves the layout as it was.
    void ApplyMeshEffects();
    void UpdateBounds();

    TextInfo m_info;
    Vector2 m_boundsMin{};
    Vector2 m_boundsMax{};
    int m_uploads = 0;
    int m_layouts = 0;
};

} // namespace engine
