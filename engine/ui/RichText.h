#pragma once

#include "engine/scene/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The labels' markup: "<color=NAME>" or "<color=#RRGGBB[AA]>" up to "</color>" (nested), line
/// breaks from "\n" (the character, or a backslash and n as texts store it) and "<br>". Anything
/// else, malformed tags included, is shown as written.
class RichText {
public:
    struct Run {
        std::string text;
        Color color;
        friend bool operator==(const Run&, const Run&) = default;
    };
    using Line = std::vector<Run>;

    /// The lines of `text`, each a list of runs of one colour; `base` outside any colour tag.
    static std::vector<Line> Parse(std::string_view text, Color base, bool markup = true);
    /// A colour name or "#RRGGBB" / "#RRGGBBAA"; nothing when it is neither.
    static std::optional<Color> ParseColor(std::string_view value);
    /// The text without markup, lines joined with '\n'.
    static std::string Plain(std::string_view text);
};

} // namespace engine
