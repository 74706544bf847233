/*
 * Exercises remote config from settings to typed values, for the debug source, which serves the
 * configured defaults, and the remote source, which fetches over HTTP. A test writes settings with
 * Config or WithServer, calls Launch to build a container with the module, then waits for the
 * fetch by draining the main queue. Fetch outcomes are scripted in the SDK or come from a real
 * loopback server. SDK, Firebase and container state is static and outlives a single launch, so
 * tests that launch repeatedly reset it in between.
 */
#include "analytics/framework/AnalyticsFixture.h"
#include "analytics/framework/RemoteConfigModule.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/platform/RemoteConfigSdk.h"
#include "runtime/services/FirebaseUtil.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <clocale>
#include <condition_variable>
#include <thread>

using namespace analytics_test;
using Kelvra::RemoteConfig::FetchResult;
using Kelvra::RemoteConfig::RemoteSource;
using Kelvra::RemoteConfig::ValueSource;

namespace {

/// A loopback server on an ephemeral port of 127.0.0.1, started and stopped by the test. A held
/// answer waits (bounded) until the test releases it.
class LoopbackServer {
public:
    LoopbackServer() {
        // Runs on a server thread, so the answer fields are read under the mutex. The hit is
        // counted before the lock, which means a held request already shows in Hits().
        m_server.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
            ++m_hits;
            std::unique_lock lock(m_mutex);
            // Returns at once when nothing is held. While waiting it gives up the mutex, so Answer
            // and Release can still take it.
            m_released.wait_for(lock, std::chrono::seconds(10), [this] { return !m_hold; });
            response.status = m_status;
            if (m_truncate) {
                // Promises more bytes than it sends, then closes.
                const std::string body = m_body;
                // For the 22-byte body {"step_level_max": 12} the header promises 122 bytes. The
                // first call writes the 22, and the next has a nonzero offset and returns false,
                // which ends the response early. The body is captured by copy because the provider
                // runs after this handler has returned and dropped the lock.
                response.set_content_provider(body.size() + 100, "application/json",
                                              [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                                  if (offset == 0) {
                                                      sink.write(body.data(), body.size());
                                                      return true;
                                                  }
                                                  return false;
                                              });
                return;
            }
            response.set_content(m_body, "application/json");
        });
        // Binding before the thread starts means the port is known when the constructor returns,
        // so Url() can be used immediately.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~LoopbackServer() {
        // Frees a held handler first, so that stopping does not have to wait out its time limit.
        // stop() then ends the listen loop and lets the join return; destroying a thread that is
        // still joinable would terminate the program.
        Release();
        m_server.stop();
        m_thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/config"; }
    // Sets the three fields under one lock, so a request sees one whole answer and never a mix of
    // two. It can be called again while the server runs.
    void Answer(std::string body, int status = 200, bool truncate = false) {
        std::lock_guard lock(m_mutex);
        m_body = std::move(body);
        m_status = status;
        m_truncate = truncate;
    }
    void Hold() {
        std::lock_guard lock(m_mutex);
        m_hold = true;
    }
    void Release() {
        {
            std::lock_guard lock(m_mutex);
            m_hold = false;
        }
        // Notifies after the lock is released, so the woken handler can take the mutex straight
        // away.
        m_released.notify_all();
    }
    int Hits() const { return m_hits; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::string m_body = "{}";
    int m_status = 200;
    bool m_truncate = false;
    bool m_hold = false;
    // Atomic because server threads increment it while the test thread reads it without the mutex.
    std::atomic<int> m_hits{0};
};

struct RemoteConfigTest : AnalyticsTest {
    RemoteConfigTest() {
        engine::AnalyticsBackend::Reset();
        Kelvra::FirebaseUtil::Instance().Reset();
        engine::RemoteConfigSdk::Reset();
        // One default for each value type from 0 to 3: string, integer, double and bool. A test
        // that needs other settings replaces them before it calls Launch.
        Config(R"({"LogLevel": -1, "Debug": true, "FirebaseSetting": {"LogLevel": -1}, "ConfigList": [
            {"Key": "config_test_string", "LocalValueString": "Hello RemoteConfig!", "ValueType": 0},
            {"Key": "step_level_max", "LocalValueLong": 3, "ValueType": 1},
            {"Key": "ratio", "LocalValueDouble": 0.5, "ValueType": 2},
            {"Key": "flag", "LocalValueBool": true, "ValueType": 3}]})");
    }
    ~RemoteConfigTest() override {
        // Waits for a running fetch to end before the container and the SDK state it may still use
        // are reset.
        engine::RemoteConfigSdk::WaitIdle();
        Kelvra::K::Reset(Kelvra::KTypeTable());
        Flush();
        engine::RemoteConfigSdk::Reset();
        Kelvra::FirebaseUtil::Instance().Reset();
    }
    void Config(std::string json) { engine::Resources::Override("Settings/RemoteConfigSetting", std::move(json)); }
    // Replaces the whole settings text, so the debug flag and the other defaults are gone. Only
    // step_level_max remains, with the local value 3 that the failure cases fall back to.
    void WithServer(const std::string& url) {
        Config(R"({"LogLevel": -1, "FirebaseSetting": {"LogLevel": -1, "ServerUrl": ")" + url + R"("},
                   "ConfigList": [{"Key": "step_level_max", "LocalValueLong": 3, "ValueType": 1}]})");
    }

    Kelvra::IRemoteConfig& Launch() {
        // Each launch swaps in a new container, so callers take the returned reference again after
        // every reset and drop the old one.
        Kelvra::K::Reset(Kelvra::KTypeTable()
                             .AddSetting<Kelvra::RemoteConfig::RemoteConfigSetting>()
                             .AddModule<Kelvra::RemoteConfig::Module::RemoteConfigModule, Kelvra::IRemoteConfig>());
        auto* remote = Kelvra::K::Resolve<Kelvra::IRemoteConfig>();
        EXPECT_NE(remote, nullptr);
        return *remote;
    }
    /// The remote source's result, waiting (bounded) for the fetch.
    FetchResult Fetched(Kelvra::IRemoteConfig& remote) {
        auto operation = remote.GetFetchResultAsync(RemoteSource::Remote);
        // The completion arrives through the main queue, so the queue has to be drained while
        // waiting. If the wait runs out, the expectation fails and Failure is returned without
        // reading an undecided result.
        EXPECT_TRUE(engine.MainQueue().DrainUntil([&] { return operation->IsCompleted(); }));
        return operation->IsCompleted() ? operation->GetResult() : FetchResult::Failure;
    }
    std::string Text(Kelvra::IRemoteConfig& remote, const char* key, RemoteSource source = RemoteSource::Remote) {
        return remote.GetValue(key, source)->StringValue();
    }
};

} // namespace

TEST_F(RemoteConfigTest, TheDebugSourceServesTheDefaultListInTheInvariantForm) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    // The comma locale, where installed, is active only during Launch. The ratio must still read
    // "0.5" and not "0,5" afterwards.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    auto& remote = Launch();
    std::setlocale(LC_NUMERIC, saved.c_str());
    auto operation = remote.GetFetchResultAsync(RemoteSource::Debug);
    ASSERT_TRUE(operation->IsCompleted());
    EXPECT_EQ(operation->GetResult(), FetchResult::Success);

    auto greeting = remote.GetValue("config_test_string", RemoteSource::Debug);
    EXPECT_EQ(greeting->Source(), ValueSource::Local);
    EXPECT_EQ(greeting->StringValue(), "Hello RemoteConfig!");
    // Text that is no number makes LongValue throw, while TryLong gives an empty result for the
    // same value.
    EXPECT_THROW(greeting->LongValue(), Kelvra::RemoteConfig::FormatError);
    EXPECT_FALSE(greeting->TryLong());
    EXPECT_EQ(remote.GetValue("step_level_max", RemoteSource::Debug)->LongValue(), 3);
    EXPECT_EQ(Text(remote, "ratio", RemoteSource::Debug), "0.5");
    EXPECT_EQ(remote.GetValue("ratio", RemoteSource::Debug)->DoubleValue(), 0.5);
    EXPECT_EQ(Text(remote, "flag", RemoteSource::Debug), "True");
    // An unknown key still yields a value object. Its source is None, its text is empty and its
    // Try calls give nothing, so callers test the source and not the pointer.
    auto missing = remote.GetValue("missing", RemoteSource::Debug);
    EXPECT_EQ(missing->Source(), ValueSource::None);
    EXPECT_EQ(missing->StringValue(), "");
    EXPECT_FALSE(missing->TryDouble());
}

TEST_F(RemoteConfigTest, AnUnservedSourceRaisesAndAModuleNotStartedAnswersFailure) {
    Config(R"({"Debug": false})");
    auto& remote = Launch();
    try {
        remote.GetValue("x", RemoteSource::Debug);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message says that the Debug source is not enabled.
        EXPECT_STREQ(e.what(), "[RemoteSource]Debug 没有启用");
    }
    EXPECT_THROW(remote.GetFetchResultAsync(RemoteSource::Debug), std::runtime_error);

    // Built outside the container and never started. Unlike the disabled source above it does not
    // throw: the operation is already completed with Failure, values have source None, and an
    // error says the module has not been initialized.
    Kelvra::RemoteConfig::Module::RemoteConfigModule notStarted;
    auto result = notStarted.GetFetchResultAsync(RemoteSource::Remote);
    ASSERT_TRUE(result->IsCompleted());
    EXPECT_EQ(result->GetResult(), FetchResult::Failure);
    EXPECT_EQ(notStarted.GetValue("x", RemoteSource::Remote)->Source(), ValueSource::None);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "IRemoteConfigModule 尚未初始化成功"));
}

TEST_F(RemoteConfigTest, WithoutAServerTheDefaultsServeAsLocal) {
    Config(
        R"({"FirebaseSetting": {"ServerUrl": ""}, "ConfigList": [{"Key": "step_level_max", "LocalValueLong": 3, "ValueType": 1}]})");
    auto& remote = Launch();
    EXPECT_EQ(Fetched(remote), FetchResult::Failure);
    auto value = remote.GetValue("step_level_max", RemoteSource::Remote);
    EXPECT_EQ(value->Source(), ValueSource::Local);
    EXPECT_EQ(value->TryLong(), 3);
    // This key was in the fixture's list but not in the one set above, so it has no default to
    // fall back on.
    EXPECT_EQ(remote.GetValue("config_test_string", RemoteSource::Remote)->Source(), ValueSource::None);
}

TEST_F(RemoteConfigTest, TheFetchStatusDecidesTheResultOnce) {
    struct Case {
        engine::RemoteConfigSdk::Script script;
        FetchResult result;
        const char* line;
    };
    const Case cases[] = {
        {engine::RemoteConfigSdk::Script::Throttled, FetchResult::Failure, "Fetch throttled until 01/01/2026 01:00:00"},
        {engine::RemoteConfigSdk::Script::Error, FetchResult::Failure, "Fetch failed for unknown reason"},
        {engine::RemoteConfigSdk::Script::Pending, FetchResult::Failure, "Latest Fetch call still pending."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        console.Clear();
        // The second argument is the end of the throttling. Start is midnight on 01/01/2026, so
        // one hour later prints as 01:00:00 in the first row's message.
        engine::RemoteConfigSdk::ScriptFetch(c.script, Start + 3'600'000);
        auto& remote = Launch();
        EXPECT_EQ(Fetched(remote), c.result);
        EXPECT_TRUE(console.Contains(c.line));
        // The six-hour cache applies because this is not an inner build, even though Debug is on.
        EXPECT_TRUE(console.Contains("[Debug]K_REMOTE_CONFIG : FIREBASE     : Fetching CacheExpiration 06:00:00"));
        // Later calls get the same decided result.
        EXPECT_EQ(remote.GetFetchResultAsync(RemoteSource::Remote), remote.GetFetchResultAsync(RemoteSource::Remote));
        // Undoes the launch completely, so the next row's script meets a new module and a new
        // fetch instead of a result already decided.
        Kelvra::K::Reset(Kelvra::KTypeTable());
        Kelvra::FirebaseUtil::Instance().Reset();
        engine::RemoteConfigSdk::Reset();
    }
}

TEST_F(RemoteConfigTest, AnInnerBuildInDebugModeFetchesWithoutACache) {
    // The .inner identifier together with "Debug": true brings the cache time down from six hours
    // to zero. The identifier is static state, so it is put back at the end.
    engine::Application::SetIdentifier("com.bubble.shooter.inner");
    Kelvra::K::Reset(Kelvra::KTypeTable());
    engine::RemoteConfigSdk::ScriptFetch(engine::RemoteConfigSdk::Script::Error);
    auto& remote = Launch();
    Fetched(remote);
    EXPECT_TRUE(console.Contains("Fetching CacheExpiration 00:00:00"));
    engine::Application::SetIdentifier("com.bubble.shooter");
}

TEST_F(RemoteConfigTest, ServedValuesAreActivatedAndTheCacheHoldsAcrossStarts) {
    LoopbackServer server;
    server.Answer(R"({"step_level_max": 12, "ratio": 0.25, "flag": true, "name": "spring"})");
    WithServer(server.Url());
    auto& remote = Launch();
    ASSERT_EQ(Fetched(remote), FetchResult::Success);
    auto value = remote.GetValue("step_level_max", RemoteSource::Remote);
    EXPECT_EQ(value->Source(), ValueSource::Remote);
    EXPECT_EQ(value->LongValue(), 12);
    EXPECT_EQ(Text(remote, "ratio"), "0.25");
    // A served flag keeps its JSON spelling "true", whereas a local default reads "True".
    EXPECT_EQ(Text(remote, "flag"), "true");
    EXPECT_TRUE(console.Contains("Remote data loaded and ready (last fetch time 01/01/2026 00:00:00)."));
    EXPECT_EQ(server.Hits(), 1);

    // Five hours later, a new start: the cached fetch serves without a request.
    engine.ManualWall()->Set(Start + 5 * 3'600'000);
    Restart();
    // Clears the SDK's running state as a new process would, so the 12 read below must come from
    // what was stored.
    engine::RemoteConfigSdk::Reset();
    Kelvra::FirebaseUtil::Instance().Reset();
    WithServer(server.Url());
    // The server would now answer 99. Still reading 12, with the hit count at 1, shows that no
    // request was made.
    server.Answer(R"({"step_level_max": 99})");
    auto& again = Launch();
    EXPECT_EQ(again.GetValue("step_level_max", RemoteSource::Remote)->LongValue(), 12); // activated before
    ASSERT_EQ(Fetched(again), FetchResult::Success);
    EXPECT_EQ(server.Hits(), 1);

    // Past the six hours it asks again.
    engine.ManualWall()->Set(Start + 7 * 3'600'000);
    Restart();
    engine::RemoteConfigSdk::Reset();
    Kelvra::FirebaseUtil::Instance().Reset();
    WithServer(server.Url());
    auto& third = Launch();
    ASSERT_EQ(Fetched(third), FetchResult::Success);
    EXPECT_EQ(server.Hits(), 2);
    EXPECT_EQ(third.GetValue("step_level_max", RemoteSource::Remote)->LongValue(), 99);
}

TEST_F(RemoteConfigTest, ABadPartialSlowOrFailedAnswerKeepsTheDefaults) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        bool truncate;
        bool hold;
    };
    // Each row fails for a different reason. The truncated, server error and slow rows carry a
    // body that would otherwise give 12, so reading 3 afterwards proves the answer was discarded.
    // The oversized body is 2011 bytes: 2000 letters and 11 characters of JSON around them.
    const Case cases[] = {
        {"malformed", "{\"step_level_max\": ", 200, false, false},
        {"not an object", "[1, 2]", 200, false, false},
        {"nested", R"({"step_level_max": {"a": 1}})", 200, false, false},
        {"truncated", R"({"step_level_max": 12})", 200, true, false},
        {"too large", "{\"big\": \"" + std::string(2000, 'x') + "\"}", 200, false, false},
        {"server error", R"({"step_level_max": 12})", 500, false, false},
        {"slow", R"({"step_level_max": 12})", 200, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.Answer(c.body, c.status, c.truncate);
        // Set before Launch, since the request may reach the server as soon as the module starts.
        if (c.hold) {
            server.Hold();
        }
        // Lowered so that both limits are reached quickly: the held answer outlasts the first, and
        // the 2011-byte body exceeds the second, 1024.
        engine::RemoteConfigSdk::SetLimitsForTests(300, 1024);
        WithServer(server.Url());
        console.Clear();
        auto& remote = Launch();
        EXPECT_EQ(Fetched(remote), FetchResult::Failure);
        auto value = remote.GetValue("step_level_max", RemoteSource::Remote);
        EXPECT_EQ(value->Source(), ValueSource::Local);
        EXPECT_EQ(value->LongValue(), 3);
        std::size_t failures = 0;
        for (const auto& line : console.Lines()) {
            // Adds 1 for a line holding the message and 0 otherwise. The total must be exactly 1,
            // so a failure is neither silent nor reported twice.
            failures += line.text.find("remote config: the fetch failed") != std::string::npos;
        }
        EXPECT_EQ(failures, 1u);
        // The order matters: releasing lets a held request finish, WaitIdle then returns without a
        // long wait, and only after that is the shared state reset. The server itself is destroyed
        // last, at the end of the loop body.
        server.Release();
        engine::RemoteConfigSdk::WaitIdle();
        Kelvra::K::Reset(Kelvra::KTypeTable());
        Kelvra::FirebaseUtil::Instance().Reset();
        engine::RemoteConfigSdk::Reset();
    }
}

TEST_F(RemoteConfigTest, TimeSpansAndDatesPrintAsTheFrameworkDoes) {
    using Kelvra::RemoteConfig::Service::FirebaseService;
    EXPECT_EQ(FirebaseService::TimeSpanText(6 * 3'600'000), "06:00:00");
    EXPECT_EQ(FirebaseService::TimeSpanText(0), "00:00:00");
    // 26 hours and 1500 ms split into 1 day, 2 hours and 1.5 seconds. The day part and the
    // seven-digit fraction appear here but not in the whole-hour values above, where both are
    // zero.
    EXPECT_EQ(FirebaseService::TimeSpanText(26 * 3'600'000 + 1500), "1.02:00:01.5000000");
    // Dates use a 24-hour clock, so 13 hours and 5 seconds after midnight gives 13:00:05.
    EXPECT_EQ(FirebaseService::DateText(Start + 13 * 3'600'000 + 5000), "01/01/2026 13:00:05");
}
