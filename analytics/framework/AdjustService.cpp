/*
 * Connects the analytics module to the attribution SDK. OnInit checks the settings, creates the
 * scene object the SDK calls back on, starts the SDK and subscribes to the module's attribution
 * notifications, which the OnTrack handlers turn into SDK calls. In the other direction,
 * attribution changes go out as a module event. The push token follows asynchronously once
 * Firebase is ready. Callbacks capture a weak reference to m_alive beside the raw this pointer and
 * do nothing once the service is gone.
 */
#include "analytics/framework/AdjustService.h"

#include "engine/platform/SdkCallLog.h"
#include "engine/scene/SceneObject.h"
#include "runtime/core/K.h"
#include "runtime/services/FirebaseUtil.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Kelvra::Analysis::Service {

// m_setting points into the settings asset and is not owned; it stays null when the asset can't be
// resolved.
AdjustService::AdjustService() {
    if (const auto* setting = K::ResolveSetting<AnalysisSetting>()) {
        m_setting = &setting->AdjustSetting;
    }
}

// The callbacks test whether their weak reference still locks, not the flag's value. m_alive is
// the last declared member, so it is destroyed first and they stop before the logger and instance
// handle go away.
AdjustService::~AdjustService() { *m_alive = false; }

// Checked as an integer because an enum read from settings can hold a number that no enumerator
// names. 1 and 7 pass; 0 and 8 throw.
AdjustLogLevel AdjustService::GetAdjustLogLevel() const {
    const auto level = static_cast<int>(m_setting->AdjustLogLevel);
    if (level < 1 || level > 7) {
        throw std::out_of_range("AdjustLogLevel");
    }
    return m_setting->AdjustLogLevel;
}

AdjustEnvironment AdjustService::GetAdjustEnvironment() const {
    const auto environment = static_cast<int>(m_setting->AdjustEnvironment);
    if (environment != 0 && environment != 1) {
        throw std::out_of_range("AdjustEnvironment");
    }
    return m_setting->AdjustEnvironment;
}

void AdjustService::OnInit(IAnalysisModule* module) {
    // A repeated call must not start the SDK again or subscribe twice, which would report each
    // tracked event twice.
    if (m_started) {
        return;
    }
    // Both settings are validated before anything is created, so a throw leaves no scene object
    // behind and m_started still false.
    const AdjustLogLevel level = GetAdjustLogLevel();
    const AdjustEnvironment environment = GetAdjustEnvironment();
    engine::SceneObject* object = engine::SceneObject::Create(engine::AttributionSdk::CallbackObjectName);
    object->DontDestroyOnLoad();
    m_instance = object->AddComponent<engine::AttributionSdkComponent>();
    m_started = true;

    std::weak_ptr<bool> alive = m_alive;
    engine::AttributionConfig config;
    config.appToken = m_setting->AppToken;
    config.environment = static_cast<std::int32_t>(environment);
    config.allowSuppressLogLevel = level == AdjustLogLevel::Suppress;
    config.logLevel = static_cast<std::int32_t>(level);
    config.sendInBackground = true;
    config.eventBufferingEnabled = false;
    config.launchDeferredDeeplink = true;
    // Taken from the created object, so the SDK is given the name that object really has.
    config.callbackObjectName = object->name();
    // Set before Start, so the handler is already in place when the SDK begins to report.
    config.attributionChanged = [this, alive](const engine::AttributionRecord& record) {
        if (alive.lock()) {
            OnAttributionChanged(record);
        }
    };
    engine::AttributionSdk::Start(std::move(config));

    // The module's list keeps this closure and has no part in the service's lifetime, hence the
    // check before this is used.
    module->AddOnTrackEvent([this, alive](IAttribution& sender, const EventToken& token) {
        if (alive.lock()) {
            OnTrackEvent(sender, token);
        }
    });
    module->AddOnTrackTransaction([this, alive](IAttribution& sender, const Analysis::Transaction& transaction) {
        if (alive.lock()) {
            OnTrackTransaction(sender, transaction);
        }
    });
    module->AddOnTrackRevenueEvent([this, alive](IAttribution& sender, const RevenueEvent& revenue) {
        if (alive.lock()) {
            OnTrackRevenueEvent(sender, revenue);
        }
    });
    module->AddOnTrackAdRevenue([this, alive](IAttribution& sender, const engine::AttributionAdRevenue& adRevenue) {
        if (alive.lock()) {
            OnTrackAdRevenue(sender, adRevenue);
        }
    });
    SetStatus(ServiceStatus::Initialized);
    // Runs after the status is set because the token arrives later: an initialized service may not
    // have passed a push token yet.
    SetPushToken();
}

void AdjustService::OnAttributionChanged(const engine::AttributionRecord& record) {
    if (Module == nullptr) {
        return;
    }
    // A missing field is sent as the text "null", so the event carries the same six parameters
    // whatever the SDK knows.
    auto text = [](const std::optional<std::string>& value) { return value.value_or("null"); };
    Module->SendEvent("adjust_deeplink", false,
                      {{"network", text(record.network)},
                       {"campaign", text(record.campaign)},
                       {"adgroup", text(record.adgroup)},
                       {"creative", text(record.creative)},
                       {"trackerName", text(record.trackerName)},
                       {"trackerToken", text(record.trackerToken)}});
}

void AdjustService::SetPushToken() {
    std::weak_ptr<bool> alive = m_alive;
    auto check = FirebaseUtil::Instance().Init();
    // Runs at once if the Firebase check has finished, otherwise on its completion. The service
    // may go away during either wait, so m_alive is tested here and again when the token arrives.
    auto next = [this, alive, check] {
        if (!alive.lock()) {
            return;
        }
        if (check->GetResult() != InitResult::Success) {
            m_logger.Log("SET_PUSH_TOKEN_RESULT : false", LogLevel::Info);
            return;
        }
        engine::PushSdk::GetTokenAsync([this, alive](std::optional<std::string> token) {
            if (!alive.lock() || !token) {
                return;
            }
            engine::AttributionSdk::SetDeviceToken(*token);
            m_logger.Log("SET_PUSH_TOKEN : " + engine::SdkCallLog::TokenPreview(*token), LogLevel::Info);
        });
    };
    if (check->IsCompleted()) {
        next();
    } else {
        check->OnCompleted(next);
    }
}

void AdjustService::OnTrackEvent(IAttribution&, const EventToken& eventToken) {
    m_logger.Log(fmt::format("TRACK_EVENT : {0}", eventToken.ToString()), LogLevel::Info);
    // The fields are token, amount, currency and transaction id; a plain event has only the first.
    engine::AttributionSdk::TrackEvent({eventToken.Token, std::nullopt, {}, std::nullopt});
}

void AdjustService::OnTrackTransaction(IAttribution&, const Analysis::Transaction& transaction) {
    // The transaction id is the purchase token: only its first characters go to the log.
    Analysis::Transaction shown = transaction;
    // Only the copy is shortened. The SDK call below must use the original, since it needs the
    // full id.
    shown.TransactionId = engine::SdkCallLog::TokenPreview(transaction.TransactionId);
    m_logger.Log(fmt::format("TRACK_TRANSACTION : {0}", shown.ToString()), LogLevel::Info);
    engine::AttributionSdk::TrackEvent(
        {transaction.EventToken, transaction.Revenue, transaction.Currency, transaction.TransactionId});
}

void AdjustService::OnTrackRevenueEvent(IAttribution&, const RevenueEvent& revenueEvent) {
    m_logger.Log(fmt::format("TRACK_REVENUE_EVENT : {0}", revenueEvent.ToString()), LogLevel::Info);
    // Carries an amount and currency but no transaction id, unlike OnTrackTransaction.
    engine::AttributionSdk::TrackEvent(
        {revenueEvent.EventToken, revenueEvent.Value, revenueEvent.Currency, std::nullopt});
}

void AdjustService::OnTrackAdRevenue(IAttribution&, const engine::AttributionAdRevenue& adRevenue) {
    engine::AttributionSdk::TrackAdRevenue(adRevenue);
    m_logger.Log("Track ad adRevenue by adjust!", LogLevel::Debug);
}

} // namespace Kelvra::Analysis::Service
