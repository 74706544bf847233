#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// The engine's stored preferences: typed values (int, float, text) by key, one type per key.
/// Kept in "playerprefs.json" in the persistent data folder, read on first use, written by Save().
/// Safe to call from any thread. The store follows the data folder: when persistentDataPath() changes,
/// unsaved values of the old folder are dropped and the new folder's file is read.
class PlayerPrefs {
public:
    static constexpr std::string_view FileName = "playerprefs.json";

    static void SetInt(std::string_view key, std::int32_t value);
    /// The stored int, or defaultValue when the key is missing or holds another type.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the values when they changed, crash-safely. Returns false (and logs) when the write failed;
    /// the values stay pending and the next Save tries again. The failure is also kept in SaveFailures
    /// until a later Save succeeds, so a caller with nothing to undo may leave the report to the run's end.
    [[nodiscard]] static bool Save();
    /// Forgets everything held in memory, saved or not; the next call reads the file again. For tests.
    static void Reload();
};

} // namespace engine
