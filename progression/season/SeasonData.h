#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game::progression {

/// A season task's state; stored as a 32-bit integer in the record.
enum class TaskStatus : std::int32_t { NotCompleted = 0, CompletedNotGet = 1, Got = 2 };

/// The season record, stored in "season.save" as one object graph of the binary object-graph
/// format: class "Season.SeasonData" with the members below, in this order.
struct SeasonData {
    static constexpr const char* ClassName = "Season.SeasonData";
    /// Our own, the same in every file we write; a file naming another library is read all the same.
    static constexpr const char* LibraryName = "Bubble.Progression";
    /// Longer status arrays are not ours: such a file counts as absent.
    static constexpr std::size_t MaxRecords = 1024;

    std::int32_t seasonIndex = -1; ///< Int32; -1: no season begun yet
    std::int32_t bubbles = 0;      ///< Int32; the pool toward the current task
    /// Int32[] of TaskStatus values by task index; absent is written as a null.
    std::optional<std::vector<std::int32_t>> records;

    /// Entry `index`, or 0 (NotCompleted) when the array is absent, shorter, or the index negative.
    std::int32_t Item(int index) const;
    /// Creates or grows the array to `index` + 1 entries (old entries kept), then stores the value.
    /// A negative index throws std::out_of_range.
    void SetItem(int index, std::int32_t value);

    /// The file's bytes; byte-exact, so equal records give equal files.
    std::vector<std::uint8_t> Encode() const;
    /// The record of a file that is exactly such a graph; otherwise nothing, and `why` says what was wrong.
    static std::optional<SeasonData> Decode(std::span<const std::uint8_t> bytes, std::string* why = nullptr);

    bool operator==(const SeasonData&) const = default;
};

} // namespace game::progression
