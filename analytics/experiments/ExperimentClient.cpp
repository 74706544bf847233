/*
 * Starts the experiments declared in the settings resource, keeps the open ones in one static list
 * and reports their groups to the analysis service. Initialize drives the path: it settles whether
 * the install is new, opens local experiments, waits for the remote fetch, applies the stored
 * distribution, opens remote experiments and reports. Later calls find experiments in that list by
 * name and force or close them, leaving storage to the helpers. The fetch keeps its own static
 * state and listener list, through which a result that outlasts the wait is still used. These
 * statics have no locks, so calls belong on the main thread.
 */
#include "analytics/experiments/ExperimentClient.h"

#include "analytics/experiments/ExperimentHelpers.h"
#include "analytics/framework/AnalysisSetting.h"
#include "analytics/framework/UserProfile.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "runtime/archives/Archives.h"
#include "runtime/core/K.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>

namespace Kelvra {

namespace {

/// The one-shot wait of one start: the first result wins.
struct OneShot {
    // Shared ownership lets the waiting caller keep the operation after the timer job and the
    // fetch callback have let go of this struct.
    std::shared_ptr<RemoteConfig::FetchOperation> operation = std::make_shared<RemoteConfig::FetchOperation>(true);
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::condition_variable cancelled;
    // Guarded by the mutex. It is the wait's predicate, so a cancel that comes before the timer
    // starts waiting is still seen, and a spurious wake-up does not end the wait.
    bool timerCancelled = false;

    void Complete(RemoteConfig::FetchResult result) {
        // The timer thread and the fetch callback may both get here. The atomic exchange lets one
        // of them through, so the operation is completed once and the later result is dropped.
        if (!done.exchange(true)) {
            operation->NotifyCompleted(result);
        }
    }
    void CancelTimer() {
        {
            std::lock_guard lock(mutex);
            timerCancelled = true;
        }
        cancelled.notify_all();
    }
};

std::string Lower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char may hold for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

// --- InitialConfiguration ---------------------------------------------------------------------------

ExperimentGroup InitialConfiguration::ExecuteMigrateGroup(const std::string& name) const {
    // Without a callback the answer is Invalidate. LocalExperimentHelper::Open passes the answer
    // through the configuration's IsMatched and draws a group by weight when it is refused.
    return _callback ? _callback(name) : ExperimentGroup::Invalidate;
}

// The filter answers true for an experiment to keep; with no filter set, every name is kept.
bool InitialConfiguration::ExecuteFilter(const std::string& name) const { return !_filter || _filter(name); }

void InitialConfiguration::ExecuteDynamicExperiment(IExperimentHandle& handle) const {
    // The guard matters because calling an empty std::function throws std::bad_function_call.
    if (DynamicExperimentEvent) {
        DynamicExperimentEvent(handle);
    }
}

// --- Logger -----------------------------------------------------------------------------------------

void Experiment::Logger::I(std::string_view message) {
    // The flag starts false and is set by Initialize once the settings are parsed, so messages
    // logged before that point on a first start do not appear.
    if (_debugLog) {
        engine::Console::Log(fmt::format("ExperimentClient : {0}", message));
    }
}
void Experiment::Logger::W(std::string_view message) {
    if (_debugLog) {
        engine::Console::LogWarning(fmt::format("ExperimentClient : {0}", message));
    }
}
void Experiment::Logger::E(std::string_view message) {
    if (_debugLog) {
        engine::Console::LogError(fmt::format("ExperimentClient : {0}", message));
    }
}

// --- RemoteClient -----------------------------------------------------------------------------------

namespace {
/// Who waits for the fetch's success, by the id AddOnRemoteFetchSuccessEvent answered.
engine::ProcessState<std::vector<std::pair<int, std::function<void()>>>> _remoteFetchedEvent{
    "Experiment::RemoteClient::_remoteFetchedEvent"};
} // namespace

// Resolved anew on each call and may be null; the callers here check for that before they use it.
IRemoteConfig* RemoteClient::RemoteConfig() { return K::Resolve<IRemoteConfig>(); }

// The answer is an id for removal, or 0 when nothing was queued. Ids start at 1, so passing 0 to
// the remove method matches no entry. After a success the callback runs inside this call, before
// it returns.
int RemoteClient::AddOnRemoteFetchSuccessEvent(std::function<void()> callback) {
    switch (s_state) {
    case RemoteDataState::Idle:
    case RemoteDataState::Fetching: _remoteFetchedEvent->emplace_back(s_nextId, std::move(callback)); return s_nextId++;
    case RemoteDataState::Success: callback(); return 0;
    case RemoteDataState::Failed: return 0;
    }
    throw std::out_of_range("State");
}

void RemoteClient::RemoveOnRemoteFetchSuccessEvent(int id) {
    std::erase_if(*_remoteFetchedEvent, [id](const auto& entry) { return entry.first == id; });
}

std::shared_ptr<const RemoteConfig::IConfigValue> RemoteClient::GetRemoteValue(std::string_view key) {
    auto* remote = RemoteConfig();
    if (remote == nullptr) {
        // An absent service gives a default-constructed value rather than null, so a caller such
        // as MatchGroup can go on to compare it.
        return std::make_shared<RemoteConfig::Model::ConfigValue>();
    }
    return remote->GetValue(key, ExperimentClient::DebugMode() ? RemoteConfig::RemoteSource::Debug
                                                               : RemoteConfig::RemoteSource::Remote);
}

engine::Task<void> RemoteClient::WaitFetchRemoteData(std::function<void(RemoteConfig::FetchResult)> callback) {
    // Starts as Failure and is replaced when the awaited operation delivers its result.
    RemoteConfig::FetchResult result = RemoteConfig::FetchResult::Failure;
    std::string failure;
    try {
        auto* remote = RemoteConfig();
        if (remote == nullptr) {
            throw std::runtime_error("no remote configuration");
        }
        auto operation = remote->GetFetchResultAsync(
            ExperimentClient::DebugMode() ? RemoteConfig::RemoteSource::Debug : RemoteConfig::RemoteSource::Remote);
        result = co_await *operation;
    } catch (const std::exception& e) {
        // The handler just records the message; the reaction follows after the try block, where
        // the coroutine can log, tell its caller and return.
        failure = e.what();
    }
    if (!failure.empty()) {
        Experiment::Logger::E(failure);
        if (callback) {
            callback(RemoteConfig::FetchResult::Failure);
        }
        co_return; // the state stays Fetching and the waiting callbacks stay
    }
    if (callback) {
        // Runs while the state is still Fetching. A listener added from inside this callback is
        // therefore queued and is picked up by the exchange below.
        callback(result);
    }
    s_state = result == RemoteConfig::FetchResult::Success ? RemoteDataState::Success : RemoteDataState::Failed;
    // The list is taken out before any listener runs, so one that adds or removes listeners cannot
    // disturb the loop. The state is already final, so a listener added now runs at once after a
    // success. After a failed result the queued listeners are discarded with the local list.
    auto waiting = std::exchange(*_remoteFetchedEvent, {});
    if (result == RemoteConfig::FetchResult::Success) {
        for (auto& [id, run] : waiting) {
            run();
        }
    }
}

std::shared_ptr<RemoteConfig::FetchOperation> RemoteClient::WaitRemoteFetchTask(std::int64_t maxTimeoutInMs) {
    // Each call puts the state back to Fetching, even after an earlier success or failure, so
    // listeners added from here on queue up again until this fetch settles.
    s_state = RemoteDataState::Fetching;
    auto wait = std::make_shared<OneShot>();
    if (maxTimeoutInMs == 0) {
        // With a limit of 0 the fetch is still started, but nobody is told its result directly. It
        // reaches the client through the state and the listeners, while the caller gets Failure at
        // once.
        engine::Forget(WaitFetchRemoteData(nullptr));
        wait->Complete(RemoteConfig::FetchResult::Failure);
        return wait->operation;
    }
    if (maxTimeoutInMs > 0) {
        // The timer only completes the wait; it holds nothing else of the client.
        engine::ThreadPool::Shared().Enqueue([wait, maxTimeoutInMs] {
            std::unique_lock lock(wait->mutex);
            // wait_for answers false when the time is up and the timer was not cancelled. With a
            // limit of 3000, a fetch that ends after 1000 ms wakes this job early and it leaves
            // without completing anything. The job holds a pool thread for as long as it waits.
            if (!wait->cancelled.wait_for(lock, std::chrono::milliseconds(maxTimeoutInMs),
                                          [&] { return wait->timerCancelled; })) {
                // Unlocked first, so the mutex is not held while whoever awaits the operation is
                // notified.
                lock.unlock();
                wait->Complete(RemoteConfig::FetchResult::Failure);
            }
        });
    }
    engine::Forget(WaitFetchRemoteData([wait](RemoteConfig::FetchResult result) {
        // Releases the pool thread instead of letting it sleep out the rest of the limit. If the
        // timer has already fired, this has no effect and Complete below ignores the late result.
        wait->CancelTimer();
        wait->Complete(result);
    }));
    return wait->operation;
}

void RemoteClient::ResetForTests() {
    s_state = RemoteDataState::Idle;
    _remoteFetchedEvent->clear();
    s_nextId = 1;
}

// --- ExperimentUserHelper ---------------------------------------------------------------------------

void to_json(nlohmann::ordered_json& json, const LibraryMeta& value) {
    json = nlohmann::ordered_json::object();
    json["installVersion"] = value.installVersion;
}

void from_json(const nlohmann::ordered_json& json, LibraryMeta& value) {
    // A record of the wrong shape raises the JSON library's own type error, like a failed
    // conversion would. A missing or null installVersion is accepted and leaves the field as it
    // was.
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(302, "the install record is not an object", &json);
    }
    auto it = json.find("installVersion");
    if (it != json.end() && !it->is_null()) {
        if (!it->is_string()) {
            throw nlohmann::json::type_error::create(302, "installVersion is not a text", &*it);
        }
        value.installVersion = it->get<std::string>();
    }
}

// Settles which version the library was first installed with and compares it with the running one.
// If the record says 1.2.0, the player counts as new on each start of 1.2.0 and stops being new
// once 1.3.0 runs. Needs to finish before IsNewUser is asked.
engine::Task<void> ExperimentUserHelper::Install() {
    auto archive =
        co_await runtime::Archives::GetArchiveAsync<runtime::IJsonArchive<LibraryMeta>>(std::string(ArchiveName));
    if (archive->MemoryValue() == nullptr) {
        LibraryMeta meta;
        // A version kept under the preference key is moved into the archive, so a player who has
        // one keeps the earlier first version instead of being recorded with the current one.
        if (engine::PlayerPrefs::HasKey(KeyFirstInstallVersion)) {
            meta.installVersion = engine::PlayerPrefs::GetString(KeyFirstInstallVersion);
            engine::PlayerPrefs::DeleteKey(KeyFirstInstallVersion);
        } else {
            meta.installVersion = engine::Application::version();
        }
        archive->SetValue(meta);
        co_await archive->Save();
    }
    // MemoryValue can be dereferenced here because the block above has just set a record when
    // there was none.
    NewUserByLibRecord = archive->MemoryValue()->installVersion == engine::Application::version();
}

// Both sources must agree: an install that the user profile calls new is still not new here when
// the library's record holds another version.
bool ExperimentUserHelper::IsNewUser() { return Analysis::ICE::UserProfile::IsNewInstallUser() && NewUserByLibRecord; }

// --- ExperimentClient -------------------------------------------------------------------------------

ICondition* ExperimentClient::Analysis() { return K::Resolve<IAnalysis>(); }

std::string ExperimentClient::ReportProperty() {
    // A property name made of blanks counts as not set and gives the default name.
    return IsNullOrWhiteSpace(_customReportProperty) ? std::string("game_model") : _customReportProperty;
}

std::string ExperimentClient::GetReportingMsg(const IExperiment& experiment) {
    ExperimentGroup group = experiment.Group();
    if (group == ExperimentGroup::Invalidate) {
        if (experiment.ExperimentMode() == ExperimentMode::Remote) {
            // Replaces just the local copy; the experiment itself keeps Invalidate. A local
            // experiment must have a group before it is reported, because the other branch throws.
            group = ExperimentGroup::N;
        } else {
            throw std::runtime_error("Local experiment can not be group to [ExperimentGroup.Invalidate].");
        }
    }
    return std::to_string(experiment.Id()) + Lower(GroupName(group));
}

ExperimentGroup ExperimentClient::WhichGroup(std::string_view name) {
    for (const auto& [key, experiment] : Experiments) {
        if (key == name) {
            return experiment->Group();
        }
    }
    // A name that is not open gives Invalidate, so callers cannot tell that case from an open
    // experiment whose Group() is Invalidate.
    return ExperimentGroup::Invalidate;
}

// The result is a separate object built from the stored record. Changing it touches neither the
// open experiment of that name nor the archive. The name is checked first because the archive's
// name is built from it.
std::unique_ptr<BasicExperiment> ExperimentClient::GetExperimentArchive(std::string_view name, ExperimentMode mode) {
    if (!IsSafeExperimentName(name)) {
        return nullptr;
    }
    if (mode == ExperimentMode::Remote) {
        auto archive = runtime::Archives::GetArchive<runtime::IJsonArchive<RemoteExperiment>>(
            RemoteExperimentHelper::ArchiveName(name));
        auto value = archive->Value();
        return value ? std::make_unique<RemoteExperiment>(std::move(*value)) : nullptr;
    }
    auto archive =
        runtime::Archives::GetArchive<runtime::IJsonArchive<LocalExperiment>>(LocalExperimentHelper::ArchiveName(name));
    auto value = archive->Value();
    return value ? std::make_unique<LocalExperiment>(std::move(*value)) : nullptr;
}

// The pointers are borrowed from the list. They end when the experiment is closed, when a later
// Initialize replaces the entry, or on a reset.
std::vector<IExperiment*> ExperimentClient::GetAllOpenedExperiments() {
    std::vector<IExperiment*> all;
    for (const auto& [key, experiment] : Experiments) {
        all.push_back(experiment.get());
    }
    return all;
}

LocalExperiment* ExperimentClient::GetLocalExperiment(std::string_view name) {
    for (const auto& [key, experiment] : Experiments) {
        if (key == name) {
            // An open remote experiment of this name also gives nullptr, through the failed cast.
            return dynamic_cast<LocalExperiment*>(experiment.get());
        }
    }
    return nullptr;
}

void ExperimentClient::ReportAll() {
    std::vector<std::string> tokens;
    for (const auto& [key, experiment] : Experiments) {
        tokens.push_back(GetReportingMsg(*experiment));
    }
    std::string joined;
    for (const auto& token : tokens) {
        // Tokens such as "12b" and "30a" become "12b_30a". With no open experiment the property is
        // set to the text "null", so an earlier value does not linger.
        joined += (joined.empty() ? "" : "_") + token;
    }
    if (auto* analysis = Analysis()) {
        analysis->SetUserProperty(ReportProperty(), tokens.empty() ? std::string("null") : joined);
    }
}

void ExperimentClient::OnExperimentGroupChanged(const IExperiment* experiment) {
    if (experiment == nullptr) {
        return;
    }
    // Compares addresses, not names, so a record obtained from GetExperimentArchive is not taken
    // for the open experiment and is not reported.
    const bool open = std::any_of(Experiments.begin(), Experiments.end(),
                                  [&](const auto& entry) { return entry.second.get() == experiment; });
    if (!open) {
        return;
    }
    if (auto* analysis = Analysis()) {
        AnalysisExtension::SendEvent(*analysis, "join_exp", {{"current_group", GetReportingMsg(*experiment)}});
    }
    ReportAll();
}

void ExperimentClient::SwitchExperimentIntoGroupForce(std::string_view name, ExperimentGroup group, bool serialized) {
    BasicExperiment* experiment = nullptr;
    for (const auto& [key, opened] : Experiments) {
        if (key == name) {
            experiment = opened.get();
        }
    }
    if (experiment == nullptr) {
        throw std::invalid_argument("You should open the experiment [" + std::string(name) + "] first!");
    }
    // When the experiment does not take the group, nothing is reported or stored.
    if (!experiment->SetForceGroup(group)) {
        return;
    }
    OnExperimentGroupChanged(experiment);
    // Without this flag the forced group is not written to the archive by this call, though it has
    // already been reported.
    if (serialized) {
        if (auto* local = dynamic_cast<LocalExperiment*>(experiment)) {
            LocalExperimentHelper::UpdateExperiment(local);
        } else if (auto* remote = dynamic_cast<RemoteExperiment*>(experiment)) {
            RemoteExperimentHelper::UpdateExperiment(remote);
        }
    }
}

void ExperimentClient::CloseExperiment(std::string_view name) {
    auto it =
        std::find_if(Experiments.begin(), Experiments.end(), [&](const auto& entry) { return entry.first == name; });
    if (it == Experiments.end()) {
        return;
    }
    // Ownership moves out before the entry is erased, because the object is still needed to find
    // its archive and delete it. It is destroyed on return, and pointers handed out earlier end
    // with it.
    std::unique_ptr<BasicExperiment> experiment = std::move(it->second);
    Experiments.erase(it);
    experiment->group = ExperimentGroup::Invalidate;
    experiment->forceGroup = ExperimentGroup::Invalidate;
    if (auto* local = dynamic_cast<LocalExperiment*>(experiment.get())) {
        local->DistributeGroup = ExperimentGroup::Invalidate;
        LocalExperimentHelper::Close(*local);
    } else if (auto* remote = dynamic_cast<RemoteExperiment*>(experiment.get())) {
        RemoteExperimentHelper::Close(*remote);
    }
}

engine::Task<void> ExperimentClient::Initialize(std::shared_ptr<InitialConfiguration> configuration) {
    if (!configuration) {
        configuration = std::make_shared<InitialConfiguration>();
    }
    // Comes before the local experiments are opened, since their target group and their conflict
    // strategy both ask IsNewUser.
    co_await ExperimentUserHelper::Install();
    auto text = engine::Resources::LoadText(SettingsResource);
    if (!text) {
        throw std::runtime_error("Error loading experiment configuration file: asset not found");
    }
    auto settings = ExperimentSettings::Parse(*text);
    if (!settings) {
        throw std::runtime_error("Error loading experiment configuration file: parsing to object failed");
    }
    Experiment::Logger::_debugLog = settings->showLog;
    _customReportProperty = settings->customReportProperty;
    s_debugMode = settings->debugMode;

    // Keeps one entry per name. A repeated name replaces the earlier experiment in its old place,
    // so a remote experiment can take over a local one's entry and the order of the report stays
    // the same.
    auto put = [](std::string name, std::unique_ptr<BasicExperiment> experiment) {
        for (auto& entry : Experiments) {
            if (entry.first == name) {
                entry.second = std::move(experiment);
                return;
            }
        }
        Experiments.emplace_back(std::move(name), std::move(experiment));
    };

    if (!settings->localExperiments) {
        Experiment::Logger::W("There is no localExperiments.");
    } else {
        Experiment::Logger::I(fmt::format("Local experiment's count = {0}", settings->localExperiments->size()));
        for (const LocalExpConfig& config : *settings->localExperiments) {
            // An entry that fails the check or the filter is skipped with a warning and the loop
            // goes on. An exception thrown by Open is not caught here and ends the whole start.
            if (!config.Check()) {
                Experiment::Logger::W("experiment:[" + config.experimentName + "] is not correct!filter it");
            } else if (!configuration->ExecuteFilter(config.experimentName)) {
                Experiment::Logger::W("experiment:[" + config.experimentName + "] is filtered by delegate.");
            } else {
                auto open = LocalExperimentHelper::Open(config, configuration);
                std::unique_ptr<LocalExperiment> opened = co_await open;
                // Open gives null for a player outside the experiment's target; the experiment is
                // then not opened and not reported.
                if (opened) {
                    put(config.experimentName, std::move(opened));
                } else {
                    Experiment::Logger::W("experiment:[" + config.experimentName +
                                          "] is not matched experiment object.");
                }
            }
        }
    }

    Experiment::Logger::I("Start fetch remote data--------->");
    auto service = std::make_shared<FirebaseDistributeService>();
    auto wait = RemoteClient::WaitRemoteFetchTask(configuration->RemoteTimeoutInMs);
    co_await *wait;
    // The service lives as long as the callback may run: a fetch that ends later still stores the
    // newest distribution for the next start.
    RemoteClient::AddOnRemoteFetchSuccessEvent([service] { service->SyncDistribution(); });
    // Needs the local experiments in the list already. If the fetch has succeeded by now, the
    // listener above has run and the new distribution applies in this start; after a timeout the
    // one stored earlier is used.
    service->SyncExperiments();

    Experiment::Logger::I("End fetch remote data,Start load remote experiment.");
    if (settings->remoteExperiments) {
        for (const RemoteExpConfig& config : *settings->remoteExperiments) {
            if (!config.Check()) {
                Experiment::Logger::W("remoteExperiment:[" + config.experimentName + "] is not correct!filter it");
            } else if (!configuration->ExecuteFilter(config.experimentName)) {
                Experiment::Logger::W("remoteExperiment:[" + config.experimentName + "] is filtered by delegate.");
            } else {
                // Opened after the wait, so that the remote values which decide the group have had
                // their chance to arrive.
                put(config.experimentName, RemoteExperimentHelper::Open(config));
            }
        }
    }

    if (configuration->ShouldHandleDynamic()) {
        struct Handle final : IExperimentHandle {};
        // The handle lives on this frame and must not be kept by the hook after it returns.
        Handle handle;
        configuration->ExecuteDynamicExperiment(handle);
    }

    std::set<int> seen;
    std::vector<std::string> tokens;
    for (const auto& [name, experiment] : Experiments) {
        // Ids are shared by local and remote experiments. Two with id 12, both in group B, would
        // give the same token "12b", so a repeat ends the start with an exception. Experiments
        // earlier in the list have sent their join event by then.
        if (!seen.insert(experiment->Id()).second) {
            throw std::runtime_error(fmt::format(
                "In experiments conducted in the same batch, the id [{0}] cannot be repeated.", experiment->Id()));
        }
        const std::string token = GetReportingMsg(*experiment);
        tokens.push_back(token);
        if (auto* analysis = Analysis()) {
            AnalysisExtension::SendEvent(*analysis, "join_exp", {{"current_group", token}});
        }
        Experiment::Logger::I(fmt::format("Experiment:[name:{0},id:{1}] is grouped into {2},grouped by {3}", name,
                                          experiment->Id(), GroupName(experiment->Group()),
                                          ToString(experiment->GroupSource())));
    }
    std::string joined;
    for (const auto& token : tokens) {
        joined += (joined.empty() ? "" : "_") + token;
    }
    if (auto* analysis = Analysis()) {
        analysis->SetUserProperty(ReportProperty(), tokens.empty() ? std::string("null") : joined);
    }
    // Set last, so a first start that throws on the way is not taken for an initialized client.
    s_isInitialized = true;
    Experiment::Logger::I("ExperimentClient initialized succeed!");
}

// Clears memory alone: the archives and preferences on disk are left, and the next Initialize
// reads them again.
void ExperimentClient::ResetForTests() {
    Experiments.clear();
    _customReportProperty.clear();
    s_debugMode = false;
    s_isInitialized = false;
    Experiment::Logger::_debugLog = false;
    ExperimentUserHelper::NewUserByLibRecord = false;
    RemoteClient::ResetForTests();
}

namespace {
// The experiments, their report properties and the remote fetch state go between tests.
const engine::ResetOnce resetExperiments{"Kelvra::ExperimentClient", [] { ExperimentClient::ResetForTests(); }};
} // namespace

} // namespace Kelvra
