#pragma once

#include "analytics/experiments/ExperimentSettings.h"
#include "analytics/experiments/ExperimentTypes.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Kelvra {

/// What every experiment record holds; the stored form keeps these keys in this order.
class BasicExperiment : public IExperiment {
public:
    int id = 0;
    std::string experimentName;
    ExperimentGroup forceGroup = ExperimentGroup::Invalidate;
    ExperimentGroup group = ExperimentGroup::Invalidate; ///< drawn or matched

    const std::string& Name() const override { return experimentName; }
    int Id() const override { return id; }
    ExperimentGroup Group() const override;
    Kelvra::GroupSource GroupSource() const override;
    ExperimentGroup ForceGroup() const noexcept { return forceGroup; }
    /// Sets or clears (Invalidate) the forced group; false when it is the forced one already.
    /// Throws std::out_of_range "New group value [x] exception." outside 0..GroupCount.
    bool SetForceGroup(ExperimentGroup value);
    /// Takes the declared id and name; true when the record changed.
    virtual bool Sync(const BasicExperimentConfig& config);
};

class LocalExperiment final : public BasicExperiment {
public:
    std::vector<int> weights;
    /// Set by a distribution only, never stored.
    ExperimentGroup DistributeGroup = ExperimentGroup::Invalidate;

    LocalExperiment() = default;
    explicit LocalExperiment(const LocalExpConfig& config);

    ExperimentGroup Group() const override;
    Kelvra::ExperimentMode ExperimentMode() const override { return ExperimentMode::Local; }
    int GroupCount() const override { return static_cast<int>(weights.size()); }
    Kelvra::GroupSource GroupSource() const override;
    bool Sync(const BasicExperimentConfig& config) override;

    void DistributeGroupTo(ExperimentGroup value);
    bool IsConflict(const std::vector<int>& declared) const;
    /// The stored group lies in 1..GroupCount.
    bool IsMatched() const;
};

class RemoteExperiment final : public BasicExperiment {
public:
    std::vector<VariantInfo> VariantInfos; ///< taken from the declaration, never stored

    RemoteExperiment() = default;
    explicit RemoteExperiment(const RemoteExpConfig& config);

    Kelvra::ExperimentMode ExperimentMode() const override { return ExperimentMode::Remote; }
    int GroupCount() const override { return static_cast<int>(VariantInfos.size()); }
    bool Sync(const BasicExperimentConfig& config) override;
    bool IsMatched(ExperimentGroup value) const;
    /// Drops stored and forced groups outside 1..GroupCount; true when something changed.
    bool Correct();
    std::string GetEntriesDesc() const;
};

void to_json(nlohmann::ordered_json& json, const LocalExperiment& value);
void from_json(const nlohmann::ordered_json& json, LocalExperiment& value);
void to_json(nlohmann::ordered_json& json, const RemoteExperiment& value);
void from_json(const nlohmann::ordered_json& json, RemoteExperiment& value);

/// One distribution entry.
struct DistributionEntry {
    std::string experimentName;
    bool enable = false;
    ExperimentGroup distributeGroup = ExperimentGroup::Invalidate;
    Kelvra::DistributeObject distributeObject = DistributeObject::All;
};

/// "lib_exp_distributions", and the remote value "experiments_distribution".
struct DistributionConfig {
    std::vector<DistributionEntry> configs;

    /// Bounds on the remote text.
    static constexpr std::size_t MaxTextBytes = 64 * 1024;
    static constexpr std::size_t MaxDepth = 8;
    static constexpr std::size_t MaxEntries = 1000;
    /// Strict: too large, too deep or mistyped text gives nothing and `why` says so.
    static std::optional<DistributionConfig> Parse(std::string_view text, std::string& why);
};

void to_json(nlohmann::ordered_json& json, const DistributionConfig& value);
void from_json(const nlohmann::ordered_json& json, DistributionConfig& value);

} // namespace Kelvra
