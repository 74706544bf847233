/*
 * Feeds ad and purchase revenue into the collectors and triggers the sending of values they hold
 * back. The constructor resolves the settings and makes the collectors; Init starts a coroutine
 * that fetches the declarations, binds them to the saved progress and then lets revenue through.
 * After that, mediation callbacks, purchases, sent analytics events and the minute timer each
 * enter through their own handler, which passes the input to the collectors and commits those that
 * changed. m_running separates the two phases: purchases arriving before it is set wait in
 * m_pendingRevenues.
 */
#include "analytics/extensions/UserValueEventReporter.h"

#include "analytics/extensions/ExtensionServices.h"
#include "engine/core/ProcessState.h"
#include "runtime/core/K.h"
#include "runtime/services/IRemoteConfig.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

namespace Kelvra {

// One instance for the process, made on the first call. Start reads the SubscribeRevenuePaid hook
// from it, so a hook has to be set before Init runs to be found.
ExtensionServices& ExtensionServices::Get() {
    static ExtensionServices services;
    return services;
}

namespace UserValueEvent {

// Reads the base part first, then the fields under keys equal to the member names. The eCPM part
// has a record path but no conditions path, since its declaration is not stored by this reporter
// and comes from the remote config at each start.
void UserValueEventSetting::Read(const nlohmann::json& asset) {
    ExtensionSetting::Read(asset);
    detail::ReadField(asset, "RemoteConfigKey", RemoteConfigKey);
    detail::ReadField(asset, "UserValueRecordStoragePath", UserValueRecordStoragePath);
    detail::ReadField(asset, "UserValueConditionsStoragePath", UserValueConditionsStoragePath);
    detail::ReadField(asset, "IAPRemoteConfigKey", IAPRemoteConfigKey);
    detail::ReadField(asset, "IAPRecordStoragePath", IAPRecordStoragePath);
    detail::ReadField(asset, "IAPConditionsStoragePath", IAPConditionsStoragePath);
    detail::ReadField(asset, "MixRemoteConfigKey", MixRemoteConfigKey);
    detail::ReadField(asset, "MixRecordStoragePath", MixRecordStoragePath);
    detail::ReadField(asset, "MixConditionsStoragePath", MixConditionsStoragePath);
    detail::ReadField(asset, "ECpmRemoteConfigKey", ECpmRemoteConfigKey);
    detail::ReadField(asset, "ECpmRecordStoragePath", ECpmRecordStoragePath);
}

UserValueEventLogger& UserValueEventLogger::Instance() {
    static engine::ProcessState<UserValueEventLogger> instance{
        "Kelvra::UserValueEvent::UserValueEventLogger::Instance"};
    return *instance;
}

UserValueEventLogger::UserValueEventLogger()
    : ModuleLogger("K_USER_VALUE_EVENT", &Log::SettingLevel<UserValueEventSetting>) {}

namespace {
// For the debug line only. A style outside the three gives an empty text here, while GetAdFormat
// throws for it.
std::string_view StyleName(OrvanMediation::ADStyle style) {
    switch (style) {
    case OrvanMediation::ADStyle::Banner: return "Banner";
    case OrvanMediation::ADStyle::Interstitial: return "Interstitial";
    case OrvanMediation::ADStyle::Reward: return "Reward";
    }
    return "";
}
} // namespace

// Without a settings asset the collectors stay null and IsRunning() stays false. Init dereferences
// both setting and collectors, so it needs a reporter whose ExtensionSetting() is not null.
UserValueEventReporter::UserValueEventReporter()
    : m_setting(K::ResolveSetting<UserValueEventSetting>()), Attribution(nullptr) {
    UserValueEventLogger::Instance().Reload();
    if (m_setting == nullptr) {
        return; // not started: the container sees no settings asset
    }
    Attribution = K::Resolve<IAttribution>();
    m_ad =
        std::make_unique<Collector>(m_setting->UserValueRecordStoragePath, m_setting->UserValueConditionsStoragePath);
    m_iap = std::make_unique<Collector>(m_setting->IAPRecordStoragePath, m_setting->IAPConditionsStoragePath);
    m_mix = std::make_unique<Collector>(m_setting->MixRecordStoragePath, m_setting->MixConditionsStoragePath);
    m_ecpm = std::make_unique<ECpmCollector>(m_setting->ECpmRecordStoragePath);
    // m_draw already holds DefaultDraw() here, because member initializers run before the
    // constructor body.
    m_ecpm->SetDraw(m_draw);
}

// Only the send subscription is removed by hand: its handler captures the bare pointer and checks
// no token. The other handlers stay registered and do nothing once m_alive is gone.
UserValueEventReporter::~UserValueEventReporter() {
    // The analytics module is the container's too and goes after its extensions.
    if (m_analysis != nullptr && m_sendSubscription != 0) {
        m_analysis->RemoveOnSendEvent(m_sendSubscription);
    }
}

// The three value collectors are passed m_draw with each Collect call, so only the eCPM collector
// has to be told of the change. May be called on a reporter without settings, where m_ecpm is
// null.
void UserValueEventReporter::SetDraw(Extensions::Draw draw) {
    m_draw = std::move(draw);
    if (m_ecpm) {
        m_ecpm->SetDraw(m_draw);
    }
}

AdFormat UserValueEventReporter::GetAdFormat(OrvanMediation::ADStyle style) {
    switch (style) {
    case OrvanMediation::ADStyle::Banner: return AdFormat::Banner;
    case OrvanMediation::ADStyle::Interstitial: return AdFormat::Interstitial;
    case OrvanMediation::ADStyle::Reward: return AdFormat::Reward;
    }
    throw std::out_of_range("adStyle");
}

void UserValueEventReporter::Init() { engine::Forget(Start(this, m_alive)); }

// A static coroutine, so that the weak token lives in its own frame and can be tested after the
// wait even when the reporter has been destroyed meanwhile. Nothing may touch self between the
// co_await and that test.
engine::Task<void> UserValueEventReporter::Start(UserValueEventReporter* self, std::weak_ptr<Alive> alive) {
    // Subscribed first and buffered, so a purchase confirmed while the fetch runs still counts.
    self->m_revenueSubscribed = hooks::Ask(ExtensionServices::Get().SubscribeRevenuePaid,
                                           [self, alive](const std::string& currency, const engine::Decimal& revenue) {
                                               if (!alive.expired()) {
                                                   self->OnPurchasingRevenuePaid(currency, revenue);
                                               }
                                           });

    // Stays Failure when no remote config service is registered. The three collectors then keep
    // the declarations from their storage.
    RemoteConfig::FetchResult result = RemoteConfig::FetchResult::Failure;
    IRemoteConfig* remote = K::Resolve<IRemoteConfig>();
    if (remote != nullptr) {
        auto operation = remote->GetFetchResultAsync(RemoteConfig::RemoteSource::Remote);
        result = co_await *operation;
        if (alive.expired()) {
            co_return;
        }
    }
    auto value = [remote](const std::string& key) -> std::optional<std::string> {
        if (remote == nullptr) {
            return std::nullopt;
        }
        return remote->GetValue(key, RemoteConfig::RemoteSource::Remote)->StringValue();
    };
    // Stored declarations are replaced only after a successful fetch. A key without a value then
    // still goes through UpdateConditions and leaves its collector with no declarations.
    if (result == RemoteConfig::FetchResult::Success) {
        const std::pair<Collector*, const std::string*> collectors[] = {
            {self->m_ad.get(), &self->m_setting->RemoteConfigKey},
            {self->m_iap.get(), &self->m_setting->IAPRemoteConfigKey},
            {self->m_mix.get(), &self->m_setting->MixRemoteConfigKey}};
        for (const auto& [collector, key] : collectors) {
            const std::optional<std::string> json = value(*key);
            self->UpdateConditions(*collector, json);
            self->Logger().Log("UacTest:Json" + json.value_or(""), LogLevel::Debug);
        }
    }
    // Read whatever the fetch result was, unlike the three above, because the eCPM collector has
    // no stored declaration to fall back on. With no service the text is empty and
    // UpdateEcpmConditions does nothing.
    const std::string ecpm = value(self->m_setting->ECpmRemoteConfigKey).value_or("");
    self->Logger().Log("UacTest:Json" + ecpm, LogLevel::Debug);
    self->UpdateEcpmConditions(ecpm);

    // Must be resolved before the BindRecord calls, which hand m_analysis to the records and may
    // send stored values at once.
    self->m_analysis = K::Resolve<IAnalysis>();
    self->BindRecord(*self->m_ad);
    self->BindRecord(*self->m_iap);
    self->BindRecord(*self->m_mix);

    // Registered after binding, so ad revenue never reaches a record that has no declarations
    // attached yet.
    self->RegisterMediationAdRevenue(alive);

    // Set before the queue is drained: OnPurchasingRevenuePaid would otherwise put each purchase
    // back into m_pendingRevenues instead of counting it.
    self->m_running = true;
    if (!self->m_revenueSubscribed) {
        self->Logger().Log("IPurchasing 获取失败", LogLevel::Error);
    } else {
        std::vector<std::pair<std::string, engine::Decimal>> pending = std::move(self->m_pendingRevenues);
        self->m_pendingRevenues.clear();
        for (const auto& [currency, revenue] : pending) {
            self->OnPurchasingRevenuePaid(currency, revenue);
        }
    }

    if (self->m_analysis != nullptr) {
        self->m_sendSubscription = self->m_analysis->AddOnSendEvent(
            [self](IAnalysis&, const EventInfo& info) { self->OnCheckActiveEvent(info); });
    }

    // The returned id is dropped, so the handler stays with the timer host for good and relies on
    // the token.
    TimerHostUtil::Instance().AddEveryMinuteEvent([self, alive] {
        if (!alive.expired()) {
            self->OnCheckReportTimeEvent();
        }
    });
}

// Parses before it touches the storage, then deletes, adds and commits. Text that fails to parse
// is logged and treated like an empty list, so the old declarations go in that case too. The
// record sees the new list only at the next Bind.
void UserValueEventReporter::UpdateConditions(Collector& collector, const std::optional<std::string>& json) {
    std::vector<UserValueCondition> conditions;
    try {
        conditions = ParseJson(json);
    } catch (const std::exception& error) {
        Logger().Log(error.what(), LogLevel::Error);
        conditions.clear();
    }
    collector.DeleteConditions();
    collector.AddConditions(std::move(conditions));
    collector.CommitConditions();
}

// Empty text, or text that ParseECpmCondition rejects, leaves the eCPM collector unbound;
// HandleAdRevenuePaid asks IsAvailable() before using it.
void UserValueEventReporter::UpdateEcpmConditions(const std::string& json) {
    if (json.empty()) {
        return;
    }
    try {
        const ECpmCondition condition = ParseECpmCondition(json);
        m_ecpm->Bind(condition, K::Resolve<IAnalysis>());
    } catch (const std::exception& error) {
        Logger().Log(error.what(), LogLevel::Error);
    }
}

// Needs the final declarations in place. The check sends values stored in an earlier run whose
// report window is open by now; the commit is unconditional because binding itself may change the
// record.
void UserValueEventReporter::BindRecord(Collector& collector) {
    collector.Bind(m_analysis, Attribution);
    collector.CheckReportTime();
    collector.CommitRecord();
}

// Two separate paths: the first event drives the collectors, the second goes to attribution alone.
void UserValueEventReporter::RegisterMediationAdRevenue(const std::weak_ptr<Alive>& alive) {
    auto& mediation = OrvanMediation::SorvelMediation::Instance();
    mediation.AddUacEvent(
        [this, alive](OrvanMediation::ADStyle style, std::int32_t networkId, const OrvanMediation::AdValue* adValue) {
            if (!alive.expired()) {
                OnUacEvent(style, networkId, adValue);
            }
        });
    mediation.AddOnAdRevenuePaidEvent([this, alive](const OrvanMediation::AdRevenuePaidInfo& info) {
        if (!alive.expired()) {
            OnAdRevenuePaid(info);
        }
    });
    Logger().Log("Register Mediation Ad Revenue", LogLevel::Info);
}

void UserValueEventReporter::OnUacEvent(OrvanMediation::ADStyle style, std::int32_t networkId,
                                        const OrvanMediation::AdValue* adValue) {
    // The ad value is in millionths: 1,500,000 becomes 1.5. Without an ad value the revenue is 0
    // and still goes on to the collectors.
    const double revenue = adValue != nullptr ? static_cast<double>(adValue->Value) / 1e6 : 0.0;
    if (Logger().Logs(LogLevel::Debug)) {
        Logger().Log(fmt::format("Revenue : Mediation :{0} : {1}", StyleName(style), revenue), LogLevel::Debug);
    }
    // GetAdFormat is evaluated before the call, so an unknown style throws before any collector
    // has counted the revenue.
    HandleAdRevenuePaid(revenue, GetAdFormat(style), networkId);
}

// Ad revenue counts twice by design of the declarations: in the ad sums and in the mixed sums.
// Negative revenue is dropped with a warning, as it would lower sums already reached.
void UserValueEventReporter::HandleAdRevenuePaid(double revenue, AdFormat adFormat, std::int32_t platform) {
    Logger().Log(fmt::format("UacTest:HandleAdRevenuePaid,curPlatform：{0}", platform), LogLevel::Debug);
    if (revenue < 0) {
        Logger().Log(fmt::format("RevenueWarn : {0}", revenue), LogLevel::Warn);
        return;
    }
    m_ad->Collect(revenue, platform, m_draw);
    m_ad->CommitRecord();
    m_mix->Collect(revenue, platform, m_draw);
    m_mix->CommitRecord();
    if (m_ecpm->IsAvailable()) {
        m_ecpm->Collect(revenue, adFormat);
    }
}

// Does nothing without an attribution service. The amount is computed in single precision and then
// widened, so it can differ in the last digits from the double used by OnUacEvent. Without an ad
// value, revenue and currency keep the record's defaults.
void UserValueEventReporter::OnAdRevenuePaid(const OrvanMediation::AdRevenuePaidInfo& info) {
    if (Attribution == nullptr) {
        return;
    }
    engine::AttributionAdRevenue record;
    record.source = AdRevenueSource;
    if (info.AdValue) {
        record.revenue = static_cast<double>(static_cast<float>(info.AdValue->Value) * 1e-6f);
        record.currency = info.AdValue->CurrencyCode;
    }
    record.adRevenueNetwork = info.NetworkName;
    record.adRevenueUnit = info.UnitId;
    record.adRevenuePlacement = info.PlacementName;
    Attribution->TrackAdRevenue(std::move(record));
}

void UserValueEventReporter::OnPurchasingRevenuePaid(const std::string& isoCurrencyCode,
                                                     const engine::Decimal& revenue) {
    if (!m_running) {
        m_pendingRevenues.emplace_back(isoCurrencyCode, revenue);
        return;
    }
    const double value = revenue.ToDouble();
    if (Logger().Logs(LogLevel::Debug)) {
        Logger().Log(fmt::format("Revenue : Purchasing : {0} : {1}", isoCurrencyCode, value), LogLevel::Debug);
    }
    // -1 stands for no ad platform and makes RevenueInfo::AddValue skip the target_platforms test.
    m_iap->Collect(value, -1, m_draw);
    m_iap->CommitRecord();
    m_mix->Collect(value, -1, m_draw);
    m_mix->CommitRecord();
}

// Runs for each event the analytics module reports as sent, including those the collectors send
// themselves, so it can be entered again from within CheckActive. That ends because an info is
// marked activated before its stored values go out.
void UserValueEventReporter::OnCheckActiveEvent(const EventInfo& info) {
    for (Collector* collector : {m_ad.get(), m_iap.get(), m_mix.get()}) {
        if (collector->CheckActive(info.EventName)) {
            collector->CommitRecord();
        }
    }
}

// Values held back because the report window was not open yet become due by time alone, with no
// new revenue or event, hence the polling. A collector is written to storage only if it sent
// something.
void UserValueEventReporter::OnCheckReportTimeEvent() {
    for (Collector* collector : {m_ad.get(), m_iap.get(), m_mix.get()}) {
        if (collector->CheckReportTime()) {
            collector->CommitRecord();
        }
    }
}

} // namespace UserValueEvent
} // namespace Kelvra
