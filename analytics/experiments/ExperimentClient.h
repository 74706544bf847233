#pragma once

#include "analytics/experiments/ExperimentSettings.h"
#include "analytics/experiments/Experiments.h"
#include "engine/core/Task.h"
#include "runtime/services/IAnalysis.h"
#include "runtime/services/IRemoteConfig.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvra {

class IDistributeService;

/// What a start hands the dynamic hook; it offers nothing yet.
class IExperimentHandle {
public:
    virtual ~IExperimentHandle() = default;
};

/// Options of one start of the experiment client.
class InitialConfiguration {
public:
    using LocalExperimentMigrateCallback = std::function<ExperimentGroup(const std::string& experimentName)>;

    /// How long Initialize waits for the remote configuration: < 0 until the fetch ends, 0 not at all.
    std::int64_t RemoteTimeoutInMs = -1;
    std::function<void(IExperimentHandle&)> DynamicExperimentEvent;

    void AddMigrateEvent(LocalExperimentMigrateCallback callback) { _callback = std::move(callback); }
    void RemoveMigrateEvent() { _callback = nullptr; }
    void SetFilter(std::function<bool(const std::string&)> filter) { _filter = std::move(filter); }

    ExperimentGroup ExecuteMigrateGroup(const std::string& name) const;
    bool ExecuteFilter(const std::string& name) const;
    bool ShouldHandleDynamic() const { return static_cast<bool>(DynamicExperimentEvent); }
    void ExecuteDynamicExperiment(IExperimentHandle& handle) const;

private:
    LocalExperimentMigrateCallback _callback;
    std::function<bool(const std::string&)> _filter;
};

namespace Experiment {
/// The library's log ("ExperimentClient"), silent unless the settings' "showLog" is on.
class Logger {
public:
    static void I(std::string_view message);
    static void W(std::string_view message);
    static void E(std::string_view message);
    static inline bool _debugLog = false;
};
} // namespace Experiment

/// Waiting for the remote configuration's fetch. Main thread.
class RemoteClient {
public:
    enum class RemoteDataState { Idle = 0, Fetching = 1, Success = 2, Failed = 3 };

    static IRemoteConfig* RemoteConfig();
    static RemoteDataState State() noexcept { return s_state; }
    /// Runs the callback when the fetch succeeds (at once when it has); ignored after a failure.
    static int AddOnRemoteFetchSuccessEvent(std::function<void()> callback);
    static void RemoveOnRemoteFetchSuccessEvent(int id);
    /// Completes with the fetch's result, or Failure once `maxTimeoutInMs` (> 0) of real time passed
    /// (0: at once; < 0: no limit). The fetch goes on either way.
    static std::shared_ptr<RemoteConfig::FetchOperation> WaitRemoteFetchTask(std::int64_t maxTimeoutInMs);
    static std::shared_ptr<const RemoteConfig::IConfigValue> GetRemoteValue(std::string_view key);

    static void ResetForTests();

private:
    static engine::Task<void> WaitFetchRemoteData(std::function<void(RemoteConfig::FetchResult)> callback);

    static inline RemoteDataState s_state = RemoteDataState::Idle;
    static inline int s_nextId = 1;
};

/// Whether this install counts as a new user of the library.
class ExperimentUserHelper {
public:
    static constexpr std::string_view ArchiveName = "exp_install_meta";
    static constexpr std::string_view KeyFirstInstallVersion = "lib_first_install_ver";

    static engine::Task<void> Install();
    static bool IsNewUser();
    static inline bool NewUserByLibRecord = false;
};

struct LibraryMeta {
    std::string installVersion;
};
void to_json(nlohmann::ordered_json& json, const LibraryMeta& value);
void from_json(const nlohmann::ordered_json& json, LibraryMeta& value);

/// The experiment client: opens, groups, stores and reports the declared experiments. Main thread.
class ExperimentClient {
public:
    static constexpr std::string_view SettingsResource = "ExperimentSettings";

    static engine::Task<void> Initialize(std::shared_ptr<InitialConfiguration> configuration = nullptr);
    static ExperimentGroup WhichGroup(std::string_view name);
    /// The stored record, or nullptr; it does not open the experiment.
    static std::unique_ptr<BasicExperiment> GetExperimentArchive(std::string_view name, ExperimentMode mode);
    /// Throws std::invalid_argument when the experiment is not open.
    static void SwitchExperimentIntoGroupForce(std::string_view name, ExperimentGroup group, bool serialized);
    static void CloseExperiment(std::string_view name);
    static std::vector<IExperiment*> GetAllOpenedExperiments();
    static LocalExperiment* GetLocalExperiment(std::string_view name);
    /// The id followed by the group's lower-case name ("12b"); a remote experiment without a group
    /// gives "n"; a local one throws.
    static std::string GetReportingMsg(const IExperiment& experiment);

    static std::string ReportProperty();
    static bool DebugMode() noexcept { return s_debugMode; }
    static bool IsInitialized() noexcept { return s_isInitialized; }

    static void ResetForTests();

private:
    static void OnExperimentGroupChanged(const IExperiment* experiment);
    static void ReportAll();
    static ICondition* Analysis();

    static inline std::vector<std::pair<std::string, std::unique_ptr<BasicExperiment>>> Experiments;
    static inline std::string _customReportProperty;
    static inline bool s_debugMode = false;
    static inline bool s_isInitialized = false;
};

} // namespace Kelvra
