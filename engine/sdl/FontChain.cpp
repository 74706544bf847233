/*
 * Picks a font for each character, then measures and wraps text with those choices. Strings are
 * decoded one character at a time, FontOf finds the first font in the chain that has the
 * character, and Split joins neighbours that share a font. Width adds up the measured segments,
 * and Wrap builds on Width to break coloured lines. All of them get their fonts through Font,
 * which fills the m_open cache; CloseAll empties it.
 */
#include "engine/sdl/FontChain.h"

#include "engine/sdl/SdlLibraries.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace engine::sdl {

namespace {

/// Decodes one UTF-8 character at `i`, advancing it; U+FFFD for a bad sequence.
std::uint32_t Next(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    // The high bits of the lead byte tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a character.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        // A bad sequence costs one byte, so decoding resumes at the very next one and the caller's
        // loop is sure to advance.
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // extra bytes. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
    std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = byte(i + static_cast<std::size_t>(k));
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// The reverse of Next: writes the code point in one to four bytes, the lead byte carrying the
// length and each further byte six bits.
void Append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::vector<std::filesystem::path> FontChain::DefaultFiles() {
    return {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",           // fonts-dejavu-core
        "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",   // fonts-noto-core
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",            // fonts-wqy-microhei
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", // fonts-droid-fallback
    };
}

FontChain::FontChain(std::vector<std::filesystem::path> files) : m_files(std::move(files)) {
    if (m_files.empty()) {
        throw FontError("no font was given");
    }
    EnsureLibraries();
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        // With an error code the file check returns false on a file system error instead of
        // throwing, so such a failure also ends as a FontError.
        std::error_code error;
        std::string problem;
        if (!std::filesystem::is_regular_file(m_files[i], error)) {
            problem = "font not found: " + m_files[i].string();
        } else if (Font(i, 16) == nullptr) {
            problem = "font does not open: " + m_files[i].string() + " (" + TTF_GetError() + ")";
        }
        if (!problem.empty()) {
            // Fonts opened for earlier files in this loop are already in m_open and must be closed
            // here.
            CloseAll(); // no destructor runs for a constructor that throws
            throw FontError(problem);
        }
    }
}

FontChain::~FontChain() { CloseAll(); }

// Null entries stand for fonts that did not open and have nothing to close. Pointers handed out by
// Font are dangling after this.
void FontChain::CloseAll() noexcept {
    for (auto& [key, font] : m_open) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    m_open.clear();
}

TTF_Font* FontChain::Font(std::size_t index, int pixels, int style, int outline) {
    if (index >= m_files.size()) {
        return nullptr;
    }
    // Clamping comes before the lookup, so sizes 2 and 4 share one cache entry instead of opening
    // the same font twice.
    pixels = std::clamp(pixels, 4, 512);
    outline = std::clamp(outline, 0, 64);
    // The null placeholder stays when the open fails, so a later call with the same key returns
    // null without trying the file again.
    auto [it, added] = m_open.try_emplace({index, pixels, style, outline}, nullptr);
    if (added) {
        it->second = TTF_OpenFont(m_files[index].c_str(), pixels);
        if (it->second != nullptr) {
            // Style and outline are set once, at opening. They are part of the key, so a cached
            // font never has to be switched between them.
            TTF_SetFontStyle(it->second, style);
            TTF_SetFontOutline(it->second, outline);
        }
    }
    return it->second;
}

// Chain order is priority: a character that several fonts have goes to the earliest. Fonts not yet
// open at this size are opened on the way, until one has the glyph.
std::optional<std::size_t> FontChain::FontOf(std::uint32_t codepoint, int pixels) {
    for (std::size_t f = 0; f < m_files.size(); ++f) {
        TTF_Font* font = Font(f, pixels);
        if (font != nullptr && TTF_GlyphIsProvided32(font, codepoint) != 0) {
            return f;
        }
    }
    return std::nullopt;
}

std::vector<std::uint32_t> FontChain::Missing(std::string_view utf8, int pixels) {
    std::vector<std::uint32_t> missing;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::uint32_t cp = Next(utf8, i);
        // Undecodable bytes arrive here as U+FFFD, so that code point is listed when no font has
        // it.
        if (!FontOf(cp, pixels) && std::find(missing.begin(), missing.end(), cp) == missing.end()) {
            missing.push_back(cp);
        }
    }
    return missing;
}

std::vector<FontChain::Segment> FontChain::Split(std::string_view utf8, int pixels) {
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::uint32_t cp = Next(utf8, i);
        const std::size_t chosen = FontOf(cp, pixels).value_or(0);
        // A new segment starts at each change of font. If font 0 has the Latin letters and font 1
        // the Thai ones, Latin, Thai, Latin gives three segments, 0, 1, 0.
        if (segments.empty() || segments.back().font != chosen) {
            segments.push_back({chosen, {}});
        }
        // The character is encoded afresh, not copied from the input, so the segment holds U+FFFD
        // where the input had a bad byte.
        Append(segments.back().text, cp);
    }
    return segments;
}

int FontChain::Width(std::string_view utf8, int pixels, int style) {
    int width = 0;
    for (const Segment& segment : Split(utf8, pixels)) {
        int w = 0;
        if (TTF_Font* font = Font(segment.font, pixels, style);
            font != nullptr && TTF_SizeUTF8(font, segment.text.c_str(), &w, nullptr) == 0) {
            width += w;
        }
    }
    return width;
}

std::vector<RichText::Line> FontChain::Wrap(const std::vector<RichText::Line>& lines, int pixels, int style,
                                            int width) {
    std::vector<RichText::Line> out;
    for (const RichText::Line& line : lines) {
        int whole = 0;
        for (const RichText::Run& run : line) {
            whole += Width(run.text, pixels, style);
        }
        // A width of zero or less turns wrapping off. Lines that already fit are copied as they
        // are, spaces at their ends included.
        if (width <= 0 || whole <= width) {
            out.push_back(line);
            continue;
        }
        // Pieces a line may end after: a word with the spaces behind it, or one wide character.
        struct Piece {
            std::string text;
            Color color;
        };
        std::vector<Piece> pieces;
        for (const RichText::Run& run : line) {
            std::string piece;
            bool spaces = false;
            for (std::size_t i = 0; i < run.text.size();) {
                const std::size_t start = i;
                const std::uint32_t cp = Next(run.text, i);
                const bool space = cp == ' ';
                const bool wide = cp >= 0x2E80; // written without spaces: a break may come after any
                // A piece closes when a word begins after spaces, so "ab  cd" gives "ab  " and
                // "cd". A wide character also closes what stands before it, then forms a piece by
                // itself.
                if ((spaces && !space) || (wide && !piece.empty())) {
                    pieces.push_back({piece, run.color});
                    piece.clear();
                }
                piece.append(run.text, start, i - start);
                spaces = space;
                if (wide) {
                    pieces.push_back({piece, run.color});
                    piece.clear();
                    spaces = false;
                }
            }
            // What is left at the end of a run becomes its own piece, because a piece carries one
            // colour.
            if (!piece.empty()) {
                pieces.push_back({piece, run.color});
            }
        }
        RichText::Line current;
        int used = 0;
        auto finish = [&] {
            // Trailing spaces may lie in several runs of different colours, so runs that become
            // empty are dropped until one ends in something else.
            while (!current.empty()) {
                std::string& last = current.back().text;
                while (!last.empty() && last.back() == ' ') {
                    last.pop_back();
                }
                if (!last.empty()) {
                    break;
                }
                current.pop_back();
            }
            out.push_back(std::move(current));
            // A moved-from vector has an unspecified content; clearing it gives the next line a
            // known empty start.
            current.clear();
            used = 0;
        };
        for (Piece& piece : pieces) {
            std::string word = piece.text;
            while (!word.empty() && word.back() == ' ') {
                word.pop_back();
            }
            // The word is measured without its trailing spaces, which may hang over the edge. With
            // width 100, 60 used and a word of 40, it still fits, even if its space brings the
            // total to 105. Requiring used > 0 lets a word wider than the box go on an empty line.
            if (used > 0 && used + Width(word, pixels, style) > width) {
                finish();
            }
            if (used == 0) {
                // A line produced by wrapping does not start with spaces; a piece made of nothing
                // else is skipped there.
                piece.text.erase(0, piece.text.find_first_not_of(' ') == std::string::npos
                                        ? piece.text.size()
                                        : piece.text.find_first_not_of(' '));
                if (piece.text.empty()) {
                    continue;
                }
            }
            used += Width(piece.text, pixels, style);
            // Neighbouring pieces of one colour are joined again, so the result has a run per
            // colour change and not per word.
            if (!current.empty() && current.back().color == piece.color) {
                current.back().text += piece.text;
            } else {
                current.push_back({piece.text, piece.color});
            }
        }
        if (!current.empty()) {
            finish();
        }
    }
    return out;
}

} // namespace engine::sdl
