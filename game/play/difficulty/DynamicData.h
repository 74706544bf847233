#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game::play {

/// One level's entry of the dynamic difficulty's record.
struct DynamicDifficultyLevel {
    std::int32_t failed_conn = 0; ///< groups to remove from the level
    bool operator==(const DynamicDifficultyLevel&) const = default;
};

/// The per-level record, one entry per catalogue level (index = level index), stored in
/// "_dda_level.save" as the object graph of a `DynamicDifficultyAdjust.DynamicData` whose member
/// `levels` is the runtime's generic list (item array of the list's capacity, nulls past the
/// count, then the count and the list's modification counter).
struct DynamicData {
    static constexpr std::string_view ClassName = "DynamicDifficultyAdjust.DynamicData";
    static constexpr std::string_view LevelClassName = "DynamicDifficultyAdjust.DynamicDifficultyLevel";
    static constexpr std::string_view LibraryName = "Assembly-CSharp";
    /// More entries than this is not a record of this game.
    static constexpr std::size_t MaxEntries = 1u << 20;

    std::vector<DynamicDifficultyLevel> levels;
    std::int32_t capacity = 0; ///< the list's capacity, kept so a rewrite gives the same bytes
    std::int32_t version = 0;  ///< the list's modification counter

    int Count() const noexcept { return static_cast<int>(levels.size()); }
    /// A list of `size` zero entries, as a list made for that many and filled.
    static DynamicData Generate(int size);
    /// Appends `size` zero entries, growing the capacity as the runtime's list does.
    void Supply(int size);

    /// The stream's bytes; empty on a writer failure.
    std::vector<std::uint8_t> Encode() const;
    /// The record the bytes hold, or nothing when they are not exactly that layout (the reason
    /// goes to `why`). Types are matched by name only, never created from the stream.
    static std::optional<DynamicData> Decode(std::span<const std::uint8_t> bytes, std::string* why = nullptr);

    /// "dda_config.save": the tuning text as a string root.
    static std::vector<std::uint8_t> EncodeText(std::string_view text);
    static std::optional<std::string> DecodeText(std::span<const std::uint8_t> bytes);
};

} // namespace game::play
