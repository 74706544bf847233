#pragma once

#include "runtime/core/TypeNames.h"
#include "runtime/log/FrameworkLogger.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Kelvra {

/// Base of the framework's settings assets: one asset per type, shipped as the built-in resource
/// "Settings/" + the type's simple name.
class SerializeSetting {
public:
    /// Where the editor keeps the assets; nothing reads it at run time.
    static constexpr std::string_view SettingSavePath = "Assets/Kelvra/Resources/Settings";

    virtual ~SerializeSetting() = default;

    bool Enable = true;
    Kelvra::LogLevel LogLevel = DefaultSettingLogLevel;

    virtual bool IsValid() const { return true; }

    /// Reads the fields the asset gives; absent fields keep their defaults. Throws on a field of the
    /// wrong type. Derived settings read their base first.
    virtual void Read(const nlohmann::json& asset);

    /// The resource path of a settings type: "Settings/" + simple name.
    static std::string SettingPath(const std::type_info& type);

    /// Loads the asset of a type; nothing when it is missing or does not read (the reason is logged).
    static std::unique_ptr<SerializeSetting>
    LoadSetting(const std::type_info& type, const std::function<std::unique_ptr<SerializeSetting>()>& make);
    template <typename T>
    static std::unique_ptr<T> LoadSetting() {
        auto loaded = LoadSetting(typeid(T), [] { return std::make_unique<T>(); });
        return std::unique_ptr<T>(static_cast<T*>(loaded.release()));
    }
};

/// The settings of a module.
class ModuleSetting : public SerializeSetting {
public:
    bool AutoInit = true;
    bool Debug = false;
    void Read(const nlohmann::json& asset) override;
};

/// The settings of an extension.
class ExtensionSetting : public SerializeSetting {};

/// The settings of one service, held inside its module's settings asset.
class ServiceSetting {
public:
    virtual ~ServiceSetting() = default;

    bool Enable = true;
    Kelvra::LogLevel LogLevel = Kelvra::LogLevel::All;

    virtual bool IsValid() const { return true; }
    virtual void Read(const nlohmann::json& record);
};

/// The framework core's settings; its level filters the "K_CORE" lines.
class CoreSetting final : public ModuleSetting {};

namespace detail {
/// Sets `field` from asset[key] when present; throws nlohmann::json::type_error when it has another type.
void ReadField(const nlohmann::json& asset, const char* key, bool& field);
void ReadField(const nlohmann::json& asset, const char* key, Kelvra::LogLevel& field);
void ReadField(const nlohmann::json& asset, const char* key, std::string& field);
void ReadField(const nlohmann::json& asset, const char* key, int& field);
void ReadField(const nlohmann::json& asset, const char* key, double& field);
} // namespace detail

} // namespace Kelvra
