#pragma once

#include "engine/ui/RichText.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

/// A font file that is not there or does not open; the message names it.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Fonts tried glyph by glyph: each character is drawn with the first font of the chain that has
/// it, so one label can mix scripts. Main thread only.
class FontChain {
public:
    /// A run of text that one font draws.
    struct Segment {
        std::size_t font = 0;
        std::string text;
    };

    /// Debian's fonts over Latin, Cyrillic and Vietnamese, Thai, then Korean, Chinese and Japanese.
    static std::vector<std::filesystem::path> DefaultFiles();

    /// Throws FontError naming the first file that is missing or cannot be opened.
    explicit FontChain(std::vector<std::filesystem::path> files = DefaultFiles());
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    /// `utf8` cut into runs by the font that draws each character (the first font for characters
    /// that none has). Invalid bytes become U+FFFD.
    std::vector<Segment> Split(std::string_view utf8, int pixels);
    /// The first font of the chain that has the character at that size; nothing when none has it.
    std::optional<std::size_t> FontOf(std::uint32_t codepoint, int pixels);
    /// The characters of `utf8` that no font of the chain has, each once, in order of appearance;
    /// they are what Split leaves to the first font to draw as its missing-glyph box.
    std::vector<std::uint32_t> Missing(std::string_view utf8, int pixels);
    /// The font of the chain at a pixel size, opened on first use; with a style (SDL_ttf's
    /// TTF_STYLE_ bits) or an outline (pixels) it is a font of its own, so the plain one keeps its
    /// glyph cache.
    TTF_Font* Font(std::size_t index, int pixels, int style = 0, int outline = 0);
    /// How wide `utf8` is drawn on one line at that size and style, in pixels, font by font as Split
    /// cuts it.
    int Width(std::string_view utf8, int pixels, int style = 0);
    /// The lines broken between words (and between the characters of scripts written without spaces)
    /// so each fits `width` pixels, as a label wraps its text to its box; a word wider than the box
    /// keeps a line of its own.
    std::vector<RichText::Line> Wrap(const std::vector<RichText::Line>& lines, int pixels, int style, int width);
    std::size_t size() const noexcept { return m_files.size(); }

private:
    void CloseAll() noexcept;

    std::vector<std::filesystem::path> m_files;
    std::map<std::tuple<std::size_t, int, int, int>, TTF_Font*> m_open;
};

} // namespace engine::sdl
