/*
 * Answers four Java classes from one shared state that tests can script: network observers,
 * version code, device id and package times. Register resets the state and installs the classes,
 * whose methods then look the state up at each call. Network reports reach the observers on a
 * separate thread that is joined before the reporting call returns. Package times come from the
 * script if set, otherwise from a file in the data folder, and are kept in memory after the first
 * request.
 */
#include "engine/platform/AppUsageStandIns.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"
#include "engine/platform/AndroidBridge.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

// The mutex guards every member except the atomic timeCalls. Register assigns the same default
// version code and device id again, so a changed default has to be changed in both places.
struct State {
    std::mutex mutex;
    std::vector<std::shared_ptr<AndroidJavaProxy>> observers;
    std::string initialNetwork;
    std::int32_t versionCode = 110;
    std::optional<std::string> deviceId = std::string("0f8e6d4c2a1b3957");
    std::optional<std::pair<std::int64_t, std::int64_t>> times;
    std::optional<std::thread::id> failOffThread;
    std::atomic<int> timeCalls{0};
};

State& Get() {
    static ProcessState<State> state{"engine::AppUsageStandIns::State"};
    return *state;
}

// Uses the current engine's wall clock when there is one, so install times agree with the time the
// game sees; the system clock serves before an engine exists.
std::int64_t NowMs() {
    if (Engine::HasCurrent()) {
        return Engine::Current().Wall().UtcNowMs();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The caller must not hold the state's mutex: an observer that calls back into these classes would
// wait for it on the reporter thread while the caller waits in join. That join also keeps the
// references captured by the thread valid.
void Notify(const std::vector<std::shared_ptr<AndroidJavaProxy>>& observers, const std::string& description) {
    std::thread reporter([&] {
        for (const auto& observer : observers) {
            JavaRuntime::InvokeProxy(observer, "onNetworkChanged", {JavaValue(description)});
        }
    });
    reporter.join();
}

/// The folder's installation times, made on first need.
std::pair<std::int64_t, std::int64_t> PackageTimes() {
    State& state = Get();
    // Held for the whole function, file access included, so that two threads asking first cannot
    // both create the record.
    std::lock_guard lock(state.mutex);
    // Checked before the counter and the remembered times, so a refused call is not counted and
    // even scripted times do not answer it.
    if (state.failOffThread && *state.failOffThread != std::this_thread::get_id()) {
        throw JavaException("java.lang.IllegalStateException", "the thread is not attached to the runtime");
    }
    ++state.timeCalls;
    if (state.times) {
        return *state.times;
    }
    const auto path = Application::persistentDataPath() / AppUsageStandIns::PackageFileName;
    FileSystem& files = FileSystem::Default();
    const std::int64_t now = NowMs();
    if (files.Exists(path)) {
        auto bytes = files.ReadAll(path);
        if (!bytes) {
            // The installation's times are still in it: this run goes on from now, and nothing
            // overwrites the file.
            SaveFailures::Failed(path, "it cannot be read");
            state.times = {now, now};
            return *state.times;
        }
        // With exceptions turned off, text that is not JSON comes back as a discarded value, which
        // fails is_object(). That test must come first, as value() throws on anything but an
        // object.
        auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (json.is_object() && json.value("firstInstallTime", nlohmann::json()).is_number_integer() &&
            json.value("lastUpdateTime", nlohmann::json()).is_number_integer()) {
            state.times = {json["firstInstallTime"].get<std::int64_t>(), json["lastUpdateTime"].get<std::int64_t>()};
            return *state.times;
        }
        // A damaged file is moved away before a new one is written. If the move fails, the times
        // stay in memory only and the file is left as it is; if it succeeds, the code goes on as
        // for a missing file.
        const auto moved = MoveAside(path, files);
        Console::LogError(path.string() + " is damaged (" +
                          (json.is_discarded() ? "it is not JSON"
                           : json.is_object()  ? "its install times do not read"
                                               : "it is not an object") +
                          "); a new record starts; " +
                          (moved.result ? "the damaged file is kept as " + moved.aside.string()
                                        : "it could not be set aside: " + moved.result.error));
        if (!moved.result) {
            state.times = {now, now};
            return *state.times;
        }
    }
    // One clock reading serves both fields, so a first run has equal install and update times.
    state.times = {now, now};
    // A folder that cannot be made fails the write; the write's outcome is in SaveFailures, which
    // the run's end reports, and this run goes on from the times in memory either way.
    (void)files.CreateDirectories(path.parent_path());
    const std::string text = nlohmann::json{{"firstInstallTime", now}, {"lastUpdateTime", now}}.dump();
    (void)WriteFileAtomic(path, text, files);
    return *state.times;
}

} // namespace

void AppUsageStandIns::Register(std::string initialNetwork) {
    State& state = Get();
    {
        std::lock_guard lock(state.mutex);
        state.observers.clear();
        state.initialNetwork = std::move(initialNetwork);
        state.versionCode = 110;
        state.deviceId = std::string("0f8e6d4c2a1b3957");
        // Forgetting the times makes the next request read the file again, as a restarted app
        // would; the file itself is kept.
        state.times.reset();
        state.failOffThread.reset();
        state.timeCalls = 0;
    }
    JavaRuntime::RegisterClass(NetworkMonitorClass)->StaticMethod("Register", [](const JavaArgs& args) {
        if (args.size() != 1 || args[0].GetType() != JavaValue::Type::Proxy) {
            throw JavaException("java.lang.IllegalArgumentException", "Register wants one observer");
        }
        auto observer = args[0].AsProxy();
        std::string initial;
        {
            State& s = Get();
            std::lock_guard lock(s.mutex);
            // Duplicates are not filtered: an observer registered twice is counted twice and
            // receives each report twice.
            s.observers.push_back(observer);
            initial = s.initialNetwork;
        }
        // Runs after the lock is released and tells only the new observer, which has its first
        // report before Register returns to the caller.
        if (!initial.empty()) {
            Notify({observer}, initial);
        }
        return JavaValue();
    });
    JavaRuntime::RegisterClass(AppVersionClass)->StaticMethod("getAppVersionCode", [](const JavaArgs&) {
        State& s = Get();
        std::lock_guard lock(s.mutex);
        return JavaValue(s.versionCode);
    });
    JavaRuntime::RegisterClass(DeviceIdClass)->StaticMethod("getDeviceId", [](const JavaArgs&) {
        State& s = Get();
        std::lock_guard lock(s.mutex);
        return s.deviceId ? JavaValue(*s.deviceId) : JavaValue();
    });
    // Each getter goes through PackageTimes on its own, so reading both times counts as two calls.
    JavaRuntime::RegisterClass(AppPackageHelperClass)
        ->StaticMethod("getFirstInstallTime", [](const JavaArgs&) { return JavaValue(PackageTimes().first); })
        .StaticMethod("getLastUpdateTime", [](const JavaArgs&) { return JavaValue(PackageTimes().second); });
}

void AppUsageStandIns::ReportNetwork(const std::string& description) {
    std::vector<std::shared_ptr<AndroidJavaProxy>> observers;
    {
        State& state = Get();
        std::lock_guard lock(state.mutex);
        // Reports go to a copy of the list, so an observer may register another one meanwhile; the
        // newcomer is not part of this round.
        observers = state.observers;
    }
    Notify(observers, description);
}

int AppUsageStandIns::ObserverCount() {
    State& state = Get();
    std::lock_guard lock(state.mutex);
    return static_cast<int>(state.observers.size());
}

void AppUsageStandIns::SetVersionCode(std::int32_t code) {
    State& state = Get();
    std::lock_guard lock(state.mutex);
    state.versionCode = code;
}

void AppUsageStandIns::SetDeviceId(std::optional<std::string> id) {
    State& state = Get();
    std::lock_guard lock(state.mutex);
    state.deviceId = std::move(id);
}

void AppUsageStandIns::SetPackageTimes(std::int64_t firstInstallMs, std::int64_t lastUpdateMs) {
    State& state = Get();
    std::lock_guard lock(state.mutex);
    // Scripted times make PackageTimes return before it touches the file, and they are not written
    // to it.
    state.times = {firstInstallMs, lastUpdateMs};
}

void AppUsageStandIns::FailPackageTimesOffThisThread(bool fail) {
    State& state = Get();
    std::lock_guard lock(state.mutex);
    if (fail) {
        state.failOffThread = std::this_thread::get_id();
    } else {
        state.failOffThread.reset();
    }
}

int AppUsageStandIns::PackageTimeCalls() { return Get().timeCalls.load(); }

} // namespace engine
