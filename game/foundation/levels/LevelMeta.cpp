/*
 * Converts a level record to and from its fixed 17-byte form. Values are put together byte by byte
 * with shifts, so the form does not depend on the machine's byte order or alignment. The reading
 * constructor and GetBytes must keep the same offsets: 0, 1, 5 and 13.
 */
#include "game/foundation/levels/LevelMeta.h"

#include <bit>
#include <stdexcept>

namespace game {

namespace {

// Lowest byte first: the bytes 44 and 1 give 44 + 256 = 300. Nothing is checked here, so the
// caller must make sure the range lies inside data and size is at most 8.
std::uint64_t ReadLittle(std::span<const std::uint8_t> data, std::size_t offset, std::size_t size) noexcept {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= std::uint64_t{data[offset + i]} << (8 * i);
    }
    return value;
}

void WriteLittle(std::uint8_t* out, std::uint64_t value, std::size_t size) noexcept {
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

LevelMeta::LevelMeta(std::uint8_t star, std::int32_t scores, std::int64_t startTime, float costTime) noexcept
    : star0((star & 1) != 0), star1((star & 2) != 0), scores(scores), startTime(startTime), costTime(costTime) {}

LevelMeta::LevelMeta(std::span<const std::uint8_t> data, std::int64_t startIndex) {
    const auto length = static_cast<std::int64_t>(data.size());
    if (length <= SizeOfBytes - 1 || startIndex < 0 || startIndex >= length) {
        return;
    }
    // With 20 bytes, a start of 3 leaves 17 and fits, 4 leaves 16 and throws, and 20 has already
    // returned with zero fields.
    if (length - startIndex < SizeOfBytes) {
        throw std::out_of_range("the level record at " + std::to_string(startIndex) + " runs past the end of " +
                                std::to_string(length) + " bytes");
    }
    const auto at = static_cast<std::size_t>(startIndex);
    const std::uint8_t star = data[at];
    star0 = (star & 1) != 0;
    star1 = (star & 2) != 0;
    scores = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittle(data, at + 1, 4)));
    startTime = static_cast<std::int64_t>(ReadLittle(data, at + 5, 8));
    costTime = std::bit_cast<float>(static_cast<std::uint32_t>(ReadLittle(data, at + 13, 4)));
}

std::array<std::uint8_t, LevelMeta::SizeOfBytes> LevelMeta::GetBytes() const noexcept {
    std::array<std::uint8_t, SizeOfBytes> bytes{};
    bytes[0] = static_cast<std::uint8_t>((star0 ? 1 : 0) | (star1 ? 2 : 0));
    WriteLittle(&bytes[1], static_cast<std::uint32_t>(scores), 4);
    WriteLittle(&bytes[5], static_cast<std::uint64_t>(startTime), 8);
    WriteLittle(&bytes[13], std::bit_cast<std::uint32_t>(costTime), 4);
    return bytes;
}

} // namespace game
