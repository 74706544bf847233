/*
 * Cuts label text into lines of coloured runs in one pass from left to right. Characters gather in
 * a pending buffer, and a line break or colour change turns that buffer into a run of the colour
 * on top of a stack. ParseColor reads the value of an opening tag; when it finds no colour, the
 * tag falls back to ordinary characters. Plain takes the same pass and drops the colours, so both
 * agree on what is markup.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// Matched exactly, case included: "red" is found, "Red" is not.
constexpr std::array<std::pair<std::string_view, Color>, 16> NamedColors{{
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {0.65f, 0.16f, 0.16f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"maroon", {0.5f, 0, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},
    {"orange", {1, 0.65f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
}};

// Gives 0 to 15, or -1 for a character that is no hex digit; test for it before combining two
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        // Both accepted lengths are even, so `hex[i + 1]` below stays in range.
        if (hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        // Alpha starts at 1 and keeps that value when only six digits are given.
        std::array<float, 4> channels{0, 0, 0, 1};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]);
            const int lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    for (const auto& [name, color] : NamedColors) {
        if (name == value) {
            return color;
        }
    }
    return std::nullopt;
}

std::vector<RichText::Line> RichText::Parse(std::string_view text, Color base, bool markup) {
    // One line exists from the start, so empty text gives one empty line and `lines.back()` is
    // valid throughout.
    std::vector<Line> lines(1);
    // The base colour stays at the bottom: a closing tag pops only while more than one colour is
    // held, and a surplus one is shown as text.
    std::vector<Color> colors{base};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) {
            return;
        }
        Line& line = lines.back();
        // Text that resumes in the same colour, as after a red tag nested in red, extends the last
        // run.
        if (!line.empty() && line.back().color == colors.back()) {
            line.back().text += pending;
        } else {
            line.push_back({std::move(pending), colors.back()});
        }
        // A moved-from string has no guaranteed content, so it is emptied explicitly.
        pending.clear();
    };
    auto breakLine = [&] {
        flush();
        lines.emplace_back();
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (rest.front() == '\n') {
            breakLine();
            ++i;
        } else if (rest.starts_with("\\n")) {
            breakLine();
            i += 2;
        } else if (markup && rest.starts_with("<br>")) {
            breakLine();
            i += 4;
        } else if (markup && rest.starts_with("</color>") && colors.size() > 1) {
            flush();
            colors.pop_back();
            i += 8;
        } else if (markup && rest.starts_with("<color=")) {
            const std::size_t close = rest.find('>');
            // The value starts after the 7 characters of the tag's opening: for red, `close` is
            // 10, so 3 characters are read and 11 skipped.
            const auto color = close == std::string_view::npos ? std::nullopt : ParseColor(rest.substr(7, close - 7));
            if (!color) {
                // Only the "<" is taken as text; what follows is scanned again, so a line break
                // inside a malformed tag still breaks the line.
                pending += rest.front();
                ++i;
                continue;
            }
            // The gathered text belongs to the outer colour, so it must be flushed before the new
            // one is pushed.
            flush();
            colors.push_back(*color);
            i += close + 1;
        } else {
            pending += rest.front();
            ++i;
        }
    }
    flush();
    return lines;
}

std::string RichText::Plain(std::string_view text) {
    std::string out;
    bool first = true;
    for (const Line& line : Parse(text, Color::white())) {
        // The separator goes before each line but the first, which keeps empty lines.
        if (!first) {
            out += '\n';
        }
        first = false;
        for (const Run& run : line) {
            out += run.text;
        }
    }
    return out;
}

} // namespace engine
