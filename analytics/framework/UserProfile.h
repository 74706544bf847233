#pragma once

#include "engine/core/Task.h"
#include "runtime/archives/ArchiveTypes.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelvra {
class IAnalysisModule;
}

namespace Kelvra::Analysis::ICE {

/// The saved installation profile ("analysis_user_profile"; keys in this order).
struct IncidentalProperty {
    std::int32_t activeDays = 0;     ///< distinct UTC days with a start, counted from a new install's first
    std::int64_t lastActiveDays = 0; ///< day number of the last counted day; <= 0: counting never started
    std::int64_t firstOpenTime = 0;  ///< ms since 1970 UTC
    std::string firstInstallVersion; ///< empty: none
    std::int32_t firstInstallVersionCode = 0;
    std::int64_t firstInstallTime = 0; ///< the package's, ms since 1970 UTC
    std::int64_t lastUpdateTime = 0;   ///< the package's, ms since 1970 UTC

    void RestoreDefault();
    std::string ToString() const;
    bool operator==(const IncidentalProperty&) const = default;
};

void to_json(nlohmann::ordered_json& json, const IncidentalProperty& value);
/// Missing keys keep their defaults; a key of another type is an error.
void from_json(const nlohmann::ordered_json& json, IncidentalProperty& value);

/// Loads, completes, migrates and saves the profile, and answers the new-install test. Main thread.
class UserProfile {
public:
    static constexpr std::string_view ArchiveName = "analysis_user_profile";
    static constexpr std::string_view OldVersionName = "incidental.save";
    static constexpr std::string_view KeyOldUser = "keyUser";
    static constexpr const char* LegacyClassName = "Kelvra.Analysis.ICE.IncidentalProperty";
    /// Install and update times further apart than this mean the installation predates the profile.
    static constexpr std::int64_t NewInstallSpanMs = 120000;

    /// Loads (or migrates, or creates) the profile, reads the package facts on a worker, counts the day
    /// and saves when something changed.
    static engine::Task<void> Initialize();

    static std::int64_t GetFirstInstallTime();
    static std::int64_t GetFirstOpenTime();
    static std::int64_t GetLastUpdateTime();
    static std::int32_t GetFirstInstallVersionCode();
    static std::string GetFirstInstallVersionName();
    static bool IsNewInstallUser();
    static void MarkOldUser();
    /// The loaded record, or nullptr before Initialize has loaded it.
    static const IncidentalProperty* Loaded();

    /// (first-install time or 0 when not asked, last-update time), from the Android package helper.
    static std::pair<std::int64_t, std::int64_t> GetAppTimeInfo(bool retrieveFirst);
    /// The legacy record, or nothing when the file is missing, unreadable or of another class.
    static std::optional<IncidentalProperty> LoadOldSync(const std::filesystem::path& filePath);
    /// Runs the steps on a worker; when that fails, logs and runs them all again here.
    static engine::Task<void> RetrieveAsync(std::vector<std::function<void()>> actions);

    /// Forgets the loaded profile (tests).
    static void ResetForTests();

private:
    static void CallNotInitialized(std::string_view methodName);

    static std::shared_ptr<runtime::IJsonArchive<IncidentalProperty>> Preference;
};

/// Sets the profile's user properties when the analytics module starts.
class IncidentalCoreEventClient {
public:
    static void StartAnalysis(IAnalysisModule& analysis);
    static void HandleInstallDaysProperty(const IncidentalProperty& property, IAnalysisModule& analysis);
};

class DateTimes {
public:
    /// Whole days from 1970-01-01 to today's UTC date.
    static std::int64_t GetNowDays();
};

} // namespace Kelvra::Analysis::ICE
