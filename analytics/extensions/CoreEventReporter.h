#pragma once

#include "analytics/extensions/CoreEventRecord.h"
#include "analytics/extensions/ExtensionUtil.h"
#include "analytics/extensions/TimerHostUtil.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"
#include "runtime/archives/JsonStorage.h"
#include "runtime/core/KContainer.h"
#include "runtime/core/SerializeSetting.h"
#include "runtime/log/FrameworkLogger.h"
#include "runtime/log/ModuleLogger.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvra::CoreEvent {

struct TimerTag;
/// The core-event reporter's minute timer.
using TimerHostUtil = Extensions::BasicTimerHost<TimerTag>;

/// The core-event reporter's settings asset ("Settings/CoreEventSetting").
class CoreEventSetting final : public ExtensionSetting {
public:
    std::string RemoteConfigKey = "core_event_config";
    std::string CoreEventRecordStoragePath = "CoreEventRecord";
    std::string CoreEventConditionsStoragePath = "CoreEventConditions";

    void Read(const nlohmann::json& asset) override;
};

/// "K_CORE_EVENT : text" at the settings asset's level (None without it).
class CoreEventLogger final : public Log::ModuleLogger {
public:
    static CoreEventLogger& Instance();

private:
    friend class engine::ProcessState<CoreEventLogger>;
    CoreEventLogger();
};

/// Derives core events from the analytics events the game sends: when every member of a declared group
/// has been sent its count of times inside the core event's window, the core event is sent. Made and
/// started by the framework's container; main thread only.
class CoreEventReporter final : public IExtension {
public:
    CoreEventReporter();
    ~CoreEventReporter() override;

    const Kelvra::ExtensionSetting* ExtensionSetting() const override { return m_setting; }
    void Init() override;

    /// Replaces the uniform draw of multi_shots_rate (tests).
    void SetDraw(Extensions::Draw draw) { m_draw = std::move(draw); }
    /// The progress, once Init has created the stores; nullptr before.
    CoreEventRecord* Record();
    /// Whether the declarations are attached and sends are counted live.
    bool IsRunning() const noexcept { return m_running; }

private:
    struct Alive {};
    static engine::Task<void> Start(CoreEventReporter* self, std::weak_ptr<Alive> alive);
    void RecordEventToQueue(const EventInfo& info);
    void RecordEvent(const EventInfo& info);
    void OnCheckEventReportTimeEvent();
    CoreEventLogger& Logger() { return CoreEventLogger::Instance(); }

    const CoreEventSetting* m_setting;
    std::unique_ptr<JsonStorage<CoreEventRecord>> CoreEventRecordStorage;
    std::unique_ptr<JsonStorage<CoreEventConditions>> CoreEventConditionsStorage;
    std::vector<EventInfo> eventInfos;
    Extensions::Draw m_draw = Extensions::DefaultDraw();
    IAnalysis* m_analysis = nullptr;
    int m_sendSubscription = 0;
    bool m_running = false;
    std::shared_ptr<Alive> m_alive = std::make_shared<Alive>();
};

} // namespace Kelvra::CoreEvent
