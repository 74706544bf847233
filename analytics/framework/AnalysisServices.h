#pragma once

#include "engine/platform/AttributionAdRevenue.h"
#include "runtime/core/ServiceBase.h"
#include "runtime/services/IAnalysis.h"

#include <memory>
#include <string>

namespace Kelvra {

/// What the analytics module is to its backend services: every published interface in one.
class IAnalysisModule : public IAnalysis, public IPrivacy, public IAttribution, public ICrash {};

/// A backend service of the analytics module.
using IAnalysisModuleService = IService<IAnalysisModule>;

/// A backend that receives events and user properties (the analytics and social-network services).
class IAnalysisService {
public:
    virtual ~IAnalysisService() = default;
    /// For log lines only.
    virtual std::string AnalysisName() const = 0;
    virtual Service::Platform Platform() const = 0;
    /// Sends, queues or drops the event; never keeps the caller waiting. Main thread.
    virtual void OnSendEvent(IAnalysisModule& sender, std::shared_ptr<const EventInfo> eventInfo) = 0;
    virtual void OnSetUserProperty(IAnalysisModule& sender, const PropertyInfo& propertyInfo) = 0;
};

/// A crash-reporter backend.
class ICrashService {
public:
    virtual ~ICrashService() = default;
    /// Subscribed by the service to the module's crash-key event.
    virtual void OnSetCrashKey(ICrash& sender, const CrashKey& crashKey) = 0;
    virtual void OnSetUserId(const std::string& identifier) = 0;
};

/// An attribution backend; it subscribes these to the module's four attribution events.
class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void OnTrackEvent(IAttribution& sender, const EventToken& eventToken) = 0;
    virtual void OnTrackTransaction(IAttribution& sender, const Analysis::Transaction& transaction) = 0;
    virtual void OnTrackRevenueEvent(IAttribution& sender, const RevenueEvent& revenueEvent) = 0;
    virtual void OnTrackAdRevenue(IAttribution& sender, const engine::AttributionAdRevenue& adRevenue) = 0;
};

} // namespace Kelvra
