#pragma once

#include "analytics/framework/AnalysisServices.h"
#include "analytics/framework/AnalysisSetting.h"
#include "engine/core/Task.h"
#include "engine/scene/Object.h"
#include "runtime/archives/PrefsProvider.h"
#include "runtime/async/HandlerList.h"
#include "runtime/core/ModuleBase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Kelvra {

class PrivacyWebPanel;

namespace Module {

/// The analytics module: every report passes here. It waits for the user profile, applies the
/// reporting windows, adds the two standard parameters and hands each event to the backends the
/// sender's filter accepts, in registry order, then to the observers.
///
/// Main thread: a call made on another thread is posted to it first. A call made before the module is
/// ready is kept and run, in call order, once it is; if the start-up fails, kept and later calls are
/// dropped. A backend or observer that throws is logged and the others still get the call.
class AnalysisModule : public ModuleBase, public IAnalysisModule {
public:
    using Services = std::vector<std::unique_ptr<IAnalysisModuleService>>;
    using ServiceFactory = std::function<Services()>;

    /// Throws std::runtime_error when the analytics settings asset is missing.
    AnalysisModule();
    /// With other backend services than the fixed list (tests).
    explicit AnalysisModule(ServiceFactory makeServices);
    ~AnalysisModule() override;

    /// The fixed registry: the social-network, analytics and attribution services, in that order.
    static Services DefaultServices();

    const Kelvra::ModuleSetting* ModuleSetting() const override { return m_setting; }
    const Kelvra::AnalysisSetting& AnalysisSetting() const { return *m_setting; }
    Log::ILogger& Logger() override;
    ModuleStatus CurrentStatus() const override { return ModuleBase::CurrentStatus(); }
    std::shared_ptr<InitOperation> InitTask() const override { return ModuleBase::InitTask(); }

    // ICondition and its filtered forms.
    void SendEvent(std::string eventName, bool isSensitivity, std::vector<EventParameter> parameters) override;
    void SetUserProperty(std::string key, std::string value) override;
    void SendEvent(ConditionFilter filter, std::string eventName, bool isSensitivity,
                   std::vector<EventParameter> parameters);
    void SetUserProperty(ConditionFilter filter, std::string key, std::string value);

    // IAnalysis
    std::shared_ptr<ICondition> CreateCondition(ConditionFilter filter) override;
    int AddOnSendEvent(SendEventHandler handler) override { return m_onSendEvent.Add(std::move(handler)); }
    void RemoveOnSendEvent(int id) override { m_onSendEvent.Remove(id); }
    int AddOnSetUserProperty(UserPropertyHandler handler) override {
        return m_onSetUserProperty.Add(std::move(handler));
    }
    void RemoveOnSetUserProperty(int id) override { m_onSetUserProperty.Remove(id); }

    // IPrivacy
    bool PrivacyIsRefused() const override;
    void SetPrivacyIsRefused(bool value) override;
    float PrivacyAgreedVersion() const override;
    float PrivacyVersion() const override;
    IPrivacyWeb* LoadPrivacyWeb() override;
    IPrivacyWeb* OpenPrivacyWeb(PrivacyAgreementType privacyAgreementType) override;
    void ReleasePrivacyWeb() override;
    /// Makes the privacy panel's object; set from the settings' template name ("PrivacyWebPanel" is
    /// the built-in one; any other name gives an object without the panel).
    std::function<engine::SceneObject*()> PrivacyWebPanelTemplate;

    // IAttribution
    void TrackEvent(std::string eventToken) override;
    void TrackTransaction(std::string transactionId, std::string eventToken, double revenue,
                          std::string currency) override;
    void TrackRevenue(std::string eventToken, double revenue, std::string currency) override;
    void TrackAdRevenue(engine::AttributionAdRevenue adRevenue) override;
    int AddOnTrackEvent(std::function<void(IAttribution&, const EventToken&)> handler) override {
        return m_onTrackEvent.Add(std::move(handler));
    }
    void RemoveOnTrackEvent(int id) override { m_onTrackEvent.Remove(id); }
    int AddOnTrackTransaction(std::function<void(IAttribution&, const Analysis::Transaction&)> handler) override {
        return m_onTrackTransaction.Add(std::move(handler));
    }
    void RemoveOnTrackTransaction(int id) override { m_onTrackTransaction.Remove(id); }
    int AddOnTrackRevenueEvent(std::function<void(IAttribution&, const RevenueEvent&)> handler) override {
        return m_onTrackRevenueEvent.Add(std::move(handler));
    }
    void RemoveOnTrackRevenueEvent(int id) override { m_onTrackRevenueEvent.Remove(id); }
    int AddOnTrackAdRevenue(std::function<void(IAttribution&, const engine::AttributionAdRevenue&)> handler) override {
        return m_onTrackAdRevenue.Add(std::move(handler));
    }
    void RemoveOnTrackAdRevenue(int id) override { m_onTrackAdRevenue.Remove(id); }

    // ICrash
    void SetCrashKey(std::string key, std::string value) override;
    void SetUserId(std::string identifier) override;
    int AddOnSetCrashKey(std::function<void(ICrash&, const CrashKey&)> handler) override {
        return m_onSetCrashKey.Add(std::move(handler));
    }
    void RemoveOnSetCrashKey(int id) override { m_onSetCrashKey.Remove(id); }

    /// The backend registry, filled by the start-up.
    const Services& RegisteredServices() const noexcept { return _services; }
    /// The reporting windows in use.
    const std::map<std::string, ConfigKeyValue>& FilterEntries() const noexcept { return _filterEntries; }

protected:
    void OnInit() override;

private:
    engine::Task<void> InitAsync();
    /// Runs the work now when ready, else once the start-up succeeds (in call order).
    void WhenReady(std::function<void()> work);
    template <typename Service, typename Call>
    void EachService(const ConditionFilter* filter, Call&& call);
    void LogFailure(std::string_view what, std::exception_ptr error);
    template <typename List, typename... Args>
    void Raise(const List& list, std::string_view name, Args&&... args);

    const Kelvra::AnalysisSetting* m_setting = nullptr;
    PrefsProvider<bool> _privacyIsAgreed{"privacyIsAgreed"};
    PrefsProvider<float> _privacyAgreedVersion{"privacyAgreedVersion"};
    ServiceFactory m_makeServices;
    Services _services;
    /// The services of _services that take events and user properties, in its order: every event
    /// walks them, so they are found once when the services are made.
    std::vector<IAnalysisService*> m_analysisServices;
    std::map<std::string, ConfigKeyValue> _filterEntries;
    runtime::HandlerList<IAnalysis&, const EventInfo&> m_onSendEvent;
    runtime::HandlerList<IAnalysis&, const PropertyInfo&> m_onSetUserProperty;
    engine::Handle<PrivacyWebPanel> _privacyWebPanelCache;
    runtime::HandlerList<IAttribution&, const EventToken&> m_onTrackEvent;
    runtime::HandlerList<IAttribution&, const Analysis::Transaction&> m_onTrackTransaction;
    runtime::HandlerList<IAttribution&, const RevenueEvent&> m_onTrackRevenueEvent;
    runtime::HandlerList<IAttribution&, const engine::AttributionAdRevenue&> m_onTrackAdRevenue;
    runtime::HandlerList<ICrash&, const CrashKey&> m_onSetCrashKey;
    /// Work kept for the start-up holds this weakly, so it never runs on a destroyed module.
    std::shared_ptr<AnalysisModule*> m_self;
};

} // namespace Module

using Module::AnalysisModule;

} // namespace Kelvra
