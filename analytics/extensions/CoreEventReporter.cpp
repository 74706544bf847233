#include "analytics/extensions/CoreEventReporter.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"
#include "runtime/core/K.h"
#include "runtime/services/IRemoteConfig.h"

#include <fmt/format.h>

#include <exception>

namespace Kelvra::CoreEvent {

void CoreEventSetting::Read(const nlohmann::json& asset) {
    ExtensionSetting::Read(asset);
    detail::ReadField(asset, "RemoteConfigKey", RemoteConfigKey);
    detail::ReadField(asset, "CoreEventRecordStoragePath", CoreEventRecordStoragePath);
    detail::ReadField(asset, "CoreEventConditionsStoragePath", CoreEventConditionsStoragePath);
}

CoreEventLogger& CoreEventLogger::Instance() {
    static engine::ProcessState<CoreEventLogger> instance{"Kelvra::CoreEvent::CoreEventLogger::Instance"};
    return *instance;
}

CoreEventLogger::CoreEventLogger() : ModuleLogger("K_CORE_EVENT", &Log::SettingLevel<CoreEventSetting>) {}

CoreEventReporter::CoreEventReporter() : m_setting(K::ResolveSetting<CoreEventSetting>()) {
    CoreEventLogger::Instance().Reload();
}

CoreEventReporter::~CoreEventReporter() {
    // The analytics module is the container's too and goes after its extensions; the timer host may be
    // gone already at exit, so its handler checks the liveness token instead.
    if (m_analysis != nullptr && m_sendSubscription != 0) {
        m_analysis->RemoveOnSendEvent(m_sendSubscription);
    }
}

CoreEventRecord* CoreEventReporter::Record() {
    return CoreEventRecordStorage ? &CoreEventRecordStorage->Data() : nullptr;
}

void CoreEventReporter::Init() { engine::Forget(Start(this, m_alive)); }

engine::Task<void> CoreEventReporter::Start(CoreEventReporter* self, std::weak_ptr<Alive> alive) {
    self->m_analysis = K::Resolve<IAnalysis>();
    if (self->m_analysis != nullptr) {
        self->m_sendSubscription = self->m_analysis->AddOnSendEvent(
            [self](IAnalysis&, const EventInfo& info) { self->RecordEventToQueue(info); });
    }
    self->CoreEventRecordStorage =
        std::make_unique<JsonStorage<CoreEventRecord>>(self->m_setting->CoreEventRecordStoragePath);
    self->CoreEventConditionsStorage =
        std::make_unique<JsonStorage<CoreEventConditions>>(self->m_setting->CoreEventConditionsStoragePath);

    RemoteConfig::FetchResult result = RemoteConfig::FetchResult::Failure;
    IRemoteConfig* remote = K::Resolve<IRemoteConfig>();
    if (remote != nullptr) {
        auto operation = remote->GetFetchResultAsync(RemoteConfig::RemoteSource::Remote);
        result = co_await *operation;
        if (alive.expired()) {
            co_return; // the container went away while the fetch ran
        }
    }

    std::vector<CoreEventCondition>& list = self->CoreEventConditionsStorage->Data().DataList;
    if (result == RemoteConfig::FetchResult::Success && remote != nullptr) {
        try {
            const std::string value =
                remote->GetValue(self->m_setting->RemoteConfigKey, RemoteConfig::RemoteSource::Remote)->StringValue();
            if (!value.empty()) {
                std::vector<CoreEventCondition> received = ParseConditions(value);
                list = std::move(received);
                self->CoreEventConditionsStorage->Save();
            }
        } catch (const std::exception& error) {
            self->Logger().Log(error.what(), LogLevel::Error);
        }
    }

    // Saved when first made, so a restart before the first counted send keeps the windows where they are.
    CoreEventRecord& record = self->CoreEventRecordStorage->Data();
    const bool fresh = !StorageExtension::Exists(self->m_setting->CoreEventRecordStoragePath);
    record.Analysis = self->m_analysis;
    record.Attribution = K::Resolve<IAttribution>();
    record.Init(list);
    if (fresh) {
        self->CoreEventRecordStorage->Save();
    }

    if (self->m_analysis != nullptr) {
        self->m_analysis->RemoveOnSendEvent(self->m_sendSubscription);
        self->m_sendSubscription =
            self->m_analysis->AddOnSendEvent([self](IAnalysis&, const EventInfo& info) { self->RecordEvent(info); });
        self->m_running = true;
        // The queue is moved out first: a replayed send can itself notify (the core event is an analytics event).
        std::vector<EventInfo> queued = std::move(self->eventInfos);
        self->eventInfos.clear();
        for (const auto& info : queued) {
            if (record.Contains(info.EventName)) {
                record.RecordEvent(info.EventName, self->m_draw);
                self->CoreEventRecordStorage->Save();
            }
        }
    } else {
        self->Logger().Log("IAnalysis 获取失败", LogLevel::Error);
    }

    TimerHostUtil::Instance().AddEveryMinuteEvent([self, alive] {
        if (!alive.expired()) {
            self->OnCheckEventReportTimeEvent();
        }
    });
}

void CoreEventReporter::RecordEventToQueue(const EventInfo& info) { eventInfos.push_back(info); }

void CoreEventReporter::RecordEvent(const EventInfo& info) {
    CoreEventRecord& record = CoreEventRecordStorage->Data();
    if (record.Contains(info.EventName)) {
        record.RecordEvent(info.EventName, m_draw);
        CoreEventRecordStorage->Save();
    }
}

void CoreEventReporter::OnCheckEventReportTimeEvent() {
    if (CoreEventRecordStorage->Data().CheckReportTime()) {
        CoreEventRecordStorage->Save();
    }
}

} // namespace Kelvra::CoreEvent
