#pragma once

#include "analytics/framework/AnalysisLogger.h"
#include "analytics/framework/AnalysisServices.h"
#include "analytics/framework/AnalysisSetting.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/scene/Object.h"

#include <memory>

namespace Kelvra::Analysis::Service {

/// The attribution backend: starts the attribution SDK, forwards the module's attribution calls, passes
/// it the push token and reports each attribution change as "adjust_deeplink". Tokens appear in its log
/// lines only as their first characters.
class AdjustService final : public ServiceBase<IAnalysisModule>, public IAttributionService {
public:
    AdjustService();
    ~AdjustService() override;

    const Kelvra::ServiceSetting* ServiceSetting() const override { return m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }

    void OnTrackEvent(IAttribution& sender, const EventToken& eventToken) override;
    void OnTrackTransaction(IAttribution& sender, const Analysis::Transaction& transaction) override;
    void OnTrackRevenueEvent(IAttribution& sender, const RevenueEvent& revenueEvent) override;
    void OnTrackAdRevenue(IAttribution& sender, const engine::AttributionAdRevenue& adRevenue) override;

    engine::AttributionSdkComponent* AdjustInstance() const { return m_instance.Get(); }

protected:
    /// Throws std::out_of_range for a log level outside 1..7 or an environment other than 0 and 1.
    void OnInit(IAnalysisModule* module) override;

private:
    AdjustLogLevel GetAdjustLogLevel() const;
    AdjustEnvironment GetAdjustEnvironment() const;
    void SetPushToken();
    void OnAttributionChanged(const engine::AttributionRecord& record);

    engine::Handle<engine::AttributionSdkComponent> m_instance;
    AdjustLogger m_logger;
    const Kelvra::AdjustSetting* m_setting = nullptr;
    bool m_started = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Kelvra::Analysis::Service
