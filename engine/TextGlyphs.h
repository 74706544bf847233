#pragma once

#include "engine/Text.h"
#include "engine/Vector.h"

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

struct TextMeshInfo {
    std::vector<Vector3> vertices;
};

struct TextInfo {
    int characterCount = 0;
    std::vector<TextCharacterInfo> characterInfo;
    std::vector<TextMeshInfo> meshInfo;
};

/// A label whose text is laid out as glyph quads in its local space, which effects may move before the
/// quads are drawn. The layout is the headless one: every character is an advance of half the font size
/// wide and the font size high (a quarter below the baseline), centred across on the origin; the
/// first line's baseline is y 0 and each further line one font size lower.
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

    /// Drawn with an outline of this colour, `outlineDistance` wide across and up (an outline effect
    /// on the label sets it).
    bool outlined = false;
    Color outlineColor = Color::black();
    Vector2 outlineDistance{1, 1};

    /// Changes the text and marks the label changed.
    void SetText(std::string value) {
        text = std::move(value);
        havePropertiesChanged = true;
    }

protected:
    TextInfo m_info;
    Vector2 m_boundsMin{};
    Vector2 m_boundsMax{};
    int m_uploads = 0;
    int m_layouts = 0;
};

} // namespace engine
