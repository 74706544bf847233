#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace game {

/// The progress record of one won level; its index in SavesArchive is the level number.
///
/// Byte form (17 bytes, little-endian, float in IEEE 754 single precision):
///   0  u8   stars: bit 0 = star0, bit 1 = star1, bits 2-7 zero
///   1  i32  scores
///   5  i64  startTime, ms since 1970-01-01 UTC
///   13 f32  costTime, seconds
class LevelMeta {
public:
    static constexpr int SizeOfBytes = 17;

    LevelMeta() = default;
    /// Bits 0 and 1 of `star` become star0 and star1.
    LevelMeta(std::uint8_t star, std::int32_t scores, std::int64_t startTime, float costTime) noexcept;
    /// Reads the 17 bytes at `startIndex` (the record, not its length prefix). All fields stay zero
    /// when `data` has 16 bytes or fewer, `startIndex` is negative or lies beyond the end; a record
    /// that starts inside `data` but does not fit raises std::out_of_range (nothing past the end is read).
    LevelMeta(std::span<const std::uint8_t> data, std::int64_t startIndex);

    std::array<std::uint8_t, SizeOfBytes> GetBytes() const noexcept;

    /// 0-3.
    int Star() const noexcept { return (star0 ? 1 : 0) + (star1 ? 2 : 0); }
    std::int32_t Scores() const noexcept { return scores; }
    std::int64_t StartedTime() const noexcept { return startTime; }
    float CostTime() const noexcept { return costTime; }

    friend bool operator==(const LevelMeta&, const LevelMeta&) = default;

    bool star0 = false;
    bool star1 = false;
    std::int32_t scores = 0;
    std::int64_t startTime = 0;
    float costTime = 0;
};

} // namespace game
