#pragma once

#include "analytics/extensions/ECpmCollector.h"
#include "analytics/extensions/ExtensionUtil.h"
#include "analytics/extensions/TimerHostUtil.h"
#include "analytics/extensions/UserValueEventLogger.h"
#include "analytics/extensions/UserValueRecord.h"
#include "engine/core/Task.h"
#include "engine/formats/Decimal.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "runtime/core/KContainer.h"
#include "runtime/core/SerializeSetting.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kelvra::UserValueEvent {

struct TimerTag;
/// The user-value reporter's own minute timer.
using TimerHostUtil = Extensions::BasicTimerHost<TimerTag>;

/// The user-value reporter's settings asset ("Settings/UserValueEventSetting").
class UserValueEventSetting final : public ExtensionSetting {
public:
    std::string RemoteConfigKey = "user_value_event_config";
    std::string UserValueRecordStoragePath = "UserValueRecord";
    std::string UserValueConditionsStoragePath = "UserValueConditions";
    std::string IAPRemoteConfigKey = "user_value_iap_config";
    std::string IAPRecordStoragePath = "K_Storage_IAPRecord";
    std::string IAPConditionsStoragePath = "K_Storage_IAPConditions";
    std::string MixRemoteConfigKey = "user_value_iaap_config";
    std::string MixRecordStoragePath = "K_Storage_MixRecord";
    std::string MixConditionsStoragePath = "K_Storage_MixConditions";
    std::string ECpmRemoteConfigKey = "ecpm_event_config";
    std::string ECpmRecordStoragePath = "K_Storage_ECpmRecord";

    void Read(const nlohmann::json& asset) override;
};

/// Turns ad and purchase revenue into milestone events: three collectors (ads, purchases, both) add
/// revenue per declaration and send its event when the sum reaches the threshold; every ad revenue also
/// goes to the eCPM collector and to attribution. Made and started by the container; main thread only.
class UserValueEventReporter final : public IExtension {
public:
    /// The attribution SDK's source of ad revenue reported by the mediation.
    static constexpr const char* AdRevenueSource = "mediation_sdk";

    UserValueEventReporter();
    ~UserValueEventReporter() override;

    const Kelvra::ExtensionSetting* ExtensionSetting() const override { return m_setting; }
    void Init() override;

    /// Replaces the uniform draw of multi_shots_rate and of the inner builds' eCPM revenue (tests).
    void SetDraw(Extensions::Draw draw);
    bool IsRunning() const noexcept { return m_running; }

    Collector* AdCollector() { return m_ad.get(); }
    Collector* IAPCollector() { return m_iap.get(); }
    Collector* MixCollector() { return m_mix.get(); }
    ECpmCollector* ECpm() { return m_ecpm.get(); }

    /// Throws std::out_of_range naming "adStyle" for a style outside the three.
    static AdFormat GetAdFormat(OrvanMediation::ADStyle style);

private:
    /// Handlers held by the mediation, the purchasing module and the timer host outlive the reporter
    /// (the container goes first at exit); each checks this token before it touches the reporter.
    struct Alive {};
    static engine::Task<void> Start(UserValueEventReporter* self, std::weak_ptr<Alive> alive);
    void UpdateConditions(Collector& collector, const std::optional<std::string>& json);
    void UpdateEcpmConditions(const std::string& json);
    void BindRecord(Collector& collector);
    void RegisterMediationAdRevenue(const std::weak_ptr<Alive>& alive);
    void OnUacEvent(OrvanMediation::ADStyle style, std::int32_t networkId, const OrvanMediation::AdValue* adValue);
    void HandleAdRevenuePaid(double revenue, AdFormat adFormat, std::int32_t platform);
    void OnAdRevenuePaid(const OrvanMediation::AdRevenuePaidInfo& info);
    void OnPurchasingRevenuePaid(const std::string& isoCurrencyCode, const engine::Decimal& revenue);
    void OnCheckActiveEvent(const EventInfo& info);
    void OnCheckReportTimeEvent();
    UserValueEventLogger& Logger() { return UserValueEventLogger::Instance(); }

    const UserValueEventSetting* m_setting;
    IAttribution* Attribution;
    IAnalysis* m_analysis = nullptr;
    std::unique_ptr<Collector> m_ad;
    std::unique_ptr<Collector> m_iap;
    std::unique_ptr<Collector> m_mix;
    std::unique_ptr<ECpmCollector> m_ecpm;
    Extensions::Draw m_draw = Extensions::DefaultDraw();

    bool m_running = false;
    /// Purchases confirmed before the declarations were bound; counted once they are.
    std::vector<std::pair<std::string, engine::Decimal>> m_pendingRevenues;
    bool m_revenueSubscribed = false;
    int m_sendSubscription = 0;
    std::shared_ptr<Alive> m_alive = std::make_shared<Alive>();
};

} // namespace Kelvra::UserValueEvent
