#pragma once

#include "analytics/framework/AnalysisServices.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Kelvra {

/// Base of the analytics and social-network services: holds events and user properties back until the
/// backend is ready, then delivers properties first, then events, in arrival order, applying the
/// privacy rule at delivery. Main thread, except SetStatus, which any thread may call.
///
/// The queues keep at most MaxWaitQueue items each (the oldest goes first, with a warning); they are
/// emptied when the backend fails to start, and a disabled service keeps nothing.
class AnalysisServiceBase : public ServiceBase<IAnalysisModule>, public IAnalysisService {
public:
    using ServiceBase<IAnalysisModule>::Init; // the module's call, beside the service's own Init below
    static constexpr std::size_t MaxWaitQueue = 1000;

    AnalysisServiceBase();
    ~AnalysisServiceBase() override;

    void OnSendEvent(IAnalysisModule& sender, std::shared_ptr<const EventInfo> eventInfo) final;
    void OnSetUserProperty(IAnalysisModule& sender, const PropertyInfo& propertyInfo) final;

    std::size_t EventsWaiting() const noexcept { return EventWaitQueue.size(); }
    std::size_t PropertiesWaiting() const noexcept { return PropertyWaitQueue.size(); }

protected:
    void OnInit(IAnalysisModule* module) final;
    /// The service's own start-up; it sets Initialized or InitializeFailed later, from any thread.
    virtual void Init() = 0;
    void SetStatus(ServiceStatus status) override;

    /// Hands one item to the SDK: called only when ready and let through by the privacy rule.
    virtual void OnSendEvent(const std::string& eventName, bool isSensitivity,
                             const std::vector<EventParameter>& parameters) = 0;
    virtual void OnSetUserProperty(const std::string& key, const std::string& value) = 0;
    /// Runs on the main thread once ready; an override calls this drain before or after its own steps.
    virtual void OnInitSucceed();

private:
    void Deliver(const std::shared_ptr<const EventInfo>& eventInfo);
    bool IsDisabled();

    std::deque<std::shared_ptr<const EventInfo>> EventWaitQueue;
    std::deque<PropertyInfo> PropertyWaitQueue;
    /// Lets a drain posted from another thread find out that the service is gone.
    std::shared_ptr<AnalysisServiceBase*> m_self;
    bool m_disabledNoted = false;
};

} // namespace Kelvra
