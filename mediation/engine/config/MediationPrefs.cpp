/*
 * Reads and writes typed values by key, either in the engine's PlayerPrefs through MediationPrefs
 * or in a Java class through static bridge calls. PrefsManager::Prefs picks between the two and
 * hands back an IPrefs, so callers need not know which one answers. The stores differ in form:
 * MediationPrefs turns longs into text and booleans into integers, while the bridge passes both
 * with their own types.
 */
#include "mediation/engine/config/MediationPrefs.h"

#include "engine/core/ProcessState.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AndroidBridge.h"
#include "mediation/engine/FormatServices.h"

#include <charconv>

namespace OrvanMediation {

void MediationPrefs::SetString(std::string_view key, std::string_view value) {
    engine::PlayerPrefs::SetString(key, value);
}

std::string MediationPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return engine::PlayerPrefs::GetString(key, defaultValue);
}

void MediationPrefs::SetInt(std::string_view key, std::int32_t value) { engine::PlayerPrefs::SetInt(key, value); }

std::int32_t MediationPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue);
}

void MediationPrefs::SetFloat(std::string_view key, float value) { engine::PlayerPrefs::SetFloat(key, value); }

float MediationPrefs::GetFloat(std::string_view key, float defaultValue) {
    return engine::PlayerPrefs::GetFloat(key, defaultValue);
}

// Kept as text because the integer setter used here takes 32 bits and a float would lose digits of
// a large value.
void MediationPrefs::SetLong(std::string_view key, std::int64_t value) {
    engine::PlayerPrefs::SetString(key, std::to_string(value));
}

std::int64_t MediationPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    // The default travels as text as well, so a missing key parses back to it: -5 becomes "-5" and
    // then -5.
    std::string text = engine::PlayerPrefs::GetString(key, std::to_string(defaultValue));
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over here and
    // "+42" reads as 42.
    if (!text.empty() && *begin == '+') {
        ++begin;
    }
    // Parsing stops at the first character that is no digit: "12x" leaves ptr before end, and a
    // number beyond 64 bits sets error. Both cases are caught by the test that follows.
    auto [ptr, error] = std::from_chars(begin, end, value);
    // A corrupt stored text reads as the default rather than failing the caller.
    if (error != std::errc() || ptr != end || begin == end) {
        return defaultValue;
    }
    return value;
}

void MediationPrefs::SetBool(std::string_view key, bool value) { engine::PlayerPrefs::SetInt(key, value ? 1 : 0); }

// A stored 2 reads as false even when the default is true, since the default only stands in for a
// missing value.
bool MediationPrefs::GetBool(std::string_view key, bool defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

namespace Android {

namespace {
// Makes a class object for each call instead of keeping one between calls.
engine::AndroidJavaClass Java() { return engine::AndroidJavaClass(PrefsImpl::JavaClass); }
} // namespace

// The method name and argument types must match a static method of the Java class; a mismatch
// shows up only at run time.
void PrefsImpl::SetString(std::string_view key, std::string_view value) {
    Java().CallStaticVoid("putString", std::string(key), std::string(value));
}
std::string PrefsImpl::GetString(std::string_view key, std::string_view defaultValue) {
    return Java().CallStatic<std::string>("getString", std::string(key), std::string(defaultValue));
}
void PrefsImpl::SetInt(std::string_view key, std::int32_t value) {
    Java().CallStaticVoid("putInt", std::string(key), value);
}
std::int32_t PrefsImpl::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Java().CallStatic<std::int32_t>("getInt", std::string(key), defaultValue);
}
void PrefsImpl::SetFloat(std::string_view key, float value) {
    Java().CallStaticVoid("putFloat", std::string(key), value);
}
float PrefsImpl::GetFloat(std::string_view key, float defaultValue) {
    return Java().CallStatic<float>("getFloat", std::string(key), defaultValue);
}
// The number crosses the bridge as a 64-bit value, not as the decimal text that MediationPrefs
// writes.
void PrefsImpl::SetLong(std::string_view key, std::int64_t value) {
    Java().CallStaticVoid("putLong", std::string(key), value);
}
std::int64_t PrefsImpl::GetLong(std::string_view key, std::int64_t defaultValue) {
    return Java().CallStatic<std::int64_t>("getLong", std::string(key), defaultValue);
}
void PrefsImpl::SetBool(std::string_view key, bool value) {
    Java().CallStaticVoid("putBoolean", std::string(key), value);
}
bool PrefsImpl::GetBool(std::string_view key, bool defaultValue) {
    return Java().CallStatic<bool>("getBoolean", std::string(key), defaultValue);
}

} // namespace Android

// The hook is asked on each call, so the choice is not remembered here. The returned object
// belongs to a function-local static, and callers must not delete it.
IPrefs& PrefsManager::Prefs() {
    static engine::ProcessState<Android::PrefsImpl> android{"OrvanMediation::PrefsManager::Android"};
    static engine::ProcessState<Orvan::PrefsImpl> engineSide{"OrvanMediation::PrefsManager::EngineSide"};
    // A build without the Android half keeps the library's values in the engine's preferences.
    if (hooks::Ask(FormatServices::Get().WithoutAndroidHalf)) {
        return *engineSide;
    }
    return *android;
}

} // namespace OrvanMediation
