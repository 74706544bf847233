#include "analytics/framework/NotificationsModule.h"

#include "engine/core/ProcessState.h"
#include "engine/platform/SdkCallLog.h"
#include "engine/platform/SdkStandIns.h"
#include "runtime/core/K.h"
#include "runtime/services/FirebaseUtil.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Kelvra {

void NotificationsSetting::Read(const nlohmann::json& asset) {
    ModuleSetting::Read(asset);
    auto it = asset.find("FirebaseSetting");
    if (it != asset.end() && !it->is_null()) {
        if (!it->is_object()) {
            throw nlohmann::json::type_error::create(302, "FirebaseSetting is not an object", &*it);
        }
        FirebaseSetting.Read(*it);
    }
}

NotificationsLogger& NotificationsLogger::Instance() {
    static engine::ProcessState<NotificationsLogger> instance{"Kelvra::NotificationsLogger::Instance"};
    return *instance;
}

NotificationsLogger::NotificationsLogger()
    : ModuleLogger("K_NOTIFICATIONS", &Log::SettingLevel<NotificationsSetting>) {}

namespace Notifications::Log {

FirebaseLogger::FirebaseLogger() {
    const auto* setting = K::ResolveSetting<NotificationsSetting>();
    m_level = setting != nullptr ? setting->FirebaseSetting.LogLevel : Kelvra::LogLevel::None;
}

void FirebaseLogger::Log(std::string_view log, Kelvra::LogLevel level) {
    if (HasAny(level, m_level)) {
        NotificationsLogger::Instance().Log(fmt::format("{0:<12} : {1}", m_tag, log), level);
    }
}

} // namespace Notifications::Log

namespace Notifications::Service {

FirebaseService::FirebaseService() {
    if (const auto* setting = K::ResolveSetting<NotificationsSetting>()) {
        m_setting = &setting->FirebaseSetting;
    }
}

FirebaseService::~FirebaseService() { *m_alive = false; }

void FirebaseService::OnInit(INotificationsModule*) {
    std::weak_ptr<bool> alive = m_alive;
    auto check = FirebaseUtil::Instance().Init();
    auto next = [this, alive, check] {
        if (!alive.lock()) {
            return;
        }
        if (check->GetResult() != InitResult::Success) {
            SetStatus(ServiceStatus::InitializeFailed);
            return;
        }
        // The notices may come from any thread: the handlers only write a line.
        engine::PushSdk::AddTokenReceived([this, alive](const std::string& token) {
            if (alive.lock()) {
                m_logger.Log("Received Registration Token: " + engine::SdkCallLog::TokenPreview(token),
                             LogLevel::Debug);
            }
        });
        engine::PushSdk::AddMessageReceived([this, alive](const engine::PushSdk::Message& message) {
            if (alive.lock()) {
                m_logger.Log("Received a new message from: " + message.From, LogLevel::Info);
            }
        });
        SetStatus(ServiceStatus::Initialized);
    };
    if (check->IsCompleted()) {
        next();
    } else {
        check->OnCompleted(next);
    }
}

} // namespace Notifications::Service

namespace Notifications::Module {

NotificationsModule::NotificationsModule() : m_setting(K::ResolveSetting<NotificationsSetting>()) {
    NotificationsLogger::Instance().Reload();
}

NotificationsModule::~NotificationsModule() = default;

void NotificationsModule::OnInit() {
    m_services.push_back(std::make_unique<Service::FirebaseService>());
    for (auto& service : m_services) {
        try {
            service->Init(this);
        } catch (const std::exception& e) {
            Logger().Log(std::string("Service Init : ") + e.what(), LogLevel::Error);
        }
    }
    SetStatus(ModuleStatus::Initialized);
}

} // namespace Notifications::Module

} // namespace Kelvra
