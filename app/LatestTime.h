#pragma once

#include "engine/io/Files.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace game::app {

/// The latest time a data folder has recorded, kept in one small file of its own. The headless wall
/// clock runs ahead of real time with the frames, so a run that started at the system time would
/// stamp its records earlier than the run before it; it starts from this floor instead.
class LatestTime {
public:
    static constexpr const char* FileName = "latest_time.txt";
    /// A stored time further ahead of the system time than this is taken for a damaged file.
    static constexpr std::int64_t MaxAheadMs = 30LL * 24 * 60 * 60 * 1000;

    struct Start {
        std::int64_t utcMs = 0;
        std::string warning; ///< one line when the file was damaged, too far ahead or unreadable; empty otherwise
        /// The file is there but cannot be read: it may hold a later time, so nothing is recorded over it.
        bool unreadable = false;
    };

    /// Where the clock starts: the later of `systemMs` and the folder's latest time. A missing
    /// file is the system time; a damaged one or one too far ahead is ignored, with a warning; one
    /// that cannot be read is the system time too, with a warning, and is kept.
    static Start StartFor(const std::filesystem::path& folder, std::int64_t systemMs,
                          engine::FileSystem& files = engine::FileSystem::Default());
    /// Records `utcMs` as the folder's latest time, crash-safely (the old value or the new one).
    static engine::FileResult Record(const std::filesystem::path& folder, std::int64_t utcMs);
    /// What the file holds: the decimal milliseconds and a line end.
    static std::string Text(std::int64_t utcMs);
};

} // namespace game::app
