#pragma once

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "mediation/engine/config/MediationConfig.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace OrvanMediation {

/// Where the mediation service is and how its exchange is limited. The shipped address reaches no host
/// on this machine: the game then plays on its cached or built-in configuration.
struct MediationServiceSettings {
    std::string BaseAddress = "https://mediation-api.invalid"; ///< scheme, host and port
    engine::HttpOptions Http;                                  ///< 30000 ms for the response
};

/// The configuration service: the refresh over HTTPS on a worker, the cache file "_cache_m" in the
/// data folder and the refresh rule. The refresh holds the write lock for its whole exchange and file
/// write; the start-up's cache read holds the read lock, so it waits for a running refresh.
class MediationConfigManager {
public:
    static constexpr std::int64_t IntervalTime = 1800000; ///< ms between two refreshes
    static constexpr std::string_view CacheFileName = "_cache_m";

    static const MediationServiceSettings& Settings();
    /// Main thread, before any refresh.
    static void SetSettings(MediationServiceSettings settings);
    /// The library's application id, parsed from its settings at start-up.
    static void SetAppId(std::string appId);
    static std::string AppId();

    static std::filesystem::path CacheFilePath();
    /// The service address with its query.
    static std::string GetRemoteUrl();

    /// Reads the cache on a worker; resumes on the caller's context.
    static engine::Task<std::optional<ResponseData>> GetCachedConfig();
    /// The read the worker runs, under the read lock. A missing file, or one that is not a well-formed
    /// answer (logged at error level), gives nothing.
    static std::optional<ResponseData> GetCachedAdsConfig();

    /// One request to the service; on success the cache is replaced byte for byte and the answer's
    /// data returned. A failure is logged and rethrown (std::runtime_error with its reason). Main thread.
    static engine::Task<std::optional<ResponseData>> RefreshControllerFromServer();
    /// Not while a refresh runs; else more than IntervalTime ms since the last success. Main thread.
    static bool ShouldRefresh();
    static bool IsRefreshing() noexcept;
    static std::int64_t LastRefreshTime() noexcept;

    /// Ends a running exchange at once (the run is ending); later refreshes fail as aborted.
    static void AbortRefresh() noexcept;

    /// Settings, app id, refresh state and abort back to the start (tests).
    static void ResetForTests();

    static std::shared_mutex& Lock() noexcept;
};

} // namespace OrvanMediation
