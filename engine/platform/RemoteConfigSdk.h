#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// The remote-config SDK stand-in. Fetched values come from one server address (GET, answered by a
/// JSON object of key -> text, number or bool; at most 1 MiB within 5 s) through the HTTP client;
/// with no address there is no fetch and the defaults serve. The last fetched and the activated
/// values and the fetch time persist in "remote_config.json" in the data folder, so a cache period
/// holds across starts. Completions run on the caller's dispatch context; the network part on a
/// thread of its own. Safe from any thread.
class RemoteConfigSdk {
public:
    static constexpr const char* FileName = "remote_config.json";
    static constexpr std::size_t MaxAnswerBytes = 1u << 20;
    static constexpr long TimeoutMs = 5000;

    enum class LastFetchStatus { Success, Failure, Pending };
    enum class FetchFailureReason { Invalid, Throttled, Error };
    /// Where a value comes from.
    enum class ValueSource { StaticValue, RemoteValue, DefaultValue };
    using Default = std::variant<std::string, std::int64_t, double, bool>;

    struct Info {
        LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
        FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
        std::int64_t throttledEndTimeMs = 0;
        std::int64_t fetchTimeMs = 0; ///< the last successful fetch, ms since 1970 UTC; 0: never
    };
    struct Value {
        std::string data;
        ValueSource source = ValueSource::StaticValue;
    };
    /// How the awaited call ended.
    enum class TaskState { Completed, Faulted, Canceled };

    /// The address asked; the override (the game's command line) wins over the configured one.
    static void SetServerUrl(std::string url);
    static void SetServerUrlOverride(std::optional<std::string> url);
    static std::string ServerUrl();

    static void SetDefaultsAsync(std::map<std::string, Default> defaults, std::function<void()> done);
    /// Fetches unless the values fetched last are younger than `cacheExpirationMs`.
    static void FetchAsync(std::int64_t cacheExpirationMs, std::function<void(TaskState)> done);
    static void ActivateAsync(std::function<void(bool activated)> done);
    static Info GetInfo();
    static Value GetValue(const std::string& key);
    static std::map<std::string, Value> AllValues();
    /// The server's answer as the texts a fetch keeps, or nothing with why it is refused.
    static std::optional<std::map<std::string, std::string>> ParseAnswer(const std::string& body, std::string& why);

    /// Tests: the next fetch ends like this instead of asking the server.
    enum class Script { Network, Throttled, Pending, Error };
    static void ScriptFetch(Script script, std::int64_t throttledEndTimeMs = 0);
    /// Tests: other limits for the next fetches (Reset restores 5 s and 1 MiB).
    static void SetLimitsForTests(long timeoutMs, std::size_t maxAnswerBytes);
    /// Tests: blocks until no fetch runs.
    static void WaitIdle();
    /// Forgets everything held in memory (tests; a new process reads the file again).
    static void Reset();
};

} // namespace engine
