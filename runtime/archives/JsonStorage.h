#pragma once

#include "runtime/log/FrameworkLogger.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Kelvra {

template <typename T>
class IStorage {
public:
    virtual ~IStorage() = default;
    virtual const std::string& Key() const = 0;
    virtual T Load() = 0;
};

namespace StorageExtension {
/// The persistent data folder joined with the storage's key.
std::filesystem::path StoragePath(std::string_view key);
template <typename T>
std::filesystem::path StoragePath(const IStorage<T>& storage) {
    return StoragePath(storage.Key());
}
bool Exists(std::string_view key);
template <typename T>
bool Exists(const IStorage<T>& storage) {
    return Exists(storage.Key());
}
} // namespace StorageExtension

namespace detail {
/// The file's text; nothing when there is no file. Throws std::runtime_error when it exists but cannot
/// be read.
std::optional<std::string> ReadStorageText(std::string_view key);
/// Moves a record that does not read aside ("<file>.corrupt", ...), so the next start does not trip
/// over it again and nothing is lost, and says so in one error line.
void SetAsideStorage(std::string_view key, const std::string& why);
/// Writes crash-safely (scratch file, flush, rename); a failure is logged, not raised.
void WriteStorageText(std::string_view key, const std::string& text);
/// A debug line through K::Log.
void LogDebug(const std::string& line);
void LogNew();
} // namespace detail

/// One plain record per file in the persistent data folder, as compact JSON. T has a default constructor
/// and to_json/from_json for nlohmann::ordered_json (members in declaration order) or nlohmann::json.
/// Loaded lazily on the first read of Data; callers change it in place and Save. Main thread only.
template <typename T>
class JsonStorage : public IStorage<T> {
public:
    explicit JsonStorage(std::string key) : m_key(std::move(key)) {}

    const std::string& Key() const override { return m_key; }

    /// The record, loaded on first use; later reads return the same object. Throws when the file exists
    /// but cannot be read.
    T& Data() {
        if (!m_data) {
            m_data.emplace(Load());
        }
        return *m_data;
    }

    /// Writes the record (loading it first if that has not happened).
    void Save() {
        T& data = Data();
        std::string text;
        if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
            text = nlohmann::ordered_json(data).dump();
        } else {
            text = nlohmann::json(data).dump();
        }
        detail::LogDebug("Save: " + text);
        detail::WriteStorageText(m_key, text);
    }

    /// Reads the file, or makes a new record when there is none or it does not read (that file is set
    /// aside). A root of another JSON type than the record's own does not read either.
    T Load() override {
        std::optional<std::string> text = detail::ReadStorageText(m_key);
        if (!text) {
            detail::LogNew();
            return T();
        }
        detail::LogDebug("Load: " + *text);
        std::string why;
        try {
            if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
                why = Read<nlohmann::ordered_json>(*text);
            } else {
                why = Read<nlohmann::json>(*text);
            }
            if (why.empty()) {
                return std::move(*m_read);
            }
        } catch (const std::exception& error) {
            why = error.what();
        }
        detail::SetAsideStorage(m_key, why);
        detail::LogNew();
        return T();
    }

private:
    /// Decodes the text into m_read; why it does not read, empty when it does. May throw.
    template <class Json>
    std::string Read(const std::string& text) {
        const Json json = Json::parse(text);
        const Json fresh = Json(T());
        if (!fresh.is_null() && json.type() != fresh.type()) {
            return std::string("its root is ") + json.type_name() + ", not " + fresh.type_name();
        }
        m_read.emplace(json.template get<T>());
        return {};
    }

    std::string m_key;
    std::optional<T> m_data;
    std::optional<T> m_read;
};

} // namespace Kelvra
