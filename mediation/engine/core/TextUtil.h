#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace OrvanMediation {

/// The first `count` characters of UTF-8 text (the whole text when shorter), never cutting a character.
std::string FirstChars(std::string_view text, std::size_t count);

} // namespace OrvanMediation
