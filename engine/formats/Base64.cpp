/*
 * Turns bytes into padded Base64 text and back, three bytes to four characters through a 24-bit
 * word. Encode looks characters up in Alphabet; Decode uses Index, the reverse table built from it
 * at compile time, and gives up at the first character that breaks the format.
 */
#include "engine/formats/Base64.h"

#include <array>

namespace engine::Base64 {

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeIndex() {
    std::array<int, 256> index{};
    // -1 marks a character outside the alphabet, '=' included, which is why Decode tests for '='
    // before the lookup.
    index.fill(-1);
    for (std::size_t i = 0; i < Alphabet.size(); ++i) {
        index[static_cast<unsigned char>(Alphabet[i])] = static_cast<int>(i);
    }
    return index;
}

constexpr std::array<int, 256> Index = MakeIndex();

} // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t word = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += Alphabet[(word >> 18) & 63];
        text += Alphabet[(word >> 12) & 63];
        text += Alphabet[(word >> 6) & 63];
        text += Alphabet[word & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte fills 8 of the 12 bits in two characters; the low 4 bits are zero.
    if (rest == 1) {
        const std::uint32_t word = std::uint32_t{bytes[i]} << 16;
        text += Alphabet[(word >> 18) & 63];
        text += Alphabet[(word >> 12) & 63];
        text += "==";
    } else if (rest == 2) {
        const std::uint32_t word = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        text += Alphabet[(word >> 18) & 63];
        text += Alphabet[(word >> 12) & 63];
        text += Alphabet[(word >> 6) & 63];
        text += '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        std::uint32_t word = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            if (c == '=') {
                // Only the last one or two characters of the text may be padding.
                if (!last || j < 2) {
                    return std::nullopt;
                }
                ++padding;
                // Padding still shifts in six zero bits, so the real bytes keep their places at
                // the top of the word.
                word <<= 6;
                continue;
            }
            const int value = Index[static_cast<unsigned char>(c)];
            // A real character after padding is refused, as in "QQ=A".
            if (value < 0 || padding > 0) {
                return std::nullopt;
            }
            word = (word << 6) | static_cast<std::uint32_t>(value);
        }
        bytes.push_back(static_cast<std::uint8_t>(word >> 16));
        // "QQ==" has two pads and yields only the byte 0x41.
        if (padding < 2) {
            bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<std::uint8_t>(word));
        }
    }
    return bytes;
}

} // namespace engine::Base64
