/*
 * Serves configuration values by source: a debug source answers from the shipped default list, and
 * a remote source answers from the remote-config SDK. The module creates both services and starts
 * them, each service registers itself from its OnInit, and later queries are routed through that
 * registry. Each service owns a fetch operation that is decided once, which callers can wait on.
 * The remote chain runs through callbacks: initialise, set defaults, fetch, activate, then report.
 * Queries made before the module is initialised get a failure or an empty value, while an
 * unregistered source throws.
 */
#include "analytics/framework/RemoteConfigModule.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/RemoteConfigSdk.h"
#include "runtime/core/K.h"
#include "runtime/services/FirebaseUtil.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <ctime>
#include <stdexcept>

namespace Kelvra::RemoteConfig {

namespace {

constexpr const char* NotInitialized = "IRemoteConfigModule 尚未初始化成功";

// Hands back an operation that is already decided, so a caller that waits on it gets its answer at
// once instead of a null pointer.
std::shared_ptr<FetchOperation> CompletedFailure() {
    auto operation = std::make_shared<FetchOperation>(false);
    operation->NotifyCompleted(FetchResult::Failure);
    return operation;
}

// Being noreturn, it lets the lookup methods end with this call and no return value after it.
[[noreturn]] void NotEnabled(RemoteSource source) {
    throw std::runtime_error(fmt::format("[{0}]{1} 没有启用", "RemoteSource", RemoteConfig::ToString(source)));
}

template <typename T>
void ReadNumber(const nlohmann::json& record, const char* key, T& field) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) {
        return;
    }
    if constexpr (std::is_integral_v<T>) {
        if (!it->is_number_integer()) {
            throw nlohmann::json::type_error::create(302, std::string(key) + " is not a whole number", &*it);
        }
    } else if (!it->is_number()) {
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not a number", &*it);
    }
    field = it->get<T>();
}

// Used for log text only; OnGetConfigValue does its own mapping for callers.
std::string_view SdkOrigin(engine::RemoteConfigSdk::ValueSource source) {
    switch (source) {
    case engine::RemoteConfigSdk::ValueSource::RemoteValue: return "RemoteValue";
    case engine::RemoteConfigSdk::ValueSource::DefaultValue: return "DefaultValue";
    case engine::RemoteConfigSdk::ValueSource::StaticValue: break;
    }
    return "StaticValue";
}

} // namespace

std::variant<std::string, std::int64_t, double, bool> Setting::ConfigValue::Value() const {
    switch (ValueType) {
    case ValueType::String: return LocalValueString;
    case ValueType::Long: return LocalValueLong;
    case ValueType::Double: return LocalValueDouble;
    case ValueType::Bool: return LocalValueBool;
    }
    // Reached when the settings asset carries an undefined type number, since Read casts it
    // without a range check.
    throw std::out_of_range("ValueType");
}

std::int64_t Setting::FirebaseSetting::CacheExpirationMs() const {
    // Fractions of an hour are kept to the nearest millisecond: 6.0 gives 21,600,000 and 0.5 gives
    // 1,800,000.
    return static_cast<std::int64_t>(std::llround(CacheExpiration * 3'600'000.0));
}

void Setting::FirebaseSetting::Read(const nlohmann::json& record) {
    ServiceSetting::Read(record);
    ReadNumber(record, "CacheExpiration", CacheExpiration);
    detail::ReadField(record, "ServerUrl", ServerUrl);
}

// Seeds one sample entry, which stays until an asset brings its own ConfigList.
RemoteConfigSetting::RemoteConfigSetting() {
    Setting::ConfigValue test;
    test.Key = "config_test_string";
    test.LocalValueString = "Hello RemoteConfig!";
    ConfigList.push_back(std::move(test));
}

void RemoteConfigSetting::Read(const nlohmann::json& asset) {
    ModuleSetting::Read(asset);
    // A FirebaseSetting that is absent or not an object is passed over and the defaults remain,
    // whereas a ConfigList of the wrong kind throws below.
    if (auto it = asset.find("FirebaseSetting"); it != asset.end() && it->is_object()) {
        FirebaseSetting.Read(*it);
    }
    auto list = asset.find("ConfigList");
    if (list == asset.end() || list->is_null()) {
        return;
    }
    if (!list->is_array()) {
        throw nlohmann::json::type_error::create(302, "ConfigList is not a list", &*list);
    }
    // The asset's list replaces the present one rather than extending it, so an empty array leaves
    // no entries, not even the sample.
    ConfigList.clear();
    for (const auto& item : *list) {
        if (!item.is_object()) {
            throw nlohmann::json::type_error::create(302, "a ConfigList entry is not an object", &item);
        }
        Setting::ConfigValue entry;
        detail::ReadField(item, "Key", entry.Key);
        detail::ReadField(item, "LocalValueString", entry.LocalValueString);
        ReadNumber(item, "LocalValueLong", entry.LocalValueLong);
        ReadNumber(item, "LocalValueDouble", entry.LocalValueDouble);
        detail::ReadField(item, "LocalValueBool", entry.LocalValueBool);
        // Starts from the entry's default type so that the cast below has a defined number even if
        // the field read leaves it unchanged.
        int type = static_cast<int>(entry.ValueType);
        detail::ReadField(item, "ValueType", type);
        entry.ValueType = static_cast<Setting::ValueType>(type);
        ConfigList.push_back(std::move(entry));
    }
}

RemoteConfigLogger& RemoteConfigLogger::Instance() {
    static engine::ProcessState<RemoteConfigLogger> instance{"Kelvra::RemoteConfig::RemoteConfigLogger::Instance"};
    return *instance;
}

RemoteConfigLogger::RemoteConfigLogger()
    : ModuleLogger("K_REMOTE_CONFIG", &Kelvra::Log::SettingLevel<RemoteConfigSetting>) {}

void Log::LoggerBase::Log(std::string_view log, Kelvra::LogLevel level) {
    // A line with any level bit outside the logger's level is dropped.
    if ((static_cast<std::int32_t>(level) & ~static_cast<std::int32_t>(m_level)) == 0) {
        // The tag is padded to 12 characters so that messages line up: DEBUG is followed by seven
        // spaces before the separator.
        RemoteConfigLogger::Instance().Log(fmt::format("{0:<12} : {1}", m_tag, log), level);
    }
}

// The exchange returns the earlier state, so only the first caller notifies, even when two threads
// race. After a Success, a later Failure is dropped.
void FetchCompletion::TrySet(FetchResult result) {
    if (!m_set.exchange(true)) {
        m_operation->NotifyCompleted(result);
    }
}

namespace Service {

// A null setting leaves the service disabled. OnInit reads the list through the same pointer, so
// it must not run in that case.
DebugService::DebugService(const RemoteConfigSetting* setting) : m_module(setting) {
    m_setting.Enable = setting != nullptr && setting->Debug;
}

std::string DebugService::TextForm(const Setting::ConfigValue& entry) {
    struct Visitor {
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3, and 1e20
            // prints as 1E+20.
            std::string text = fmt::format("{:.15G}", v);
            return text;
        }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
    };
    return std::visit(Visitor{}, entry.Value());
}

void DebugService::OnInit(IRemoteConfigModule* module) {
    module->Register(RemoteSource::Debug, this);
    for (const Setting::ConfigValue& entry : m_module->ConfigList) {
        const std::string text = TextForm(entry);
        // A repeated key throws instead of replacing the first value, and the status and fetch
        // result below are then not set.
        if (!ConfigDict.emplace(entry.Key, Model::ConfigValue(text, ValueSource::Local)).second) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " + entry.Key);
        }
        m_logger.Log(fmt::format("[{0}]{1}:{2}", RemoteConfig::ToString(ValueSource::Local), entry.Key, text),
                     LogLevel::Debug);
    }
    SetStatus(ServiceStatus::Initialized);
    // Nothing has to be fetched for a local list, so waiters are released as soon as it is loaded.
    m_fetch.TrySet(FetchResult::Success);
}

std::shared_ptr<const IConfigValue> DebugService::OnGetConfigValue(std::string_view key) {
    auto it = ConfigDict.find(std::string(key));
    if (it == ConfigDict.end()) {
        // An unknown key yields a default-constructed value, never a null pointer. A known key
        // yields a copy, so what the caller holds does not depend on the dictionary.
        return std::make_shared<Model::ConfigValue>();
    }
    return std::make_shared<Model::ConfigValue>(it->second);
}

// The Firebase settings pointer refers into the given setting object, which must therefore outlive
// the service.
FirebaseService::FirebaseService(const RemoteConfigSetting* setting)
    : m_module(setting), m_firebase(setting != nullptr ? &setting->FirebaseSetting : nullptr),
      m_logger("FIREBASE", setting != nullptr ? setting->FirebaseSetting.LogLevel : LogLevel::None) {}

FirebaseService::~FirebaseService() { *m_alive = false; }

// Builds the text from whole days down to milliseconds. 90,061,500 ms is one day plus 3,661,500 ms
// and prints as 1.01:01:01.5000000; 21,600,000 ms prints as 06:00:00.
std::string FirebaseService::TimeSpanText(std::int64_t ms) {
    const bool negative = ms < 0;
    // Adding one before negating and again afterwards keeps the smallest 64-bit value from
    // overflowing, as its magnitude does not fit a signed integer.
    std::uint64_t rest = negative ? static_cast<std::uint64_t>(-(ms + 1)) + 1 : static_cast<std::uint64_t>(ms);
    const std::uint64_t days = rest / 86'400'000;
    rest %= 86'400'000;
    std::string text = negative ? "-" : "";
    if (days > 0) {
        text += std::to_string(days) + ".";
    }
    text += fmt::format("{:02}:{:02}:{:02}", rest / 3'600'000, rest / 60'000 % 60, rest / 1000 % 60);
    if (rest % 1000 != 0) {
        // Four fixed zeros extend the milliseconds to seven fraction digits.
        text += fmt::format(".{:03}0000", rest % 1000);
    }
    return text;
}

std::string FirebaseService::DateText(std::int64_t utcMs) {
    // Division truncates toward zero, so moments before 1970 need one second less: -500 ms becomes
    // second -1 and prints as 12/31/1969 23:59:59, not as the first second of 1970.
    const std::time_t seconds = static_cast<std::time_t>(utcMs / 1000 - (utcMs % 1000 < 0 ? 1 : 0));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900,
                       parts.tm_hour, parts.tm_min, parts.tm_sec);
}

void FirebaseService::OnInit(IRemoteConfigModule* module) {
    module->Register(RemoteSource::Remote, this);
    // The callbacks below may run after this service is destroyed. They hold only a weak reference
    // to m_alive, which expires with the service, and check it before touching any member.
    std::weak_ptr<bool> alive = m_alive;
    auto check = FirebaseUtil::Instance().Init();
    auto next = [this, alive, check] {
        if (!alive.lock()) {
            return;
        }
        if (check->GetResult() != InitResult::Success) {
            SetStatus(ServiceStatus::InitializeFailed);
            // Decides the fetch as well, because no fetch will start on this path and waiters
            // would otherwise get no result.
            m_fetch.TrySet(FetchResult::Failure);
            return;
        }
        SetStatus(ServiceStatus::Initialized);
        std::map<std::string, engine::RemoteConfigSdk::Default> defaults;
        for (const Setting::ConfigValue& entry : m_module->ConfigList) {
            auto value = entry.Value();
            // The visitor passes on the alternative that Value selected, so the SDK receives each
            // default in its own type, not as text.
            engine::RemoteConfigSdk::Default sdk =
                std::visit([](auto v) { return engine::RemoteConfigSdk::Default(v); }, value);
            if (!defaults.emplace(entry.Key, std::move(sdk)).second) {
                throw std::invalid_argument("An item with the same key has already been added. Key: " + entry.Key);
            }
        }
        engine::RemoteConfigSdk::SetServerUrl(m_firebase->ServerUrl);
        // The fetch starts from the completion callback, so it begins only after the SDK has
        // finished with the defaults. The server address is set beforehand for the same fetch.
        engine::RemoteConfigSdk::SetDefaultsAsync(std::move(defaults), [this, alive] {
            if (alive.lock()) {
                FetchDataAsync(m_firebase->CacheExpirationMs());
            }
        });
    };
    // An initialisation that has already finished continues inline, within this call; otherwise
    // the same step is queued for its completion.
    if (check->IsCompleted()) {
        next();
    } else {
        check->OnCompleted(next);
    }
}

// Starts one fetch and turns its outcome into the fetch result. The task state is only logged; the
// decision rests on the last fetch status that the SDK reports afterwards.
void FirebaseService::FetchDataAsync(std::int64_t cacheExpirationMs) {
    if (K::IsInnerDebug() && m_module->Debug) {
        // Overrides the configured cache time, so a setting of 6 hours is logged as 00:00:00 and
        // passed on as zero.
        cacheExpirationMs = 0;
    }
    m_logger.Log(fmt::format("Fetching CacheExpiration {0}", TimeSpanText(cacheExpirationMs)), LogLevel::Debug);
    m_logger.Log("Fetching data...", LogLevel::Info);
    std::weak_ptr<bool> alive = m_alive;
    engine::RemoteConfigSdk::FetchAsync(cacheExpirationMs, [this, alive](engine::RemoteConfigSdk::TaskState state) {
        if (!alive.lock()) {
            return;
        }
        switch (state) {
        case engine::RemoteConfigSdk::TaskState::Canceled: m_logger.Log("Fetch canceled.", LogLevel::Info); break;
        case engine::RemoteConfigSdk::TaskState::Faulted:
            m_logger.Log("Fetch encountered an error.", LogLevel::Info);
            break;
        case engine::RemoteConfigSdk::TaskState::Completed:
            m_logger.Log("Fetch completed successfully!", LogLevel::Info);
            break;
        }
        const auto info = engine::RemoteConfigSdk::GetInfo();
        switch (info.lastFetchStatus) {
        case engine::RemoteConfigSdk::LastFetchStatus::Success:
            // Success is reported from inside the activation callback, so that whoever waits on
            // the operation reads values after activation has ended. The callback's flag is
            // ignored, and info is captured by value because the outer callback has returned by
            // then.
            engine::RemoteConfigSdk::ActivateAsync([this, alive, info](bool) {
                if (!alive.lock()) {
                    return;
                }
                m_logger.Log("Remote data loaded and ready (last fetch time " + DateText(info.fetchTimeMs) + ").",
                             LogLevel::Info);
                for (const auto& [key, value] : engine::RemoteConfigSdk::AllValues()) {
                    m_logger.Log(fmt::format("[{0}]{1}:{2}", SdkOrigin(value.source), key, value.data),
                                 LogLevel::Debug);
                }
                m_fetch.TrySet(FetchResult::Success);
            });
            break;
        case engine::RemoteConfigSdk::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == engine::RemoteConfigSdk::FetchFailureReason::Throttled) {
                m_logger.Log("Fetch throttled until " + DateText(info.throttledEndTimeMs), LogLevel::Info);
            } else if (info.lastFetchFailureReason == engine::RemoteConfigSdk::FetchFailureReason::Error) {
                m_logger.Log("Fetch failed for unknown reason", LogLevel::Info);
            }
            m_fetch.TrySet(FetchResult::Failure);
            break;
        case engine::RemoteConfigSdk::LastFetchStatus::Pending:
            m_logger.Log("Latest Fetch call still pending.", LogLevel::Info);
            // A pending status counts as a failure, so that waiters are not left without a result.
            m_fetch.TrySet(FetchResult::Failure);
            break;
        }
    });
}

// Asks the SDK anew on each call, so the answer for a key can change from default to remote once
// fetched values are activated. A value that is neither remote nor a default keeps the source
// None.
std::shared_ptr<const IConfigValue> FirebaseService::OnGetConfigValue(std::string_view key) {
    const auto value = engine::RemoteConfigSdk::GetValue(std::string(key));
    ValueSource source = ValueSource::None;
    if (value.source == engine::RemoteConfigSdk::ValueSource::RemoteValue) {
        source = ValueSource::Remote;
    } else if (value.source == engine::RemoteConfigSdk::ValueSource::DefaultValue) {
        source = ValueSource::Local;
    }
    return std::make_shared<Model::ConfigValue>(value.data, source);
}

} // namespace Service

namespace Module {

RemoteConfigModule::RemoteConfigModule() : m_setting(K::ResolveSetting<RemoteConfigSetting>()) {
    RemoteConfigLogger::Instance().Reload();
}

RemoteConfigModule::~RemoteConfigModule() = default;

// Both services are started in the order they are added. The module counts as initialised once
// their Init calls return, although the remote fetch may still be running; callers that need
// remote values wait on GetFetchResultAsync.
void RemoteConfigModule::OnInit() {
    m_services.push_back(std::make_unique<Service::DebugService>(m_setting));
    m_services.push_back(std::make_unique<Service::FirebaseService>(m_setting));
    for (auto& service : m_services) {
        // Init is called through the IService base, and it receives the module that the service
        // registers with.
        static_cast<IService<IRemoteConfigModule>&>(*service).Init(this);
    }
    SetStatus(ModuleStatus::Initialized);
}

void RemoteConfigModule::Register(RemoteSource remoteSource, IRemoteConfigService* service) {
    Logger().Log(fmt::format("Register {0}", RemoteConfig::ToString(remoteSource)), LogLevel::Info);
    std::lock_guard lock(m_mutex);
    // The dictionary holds plain pointers, while m_services owns the objects. emplace leaves an
    // existing entry alone, so a second registration for a source has no effect.
    RemoteConfigServiceDict.emplace(remoteSource, service);
}

// The lock covers the lookup only. The returned pointer stays usable afterwards because the module
// keeps its services until it is destroyed.
IRemoteConfigService* RemoteConfigModule::Find(RemoteSource remoteSource) {
    std::lock_guard lock(m_mutex);
    auto it = RemoteConfigServiceDict.find(remoteSource);
    return it != RemoteConfigServiceDict.end() ? it->second : nullptr;
}

// There are three outcomes: before initialisation an error is logged and a failed operation
// returned, a registered source returns its own operation, and an unregistered one throws.
std::shared_ptr<FetchOperation> RemoteConfigModule::GetFetchResultAsync(RemoteSource remoteSource) {
    if (!InitSucceed()) {
        engine::Console::LogError(NotInitialized);
        return CompletedFailure();
    }
    if (auto* service = Find(remoteSource)) {
        return service->OnGetFetchResultAsync(remoteSource);
    }
    NotEnabled(remoteSource);
}

std::shared_ptr<const IConfigValue> RemoteConfigModule::GetValue(std::string_view key, RemoteSource remoteSource) {
    if (!InitSucceed()) {
        engine::Console::LogError(NotInitialized);
        // Too early a query gets an empty value rather than an exception, so callers need no null
        // check here either.
        return std::make_shared<Model::ConfigValue>();
    }
    if (auto* service = Find(remoteSource)) {
        return service->OnGetConfigValue(key);
    }
    NotEnabled(remoteSource);
}

} // namespace Module

} // namespace Kelvra::RemoteConfig
