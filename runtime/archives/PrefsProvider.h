#pragma once

#include "engine/io/PlayerPrefs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace Kelvra {

template <typename T>
class IProvider {
public:
    virtual ~IProvider() = default;
    virtual T Data() const = 0;
    virtual void SetData(T value) = 0;
};

/// A typed view of one key of the engine's stored preferences: 32-bit integers, floats, booleans (kept
/// as the integer 1 or 0) or texts. It does not save the preferences; they reach the disk when the
/// engine saves them. Main thread only.
template <typename T>
class PrefsProvider final : public IProvider<T> {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, std::string>,
                  "stored preferences hold integers, floats, booleans and texts");

public:
    explicit PrefsProvider(std::string key) : Key(std::move(key)) {}

    std::string Key;
    std::int32_t DefaultInt = 0;
    float DefaultFloat = 0.0f;
    bool DefaultBool = false;
    /// The text read while the key is absent (none: an empty text).
    std::optional<std::string> DefaultString;

    T Data() const override {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            return engine::PlayerPrefs::GetInt(Key, DefaultInt);
        } else if constexpr (std::is_same_v<T, float>) {
            return engine::PlayerPrefs::GetFloat(Key, DefaultFloat);
        } else if constexpr (std::is_same_v<T, bool>) {
            return engine::PlayerPrefs::GetInt(Key, DefaultBool ? 1 : 0) != 0;
        } else {
            return engine::PlayerPrefs::GetString(Key, DefaultString.value_or(std::string()));
        }
    }

    void SetData(T value) override {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            engine::PlayerPrefs::SetInt(Key, value);
        } else if constexpr (std::is_same_v<T, float>) {
            engine::PlayerPrefs::SetFloat(Key, value);
        } else if constexpr (std::is_same_v<T, bool>) {
            engine::PlayerPrefs::SetInt(Key, value ? 1 : 0);
        } else {
            engine::PlayerPrefs::SetString(Key, value);
        }
    }
};

} // namespace Kelvra
