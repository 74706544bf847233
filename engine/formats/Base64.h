#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Base64 {

/// Standard Base64 (RFC 4648 alphabet) with its closing "=" padding.
std::string Encode(std::span<const std::uint8_t> bytes);

/// The bytes of a standard Base64 text; none for a text that is not Base64 (a length that is not a
/// multiple of 4, a character outside the alphabet, padding anywhere but at the end).
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

} // namespace engine::Base64
