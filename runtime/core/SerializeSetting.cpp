/*
 * Turns JSON settings assets into typed settings objects. LoadSetting derives the resource path
 * from the type, loads the JSON, has the caller's factory make an object holding the defaults, and
 * calls its virtual Read, which overlays the fields present through the ReadField overloads. A
 * field of the wrong type makes an overload throw, and LoadSetting turns that into a logged error
 * and a null result, so a half-read object never reaches its caller.
 */
#include "runtime/core/SerializeSetting.h"

#include "engine/core/Console.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace Kelvra {

namespace detail {

namespace {

[[noreturn]] void WrongType(const char* key, const nlohmann::json& value) {
    throw nlohmann::json::type_error::create(302, std::string("field \"") + key + "\" has the wrong type", &value);
}

/// A whole number that fits 32 bits; any such pattern is a valid flag set.
std::optional<std::int32_t> ReadInt32(const nlohmann::json& asset, const char* key) {
    auto it = asset.find(key);
    if (it == asset.end()) {
        return std::nullopt;
    }
    // Only an absent key means "keep the default"; a key present with null is rejected here. So is
    // 1.0, which JSON parsing stores as a floating-point number.
    if (!it->is_number_integer()) {
        WrongType(key, *it);
    }
    // Taken at 64 bits so that 2147483648 fails the range check below instead of narrowing to
    // -2147483648.
    auto wide = it->get<std::int64_t>();
    if (wide < INT32_MIN || wide > INT32_MAX) {
        WrongType(key, *it);
    }
    return static_cast<std::int32_t>(wide);
}

} // namespace

void ReadField(const nlohmann::json& asset, const char* key, bool& field) {
    if (auto it = asset.find(key); it != asset.end()) {
        if (!it->is_boolean()) {
            WrongType(key, *it);
        }
        field = it->get<bool>();
    }
}

void ReadField(const nlohmann::json& asset, const char* key, Kelvra::LogLevel& field) {
    if (auto value = ReadInt32(asset, key)) {
        // No check against the named levels: -2, for example, is every bit but Debug.
        field = static_cast<Kelvra::LogLevel>(*value);
    }
}

void ReadField(const nlohmann::json& asset, const char* key, std::string& field) {
    if (auto it = asset.find(key); it != asset.end()) {
        if (!it->is_string()) {
            WrongType(key, *it);
        }
        field = it->get<std::string>();
    }
}

void ReadField(const nlohmann::json& asset, const char* key, int& field) {
    if (auto value = ReadInt32(asset, key)) {
        field = *value;
    }
}

void ReadField(const nlohmann::json& asset, const char* key, double& field) {
    if (auto it = asset.find(key); it != asset.end()) {
        // Integers pass too, so 3 reads as 3.0.
        if (!it->is_number()) {
            WrongType(key, *it);
        }
        field = it->get<double>();
    }
}

} // namespace detail

void SerializeSetting::Read(const nlohmann::json& asset) {
    if (!asset.is_object()) {
        throw nlohmann::json::type_error::create(302, "a settings asset is a JSON object", &asset);
    }
    detail::ReadField(asset, "Enable", Enable);
    detail::ReadField(asset, "LogLevel", LogLevel);
}

void ModuleSetting::Read(const nlohmann::json& asset) {
    SerializeSetting::Read(asset);
    detail::ReadField(asset, "AutoInit", AutoInit);
    detail::ReadField(asset, "Debug", Debug);
}

// ServiceSetting does not derive from SerializeSetting, so it checks for an object and reads the
// two shared fields itself.
void ServiceSetting::Read(const nlohmann::json& record) {
    if (!record.is_object()) {
        throw nlohmann::json::type_error::create(302, "a service setting is a JSON object", &record);
    }
    detail::ReadField(record, "Enable", Enable);
    detail::ReadField(record, "LogLevel", LogLevel);
}

std::string SerializeSetting::SettingPath(const std::type_info& type) {
    return "Settings/" + runtime::SimpleTypeName(type);
}

std::unique_ptr<SerializeSetting>
SerializeSetting::LoadSetting(const std::type_info& type,
                              const std::function<std::unique_ptr<SerializeSetting>()>& make) {
    std::string path = SettingPath(type);
    auto asset = engine::Resources::LoadJson(path);
    if (!asset) {
        return nullptr;
    }
    auto setting = make();
    // Guards only Read; what the factory throws goes on to the caller.
    try {
        setting->Read(*asset);
    } catch (const std::exception& e) {
        engine::Console::LogError("the settings asset " + path + " does not read: " + e.what());
        return nullptr;
    }
    return setting;
}

} // namespace Kelvra
