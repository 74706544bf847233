#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The files whose latest write failed, so that the end of a run can say what was not saved and why.
/// Writers of the player's data report each write: a failure is kept with its reason until a later
/// write of the same file succeeds. Safe to call from any thread.
class SaveFailures {
public:
    static void Failed(const std::filesystem::path& file, std::string reason);
    static void Saved(const std::filesystem::path& file);
    /// True while the latest write of `file` failed.
    static bool Outstanding(const std::filesystem::path& file);
    /// Each file still unsaved with the reason of its latest failure, sorted by file.
    static std::vector<std::pair<std::filesystem::path, std::string>> Outstanding();
    /// Forgets everything (tests, and a new run in the same process).
    static void Clear();
};

} // namespace engine
