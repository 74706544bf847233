/*
 * Decides for a backend whether an event or user property goes to the SDK now, waits in a queue or
 * is dropped. Before start-up ends, the two-argument handlers fill the queues; SetStatus, on a
 * final status, posts a task that either drains them through OnInitSucceed or clears them. Live
 * and drained events share Deliver, so the same privacy check covers both.
 */
#include "analytics/framework/AnalysisServiceBase.h"

#include "analytics/framework/AnalysisLogger.h"
#include "runtime/async/OrvanSyncContext.h"

#include <fmt/format.h>

namespace Kelvra {

namespace {
constexpr const char* EventQueued =
    "The event has been added to the waiting queue and will be sent after initialization";
constexpr const char* PropertyQueued =
    "The user property has been added to the waiting queue and will be sent after initialization";
} // namespace

// The member holds the lasting strong reference, so once the service is destroyed a weak pointer
// taken from it no longer locks.
AnalysisServiceBase::AnalysisServiceBase() : m_self(std::make_shared<AnalysisServiceBase*>(this)) {}

AnalysisServiceBase::~AnalysisServiceBase() = default;

void AnalysisServiceBase::OnInit(IAnalysisModule*) { Init(); }

// A service without a setting record counts as disabled. The warning is logged on the first call
// that finds it so, and the flag keeps later calls quiet.
bool AnalysisServiceBase::IsDisabled() {
    const Kelvra::ServiceSetting* setting = ServiceSetting();
    if (setting != nullptr && setting->Enable) {
        return false;
    }
    if (!m_disabledNoted) {
        m_disabledNoted = true;
        Logger().Log(fmt::format("{0} is disabled: its events and user properties are dropped", AnalysisName()),
                     LogLevel::Warn);
    }
    return true;
}

void AnalysisServiceBase::OnSendEvent(IAnalysisModule&, std::shared_ptr<const EventInfo> eventInfo) {
    if (InitSucceed()) {
        Deliver(eventInfo);
        return;
    }
    // Deliver does its own null check, but here the name is read below, so null must leave first.
    if (eventInfo == nullptr || IsDisabled() || CurrentStatus() == ServiceStatus::InitializeFailed) {
        return;
    }
    AnalysisLogExtension::LogEventNoSend(Logger(), eventInfo->EventName, EventQueued);
    // Room is made before the push, so the size never passes the limit: with 1000 waiting, the
    // front is logged and popped, leaving 999, and the new event makes 1000 again.
    if (EventWaitQueue.size() >= MaxWaitQueue) {
        AnalysisLogExtension::LogEventNoSend(Logger(), EventWaitQueue.front()->EventName,
                                             "The waiting queue is full: the oldest event is dropped");
        EventWaitQueue.pop_front();
    }
    EventWaitQueue.push_back(std::move(eventInfo));
}

void AnalysisServiceBase::OnSetUserProperty(IAnalysisModule&, const PropertyInfo& propertyInfo) {
    if (InitSucceed()) {
        AnalysisLogExtension::LogUserProperty(Logger(), &propertyInfo);
        OnSetUserProperty(propertyInfo.Key, propertyInfo.Value);
        return;
    }
    if (IsDisabled() || CurrentStatus() == ServiceStatus::InitializeFailed) {
        return;
    }
    AnalysisLogExtension::LogUserPropertyNoSet(Logger(), propertyInfo.Key, PropertyQueued);
    if (PropertyWaitQueue.size() >= MaxWaitQueue) {
        AnalysisLogExtension::LogUserPropertyNoSet(Logger(), PropertyWaitQueue.front().Key,
                                                   "The waiting queue is full: the oldest user property is dropped");
        PropertyWaitQueue.pop_front();
    }
    // Stored as a copy, since the caller's reference need not outlive this call.
    PropertyWaitQueue.push_back(propertyInfo);
}

void AnalysisServiceBase::Deliver(const std::shared_ptr<const EventInfo>& eventInfo) {
    if (eventInfo == nullptr) {
        return;
    }
    // Asked at delivery, not on arrival: a sensitive event queued before the user refuses is
    // dropped by the drain.
    if (eventInfo->IsSensitivity && Module != nullptr && Module->PrivacyIsRefused()) {
        AnalysisLogExtension::LogEventNoSend(Logger(), eventInfo->EventName, "User disagrees with privacy");
        return;
    }
    AnalysisLogExtension::LogEvent(Logger(), eventInfo.get());
    OnSendEvent(eventInfo->EventName, eventInfo->IsSensitivity, eventInfo->Parameters);
}

void AnalysisServiceBase::SetStatus(ServiceStatus status) {
    ServiceBase::SetStatus(status);
    Logger().Log(fmt::format("Init : {0}", Kelvra::ToString(status)), LogLevel::Info);
    if (status != ServiceStatus::Initialized && status != ServiceStatus::InitializeFailed) {
        return;
    }
    // The task may run after the service is gone, so it captures a weak pointer rather than this.
    std::weak_ptr<AnalysisServiceBase*> self = m_self;
    runtime::SyncContextUtil::ThreadMarshaling([self, status] {
        auto alive = self.lock();
        if (!alive) {
            return;
        }
        AnalysisServiceBase& service = **alive;
        if (status == ServiceStatus::Initialized) {
            service.OnInitSucceed();
        } else {
            // A backend that failed never starts again: nothing it holds would ever be sent.
            service.EventWaitQueue.clear();
            service.PropertyWaitQueue.clear();
        }
    });
}

void AnalysisServiceBase::OnInitSucceed() {
    while (!PropertyWaitQueue.empty()) {
        // Moved out and popped before the SDK call, so if that call throws, this item is not sent
        // again and the rest stay queued.
        PropertyInfo property = std::move(PropertyWaitQueue.front());
        PropertyWaitQueue.pop_front();
        AnalysisLogExtension::LogUserProperty(Logger(), &property);
        OnSetUserProperty(property.Key, property.Value);
    }
    while (!EventWaitQueue.empty()) {
        auto eventInfo = std::move(EventWaitQueue.front());
        EventWaitQueue.pop_front();
        Deliver(eventInfo);
    }
}

} // namespace Kelvra
