#pragma once

#include "runtime/FrameworkLogger.h"
#include "runtime/IAnalysis.h"
#include "runtime/ModuleBase.h"
#include "runtime/SerializeSetting.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Kelvra {

/// The analytics module's settings asset.
class AnalysisSetting final : public ModuleSetting {};

/// Stands in for the analytics module until the real one is built: every event is recorded with the
/// backends it would reach, so a test or a person can see what was sent. Safe from any thread.
class StandInAnalysisModule final : public ModuleBase, public IAnalysis {
public:
    struct SentEvent {
        EventInfo event;
        std::vector<Service::Platform> platforms;
    };

    /// The backends the stand-in pretends to have, in order.
    static constexpr Service::Platform Platforms[] = {Service::Platform::Firebase, Service::Platform::Facebook};

    StandInAnalysisModule();

    const Kelvra::ModuleSetting* ModuleSetting() const override { return m_setting; }
    Log::ILogger& Logger() override { return m_logger; }

    void LogEvent(EventInfo event) override;
    std::shared_ptr<ICondition> CreateCondition(ConditionFilter filter) override;

    std::vector<SentEvent> Sent() const;
    void ClearSent();

protected:
    void OnInit() override;

private:
    void Record(EventInfo event, const ConditionFilter& filter);

    const AnalysisSetting* m_setting;
    Log::Logger m_logger;
    mutable std::mutex m_mutex;
    std::vector<SentEvent> m_sent;
};

} // namespace Kelvra
