#pragma once

#include <string_view>
#include <vector>

namespace devtools {

/// Every fixed text the overlay and its panels show, so the interface's fonts carry their glyphs.
std::vector<std::string_view> OverlayTexts();

} // namespace devtools
