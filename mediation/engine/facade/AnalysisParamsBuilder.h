#pragma once

#include "runtime/services/IAnalysis.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace OrvanMediation {

/// The parameters of a consent event, kept in the order their keys were first set; a key set to none
/// is left out of the event.
class AnalysisParamsBuilder {
public:
    using Value = std::optional<std::variant<std::int64_t, double, std::string>>;

    static AnalysisParamsBuilder Create() { return {}; }

    AnalysisParamsBuilder& ConsentStatus(std::int64_t value) { return AddParam("consent_status", value); }
    AnalysisParamsBuilder& Update(std::string value) { return AddParam("update", std::move(value)); }
    AnalysisParamsBuilder& TimeConsuming(std::int64_t value) { return AddParam("time_consuming", value); }
    AnalysisParamsBuilder& RetryCount(std::int64_t value) { return AddParam("retry_count", value); }
    AnalysisParamsBuilder& Error(std::optional<std::string> value);
    AnalysisParamsBuilder& LastConsent(std::int64_t value) { return AddParam("last_consent", value); }
    /// A later value of a key replaces the earlier one in its place.
    AnalysisParamsBuilder& AddParam(const std::string& key, Value value);

    std::vector<Kelvra::EventParameter> BuildParams() const;

private:
    std::vector<std::pair<std::string, Value>> _params;
};

} // namespace OrvanMediation
