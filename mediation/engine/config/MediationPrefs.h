/*
 * Declares one typed preference interface, two stores behind it and a static front that chooses
 * between them. A call on PrefsManager goes to Prefs(), then to the chosen IPrefs, and from there
 * either over the bridge to Java or through MediationPrefs to the engine's preferences.
 * MediationPrefs can also be called directly, which bypasses that choice and reaches the engine's
 * preferences in either build. Values should be read back by the same route and with the same type
 * they were written with, because the stores represent longs and booleans differently.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace OrvanMediation {

/// A typed key-value store; a getter gives the default for a key that holds nothing.
class IPrefs {
public:
    // Lets a store be destroyed through an IPrefs pointer.
    virtual ~IPrefs() = default;
    // Key and value are views that need to live only for the call; an implementation that keeps
    // them must copy them.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // The result is an owned string, so it stays valid after the default's view is gone.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    // The getters are not const, so reading needs a non-const IPrefs.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    // Must keep all 64 bits; how the number is stored is up to the implementation.
    virtual void SetLong(std::string_view key, std::int64_t value) = 0;
    virtual std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
};

/// The library's values in the engine's stored preferences: longs as decimal text, booleans as 1 or 0.
class MediationPrefs {
public:
    // The class holds no state of its own: each call goes straight to the engine's preferences.
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue);
    // GetString on the same key gives the digits, so 90 comes back as "90"; read it with GetLong,
    // not GetInt, which asks for a stored integer.
    static void SetLong(std::string_view key, std::int64_t value);
    /// A stored text that is no decimal number reads as the default.
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
    // Shares its form with SetInt: after SetBool(key, true), GetInt gives 1.
    static void SetBool(std::string_view key, bool value);
    /// True exactly when the stored integer is 1.
    static bool GetBool(std::string_view key, bool defaultValue);
};

namespace Android {
/// The library's own store in its Android half: static calls on "com.orvanix.ads.plugins.PrefsManager".
/// Bridge errors reach the caller.
class PrefsImpl final : public IPrefs {
public:
    // Looked up by name at run time, so the Java class must keep exactly this name, also through
    // code shrinking.
    static constexpr const char* JavaClass = "com.orvanix.ads.plugins.PrefsManager";
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) override;
    void SetFloat(std::string_view key, float value) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    void SetLong(std::string_view key, std::int64_t value) override;
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) override;
    // Goes over as a boolean, so the rule that only a stored 1 is true belongs to MediationPrefs
    // and not to this store.
    void SetBool(std::string_view key, bool value) override;
    bool GetBool(std::string_view key, bool defaultValue) override;
};
} // namespace Android

namespace Orvan {
/// The same operations over MediationPrefs.
class PrefsImpl final : public IPrefs {
public:
    // MediationPrefs has only static methods and can not implement the interface itself, so this
    // object forwards to it. It shares its name with the bridge store, and the namespace tells
    // them apart.
    void SetString(std::string_view key, std::string_view value) override { MediationPrefs::SetString(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        return MediationPrefs::GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, std::int32_t value) override { MediationPrefs::SetInt(key, value); }
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) override {
        return MediationPrefs::GetInt(key, defaultValue);
    }
    void SetFloat(std::string_view key, float value) override { MediationPrefs::SetFloat(key, value); }
    float GetFloat(std::string_view key, float defaultValue) override {
        return MediationPrefs::GetFloat(key, defaultValue);
    }
    void SetLong(std::string_view key, std::int64_t value) override { MediationPrefs::SetLong(key, value); }
    // A corrupt stored text gives the default here too, because the parsing happens in
    // MediationPrefs.
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) override {
        return MediationPrefs::GetLong(key, defaultValue);
    }
    void SetBool(std::string_view key, bool value) override { MediationPrefs::SetBool(key, value); }
    bool GetBool(std::string_view key, bool defaultValue) override {
        return MediationPrefs::GetBool(key, defaultValue);
    }
};
} // namespace Orvan

/// The library's preference store: the Android half's, or the engine's in a build without the half.
/// Main thread.
class PrefsManager {
public:
    // Gives a reference the caller does not own. Code that keeps it stays with that store even if
    // the hook would later answer differently.
    static IPrefs& Prefs();
    // This and the shortcuts below call Prefs() anew each time, so the store is chosen per
    // operation.
    static void SetString(std::string_view key, std::string_view value) { Prefs().SetString(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue) {
        return Prefs().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, std::int32_t value) { Prefs().SetInt(key, value); }
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) {
        return Prefs().GetInt(key, defaultValue);
    }
    static void SetFloat(std::string_view key, float value) { Prefs().SetFloat(key, value); }
    static float GetFloat(std::string_view key, float defaultValue) { return Prefs().GetFloat(key, defaultValue); }
    static void SetLong(std::string_view key, std::int64_t value) { Prefs().SetLong(key, value); }
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) {
        return Prefs().GetLong(key, defaultValue);
    }
    static void SetBool(std::string_view key, bool value) { Prefs().SetBool(key, value); }
    static bool GetBool(std::string_view key, bool defaultValue) { return Prefs().GetBool(key, defaultValue); }
};

} // namespace OrvanMediation
