/*
 * Serves typed preference calls of a simulated Java class from one JSON file. Register makes a
 * Store and shares it among the put and get handlers, so it lives as long as one of them does.
 * Each handler turns its Java arguments into a C++ value, whose type decides how the entry is
 * saved or matched. The Store reads the file at its first use, answers gets from memory and
 * rewrites the whole file on every put, all under one mutex.
 */
#include "engine/platform/AdsPrefsStandIn.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "engine/platform/AndroidBridge.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

namespace {

using Json = nlohmann::json;
// File layout: {"<key>":{"string":"x"}, "<key>":{"int":5}, {"float":0.5}, {"long":7}, {"bool":true}}.
using Value = std::variant<std::string, std::int32_t, float, std::int64_t, bool>;
// Indexed by Value::index(), so the order must match the alternatives of Value, or values are
// saved under the wrong type name. A float is alternative 2 and gets "float".
constexpr const char* kTypeNames[] = {"string", "int", "float", "long", "bool"};

class Store {
public:
    template <typename T>
    T Get(const std::string& key, T defaultValue) {
        std::lock_guard lock(m_mutex);
        Load();
        auto found = m_values.find(key);
        if (found == m_values.end()) {
            return defaultValue;
        }
        // The stored alternative must be exactly T: a key put as int 5 and read as long gives the
        // default, not 5.
        const T* value = std::get_if<T>(&found->second);
        return value != nullptr ? *value : defaultValue;
    }

    void Put(const std::string& key, Value value) {
        std::lock_guard lock(m_mutex);
        // The file is written from m_values alone, so the saved entries must be in memory first,
        // or this put would drop them.
        Load();
        m_values[key] = std::move(value);
        Json file = Json::object();
        for (const auto& item : m_values) {
            // Named, not bound: clang 14 cannot capture a structured binding in a lambda.
            const std::string& name = item.first;
            const Value& stored = item.second;
            std::visit([&](const auto& v) { file[name] = Json{{kTypeNames[stored.index()], v}}; }, stored);
        }
        FileResult written = WriteFileAtomic(m_path, file.dump());
        // After a failed write the value stays in memory: gets still see it, and a later put to
        // the same path writes it too.
        if (!written) {
            Console::LogError("PrefsManager: could not write " + m_path.string() + ": " + written.error);
        }
    }

private:
    // The caller must hold m_mutex.
    void Load() {
        std::filesystem::path path = Application::persistentDataPath() / std::string(AdsPrefsStandIn::FileName);
        // When the data folder changes, the paths differ, and the map is emptied and read again
        // from the new place.
        if (m_loaded && path == m_path) {
            return;
        }
        // Set before reading, so that a missing or damaged file is not tried again at every call.
        m_loaded = true;
        m_path = path;
        m_values.clear();
        (void)FileSystem::Default().CreateDirectories(path.parent_path()); // else the read finds nothing
        auto bytes = FileSystem::Default().ReadAll(path);
        if (!bytes) {
            return;
        }
        // The last argument turns parse exceptions off. Malformed text gives a discarded value,
        // which is no object, so it takes the same branch as valid JSON of another kind, such as
        // an array.
        Json file = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (!file.is_object()) {
            // Kept aside rather than overwritten by the next Put.
            const auto moved = MoveAside(path);
            Console::LogError("PrefsManager: " + path.string() + " is not readable; starting empty; " +
                              (moved.result ? "the damaged file is kept as " + moved.aside.string()
                                            : "it could not be set aside: " + moved.result.error));
            return;
        }
        for (const auto& [name, entry] : file.items()) {
            // Skipped entries also leave the file at the next put, which writes only what is in
            // m_values.
            if (!entry.is_object() || entry.size() != 1) {
                continue;
            }
            auto only = entry.begin();
            const std::string type = only.key();
            const Json& v = only.value();
            // The value must fit its type name: {"int":"5"} is skipped. A float also accepts a
            // whole number.
            if (type == "string" && v.is_string()) {
                m_values[name] = v.get<std::string>();
            } else if (type == "int" && v.is_number_integer()) {
                m_values[name] = v.get<std::int32_t>();
            } else if (type == "float" && v.is_number()) {
                m_values[name] = v.get<float>();
            } else if (type == "long" && v.is_number_integer()) {
                m_values[name] = v.get<std::int64_t>();
            } else if (type == "bool" && v.is_boolean()) {
                m_values[name] = v.get<bool>();
            }
        }
    }

    std::mutex m_mutex;
    bool m_loaded = false;
    std::filesystem::path m_path;
    std::map<std::string, Value> m_values;
};

} // namespace

void AdsPrefsStandIn::Register() {
    auto store = std::make_shared<Store>();
    auto standIn = JavaRuntime::RegisterClass(kClass);
    auto key = [](const JavaArgs& args) { return args.at(0).AsString(); };
    standIn->StaticMethod("putString", [store, key](const JavaArgs& a) {
        store->Put(key(a), a.at(1).AsString());
        return JavaValue{};
    });
    standIn->StaticMethod("getString", [store, key](const JavaArgs& a) {
        // AsString throws on a null Java value, so a null default is turned into an empty string
        // first.
        return JavaValue(store->Get<std::string>(key(a), a.at(1).IsNone() ? std::string() : a.at(1).AsString()));
    });
    standIn->StaticMethod("putInt", [store, key](const JavaArgs& a) {
        store->Put(key(a), a.at(1).AsInt());
        return JavaValue{};
    });
    // T is deduced from the default: AsInt gives std::int32_t, so only an entry saved as int can
    // match.
    standIn->StaticMethod("getInt",
                          [store, key](const JavaArgs& a) { return JavaValue(store->Get(key(a), a.at(1).AsInt())); });
    standIn->StaticMethod("putFloat", [store, key](const JavaArgs& a) {
        store->Put(key(a), a.at(1).AsFloat());
        return JavaValue{};
    });
    standIn->StaticMethod("getFloat",
                          [store, key](const JavaArgs& a) { return JavaValue(store->Get(key(a), a.at(1).AsFloat())); });
    standIn->StaticMethod("putLong", [store, key](const JavaArgs& a) {
        store->Put(key(a), a.at(1).AsLong());
        return JavaValue{};
    });
    standIn->StaticMethod("getLong",
                          [store, key](const JavaArgs& a) { return JavaValue(store->Get(key(a), a.at(1).AsLong())); });
    standIn->StaticMethod("putBoolean", [store, key](const JavaArgs& a) {
        store->Put(key(a), a.at(1).AsBool());
        return JavaValue{};
    });
    standIn->StaticMethod("getBoolean",
                          [store, key](const JavaArgs& a) { return JavaValue(store->Get(key(a), a.at(1).AsBool())); });
}

} // namespace engine
