/*
 * Runs the analytics module: it starts the backend services and passes events, properties,
 * purchases, crash data and privacy choices on to them. Public calls go through WhenReady, which
 * moves them to the main thread and holds them until start-up succeeds. Events and user properties
 * are then handed directly to the analysis services and afterwards to listeners, while attribution
 * calls and crash keys reach only the subscribers of their lists. A failing service or listener is
 * logged and does not stop the others. The privacy panel is built on demand, cached, and reports
 * the user's answer back through the same event path.
 */
#include "analytics/framework/AnalysisModule.h"

#include "analytics/framework/AdjustService.h"
#include "analytics/framework/AnalysisLogger.h"
#include "analytics/framework/FacebookService.h"
#include "analytics/framework/FirebaseService.h"
#include "analytics/framework/NetworkWatcher.h"
#include "analytics/framework/PeriodCondition.h"
#include "analytics/framework/PrivacyWebPanel.h"
#include "analytics/framework/UserProfile.h"
#include "engine/core/Application.h"
#include "engine/core/Dispatch.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/core/K.h"
#include "runtime/core/TimeUtil.h"
#include "runtime/services/WebUtil.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Kelvra::Module {

namespace {

// Rethrowing is the way to reach the text behind an exception_ptr. The pointer must not be null,
// and anything not derived from std::exception becomes "unknown error".
std::string What(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// With no main context registered there is nowhere to move work to, so the current thread counts
// as the main one.
bool OnMainThread() {
    engine::DispatchContext* main = runtime::SyncContextUtil::OrvanSyncContext();
    return main == nullptr || main == engine::DispatchContext::Current();
}

} // namespace

// This order is also the order in which services are initialized and receive events.
AnalysisModule::Services AnalysisModule::DefaultServices() {
    Services services;
    services.push_back(std::make_unique<Analysis::Service::FacebookService>());
    services.push_back(std::make_unique<Analysis::Service::FirebaseService>());
    services.push_back(std::make_unique<Analysis::Service::AdjustService>());
    return services;
}

AnalysisModule::AnalysisModule() : AnalysisModule(&AnalysisModule::DefaultServices) {}

// m_self wraps a raw pointer to the module and is owned by it, so weak copies in queued callbacks
// expire with the module. The factory is only stored here; services are made in InitAsync.
AnalysisModule::AnalysisModule(ServiceFactory makeServices)
    : m_makeServices(std::move(makeServices)), m_self(std::make_shared<AnalysisModule*>(this)) {
    // Until the user answers, privacy counts as agreed, with version 0 as the agreed version.
    _privacyIsAgreed.DefaultBool = true;
    _privacyAgreedVersion.DefaultFloat = 0.0f;
    m_setting = K::ResolveSetting<Kelvra::AnalysisSetting>();
    // Other methods use m_setting without a check, so construction must fail when the asset is
    // missing.
    if (m_setting == nullptr) {
        throw std::runtime_error("AnalysisSetting");
    }
    AnalysisLogger::Instance().Reload();
    for (const ConfigKeyValue& entry : m_setting->PeriodicReportConfiguration) {
        // Entries without a key or with a duration below 1 are skipped, so they put no limit on an
        // event. If a key occurs twice, the later entry replaces the earlier one.
        if (entry.Duration < 1 || IsNullOrWhiteSpace(entry.Key)) {
            continue;
        }
        _filterEntries.insert_or_assign(entry.Key, entry);
    }
    const std::string panelName = m_setting->PrivacySetting.PrivacyWebPanel;
    if (panelName == "PrivacyWebPanel") {
        // The built-in panel is assembled in code; any other name is used to create a scene
        // object, which LoadPrivacyWeb then checks for the panel component. The name is captured
        // by copy because the closure outlives this constructor.
        PrivacyWebPanelTemplate = &PrivacyWebPanel::BuildTemplate;
    } else {
        PrivacyWebPanelTemplate = [panelName] { return engine::SceneObject::Create(panelName); };
    }
}

AnalysisModule::~AnalysisModule() = default;

Log::ILogger& AnalysisModule::Logger() { return AnalysisLogger::Instance(); }

void AnalysisModule::LogFailure(std::string_view what, std::exception_ptr error) {
    Logger().Log(fmt::format("{0} : {1}", what, What(error)), LogLevel::Error);
}

// Start-up continues in the background, so returning from here does not mean the module is ready;
// WhenReady covers the gap.
void AnalysisModule::OnInit() { engine::Forget(InitAsync()); }

engine::Task<void> AnalysisModule::InitAsync() {
    std::exception_ptr failure;
    try {
        co_await Analysis::ICE::UserProfile::Initialize();
        NetworkWatcher::StartWatch();
        // An empty factory gives a module without services; it still initializes and raises its
        // listener lists.
        _services = m_makeServices ? m_makeServices() : Services{};
        // These pointers are borrowed from _services, so both lists must be rebuilt together. The
        // cast is done once here to spare it on every event.
        m_analysisServices.clear();
        for (auto& service : _services) {
            if (auto* analysis = dynamic_cast<IAnalysisService*>(service.get())) {
                m_analysisServices.push_back(analysis);
            }
        }
        // A separate pass, so the list of analysis services is complete before any service runs
        // its own start-up code.
        for (auto& service : _services) {
            try {
                service->Init(this);
            } catch (...) {
                // One backend failing to start is only logged; the module still becomes
                // Initialized with the rest.
                LogFailure("Service Init", std::current_exception());
            }
        }
        Analysis::ICE::IncidentalCoreEventClient::StartAnalysis(*this);
        SetStatus(ModuleStatus::Initialized);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Callers waiting for the start-up are released; what they wanted sent is dropped.
        LogFailure("Init", failure);
        SetStatus(ModuleStatus::InitializeFailed);
    }
}

// Runs work now, later or not at all. Off the main thread the whole call is repeated there, so the
// status is read only on that thread. Closures passed in may capture this because postponed work
// runs only if m_self is still alive.
void AnalysisModule::WhenReady(std::function<void()> work) {
    if (!OnMainThread()) {
        std::weak_ptr<AnalysisModule*> self = m_self;
        runtime::SyncContextUtil::ThreadMarshaling([self, work = std::move(work)]() mutable {
            if (auto alive = self.lock()) {
                (*alive)->WhenReady(std::move(work));
            }
        });
        return;
    }
    const ModuleStatus status = CurrentStatus();
    if (status == ModuleStatus::Initialized) {
        work();
        return;
    }
    auto init = InitTask();
    // After a failed start, or when the init task is done without the module being Initialized,
    // the work is dropped without a log line.
    if (status == ModuleStatus::InitializeFailed || init->IsCompleted()) {
        return;
    }
    std::weak_ptr<AnalysisModule*> self = m_self;
    init->OnCompleted([self, init, work = std::move(work)] {
        auto alive = self.lock();
        // Completion alone is not enough, as the task also completes on failure.
        if (alive && init->GetResult() == InitResult::Success) {
            work();
        }
    });
}

// Calls every service that implements the requested interface. The filter is consulted only for
// IAnalysisService; for other interfaces it has no effect.
template <typename Service, typename Call>
void AnalysisModule::EachService(const ConditionFilter* filter, Call&& call) {
    if constexpr (std::is_same_v<Service, IAnalysisService>) {
        for (IAnalysisService* service : m_analysisServices) {
            try {
                // A null or empty filter lets all platforms through. The test is inside the try,
                // so a throwing filter costs only this service its call.
                if (filter != nullptr && *filter && !(*filter)(service->Platform())) {
                    continue;
                }
                call(*service);
            } catch (...) {
                LogFailure("Service", std::current_exception());
            }
        }
    } else {
        for (auto& registered : _services) {
            // Services are stored by a common base, so the cast finds those with this interface
            // and the rest are passed over.
            auto* service = dynamic_cast<Service*>(registered.get());
            if (service == nullptr) {
                continue;
            }
            try {
                call(*service);
            } catch (...) {
                LogFailure("Service", std::current_exception());
            }
        }
    }
}

template <typename List, typename... Args>
void AnalysisModule::Raise(const List& list, std::string_view name, Args&&... args) {
    // Each exception from a handler is reported under the list's name, which shows in the log
    // which notification failed.
    list.RaiseIsolated([this, name](std::exception_ptr error) { LogFailure(name, error); },
                       std::forward<Args>(args)...);
}

void AnalysisModule::SendEvent(std::string eventName, bool isSensitivity, std::vector<EventParameter> parameters) {
    SendEvent(nullptr, std::move(eventName), isSensitivity, std::move(parameters));
}

void AnalysisModule::SetUserProperty(std::string key, std::string value) {
    SetUserProperty(nullptr, std::move(key), std::move(value));
}

void AnalysisModule::SendEvent(ConditionFilter filter, std::string eventName, bool isSensitivity,
                               std::vector<EventParameter> parameters) {
    // The closure is mutable because it moves its captured values out, so it is good for one run
    // only.
    WhenReady([this, filter = std::move(filter), eventName = std::move(eventName), isSensitivity,
               parameters = std::move(parameters)]() mutable {
        if (auto window = _filterEntries.find(eventName); window != _filterEntries.end()) {
            // A periodic limit applies to the event as a whole: when the test refuses it, neither
            // services nor listeners see it.
            if (!PeriodCondition::Test(window->second)) {
                return;
            }
        }
        // Network state and time are read when the work runs, not when SendEvent was called, so an
        // event held back during start-up carries the moment it was released.
        parameters.emplace_back("lib_net_status", NetworkWatcher::GetNetwork().value_or("null"));
        parameters.emplace_back("lib_event_timestamp", TimeUtil::TimeMilliseconds());
        auto eventInfo =
            std::make_shared<const EventInfo>(EventInfo{std::move(eventName), isSensitivity, std::move(parameters)});
        EachService<IAnalysisService>(&filter,
                                      [&](IAnalysisService& service) { service.OnSendEvent(*this, eventInfo); });
        // Listeners are told even if the filter excluded every service, and only after the
        // services were called.
        Raise(m_onSendEvent, "OnSendEvent", static_cast<IAnalysis&>(*this), *eventInfo);
    });
}

void AnalysisModule::SetUserProperty(ConditionFilter filter, std::string key, std::string value) {
    WhenReady([this, filter = std::move(filter), key = std::move(key), value = std::move(value)] {
        const PropertyInfo propertyInfo{key, value};
        EachService<IAnalysisService>(
            &filter, [&](IAnalysisService& service) { service.OnSetUserProperty(*this, propertyInfo); });
        Raise(m_onSetUserProperty, "OnSetUserProperty", static_cast<IAnalysis&>(*this), propertyInfo);
    });
}

std::shared_ptr<ICondition> AnalysisModule::CreateCondition(ConditionFilter filter) {
    if (!filter) {
        // Not owning: the container owns the module for the life of the process.
        return std::shared_ptr<ICondition>(std::shared_ptr<void>(),
                                           static_cast<ICondition*>(static_cast<IAnalysis*>(this)));
    }
    // The returned object keeps a reference to this module, so it must not be used after the
    // module is gone.
    return std::make_shared<DynamicCondition>(*this, std::move(filter));
}

bool AnalysisModule::PrivacyIsRefused() const { return !_privacyIsAgreed.Data(); }

void AnalysisModule::SetPrivacyIsRefused(bool value) {
    // Stored as agreement, hence the negation here and in PrivacyIsRefused. The current version is
    // recorded for either answer.
    _privacyIsAgreed.SetData(!value);
    _privacyAgreedVersion.SetData(PrivacyVersion());
}

float AnalysisModule::PrivacyAgreedVersion() const { return _privacyAgreedVersion.Data(); }

float AnalysisModule::PrivacyVersion() const { return m_setting->PrivacySetting.PrivacyVersion; }

IPrivacyWeb* AnalysisModule::LoadPrivacyWeb() {
    // The handle gives null when no panel is cached, and a new one is then built; a cached panel
    // keeps its handlers, so they are not added twice.
    if (auto* panel = _privacyWebPanelCache.Get()) {
        return panel;
    }
    engine::SceneObject* object = PrivacyWebPanelTemplate ? PrivacyWebPanelTemplate() : nullptr;
    auto* panel = object != nullptr ? object->GetComponent<PrivacyWebPanel>() : nullptr;
    if (panel == nullptr) {
        Logger().Log("预制体 PrivacySetting.PrivacyWebPanel 上没有组件 <PrivacyWebPanel>", LogLevel::Error);
        // An object without the component is useless here and would stay in the scene, so it is
        // destroyed.
        if (object != nullptr) {
            engine::Object::Destroy(object);
        }
        return nullptr;
    }
    panel->Init(m_setting->PrivacySetting);
    _privacyWebPanelCache = panel;
    // The module's own handlers go first, before any caller can subscribe.
    panel->AddOnRefuseEvent([this] {
        SetPrivacyIsRefused(true);
        SendEvent("privacy_decline", false, {});
    });
    panel->AddOnAgreeEvent([this] {
        SetPrivacyIsRefused(false);
        SendEvent("privacy_agree", false, {});
    });
    return panel;
}

// Opens the chosen document inside the app and shows the panel with it. Throws if no panel can be
// loaded or the agreement type is unknown.
IPrivacyWeb* AnalysisModule::OpenPrivacyWeb(PrivacyAgreementType privacyAgreementType) {
    LoadPrivacyWeb();
    auto* panel = _privacyWebPanelCache.Get();
    if (panel == nullptr) {
        throw std::runtime_error("PrivacyWebPanel");
    }
    panel->ChangeStyle(privacyAgreementType);
    const Kelvra::PrivacySetting& privacy = m_setting->PrivacySetting;
    std::string address;
    switch (privacyAgreementType) {
    case PrivacyAgreementType::PrivacyPolicy: address = privacy.PrivacyPolicyUrl; break;
    case PrivacyAgreementType::TermsOfService: address = privacy.TermsOfServiceUrl; break;
    default: throw std::out_of_range("privacyAgreementType");
    }
    WebUtil::OpenUrl(address, WebUtil::OpenMode::Inner);
    // Margins are set only while a web view is on display; otherwise there is nothing to lay out.
    if (WebUtil::WebViewIsDisplaying()) {
        float scale = 1.0f;
        if (auto* scaler = panel->gameObject()->GetComponent<engine::CanvasScaler>()) {
            const float widthRatio =
                static_cast<float>(engine::Application::screenWidth()) / scaler->referenceResolution.x;
            const float heightRatio =
                static_cast<float>(engine::Application::screenHeight()) / scaler->referenceResolution.y;
            // Blends the two ratios to turn layout units into pixels. For a 1080x1920 reference, a
            // 1080x2400 screen and a match of 0.5, the ratios are 1 and 1.25 and the scale is
            // 1.125.
            scale = widthRatio + (heightRatio - widthRatio) * scaler->matchWidthOrHeight;
        }
        engine::RectTransform* bar = nullptr;
        switch (panel->PrivacyType()) {
        case PrivacyType::AgreeOrRefused: bar = panel->AgreeOrRefuseButtonContainer.Get(); break;
        case PrivacyType::DefaultAgree: bar = panel->DefaultAgreeButtonContainer.Get(); break;
        }
        if (bar != nullptr) {
            // Keeps the bottom strip free so the page does not cover the buttons: a bar 200 units
            // high at scale 1.125 reserves 225 pixels.
            WebUtil::SetMargins(0, 0, 0, static_cast<std::int32_t>(scale * bar->height()), true);
        }
    }
    panel->Enter();
    return panel;
}

void AnalysisModule::ReleasePrivacyWeb() {
    if (auto* panel = _privacyWebPanelCache.Get()) {
        WebUtil::Close();
        engine::Object::Destroy(panel->gameObject());
    }
    // Cleared in any case, so the next load builds a new panel instead of returning a destroyed
    // one.
    _privacyWebPanelCache = engine::Handle<PrivacyWebPanel>();
}

void AnalysisModule::TrackEvent(std::string eventToken) {
    WhenReady([this, eventToken = std::move(eventToken)] {
        // Tested inside the deferred work because services subscribe during start-up; testing at
        // call time would lose early events.
        if (!m_onTrackEvent.Empty()) {
            Raise(m_onTrackEvent, "OnTrackEvent", static_cast<IAttribution&>(*this), EventToken{eventToken});
        }
    });
}

void AnalysisModule::TrackTransaction(std::string transactionId, std::string eventToken, double revenue,
                                      std::string currency) {
    // The record is built at call time and owned by the closure, so the values survive the wait
    // for start-up.
    WhenReady([this, record = Analysis::Transaction{std::move(transactionId), std::move(eventToken), revenue,
                                                    std::move(currency)}] {
        if (!m_onTrackTransaction.Empty()) {
            Raise(m_onTrackTransaction, "OnTrackTransaction", static_cast<IAttribution&>(*this), record);
        }
    });
}

void AnalysisModule::TrackRevenue(std::string eventToken, double revenue, std::string currency) {
    WhenReady([this, record = RevenueEvent{std::move(eventToken), revenue, std::move(currency)}] {
        if (!m_onTrackRevenueEvent.Empty()) {
            Raise(m_onTrackRevenueEvent, "OnTrackRevenueEvent", static_cast<IAttribution&>(*this), record);
        }
    });
}

void AnalysisModule::TrackAdRevenue(engine::AttributionAdRevenue adRevenue) {
    WhenReady([this, adRevenue = std::move(adRevenue)] {
        if (!m_onTrackAdRevenue.Empty()) {
            Raise(m_onTrackAdRevenue, "OnTrackAdRevenue", static_cast<IAttribution&>(*this), adRevenue);
        }
    });
}

void AnalysisModule::SetCrashKey(std::string key, std::string value) {
    WhenReady([this, record = CrashKey{std::move(key), std::move(value)}] {
        if (!m_onSetCrashKey.Empty()) {
            Raise(m_onSetCrashKey, "OnSetCrashKey", static_cast<ICrash&>(*this), record);
        }
    });
}

void AnalysisModule::SetUserId(std::string identifier) {
    WhenReady([this, identifier = std::move(identifier)] {
        // Goes straight to services with the crash interface; no listener list is raised, unlike
        // SetCrashKey.
        EachService<ICrashService>(nullptr, [&](ICrashService& service) { service.OnSetUserId(identifier); });
    });
}

} // namespace Kelvra::Module
