/*
 * Decides which group a player has in each experiment and keeps that decision in one archive per
 * experiment. Local experiments are drawn by weight on first sight, and later starts reuse the
 * stored group unless the configuration conflicts with it. Remote experiments get their group by
 * comparing the fetched values with the declared variants. The distribution service stores a list
 * sent by the remote configuration and lays it over the local experiments that are open.
 * ExperimentClient calls the parts in that order: local, distribution, then remote.
 */
#include "analytics/experiments/ExperimentHelpers.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "runtime/archives/Archives.h"
#include "runtime/core/K.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

namespace Kelvra {

namespace {

void CheckIdAndName(const BasicExperimentConfig& config) {
    // Ids from 1 to 999 pass; 0 and 1000 throw. Both Open methods call this before they build an
    // archive name from the experiment's name.
    if (config.id < 1 || config.id > 999) {
        throw std::runtime_error(fmt::format("Experiment's id [{0}] is not allowed!", config.id));
    }
    if (!IsSafeExperimentName(config.experimentName)) {
        throw std::invalid_argument("Experiment's name can not be null or empty.");
    }
}

template <typename Record>
std::shared_ptr<runtime::IJsonArchive<Record>> ArchiveOf(const std::string& name) {
    return runtime::Archives::GetArchive<runtime::IJsonArchive<Record>>(name);
}

} // namespace

// --- local ------------------------------------------------------------------------------------------

std::mt19937& LocalExperimentHelper::Random() {
    // One generator serves all draws and is seeded on the first call, so consecutive draws
    // continue a single sequence.
    static engine::ProcessState<std::mt19937> generator{"Kelvra::LocalExperimentHelper::Random",
                                                        std::mt19937{std::random_device{}()}};
    return *generator;
}

ExperimentGroup LocalExperimentHelper::Regroup(const std::vector<int>& weights) {
    return Regroup(weights, [](std::int64_t bound) {
        // The distribution includes both ends, hence bound - 1. The bound is at least 1, because a
        // sum of zero is refused before the draw.
        return std::uniform_int_distribution<std::int64_t>(0, bound - 1)(Random());
    });
}

// Draws a group in proportion to its weight. Taking the random draw as a parameter lets a caller
// fix the outcome. With weights 50 and 50 the factor is 10737418, each weight becomes 536870900
// and the sum 1073741800; a draw of 600000000 passes the first bound and falls below the second,
// so the group with value 2 is chosen.
ExperimentGroup LocalExperimentHelper::Regroup(const std::vector<int>& weights, const Draw& draw) {
    if (weights.empty()) {
        throw std::invalid_argument("Weights array can't be null or empty.");
    }
    std::vector<std::int64_t> scaled(weights.begin(), weights.end());
    bool allSmall = true;
    for (int weight : weights) {
        allSmall = allSmall && weight < 100;
    }
    // Scaling keeps the proportions and widens the range of the draw. Weights are at most 99 here,
    // so the scaled sum stays at or below 99 * 21474836 = 2126008764, within 32 bits. One weight
    // of 100 or more turns scaling off: 100 and 300 draw from 400.
    const std::int64_t factor = 21474836 / static_cast<std::int64_t>(weights.size());
    // The factor would be 0 for more than 21474836 weights, and multiplying by it would wipe them
    // all out.
    if (allSmall && factor >= 1) {
        for (auto& weight : scaled) {
            weight *= factor;
        }
    }
    // Summed in 64 bits; a sum outside the 32-bit range the draw was made for is refused.
    std::int64_t sum = 0;
    for (std::int64_t weight : scaled) {
        if (weight < 0) {
            throw std::invalid_argument("Weights can't be negative.");
        }
        sum += weight;
        if (sum > std::numeric_limits<std::int32_t>::max()) {
            throw std::invalid_argument("The sum of the weights exceeds 2147483647.");
        }
    }
    // Weights that are all zero leave no range to draw from, so they are refused before the draw
    // is called.
    if (sum == 0) {
        throw std::out_of_range("Index was outside the bounds of the array.");
    }
    const std::int64_t r = draw(sum);
    std::int64_t running = 0;
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        running += scaled[i];
        // The strict comparison keeps a group of weight 0 from being chosen. With weights 0 and
        // 100, a draw of 0 is not below the first bound of 0 and goes to the second group.
        if (r < running) {
            // Group values start at 1, so index 0 gives the first group.
            return static_cast<ExperimentGroup>(i + 1);
        }
    }
    // Reached when the supplied draw answers a number at or above the sum.
    throw std::out_of_range("Index was outside the bounds of the array.");
}

bool LocalExperimentHelper::IsExperimentObject(ExperimentObject targetObject) {
    switch (targetObject) {
    case ExperimentObject::All: return true;
    case ExperimentObject::OnlyNewUser: return ExperimentUserHelper::IsNewUser();
    case ExperimentObject::OnlyUpgradeUser: return !ExperimentUserHelper::IsNewUser();
    // No player matches this target, so such an experiment is not opened unless a record is
    // already stored.
    case ExperimentObject::OnlyExperimentUser: return false;
    }
    return false;
}

engine::Task<void> LocalExperimentHelper::Store(std::shared_ptr<runtime::IJsonArchive<LocalExperiment>> archive,
                                                const LocalExperiment& experiment) {
    // The reference is read before the coroutine can suspend at the save. Open awaits this call,
    // which also keeps its record alive throughout.
    archive->SetValue(experiment);
    co_await archive->Save();
}

engine::Task<std::unique_ptr<LocalExperiment>>
LocalExperimentHelper::Open(LocalExpConfig config, std::shared_ptr<InitialConfiguration> configuration) {
    // The configuration is a copy held by the coroutine, so it stays valid across the saves
    // awaited below.
    CheckIdAndName(config);
    if (config.weights.empty()) {
        throw std::invalid_argument("Local experiment's weights array can not be null or empty.");
    }
    auto archive = ArchiveOf<LocalExperiment>(ArchiveName(config.experimentName));
    std::optional<LocalExperiment> stored = archive->Value();
    if (!stored) {
        // The target is checked only while nothing is stored. A player who joined as a new user
        // stays in the experiment after upgrading.
        if (!IsExperimentObject(config.targetObject)) {
            co_return nullptr;
        }
        auto record = std::make_unique<LocalExperiment>(config);
        const ExperimentGroup migrated =
            configuration ? configuration->ExecuteMigrateGroup(config.experimentName) : ExperimentGroup::Invalidate;
        // A migrated group that the configuration accepts takes precedence over the draw. The
        // record is saved before it is returned, so the next start finds the same group.
        record->group = config.IsMatched(migrated) ? migrated : Regroup(config.weights);
        co_await Store(archive, *record);
        co_return record;
    }
    auto record = std::make_unique<LocalExperiment>(std::move(*stored));
    if (!record->IsMatched()) {
        // A stored group that fits no group is drawn again; the forced group goes with it.
        record = std::make_unique<LocalExperiment>(config);
        record->group = Regroup(config.weights);
        co_await Store(archive, *record);
        co_return record;
    }
    // Asked before Sync, while the record is still as it was loaded. Sync then brings in the new
    // configuration, and its answer decides whether a save is needed even if the group stays.
    const bool conflict = record->IsConflict(config.weights);
    const bool changed = record->Sync(config);
    if (!conflict) {
        if (changed) {
            co_await Store(archive, *record);
        }
        co_return record;
    }
    // Reached only on a conflict. RegroupNewUser draws again for new users and leaves the others
    // in their group, RegroupAll draws for everyone, and NotSupported throws, which also ends
    // Initialize.
    switch (config.strategy) {
    case GroupConflictStrategy::RegroupNewUser:
        if (ExperimentUserHelper::IsNewUser()) {
            record->group = Regroup(config.weights);
            co_await Store(archive, *record);
        } else if (changed) {
            co_await Store(archive, *record);
        }
        co_return record;
    case GroupConflictStrategy::RegroupAll:
        record->group = Regroup(config.weights);
        co_await Store(archive, *record);
        co_return record;
    case GroupConflictStrategy::NotSupported: throw std::runtime_error("Grouping Conflict!");
    }
    // Catches a strategy value that matches no case of the switch, such as a number cast to the
    // enumeration.
    throw std::runtime_error(
        fmt::format("GroupConflictStrategy's value {0} is not supported.", static_cast<int>(config.strategy)));
}

void LocalExperimentHelper::UpdateExperiment(const LocalExperiment* experiment) {
    if (experiment == nullptr || !IsSafeExperimentName(experiment->experimentName)) {
        return;
    }
    auto archive = ArchiveOf<LocalExperiment>(ArchiveName(experiment->experimentName));
    archive->SetValue(*experiment);
    // The save is started and not awaited, unlike in Open, so this returns before the record is
    // known to be written.
    engine::Forget(archive->Save());
}

void LocalExperimentHelper::Close(const LocalExperiment& experiment) {
    if (!IsSafeExperimentName(experiment.experimentName)) {
        Experiment::Logger::W("Experiment's name can not be null or empty.");
        return;
    }
    runtime::Archives::DeleteArchive<runtime::IJsonArchive<LocalExperiment>>(ArchiveName(experiment.experimentName));
}

void LocalExperimentHelper::ClearForceGroup(LocalExperiment& experiment) {
    // Nothing is written when no group is forced. The change is not reported to the analysis
    // service from here.
    if (experiment.forceGroup != ExperimentGroup::Invalidate) {
        experiment.SetForceGroup(ExperimentGroup::Invalidate);
        UpdateExperiment(&experiment);
    }
}

// --- remote -----------------------------------------------------------------------------------------

std::unique_ptr<RemoteExperiment> RemoteExperimentHelper::Open(const RemoteExpConfig& config) {
    CheckIdAndName(config);
    // Without variants there is nothing to match, so the experiment is opened in memory and its
    // archive is neither read nor written.
    if (config.variantInfos.empty()) {
        Experiment::Logger::W("Experiment[" + config.experimentName + "] config is null.");
        return std::make_unique<RemoteExperiment>(config);
    }
    auto archive = ArchiveOf<RemoteExperiment>(ArchiveName(config.experimentName));
    std::optional<RemoteExperiment> stored = archive->Value();
    const bool isNew = !stored;
    auto record =
        isNew ? std::make_unique<RemoteExperiment>(config) : std::make_unique<RemoteExperiment>(std::move(*stored));
    if (isNew) {
        archive->SetValue(*record);
    }
    const bool changed = record->Sync(config);
    auto save = [&] {
        archive->SetValue(*record);
        engine::Forget(archive->Save());
    };
    auto* remote = RemoteClient::RemoteConfig();
    // Matching needs an initialized service. Without one the stored group stays, where a
    // comparison against missing values could have taken it away.
    if (remote != nullptr && remote->CurrentStatus() == ModuleStatus::Initialized) {
        const ExperimentGroup matched = MatchGroup(config.variantInfos);
        if (matched != record->group) {
            // May also be Invalidate: a player whose remote values no longer fit any variant loses
            // the stored group. The save below writes the whole record, including what Sync
            // changed.
            record->group = matched;
            record->Correct();
            save();
            return record;
        }
    }
    const bool corrected = record->Correct();
    // Writes only if the record is new or was altered by Sync or Correct.
    if (isNew || changed || corrected) {
        save();
    }
    return record;
}

ExperimentGroup RemoteExperimentHelper::MatchGroup(const std::vector<VariantInfo>& variants) {
    // A first variant without arguments must be refused here, since with a count of 0 the
    // comparison below would succeed without comparing anything.
    if (variants.empty() || variants.front().arguments.empty()) {
        return ExperimentGroup::Invalidate;
    }
    const std::size_t count = variants.front().arguments.size();
    std::vector<Argument> remote;
    // The first variant supplies the keys, and each is looked up once. If it lists color and the
    // remote value is blue, the list holds color with blue, and a later variant with that same
    // argument gives the group.
    for (const Argument& argument : variants.front().arguments) {
        auto value = RemoteClient::GetRemoteValue(argument.key);
        remote.push_back({argument.key, value ? value->StringValue() : std::string()});
    }
    for (const VariantInfo& variant : variants) {
        if (variant.arguments.size() != count) {
            Experiment::Logger::W("VariantInfo's argument count matched error.");
            continue;
        }
        bool all = true;
        for (std::size_t i = 0; i < count && all; ++i) {
            // Compared by position, so variants must list their arguments in the same order as the
            // first one. The first full match wins.
            all = variant.arguments[i] == remote[i];
        }
        if (all) {
            return variant.group;
        }
    }
    return ExperimentGroup::Invalidate;
}

void RemoteExperimentHelper::UpdateExperiment(const RemoteExperiment* experiment) {
    if (experiment == nullptr || !IsSafeExperimentName(experiment->experimentName)) {
        return;
    }
    auto archive = ArchiveOf<RemoteExperiment>(ArchiveName(experiment->experimentName));
    archive->SetValue(*experiment);
    engine::Forget(archive->Save());
}

void RemoteExperimentHelper::Close(const RemoteExperiment& experiment) {
    if (!IsSafeExperimentName(experiment.experimentName)) {
        Experiment::Logger::W("Experiment's name can not be null or empty.");
        return;
    }
    runtime::Archives::DeleteArchive<runtime::IJsonArchive<RemoteExperiment>>(ArchiveName(experiment.experimentName));
}

void RemoteExperimentHelper::ClearForceGroup(RemoteExperiment& experiment) {
    if (experiment.forceGroup != ExperimentGroup::Invalidate) {
        experiment.SetForceGroup(ExperimentGroup::Invalidate);
        UpdateExperiment(&experiment);
    }
}

// --- distribution -----------------------------------------------------------------------------------

FirebaseDistributeService::FirebaseDistributeService()
    : DistributeArchive(ArchiveOf<DistributionConfig>(std::string(ArchiveName))) {}

bool FirebaseDistributeService::IsDistributionObject(DistributeObject object, bool isNewUser) {
    switch (object) {
    case DistributeObject::All: return true;
    case DistributeObject::NewUser: return isNewUser;
    case DistributeObject::OldUser: return !isNewUser;
    }
    return false;
}

void FirebaseDistributeService::SyncDistribution() {
    Experiment::Logger::I("Start SyncDistribution--------->");
    std::shared_ptr<const RemoteConfig::IConfigValue> value;
    try {
        auto* remote = RemoteClient::RemoteConfig();
        if (remote == nullptr) {
            return;
        }
        // Reads the Remote source even in debug mode, unlike GetRemoteValue. An exception is
        // caught and logged here, so it does not reach the fetch that runs this as a listener.
        value = remote->GetValue(RemoteKey, RemoteConfig::RemoteSource::Remote);
    } catch (const std::exception& e) {
        Experiment::Logger::W(std::string("Get distribution failed.") + e.what());
        return;
    }
    // Accepts only a value that came from the remote side; any other source leaves the stored
    // distribution alone.
    if (!value || value->Source() != RemoteConfig::ValueSource::Remote) {
        return;
    }
    const std::string text = value->StringValue();
    if (text.empty()) {
        // An empty remote text withdraws the distribution, whereas a text that fails to parse
        // keeps the old one.
        DistributeArchive->Clear();
        Experiment::Logger::W("Distribution config's text is null.");
        return;
    }
    std::string why;
    auto parsed = DistributionConfig::Parse(text, why);
    if (!parsed) {
        // A broken text changes nothing: the stored distribution stays.
        engine::Console::LogWarning("ExperimentClient : the distribution is refused (" + why +
                                    "): " + text.substr(0, 200));
        return;
    }
    DistributeArchive->SetValue(std::move(*parsed));
    engine::Forget(DistributeArchive->Save());
}

void FirebaseDistributeService::SyncExperiments() {
    Experiment::Logger::I("Start SyncExperiments--------->");
    // The archive owns this object; the loop below does not change the archive, so the pointer
    // holds.
    const DistributionConfig* config = DistributeArchive->MemoryValue();
    if (config == nullptr) {
        Experiment::Logger::W("Distribution config is null.");
        return;
    }
    if (config->configs.empty()) {
        Experiment::Logger::W("Distribution config's length is 0.");
        return;
    }
    const bool isNewUser = ExperimentUserHelper::IsNewUser();
    for (const DistributionEntry& entry : config->configs) {
        if (entry.experimentName.empty() || !entry.enable || !IsDistributionObject(entry.distributeObject, isNewUser)) {
            continue;
        }
        // Finds open local experiments only. Entries that name a remote experiment or one that is
        // not open are passed over without a warning.
        if (LocalExperiment* local = ExperimentClient::GetLocalExperiment(entry.experimentName)) {
            const int group = static_cast<int>(entry.distributeGroup);
            // A new group must lie between 1 and the experiment's group count: with three groups,
            // 4 is refused with a warning and the loop goes on. A group equal to the current one
            // skips the range check.
            if (entry.distributeGroup != local->DistributeGroup && (group < 1 || group > local->GroupCount())) {
                Experiment::Logger::W(fmt::format("Distribute experiment [{0}] to new group [{1}] exception.",
                                                  entry.experimentName, GroupName(entry.distributeGroup)));
                continue;
            }
            local->DistributeGroupTo(entry.distributeGroup);
        }
    }
}

} // namespace Kelvra
