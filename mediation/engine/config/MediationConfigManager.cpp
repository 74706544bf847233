/*
 * Fetches the mediation configuration from the service, keeps the raw answer in a cache file and
 * decides when the next fetch is due. RefreshControllerFromServer builds the URL on the caller's
 * thread and sends Run to the pool; Run requests, checks and stores the answer under the write
 * lock, while GetCachedAdsConfig reads the same file under the read lock. Failures come back as
 * text in an Exchange and turn into an exception once the task resumes. The settings and the app
 * id sit behind a second mutex and must be set before the URL is built.
 */
#include "mediation/engine/config/MediationConfigManager.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"
#include "mediation/engine/config/ConfigHelpers.h"
#include "mediation/engine/config/MediationParameter.h"
#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/core/L.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace OrvanMediation {

namespace {

std::shared_mutex g_lock;
std::atomic<std::int64_t> g_lastRefreshTime{0}; ///< written by the worker, read on the main thread
// Raised before the URL is built and lowered after the worker's result is back, so it also covers
// the time the work waits in the pool.
std::atomic<bool> g_refreshing{false};
std::atomic<bool> g_abort{false};

// Separate from g_lock, which is held for a whole exchange: reading the app id or the settings
// does not wait for the network.
std::mutex g_settingsLock;
MediationServiceSettings g_settings;
std::string g_appId;

// Carries a failure as text from the worker to the awaiting task, which throws it there. With no
// error, `data` can still be empty, when the answer had none.
struct Exchange {
    std::optional<ResponseData> data;
    std::string error; ///< empty on success
};

/// Steps 4 to 9 of the refresh: on a worker, under the write lock.
Exchange Run(const std::string& url, const MediationServiceSettings& settings, const std::filesystem::path& cache) {
    std::unique_lock lock(g_lock);
    Exchange exchange;
    engine::HttpResponse response = engine::HttpClient::Get(url, settings.Http, &g_abort);
    if (!response.ok) {
        exchange.error = response.error;
        return exchange;
    }
    if (response.body.empty()) {
        exchange.error = "Response content is null";
        return exchange;
    }
    std::string why;
    // Parsed and checked before the write, so a malformed or refused answer leaves the previous
    // cache file in place.
    std::optional<Response> parsed = ParseResponse(response.body, &why);
    if (!parsed) {
        L::E("Response parse failed: " + why);
        exchange.error = "Response parse failed!";
        return exchange;
    }
    if (parsed->status != "ok") {
        exchange.error = "Error happened!errno:" + std::to_string(parsed->errno_);
        return exchange;
    }
    (void)engine::FileSystem::Default().CreateDirectories(cache.parent_path()); // the write says a failure
    // The received bytes are stored, not the parsed records, so keys that ParseResponse ignores
    // survive in the cache.
    engine::FileResult written = engine::WriteFileAtomic(cache, std::string_view(response.body));
    if (written) {
        L::D("成功刷新Mediation默认配置：" + cache.string());
    } else {
        // A failed write is only logged: the refresh still counts as a success and its data is
        // returned.
        engine::Console::LogError("Mediation cache not written: " + written.error);
    }
    // Set only on success, so after a failed refresh ShouldRefresh measures from the last good
    // one.
    g_lastRefreshTime.store(Utils::GameTime::GetTimestamps());
    exchange.data = std::move(parsed->data);
    return exchange;
}

} // namespace

// std::shared_mutex is not recursive: a thread that holds this lock must not call
// GetCachedAdsConfig, which takes it again.
std::shared_mutex& MediationConfigManager::Lock() noexcept { return g_lock; }

const MediationServiceSettings& MediationConfigManager::Settings() {
    std::lock_guard lock(g_settingsLock);
    return g_settings;
}

void MediationConfigManager::SetSettings(MediationServiceSettings settings) {
    std::lock_guard lock(g_settingsLock);
    g_settings = std::move(settings);
}

void MediationConfigManager::SetAppId(std::string appId) {
    std::lock_guard lock(g_settingsLock);
    g_appId = std::move(appId);
}

std::string MediationConfigManager::AppId() {
    std::lock_guard lock(g_settingsLock);
    return g_appId;
}

std::filesystem::path MediationConfigManager::CacheFilePath() {
    return engine::Application::persistentDataPath() / std::string(CacheFileName);
}

std::string MediationConfigManager::GetRemoteUrl() {
    std::string base = Settings().BaseAddress;
    // The path added below starts with its own slash, so trailing ones are dropped, however many
    // there are.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    MediationParameter parameter(AppId(), LanguageUtil::GetLanguageCode());
    return base + "/Api/getConfigList?" + parameter.ToGetParameters();
}

std::optional<ResponseData> MediationConfigManager::GetCachedAdsConfig() {
    std::shared_lock lock(g_lock);
    std::filesystem::path path = CacheFilePath();
    auto bytes = engine::FileSystem::Default().ReadAll(path);
    if (!bytes) {
        return std::nullopt;
    }
    std::string why;
    std::optional<Response> parsed =
        ParseResponse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
    // An empty file lands here as well, since empty text is not JSON; a missing file has already
    // returned without a log entry.
    if (!parsed) {
        // A damaged cache counts as absent: the start-up falls back to the built-in configuration
        // instead of stopping, and the next refresh replaces the file.
        engine::Console::LogError("Mediation cache " + path.string() + " ignored: " + why);
        L::E("Mediation cache ignored: " + why);
        return std::nullopt;
    }
    // The status needs no test, because Run stores only answers whose status is "ok".
    return std::move(parsed->data);
}

engine::Task<std::optional<ResponseData>> MediationConfigManager::GetCachedConfig() {
    auto work = [] { return GetCachedAdsConfig(); };
    std::optional<ResponseData> data = co_await engine::RunOnPool(std::move(work));
    co_return data;
}

engine::Task<std::optional<ResponseData>> MediationConfigManager::RefreshControllerFromServer() {
    g_refreshing.store(true);
    std::string url;
    try {
        url = GetRemoteUrl();
    } catch (const std::exception& error) {
        // Without this reset ShouldRefresh would answer false from then on, as the code that
        // normally lowers the flag is not reached.
        g_refreshing.store(false);
        L::D(std::string("开始刷新Mediation本地配置-MediationURL: ") + error.what());
        throw;
    }
    L::D("开始刷新Mediation本地配置-MediationURL: " + MediationParameter::HideIdentifiers(url));
    // The URL, settings and path are captured by value on the caller's thread, so the worker does
    // not touch the shared settings.
    auto work = [url, settings = Settings(), cache = CacheFilePath()] { return Run(url, settings, cache); };
    Exchange exchange = co_await engine::RunOnPool(std::move(work));
    g_refreshing.store(false);
    if (!exchange.error.empty()) {
        L::D("刷新Mediation默认配置失败，原因如下：" + exchange.error);
        throw std::runtime_error(exchange.error);
    }
    co_return std::move(exchange.data);
}

bool MediationConfigManager::ShouldRefresh() {
    if (g_refreshing.load()) {
        return false;
    }
    // The interval must be exceeded: with a last success at 1000000, a refresh is due at 2800001
    // but not yet at 2800000.
    return Utils::GameTime::GetTimestamps() - g_lastRefreshTime.load() > IntervalTime;
}

bool MediationConfigManager::IsRefreshing() noexcept { return g_refreshing.load(); }

std::int64_t MediationConfigManager::LastRefreshTime() noexcept { return g_lastRefreshTime.load(); }

// The flag stays up until ResetForTests lowers it.
void MediationConfigManager::AbortRefresh() noexcept { g_abort.store(true); }

void MediationConfigManager::ResetForTests() {
    SetSettings(MediationServiceSettings{});
    SetAppId("");
    g_lastRefreshTime.store(0);
    g_refreshing.store(false);
    g_abort.store(false);
}

namespace {
// The settings, app id and refresh state.
const engine::ResetOnce resetMediationConfigManager{"OrvanMediation::MediationConfigManager",
                                                    [] { MediationConfigManager::ResetForTests(); }};
} // namespace

} // namespace OrvanMediation
