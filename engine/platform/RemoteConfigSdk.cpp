#include "engine/platform/RemoteConfigSdk.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/SdkCallLog.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace engine {

namespace {

using Json = nlohmann::json;

struct State {
    std::mutex mutex;
    std::string url;
    std::optional<std::string> urlOverride;
    std::map<std::string, std::string> defaults;
    bool loaded = false;
    std::filesystem::path loadedFrom;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> activated;
    std::int64_t fetchedAtMs = 0;   ///< when `fetched` arrived; 0: nothing fetched
    std::int64_t activatedAtMs = 0; ///< the fetch `activated` came from
    RemoteConfigSdk::Info info;
    RemoteConfigSdk::Script script = RemoteConfigSdk::Script::Network;
    std::int64_t throttledEnd = 0;
    long timeoutMs = RemoteConfigSdk::TimeoutMs;
    std::size_t maxBytes = RemoteConfigSdk::MaxAnswerBytes;
    int running = 0; ///< fetches on the pool
    std::condition_variable idle;
};

State& Get() {
    // Never destroyed: a fetch on the pool may still write it while static objects are torn down at exit.
    static State* const state = new State;
    return *state;
}

std::int64_t NowMs() {
    if (Engine::HasCurrent()) {
        return Engine::Current().Wall().UtcNowMs();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Text(const RemoteConfigSdk::Default& value) {
    struct Visitor {
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            char text[32];
            auto [end, error] = std::to_chars(text, text + sizeof text, v);
            return error == std::errc() ? std::string(text, end) : std::string("0");
        }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    return std::visit(Visitor{}, value);
}

std::filesystem::path File() { return Application::persistentDataPath() / RemoteConfigSdk::FileName; }

Json ToJson(const std::map<std::string, std::string>& values) {
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        object[key] = value;
    }
    return object;
}

/// Reads a stored map; anything but an object of texts gives nothing.
std::optional<std::map<std::string, std::string>> Texts(const Json& object) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : object.items()) {
        if (!value.is_string()) {
            return std::nullopt;
        }
        values.emplace(key, value.get<std::string>());
    }
    return values;
}

/// Caller holds the lock.
void LoadLocked(State& state) {
    const auto file = File();
    if (state.loaded && state.loadedFrom == file) {
        return;
    }
    state.loaded = true;
    state.loadedFrom = file;
    state.fetched.clear();
    state.activated.clear();
    state.fetchedAtMs = state.activatedAtMs = 0;
    state.info = {};
    auto bytes = FileSystem::Default().ReadAll(file);
    if (!bytes) {
        return;
    }
    Json stored = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    auto fetched = stored.is_object() && stored.contains("fetched") ? Texts(stored["fetched"]) : std::nullopt;
    auto activated = stored.is_object() && stored.contains("activated") ? Texts(stored["activated"]) : std::nullopt;
    if (!fetched || !activated || !stored.value("fetchTimeMs", Json()).is_number_integer() ||
        !stored.value("activatedFetchTimeMs", Json()).is_number_integer()) {
        Console::LogWarning("remote config: the stored values do not read; they are dropped");
        return;
    }
    state.fetched = std::move(*fetched);
    state.activated = std::move(*activated);
    state.fetchedAtMs = stored["fetchTimeMs"].get<std::int64_t>();
    state.activatedAtMs = stored["activatedFetchTimeMs"].get<std::int64_t>();
    state.info.fetchTimeMs = state.fetchedAtMs;
}

/// Caller holds the lock.
void SaveLocked(const State& state) {
    Json stored = {{"fetchTimeMs", state.fetchedAtMs},
                   {"activatedFetchTimeMs", state.activatedAtMs},
                   {"fetched", ToJson(state.fetched)},
                   {"activated", ToJson(state.activated)}};
    (void)FileSystem::Default().CreateDirectories(state.loadedFrom.parent_path()); // the write says a failure
    if (auto result = WriteFileAtomic(state.loadedFrom, stored.dump()); !result) {
        Console::LogWarning("remote config: the fetched values could not be stored: " + result.error);
    }
}

/// The server's answer as texts, or why it is refused.
std::optional<std::map<std::string, std::string>> ReadAnswer(const std::string& body, std::string& why) {
    Json answer = Json::parse(body, nullptr, false);
    if (answer.is_discarded()) {
        why = "the answer is not JSON";
        return std::nullopt;
    }
    if (!answer.is_object()) {
        why = "the answer is not an object";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : answer.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (value.is_boolean()) {
            values.emplace(key, value.get<bool>() ? "true" : "false");
        } else if (value.is_number_integer()) {
            values.emplace(key, value.dump());
        } else if (value.is_number_float()) {
            values.emplace(key, Text(value.get<double>()));
        } else {
            why = "the value of \"" + key + "\" is not a text, number or bool";
            return std::nullopt;
        }
    }
    return values;
}

void Complete(DispatchContext* context, std::function<void()> done) {
    if (context != nullptr && context != DispatchContext::Current()) {
        context->Post(std::move(done));
    } else {
        done();
    }
}

/// One fetch on the pool: the answer's values are kept (and saved) or the held ones stay, the
/// completion is posted to `context`, and the running count drops.
void FetchOnPool(const std::string& url, DispatchContext* context,
                 const std::function<void(RemoteConfigSdk::TaskState)>& done, std::int64_t cacheExpirationMs,
                 long timeoutMs, std::size_t maxBytes) {
    using TaskState = RemoteConfigSdk::TaskState;
    using LastFetchStatus = RemoteConfigSdk::LastFetchStatus;
    using FetchFailureReason = RemoteConfigSdk::FetchFailureReason;
    HttpOptions options;
    options.timeoutMs = timeoutMs;
    options.connectTimeoutMs = timeoutMs;
    options.maxBodyBytes = maxBytes;
    HttpResponse response = HttpClient::Get(url, options);
    std::string why = response.ok
                          ? std::string()
                          : (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error);
    std::optional<std::map<std::string, std::string>> values;
    if (response.ok) {
        values = ReadAnswer(response.body, why);
    }
    State& s = Get();
    {
        std::lock_guard inner(s.mutex);
        if (values) {
            s.fetched = std::move(*values);
            s.fetchedAtMs = NowMs();
            s.info.fetchTimeMs = s.fetchedAtMs;
            s.info.lastFetchStatus = LastFetchStatus::Success;
            SaveLocked(s);
        } else {
            s.info.lastFetchStatus = LastFetchStatus::Failure;
            s.info.lastFetchFailureReason = FetchFailureReason::Error;
        }
    }
    if (!values) {
        Console::LogWarning("remote config: the fetch failed (" + why + "); the values held stay");
    }
    SdkCallLog::Record("remoteConfig", "fetch",
                       {{"cacheExpirationMs", cacheExpirationMs}, {"result", values ? "fetched" : "failed"}});
    const TaskState ended = values ? TaskState::Completed : TaskState::Faulted;
    Complete(context, [done, ended] { done(ended); });
    {
        std::lock_guard inner(s.mutex);
        --s.running;
    }
    s.idle.notify_all();
}

} // namespace

void RemoteConfigSdk::SetServerUrl(std::string url) {
    std::lock_guard lock(Get().mutex);
    Get().url = std::move(url);
}

void RemoteConfigSdk::SetServerUrlOverride(std::optional<std::string> url) {
    std::lock_guard lock(Get().mutex);
    Get().urlOverride = std::move(url);
}

std::string RemoteConfigSdk::ServerUrl() {
    std::lock_guard lock(Get().mutex);
    return Get().urlOverride.value_or(Get().url);
}

void RemoteConfigSdk::SetDefaultsAsync(std::map<std::string, Default> defaults, std::function<void()> done) {
    {
        std::lock_guard lock(Get().mutex);
        Get().defaults.clear();
        for (const auto& [key, value] : defaults) {
            Get().defaults.emplace(key, Text(value));
        }
    }
    SdkCallLog::Record("remoteConfig", "setDefaults", {{"count", defaults.size()}});
    Complete(DispatchContext::Current(), std::move(done));
}

void RemoteConfigSdk::FetchAsync(std::int64_t cacheExpirationMs, std::function<void(TaskState)> done) {
    State& state = Get();
    DispatchContext* context = DispatchContext::Current();
    std::string url;
    std::optional<TaskState> now;
    std::string logged;
    long timeoutMs = TimeoutMs;
    std::size_t maxBytes = MaxAnswerBytes;
    {
        // Decided under the lock, completed after it: the completion reads the state again.
        std::lock_guard lock(state.mutex);
        LoadLocked(state);
        switch (state.script) {
        case Script::Network: break;
        case Script::Throttled:
            state.info.lastFetchStatus = LastFetchStatus::Failure;
            state.info.lastFetchFailureReason = FetchFailureReason::Throttled;
            state.info.throttledEndTimeMs = state.throttledEnd;
            now = TaskState::Faulted;
            break;
        case Script::Pending:
            state.info.lastFetchStatus = LastFetchStatus::Pending;
            now = TaskState::Completed;
            break;
        case Script::Error:
            state.info.lastFetchStatus = LastFetchStatus::Failure;
            state.info.lastFetchFailureReason = FetchFailureReason::Error;
            now = TaskState::Faulted;
            break;
        }
        if (!now && state.fetchedAtMs > 0 && NowMs() - state.fetchedAtMs < cacheExpirationMs) {
            // Young enough: the cached fetch serves, no request.
            state.info.lastFetchStatus = LastFetchStatus::Success;
            now = TaskState::Completed;
            logged = "cached";
        }
        url = state.urlOverride.value_or(state.url);
        if (!now && url.empty()) {
            state.info.lastFetchStatus = LastFetchStatus::Failure;
            state.info.lastFetchFailureReason = FetchFailureReason::Error;
            now = TaskState::Faulted;
            logged = "no server";
        }
        if (!now) {
            ++state.running;
        }
        timeoutMs = state.timeoutMs;
        maxBytes = state.maxBytes;
    }
    if (now) {
        if (!logged.empty()) {
            SdkCallLog::Record("remoteConfig", "fetch", {{"cacheExpirationMs", cacheExpirationMs}, {"result", logged}});
        }
        Complete(context, [done, ended = *now] { done(ended); });
        return;
    }
    // On the pool, so the game's shutdown (which waits for the pool) waits for it too.
    ThreadPool::Shared().Enqueue([url, context, done, cacheExpirationMs, timeoutMs, maxBytes] {
        FetchOnPool(url, context, done, cacheExpirationMs, timeoutMs, maxBytes);
    });
}

void RemoteConfigSdk::ActivateAsync(std::function<void(bool)> done) {
    bool activated = false;
    {
        std::lock_guard lock(Get().mutex);
        State& state = Get();
        LoadLocked(state);
        if (state.fetchedAtMs > state.activatedAtMs) {
            state.activated = state.fetched;
            state.activatedAtMs = state.fetchedAtMs;
            SaveLocked(state);
            activated = true;
        }
    }
    SdkCallLog::Record("remoteConfig", "activate", {{"activated", activated}});
    Complete(DispatchContext::Current(), [done, activated] { done(activated); });
}

RemoteConfigSdk::Info RemoteConfigSdk::GetInfo() {
    std::lock_guard lock(Get().mutex);
    LoadLocked(Get());
    return Get().info;
}

RemoteConfigSdk::Value RemoteConfigSdk::GetValue(const std::string& key) {
    std::lock_guard lock(Get().mutex);
    State& state = Get();
    LoadLocked(state);
    if (auto it = state.activated.find(key); it != state.activated.end()) {
        return {it->second, ValueSource::RemoteValue};
    }
    if (auto it = state.defaults.find(key); it != state.defaults.end()) {
        return {it->second, ValueSource::DefaultValue};
    }
    return {};
}

std::optional<std::map<std::string, std::string>> RemoteConfigSdk::ParseAnswer(const std::string& body,
                                                                               std::string& why) {
    return ReadAnswer(body, why);
}

std::map<std::string, RemoteConfigSdk::Value> RemoteConfigSdk::AllValues() {
    std::lock_guard lock(Get().mutex);
    State& state = Get();
    LoadLocked(state);
    std::map<std::string, Value> all;
    for (const auto& [key, value] : state.defaults) {
        all[key] = {value, ValueSource::DefaultValue};
    }
    for (const auto& [key, value] : state.activated) {
        all[key] = {value, ValueSource::RemoteValue};
    }
    return all;
}

void RemoteConfigSdk::ScriptFetch(Script script, std::int64_t throttledEndTimeMs) {
    std::lock_guard lock(Get().mutex);
    Get().script = script;
    Get().throttledEnd = throttledEndTimeMs;
}

void RemoteConfigSdk::SetLimitsForTests(long timeoutMs, std::size_t maxAnswerBytes) {
    std::lock_guard lock(Get().mutex);
    Get().timeoutMs = timeoutMs;
    Get().maxBytes = maxAnswerBytes;
}

void RemoteConfigSdk::WaitIdle() {
    std::unique_lock lock(Get().mutex);
    Get().idle.wait(lock, [] { return Get().running == 0; });
}

void RemoteConfigSdk::Reset() {
    WaitIdle();
    std::lock_guard lock(Get().mutex);
    State& state = Get();
    state.url.clear();
    state.urlOverride.reset();
    state.defaults.clear();
    state.loaded = false;
    state.fetched.clear();
    state.activated.clear();
    state.fetchedAtMs = state.activatedAtMs = 0;
    state.info = {};
    state.script = Script::Network;
    state.throttledEnd = 0;
    state.timeoutMs = TimeoutMs;
    state.maxBytes = MaxAnswerBytes;
}

} // namespace engine
