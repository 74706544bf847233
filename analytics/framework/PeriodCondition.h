#pragma once

#include "analytics/framework/AnalysisSetting.h"
#include "runtime/services/IAnalysis.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace runtime {
class IPreferenceArchive;
}

namespace Kelvra {

namespace Module {
class AnalysisModule;
}

/// Reporting windows: an event named in the settings is delivered only for a span of hours after its
/// reference moment. Main thread only.
class PeriodCondition {
public:
    static constexpr std::string_view FirstSendArchiveName = "analysis_send_time";

    /// Whether the window is open: start + Duration hours >= now, both ends included.
    static bool Test(const ConfigKeyValue& configKeyValue);
    /// The reference moment in ms since 1970 UTC; std::out_of_range("type") for an undefined type.
    /// FirstSendTime stamps the event's first test and keeps it.
    static std::int64_t GetTimestampByTickType(TickType type, std::string_view key);

    /// Drops the cached archive (tests that change the data folder).
    static void ResetForTests();

private:
    static std::shared_ptr<runtime::IPreferenceArchive> _firstSendArchive;
};

/// A sender restricted to the backends a filter accepts; the module's observers still see everything.
class DynamicCondition final : public ICondition {
public:
    DynamicCondition(Module::AnalysisModule& module, ConditionFilter filter);

    void SendEvent(std::string eventName, bool isSensitivity, std::vector<EventParameter> parameters) override;
    void SetUserProperty(std::string key, std::string value) override;

private:
    ConditionFilter _filter;
    Module::AnalysisModule& _module;
};

} // namespace Kelvra
