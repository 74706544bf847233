/*
 * Reads a stored decimal time back as the clock's floor and writes new ones; every branch of the
 * read yields a usable start, with failures told through the warning and flag instead of an error.
 */
#include "app/LatestTime.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

namespace game::app {

std::string LatestTime::Text(std::int64_t utcMs) { return std::to_string(utcMs) + "\n"; }

LatestTime::Start LatestTime::StartFor(const std::filesystem::path& folder, std::int64_t systemMs,
                                       engine::FileSystem& files) {
    const std::filesystem::path path = folder / FileName;
    const auto bytes = files.ReadAll(path);
    // A failed read alone cannot tell a missing file from a locked one; a size that can still be
    // had shows the file exists.
    if (!bytes && files.FileSize(path)) {
        // A file the game may not read (its mode, its owner) is no missing one: its time is the floor.
        return {systemMs,
                path.string() +
                    " cannot be read; it is kept as it is, and nothing is saved over it; the clock starts at the "
                    "system time",
                true};
    }
    if (!bytes) {
        return {systemMs, {}};
    }
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    std::int64_t stored = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stored);
    // The number must fill the whole text: "12x" stops at the x and is refused, as are "-5" and a
    // second line end.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || stored < 0) {
        return {systemMs, path.string() + " is damaged and was ignored; the clock starts at the system time"};
    }
    // Exactly 30 days ahead still passes; the day count in the warning is rounded down.
    if (stored > systemMs && stored - systemMs > MaxAheadMs) {
        return {systemMs, path.string() + " lies " + std::to_string((stored - systemMs) / (24 * 60 * 60 * 1000)) +
                              " days ahead of the system time and was ignored; the clock starts at the system time"};
    }
    return {std::max(stored, systemMs), {}};
}

// The stored value is not compared first, so an earlier `utcMs` replaces a later one, and the
// caller must heed `unreadable` itself.
engine::FileResult LatestTime::Record(const std::filesystem::path& folder, std::int64_t utcMs) {
    return engine::WriteFileAtomic(folder / FileName, Text(utcMs));
}

} // namespace game::app
