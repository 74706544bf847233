#pragma once

#include "analytics/experiments/ExperimentClient.h"
#include "analytics/experiments/Experiments.h"
#include "engine/core/Task.h"
#include "runtime/archives/ArchiveTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Kelvra {

class LocalExperimentHelper {
public:
    using Draw = std::function<std::int64_t(std::int64_t bound)>; ///< a uniform integer in [0, bound)

    /// The record opened for this player, or nullptr when the player is not a target.
    static engine::Task<std::unique_ptr<LocalExperiment>> Open(LocalExpConfig config,
                                                               std::shared_ptr<InitialConfiguration> configuration);
    /// One weighted draw. std::invalid_argument without weights or for a sum above INT32_MAX;
    /// std::out_of_range when every weight is 0.
    static ExperimentGroup Regroup(const std::vector<int>& weights);
    static ExperimentGroup Regroup(const std::vector<int>& weights, const Draw& draw);
    static bool IsExperimentObject(ExperimentObject targetObject);
    static void UpdateExperiment(const LocalExperiment* experiment);
    static void Close(const LocalExperiment& experiment);
    static void ClearForceGroup(LocalExperiment& experiment);
    static std::string ArchiveName(std::string_view experimentName) { return "pkg_exp_" + std::string(experimentName); }

    /// The generator of the draws (tests seed it).
    static std::mt19937& Random();

private:
    static engine::Task<void> Store(std::shared_ptr<runtime::IJsonArchive<LocalExperiment>> archive,
                                    const LocalExperiment& experiment);
};

class RemoteExperimentHelper {
public:
    static std::unique_ptr<RemoteExperiment> Open(const RemoteExpConfig& config);
    static ExperimentGroup MatchGroup(const std::vector<VariantInfo>& variants);
    static void UpdateExperiment(const RemoteExperiment* experiment);
    static void Close(const RemoteExperiment& experiment);
    static void ClearForceGroup(RemoteExperiment& experiment);
    static std::string ArchiveName(std::string_view experimentName) { return "rem_exp_" + std::string(experimentName); }
};

class IDistributeService {
public:
    virtual ~IDistributeService() = default;
    virtual void SyncDistribution() = 0;
    virtual void SyncExperiments() = 0;
};

/// Puts local experiments into groups a remote distribution names, for chosen audiences.
class FirebaseDistributeService final : public IDistributeService {
public:
    static constexpr std::string_view ArchiveName = "lib_exp_distributions";
    static constexpr std::string_view RemoteKey = "experiments_distribution";

    FirebaseDistributeService();
    void SyncDistribution() override;
    void SyncExperiments() override;
    static bool IsDistributionObject(DistributeObject object, bool isNewUser);

private:
    std::shared_ptr<runtime::IJsonArchive<DistributionConfig>> DistributeArchive;
};

} // namespace Kelvra
