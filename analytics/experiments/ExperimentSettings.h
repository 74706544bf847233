#pragma once

#include "analytics/experiments/ExperimentTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvra {

struct Argument {
    std::string key;   ///< a remote-configuration key
    std::string value; ///< the value that selects the variant
    bool operator==(const Argument&) const = default;
};

struct VariantInfo {
    ExperimentGroup group = ExperimentGroup::Invalidate;
    std::vector<Argument> arguments;
};

struct BasicExperimentConfig {
    BasicExperimentConfig() = default;
    BasicExperimentConfig(const BasicExperimentConfig&) = default;
    BasicExperimentConfig& operator=(const BasicExperimentConfig&) = default;
    virtual ~BasicExperimentConfig() = default;

    int id = 0;
    std::string experimentName;
    /// 1 <= id <= 999 and a name that may become a file name.
    virtual bool Check() const;
};

struct LocalExpConfig : BasicExperimentConfig {
    std::vector<int> weights;
    ExperimentObject targetObject = ExperimentObject::All;
    GroupConflictStrategy strategy = GroupConflictStrategy::NotSupported;
    bool Check() const override;
    bool IsMatched(ExperimentGroup group) const;
};

struct RemoteExpConfig : BasicExperimentConfig {
    std::vector<VariantInfo> variantInfos;
    bool Check() const override;
};

/// The packaged resource "ExperimentSettings".
struct ExperimentSettings {
    bool showLog = false;
    bool debugMode = false;
    std::string customReportProperty;
    std::optional<std::vector<LocalExpConfig>> localExperiments;
    std::optional<std::vector<RemoteExpConfig>> remoteExperiments;

    /// Nothing for text that is not JSON or does not fit the record (a key of another type).
    static std::optional<ExperimentSettings> Parse(std::string_view text);
};

} // namespace Kelvra
