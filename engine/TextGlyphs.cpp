/*
 * Turns a label's text into one quad per character: markup is stripped when rich text is on, the
 * UTF-8 becomes code points, these are split at newlines, and each line is centred on x 0. Every
 * layout rebuilds mesh, character list and bounds from nothing, so vertices an effect has moved
 * return to their places.
 */
#include "engine/TextGlyphs.h"

#include "engine/RichText.h"

#include <algorithm>

namespace engine {

namespace {
/// Code points of UTF-8 text; a broken sequence is one replacement character per byte.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // The last continuation byte sits at i + extra, so this test keeps the reads below inside
        // the string.
        if (extra != 0 && i + extra >= text.size()) {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For the bytes C3 A9, extra is 1 and the
        // mask 0x1F, giving 3; then (3 << 6) | 0x29 is 0xE9.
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
    // EnsureLaidOut takes a count of zero to mean the label was never laid out.
    ++m_layouts;
    havePropertiesChanged = false;
    m_info = {};
    m_info.meshInfo.resize(1);
    const std::string plain = richText ? RichText::Plain(text) : text;
    const float size = static_cast<float>(fontSize);
    const float advance = size * 0.5f;

    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : CodePoints(plain)) {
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
        // At font size 20, three characters advance 10 each: the width is 30 and x runs from -15
        // to 15.
        float x = -width * 0.5f;
        for (char32_t c : lines[l]) {
            TextCharacterInfo info;
            info.character = c;
            // Blanks are only flagged. They still get a quad and widen the bounds, so vertexIndex
            // stays four times the character's index.
            info.isVisible = c != U' ' && c != U'\t';
            info.vertexIndex = static_cast<int>(vertices.size());
            info.baseLine = baseLine;
            const float bottom = baseLine - size * 0.25f;
            // Corners clockwise from the bottom left: 0 and 2 are opposite.
            vertices.push_back({x, bottom, 0});
            vertices.push_back({x, bottom + size, 0});
            vertices.push_back({x + advance, bottom + size, 0});
            vertices.push_back({x + advance, bottom, 0});
            // The first quad seeds the bounds, because merging it with the zeros would pull the
            // origin in. Text without characters keeps zero bounds.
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
}

} // namespace engine
