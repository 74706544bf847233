#pragma once

#include "engine/core/ProcessState.h"
#include "runtime/core/ModuleBase.h"
#include "runtime/core/SerializeSetting.h"
#include "runtime/core/ServiceBase.h"
#include "runtime/log/FrameworkLogger.h"
#include "runtime/log/ModuleLogger.h"
#include "runtime/services/IRemoteConfig.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Kelvra::RemoteConfig {

namespace Setting {

enum class ValueType : std::int32_t { String = 0, Long = 1, Double = 2, Bool = 3 };

/// One entry of the shipped default list.
struct ConfigValue {
    std::string Key;
    std::string LocalValueString;
    std::int64_t LocalValueLong = 0;
    double LocalValueDouble = 0.0;
    bool LocalValueBool = false;
    Setting::ValueType ValueType = ValueType::String;

    /// The local value the type selects; std::out_of_range for another type.
    std::variant<std::string, std::int64_t, double, bool> Value() const;
};

class FirebaseSetting final : public ServiceSetting {
public:
    double CacheExpiration = 6.0; ///< hours
    /// The remote values' server; empty: no fetch, the defaults serve.
    std::string ServerUrl;
    std::int64_t CacheExpirationMs() const;
    void Read(const nlohmann::json& record) override;
};

} // namespace Setting

/// The remote configuration's settings asset ("Settings/RemoteConfigSetting").
class RemoteConfigSetting final : public ModuleSetting {
public:
    RemoteConfigSetting();
    Setting::FirebaseSetting FirebaseSetting;
    std::vector<Setting::ConfigValue> ConfigList;
    void Read(const nlohmann::json& asset) override;
};

class IRemoteConfigService;

class IRemoteConfigModule : public IRemoteConfig {
public:
    /// The first service registered for a source stays.
    virtual void Register(RemoteSource remoteSource, IRemoteConfigService* service) = 0;
    virtual const RemoteConfigSetting* Setting() const = 0;
};

/// A source's service; it is started through its service base (IService of the module).
class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;
    virtual std::shared_ptr<FetchOperation> OnGetFetchResultAsync(RemoteSource remoteSource) = 0;
    virtual std::shared_ptr<const IConfigValue> OnGetConfigValue(std::string_view key) = 0;
};

/// "K_REMOTE_CONFIG : text" at the settings asset's level (None without it).
class RemoteConfigLogger final : public Kelvra::Log::ModuleLogger {
public:
    static RemoteConfigLogger& Instance();

private:
    friend class engine::ProcessState<RemoteConfigLogger>;
    RemoteConfigLogger();
};

namespace Log {
/// A service's logger: its tag padded to 12, passed to the module's logger.
class LoggerBase : public Kelvra::Log::ILogger {
public:
    LoggerBase(std::string tag, Kelvra::LogLevel level) : m_tag(std::move(tag)), m_level(level) {}
    Kelvra::LogLevel LogLevel() const override { return m_level; }
    void Log(std::string_view log, Kelvra::LogLevel level) override;

private:
    std::string m_tag;
    Kelvra::LogLevel m_level;
};
} // namespace Log

/// The once-decided fetch result of one source.
class FetchCompletion {
public:
    FetchCompletion() : m_operation(std::make_shared<FetchOperation>(true)) {}
    void TrySet(FetchResult result);
    const std::shared_ptr<FetchOperation>& Operation() const noexcept { return m_operation; }

private:
    std::shared_ptr<FetchOperation> m_operation;
    std::atomic<bool> m_set{false};
};

namespace Service {

/// The debug source: the shipped default list alone, when the module's Debug setting is on.
class DebugService final : public ServiceBase<IRemoteConfigModule>, public IRemoteConfigService {
public:
    explicit DebugService(const RemoteConfigSetting* setting);
    const Kelvra::ServiceSetting* ServiceSetting() const override { return &m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }
    std::shared_ptr<FetchOperation> OnGetFetchResultAsync(RemoteSource) override { return m_fetch.Operation(); }
    std::shared_ptr<const IConfigValue> OnGetConfigValue(std::string_view key) override;

    /// The text form of a default: decimal digits, 15 significant digits, "True"/"False".
    static std::string TextForm(const Setting::ConfigValue& entry);

protected:
    void OnInit(IRemoteConfigModule* module) override;

private:
    Kelvra::ServiceSetting m_setting;
    const RemoteConfigSetting* m_module;
    Log::LoggerBase m_logger{"DEBUG", Kelvra::LogLevel::All};
    FetchCompletion m_fetch;
    std::map<std::string, Model::ConfigValue> ConfigDict;
};

/// The remote source: the remote-config SDK, given the defaults and asked to fetch once at start-up.
class FirebaseService final : public ServiceBase<IRemoteConfigModule>, public IRemoteConfigService {
public:
    explicit FirebaseService(const RemoteConfigSetting* setting);
    ~FirebaseService() override;
    const Kelvra::ServiceSetting* ServiceSetting() const override { return m_firebase; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }
    std::shared_ptr<FetchOperation> OnGetFetchResultAsync(RemoteSource) override { return m_fetch.Operation(); }
    std::shared_ptr<const IConfigValue> OnGetConfigValue(std::string_view key) override;

    /// "hh:mm:ss" (days and fractions only when present), as time spans print.
    static std::string TimeSpanText(std::int64_t ms);
    /// "MM/dd/yyyy HH:mm:ss" in UTC.
    static std::string DateText(std::int64_t utcMs);

protected:
    void OnInit(IRemoteConfigModule* module) override;

private:
    void FetchDataAsync(std::int64_t cacheExpirationMs);

    const RemoteConfigSetting* m_module;
    const Setting::FirebaseSetting* m_firebase = nullptr;
    Log::LoggerBase m_logger;
    FetchCompletion m_fetch;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Service

namespace Module {

/// The remote configuration: answers a key's value from the debug or the remote source.
class RemoteConfigModule final : public ModuleBase, public IRemoteConfigModule {
public:
    RemoteConfigModule();
    ~RemoteConfigModule() override;

    const Kelvra::ModuleSetting* ModuleSetting() const override { return m_setting; }
    const RemoteConfigSetting* Setting() const override { return m_setting; }
    Kelvra::Log::ILogger& Logger() override { return RemoteConfigLogger::Instance(); }
    ModuleStatus CurrentStatus() const override { return ModuleBase::CurrentStatus(); }

    void Register(RemoteSource remoteSource, IRemoteConfigService* service) override;
    std::shared_ptr<FetchOperation> GetFetchResultAsync(RemoteSource remoteSource) override;
    std::shared_ptr<const IConfigValue> GetValue(std::string_view key, RemoteSource remoteSource) override;

protected:
    void OnInit() override;

private:
    IRemoteConfigService* Find(RemoteSource remoteSource);

    const RemoteConfigSetting* m_setting = nullptr;
    std::vector<std::unique_ptr<ServiceBase<IRemoteConfigModule>>> m_services;
    std::mutex m_mutex;
    std::map<RemoteSource, IRemoteConfigService*> RemoteConfigServiceDict;
};

} // namespace Module

} // namespace Kelvra::RemoteConfig
