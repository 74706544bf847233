#pragma once

#include "engine/core/ProcessState.h"
#include "runtime/core/ModuleBase.h"
#include "runtime/core/SerializeSetting.h"
#include "runtime/core/ServiceBase.h"
#include "runtime/log/FrameworkLogger.h"
#include "runtime/log/ModuleLogger.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvra {

namespace Notifications::Setting {
class FirebaseSetting final : public ServiceSetting {};
} // namespace Notifications::Setting

/// The push-messaging module's settings asset ("Settings/NotificationsSetting").
class NotificationsSetting final : public ModuleSetting {
public:
    Notifications::Setting::FirebaseSetting FirebaseSetting;
    void Read(const nlohmann::json& asset) override;
};

/// The push-messaging module's published interface.
class INotificationsModule : public IAPI, public IStatus<ModuleStatus> {};

/// "K_NOTIFICATIONS : text" at the settings asset's level (None without it).
class NotificationsLogger final : public Log::ModuleLogger {
public:
    static NotificationsLogger& Instance();

private:
    friend class engine::ProcessState<NotificationsLogger>;
    NotificationsLogger();
};

namespace Notifications::Log {
class FirebaseLogger final : public Kelvra::Log::ILogger {
public:
    FirebaseLogger();
    Kelvra::LogLevel LogLevel() const override { return m_level; }
    void Log(std::string_view log, Kelvra::LogLevel level) override;

private:
    std::string m_tag = "FIREBASE";
    Kelvra::LogLevel m_level;
};
} // namespace Notifications::Log

namespace Notifications::Service {
/// Logs the registration token (first characters only) and the senders of arriving messages.
class FirebaseService final : public ServiceBase<INotificationsModule> {
public:
    FirebaseService();
    ~FirebaseService() override;
    const Kelvra::ServiceSetting* ServiceSetting() const override { return m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }

protected:
    void OnInit(INotificationsModule* module) override;

private:
    const Kelvra::ServiceSetting* m_setting = nullptr;
    Notifications::Log::FirebaseLogger m_logger;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
} // namespace Notifications::Service

namespace Notifications::Module {
/// Connects the push-messaging SDK at start-up; Initialized whatever its service does.
class NotificationsModule final : public ModuleBase, public INotificationsModule {
public:
    NotificationsModule();
    ~NotificationsModule() override;
    const Kelvra::ModuleSetting* ModuleSetting() const override { return m_setting; }
    Kelvra::Log::ILogger& Logger() override { return NotificationsLogger::Instance(); }
    ModuleStatus CurrentStatus() const override { return ModuleBase::CurrentStatus(); }
    const std::vector<std::unique_ptr<IService<INotificationsModule>>>& Services() const { return m_services; }

protected:
    void OnInit() override;

private:
    const NotificationsSetting* m_setting = nullptr;
    std::vector<std::unique_ptr<IService<INotificationsModule>>> m_services;
};
} // namespace Notifications::Module

} // namespace Kelvra
