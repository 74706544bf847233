/*
 * Keeps one installation profile and turns it into analytics user properties. Initialize takes the
 * record from the archive, the legacy file or plain defaults, fills the gaps, counts the UTC day
 * and only then publishes the archive in Preference. The getters, the new-install test and
 * StartAnalysis reach the record through Loaded, which gives nullptr until that point. The
 * old-user mark is kept apart from the profile, in PlayerPrefs, so it can be read and set before
 * the profile is loaded.
 */
#include "analytics/framework/UserProfile.h"

#include "analytics/framework/AnalysisLogger.h"
#include "analytics/framework/AnalysisServices.h"
#include "analytics/framework/AnalysisSetting.h"
#include "analytics/framework/NetworkWatcher.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/formats/Nrbf.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AndroidBridge.h"
#include "runtime/archives/Archives.h"
#include "runtime/core/TimeUtil.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Kelvra::Analysis::ICE {

namespace {

constexpr const char* AppPackageHelper = "com.util.kit.AppPackageHelper";
constexpr std::int64_t MsPerDay = 86'400'000;

// An absent or null key leaves the field as the caller had it. The type is checked before get,
// because nlohmann converts between number types by itself: 5.7 would quietly become 5. Here both
// 5.7 and "5" are errors for a whole-number field.
template <typename T>
void ReadKey(const nlohmann::ordered_json& json, const char* key, T& field) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) {
            throw nlohmann::json::type_error::create(302, std::string(key) + " is not a text", &*it);
        }
    } else if (!it->is_number_integer()) {
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not a whole number", &*it);
    }
    field = it->get<T>();
}

// C++ division rounds toward zero, so -1 / 86400000 would be 0, the same day as +1. Rounding down
// gives -1, which keeps the days before 1970 apart. The divisor must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

// Resets only the two day counters and the first open time; the version and package times stay.
// The -1 counts as unset in Initialize, whose tests are <= 0.
void IncidentalProperty::RestoreDefault() {
    activeDays = -1;
    lastActiveDays = -1;
    firstOpenTime = -1;
}

std::string IncidentalProperty::ToString() const {
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}, {10}: {11}, {12}: {13}", "activeDays",
                       activeDays, "lastActiveDays", lastActiveDays, "firstOpenTime", firstOpenTime,
                       "firstInstallVersion", firstInstallVersion, "firstInstallVersionCode", firstInstallVersionCode,
                       "firstInstallTime", firstInstallTime, "lastUpdateTime", lastUpdateTime);
}

// Starts from a new object, so earlier content of json is dropped and the keys stand in the order
// of these assignments.
void to_json(nlohmann::ordered_json& json, const IncidentalProperty& value) {
    json = nlohmann::ordered_json::object();
    json["activeDays"] = value.activeDays;
    json["lastActiveDays"] = value.lastActiveDays;
    json["firstOpenTime"] = value.firstOpenTime;
    json["firstInstallVersion"] = value.firstInstallVersion;
    json["firstInstallVersionCode"] = value.firstInstallVersionCode;
    json["firstInstallTime"] = value.firstInstallTime;
    json["lastUpdateTime"] = value.lastUpdateTime;
}

// The fields are assigned one by one: when a later key throws, those before it have already
// changed in value.
void from_json(const nlohmann::ordered_json& json, IncidentalProperty& value) {
    // find on anything but an object just returns end(), so without this test an array or a plain
    // number would pass as a profile with nothing but defaults.
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(302, "the profile is not an object", &json);
    }
    ReadKey(json, "activeDays", value.activeDays);
    ReadKey(json, "lastActiveDays", value.lastActiveDays);
    ReadKey(json, "firstOpenTime", value.firstOpenTime);
    ReadKey(json, "firstInstallVersion", value.firstInstallVersion);
    ReadKey(json, "firstInstallVersionCode", value.firstInstallVersionCode);
    ReadKey(json, "firstInstallTime", value.firstInstallTime);
    ReadKey(json, "lastUpdateTime", value.lastUpdateTime);
}

// Empty until Initialize has finished the record. Shared ownership keeps the archive alive for as
// long as the profile is in use.
std::shared_ptr<runtime::IJsonArchive<IncidentalProperty>> UserProfile::Preference;

// Null in two cases: no archive is published yet, or the archive holds no value. Callers have to
// test the result.
const IncidentalProperty* UserProfile::Loaded() { return Preference ? Preference->MemoryValue() : nullptr; }

void UserProfile::CallNotInitialized(std::string_view methodName) {
    engine::Console::LogWarning(fmt::format(
        "K_ANALYSIS : Method [{0}] can only be called after the analysis library is initialized!", methodName));
}

// The number getters share one pattern: the stored value as it is, or a warning and -1 when no
// record is loaded.
std::int64_t UserProfile::GetFirstInstallTime() {
    if (const auto* record = Loaded()) {
        return record->firstInstallTime;
    }
    CallNotInitialized("GetFirstInstallTime");
    return -1;
}

std::int64_t UserProfile::GetFirstOpenTime() {
    if (const auto* record = Loaded()) {
        return record->firstOpenTime;
    }
    CallNotInitialized("GetFirstOpenTime");
    return -1;
}

std::int64_t UserProfile::GetLastUpdateTime() {
    if (const auto* record = Loaded()) {
        return record->lastUpdateTime;
    }
    CallNotInitialized("GetLastUpdateTime");
    return -1;
}

std::int32_t UserProfile::GetFirstInstallVersionCode() {
    if (const auto* record = Loaded()) {
        return record->firstInstallVersionCode;
    }
    CallNotInitialized("GetFirstInstallVersionCode");
    return -1;
}

// Empty text is returned both before loading and for a profile without a version; only the warning
// tells the two apart.
std::string UserProfile::GetFirstInstallVersionName() {
    if (const auto* record = Loaded()) {
        return record->firstInstallVersion;
    }
    CallNotInitialized("GetFirstInstallVersionName");
    return {};
}

// The mark is tested first, so repeated calls cause no further write and save.
void UserProfile::MarkOldUser() {
    if (engine::PlayerPrefs::GetInt(KeyOldUser, 0) != 1) {
        engine::PlayerPrefs::SetInt(KeyOldUser, 1);
        // A failure stays pending and in SaveFailures, which the run's end reports.
        (void)engine::PlayerPrefs::Save();
    }
}

// A negative answer is stored through MarkOldUser and returned at once from then on. A positive
// one is not stored, so it is worked out again on each call and can later turn negative, for
// instance after an app update.
bool UserProfile::IsNewInstallUser() {
    if (engine::PlayerPrefs::GetInt(KeyOldUser, 0) == 1) {
        return false;
    }
    if (const auto* record = Loaded()) {
        // A record without a version does not speak against a new install.
        const bool sameVersion =
            record->firstInstallVersion.empty() || record->firstInstallVersion == engine::Application::version();
        // A negative time means unknown and passes as well. The limit itself is included: times
        // 120000 ms apart are still fresh, 120001 ms are not.
        const bool freshTimes = record->firstInstallTime < 0 || record->lastUpdateTime < 0 ||
                                std::llabs(record->firstInstallTime - record->lastUpdateTime) <= NewInstallSpanMs;
        if (sameVersion && freshTimes) {
            return true;
        }
    } else {
        // Without a loaded record the package times are asked for directly, and the version plays
        // no part.
        auto [first, last] = GetAppTimeInfo(true);
        if (std::llabs(first - last) <= NewInstallSpanMs) {
            return true;
        }
    }
    MarkOldUser();
    return false;
}

std::pair<std::int64_t, std::int64_t> UserProfile::GetAppTimeInfo(bool retrieveFirst) {
    engine::AndroidJavaClass helper(AppPackageHelper);
    // The 0 is only a filler: a caller passing false may use nothing but the second value.
    const std::int64_t first = retrieveFirst ? helper.CallStatic<std::int64_t>("getFirstInstallTime") : 0;
    const std::int64_t last = helper.CallStatic<std::int64_t>("getLastUpdateTime");
    return {first, last};
}

// Blocks on file reading, which is why Initialize runs it on the pool. The result is all or
// nothing: one missing member discards the whole record. The file itself is left alone here.
std::optional<IncidentalProperty> UserProfile::LoadOldSync(const std::filesystem::path& filePath) {
    auto bytes = engine::FileSystem::Default().ReadAll(filePath);
    if (!bytes) {
        return std::nullopt;
    }
    auto read = engine::NrbfReader().Read(*bytes);
    const engine::NrbfObject* object = read ? read.value().AsObject() : nullptr;
    if (object == nullptr || object->className != LegacyClassName) {
        // The error text is asked for only when the read failed; a readable record of another
        // class has none to quote.
        engine::Console::LogWarning(fmt::format("K_ANALYSIS : {0} is not a readable profile ({1}); a new one is made",
                                                OldVersionName, read ? "another record" : read.error().reason));
        return std::nullopt;
    }
    IncidentalProperty record;
    auto activeDays = object->Get<std::int32_t>("activeDays");
    auto lastActiveDays = object->Get<std::int64_t>("lastActiveDays");
    auto firstOpenTime = object->Get<std::int64_t>("firstOpenTime");
    auto versionCode = object->Get<std::int32_t>("firstInstallVersionCode");
    auto firstInstallTime = object->Get<std::int64_t>("firstInstallTime");
    auto lastUpdateTime = object->Get<std::int64_t>("lastUpdateTime");
    // Taken as a raw value because a null text is allowed here, while a missing member or one of
    // another type is not.
    const engine::NrbfValue* version = object->Member("firstInstallVersion");
    if (!activeDays || !lastActiveDays || !firstOpenTime || !versionCode || !firstInstallTime || !lastUpdateTime ||
        version == nullptr || (!version->IsNull() && version->AsString() == nullptr)) {
        engine::Console::LogWarning(
            fmt::format("K_ANALYSIS : {0} lacks a member of the profile; a new one is made", OldVersionName));
        return std::nullopt;
    }
    record.activeDays = *activeDays;
    record.lastActiveDays = *lastActiveDays;
    record.firstOpenTime = *firstOpenTime;
    // A null version becomes empty text, which Initialize later fills with the running version.
    record.firstInstallVersion = version->IsNull() ? std::string() : *version->AsString();
    record.firstInstallVersionCode = *versionCode;
    record.firstInstallTime = *firstInstallTime;
    record.lastUpdateTime = *lastUpdateTime;
    return record;
}

// The actions are taken by value so that they live in the coroutine frame while the worker uses
// them through runAll's reference. They must bear being run twice: if the second of three throws,
// the fallback starts again with the first.
engine::Task<void> UserProfile::RetrieveAsync(std::vector<std::function<void()>> actions) {
    auto runAll = [&actions] {
        for (const auto& action : actions) {
            if (action) {
                action();
            }
        }
    };
    std::string failure;
    try {
        // No thread attach is needed: the bridge answers on any thread.
        auto onWorker = engine::RunOnPool(runAll);
        co_await onWorker;
        // Leaves before the fallback; otherwise a successful run would be repeated.
        co_return;
    } catch (const std::exception& e) {
        // Copied out, as the exception is gone once the handler ends.
        failure = e.what();
    }
    AnalysisLogger::Instance().Log("Error occurred while retrieving user profile async.error:" + failure + ".",
                                   LogLevel::Error);
    // Outside the try, so an exception from this second run is not caught here.
    runAll();
}

engine::Task<void> UserProfile::Initialize() {
    auto archive = co_await runtime::Archives::GetArchiveAsync<runtime::IJsonArchive<IncidentalProperty>>(
        std::string(ArchiveName));
    // All work is done on this copy; the archive keeps its old value until the record is complete.
    IncidentalProperty record;
    bool changed = false;
    bool migrated = false;
    const auto legacyPath = engine::Application::persistentDataPath() / OldVersionName;
    if (const IncidentalProperty* stored = archive->MemoryValue()) {
        record = *stored;
    } else {
        std::optional<IncidentalProperty> legacy;
        if (engine::FileSystem::Default().Exists(legacyPath)) {
            // Named first: GCC 12 mishandles a lambda temporary inside a co_await expression.
            auto load = engine::RunOnPool([legacyPath] { return LoadOldSync(legacyPath); });
            legacy = co_await load;
            // Set whatever the load returned, so a file that gave no record is also removed after
            // a successful save.
            migrated = true;
        }
        record = legacy.value_or(IncidentalProperty{});
        changed = true;
    }
    // Covers the default 0 as well as a stored -1.
    if (record.firstOpenTime <= 0) {
        record.firstOpenTime = TimeUtil::TimeMilliseconds();
        changed = true;
    }
    std::vector<std::function<void()>> reads;
    // Points into this coroutine's frame. That holds because RetrieveAsync is awaited and nothing
    // here touches the record while the steps run.
    IncidentalProperty* working = &record;
    if (IsNullOrWhiteSpace(record.firstInstallVersion)) {
        record.firstInstallVersion = engine::Application::version();
        // The version code is read only together with a missing version name, so the two describe
        // the same version.
        reads.emplace_back([working] { working->firstInstallVersionCode = ApplicationExtension::GetAppVersionCode(); });
        changed = true;
    }
    if (record.firstInstallTime <= 0) {
        changed = true;
        reads.emplace_back([working] {
            auto [first, last] = GetAppTimeInfo(true);
            working->firstInstallTime = first;
            working->lastUpdateTime = last;
        });
    } else {
        // The install time is known and kept; only the update time is refreshed on each start.
        reads.emplace_back([working] { working->lastUpdateTime = GetAppTimeInfo(false).second; });
    }
    // Has to finish before the day is counted, since the test below compares the two package
    // times.
    co_await RetrieveAsync(std::move(reads));

    const std::int64_t today = DateTimes::GetNowDays();
    if (record.lastActiveDays <= 0) {
        // Counting never started. An app updated three days after its install shows a gap of
        // 259200000 ms, so the user is marked old and both counters stay as they are; otherwise
        // today becomes day one.
        if (std::llabs(record.firstInstallTime - record.lastUpdateTime) > NewInstallSpanMs) {
            MarkOldUser();
        } else {
            record.activeDays = 1;
            record.lastActiveDays = today;
            changed = true;
        }
    } else if (record.lastActiveDays != today) {
        // Adds one per day with a start, not the days passed: last day 20000, today 20003 and a
        // count of 4 give 5.
        record.activeDays += 1;
        record.lastActiveDays = today;
        changed = true;
    }

    // The working record becomes the loaded profile in memory either way; it reaches the disk only with
    // a change (the refreshed update time alone is not saved).
    archive->SetValue(record);
    // Published after SetValue, so Loaded hands out the finished record.
    Preference = archive;
    if (changed) {
        const bool saved = co_await archive->Save();
        // The legacy file goes only once the facts it held are safely in the new profile.
        if (migrated && saved) {
            // One left behind is never read again: the new profile is stored, and it is read first.
            (void)engine::FileSystem::Default().Remove(legacyPath);
        }
    }
}

// Drops the pointer only; saved files and the old-user mark remain.
void UserProfile::ResetForTests() { Preference.reset(); }

namespace {
const engine::ResetOnce resetUserProfile{"Kelvra::Analysis::ICE::UserProfile", [] { UserProfile::ResetForTests(); }};
} // namespace

// Does nothing without a loaded profile and does not try again, so Initialize has to be finished
// first.
void IncidentalCoreEventClient::StartAnalysis(IAnalysisModule& analysis) {
    const IncidentalProperty* property = UserProfile::Loaded();
    if (property == nullptr) {
        return;
    }
    // A count of 0 or less means no day was counted, and the property is then left out.
    if (property->activeDays > 0) {
        analysis.SetUserProperty("activedays", std::to_string(property->activeDays));
    }
    analysis.SetUserProperty("lib_first_open_timestamp", std::to_string(property->firstOpenTime));
    HandleInstallDaysProperty(*property, analysis);
}

// Counts full 24-hour spans since the first open, not dates: opened at 23:00, the value is still 0
// at 01:00 the next day and becomes 1 at 23:00.
void IncidentalCoreEventClient::HandleInstallDaysProperty(const IncidentalProperty& property,
                                                          IAnalysisModule& analysis) {
    std::int64_t elapsed = TimeUtil::TimeMilliseconds() - property.firstOpenTime;
    // A clock set back behind the first open would give a negative number of days; it is reported
    // as 0.
    if (elapsed < 0) {
        elapsed = 0;
    }
    analysis.SetUserProperty("installDays", std::to_string(elapsed / MsPerDay));
}

// The number changes at UTC midnight, whatever the local zone: 86399999 ms is day 0, 86400000 ms
// is day 1.
std::int64_t DateTimes::GetNowDays() { return FloorDiv(TimeUtil::TimeMilliseconds(), MsPerDay); }

} // namespace Kelvra::Analysis::ICE
