#pragma once

#include "engine/formats/Nrbf.h"
#include "game/foundation/levels/LevelMeta.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace game {

/// One level of a legacy part file (class "__IO__.__LevelMeta").
struct LegacyLevelMeta {
    std::int32_t level = 0; ///< not used: the position in the scan gives the level
    std::int32_t star = 0;  ///< 0-3
    std::int64_t startTime = 0;
    float costTime = 0;
    std::int32_t scores = 0;

    /// Star bits 0 and 1 from `star`; `level` is dropped.
    LevelMeta ToLevelMeta() const noexcept;

    friend bool operator==(const LegacyLevelMeta&, const LegacyLevelMeta&) = default;
};

/// The root object of a legacy "_part{0}.save" file (class "__IO__.GamePart"): a hundred levels.
///
/// The file is an [MS-NRBF] stream. It is read by allow-list: the root must be a GamePart whose
/// members are exactly `part` (Int32) and `metas` (an array of __LevelMeta or null), and every
/// element a __LevelMeta with exactly `level`, `star`, `scores` (Int32), `startTime` (Int64) and
/// `costTime` (Single), or null. Members are matched by name and type; the library names are not
/// checked. Nothing else is accepted, no type is made from a name in the stream, and the reader's
/// limits bound every length, count and nesting.
struct GamePart {
    static constexpr std::string_view ClassName = "__IO__.GamePart";
    static constexpr std::string_view MetaClassName = "__IO__.__LevelMeta";
    /// The library the game's classes were written from.
    static constexpr std::string_view LibraryName = "Assembly-CSharp";
    /// Far above any legacy file (a hundred levels take about 6 KiB).
    static constexpr std::size_t MaxFileBytes = 1u << 20;

    std::int32_t part = 0;
    /// Nothing for a null array; a null element is nothing.
    std::optional<std::vector<std::optional<LegacyLevelMeta>>> metas;

    /// Reads a legacy file; the error says what was rejected and where.
    static engine::NrbfResult<GamePart> Read(std::span<const std::uint8_t> bytes);
    /// The stream the legacy store writes.
    engine::NrbfResult<std::vector<std::uint8_t>> GetBytes() const;

    friend bool operator==(const GamePart&, const GamePart&) = default;
};

} // namespace game
