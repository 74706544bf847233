/*
 * Records analytics events in memory instead of sending them. Direct events and those from
 * filtered senders both end in Record, which notes the accepted backends and appends under a
 * mutex; Sent returns a copy of that list.
 */
#include "runtime/StandInAnalysis.h"

#include "runtime/K.h"

namespace Kelvra {

namespace {

class FilteredCondition final : public ICondition {
public:
    using Sink = std::function<void(EventInfo, const ConditionFilter&)>;
    FilteredCondition(Sink sink, ConditionFilter filter) : m_sink(std::move(sink)), m_filter(std::move(filter)) {}
    void LogEvent(EventInfo event) override { m_sink(std::move(event), m_filter); }

private:
    Sink m_sink;
    ConditionFilter m_filter;
};

} // namespace

// The logger reads m_setting, so that field must stay declared before m_logger; without a setting,
// logging is off.
StandInAnalysisModule::StandInAnalysisModule()
    : m_setting(K::ResolveSetting<AnalysisSetting>()),
      m_logger(m_setting != nullptr ? m_setting->LogLevel : LogLevel::None) {}

void StandInAnalysisModule::OnInit() { SetStatus(ModuleStatus::Initialized); }

void StandInAnalysisModule::LogEvent(EventInfo event) { Record(std::move(event), nullptr); }

std::shared_ptr<ICondition> StandInAnalysisModule::CreateCondition(ConditionFilter filter) {
    if (!filter) {
        // Not owning: the container owns the module for the life of the process.
        return std::shared_ptr<ICondition>(std::shared_ptr<void>(), static_cast<ICondition*>(this));
    }
    // The sender holds a plain pointer to this module and must not be used after it is destroyed.
    return std::make_shared<FilteredCondition>(
        [this](EventInfo event, const ConditionFilter& accepts) { Record(std::move(event), accepts); },
        std::move(filter));
}

// An empty filter accepts both backends; an event refused by both is still recorded, with no
// platforms. The filter runs before the lock, so it may itself call Sent.
void StandInAnalysisModule::Record(EventInfo event, const ConditionFilter& filter) {
    SentEvent sent{std::move(event), {}};
    for (Service::Platform platform : Platforms) {
        if (!filter || filter(platform)) {
            sent.platforms.push_back(platform);
        }
    }
    std::lock_guard lock(m_mutex);
    m_sent.push_back(std::move(sent));
}

std::vector<StandInAnalysisModule::SentEvent> StandInAnalysisModule::Sent() const {
    std::lock_guard lock(m_mutex);
    return m_sent;
}

void StandInAnalysisModule::ClearSent() {
    std::lock_guard lock(m_mutex);
    m_sent.clear();
}

} // namespace Kelvra
