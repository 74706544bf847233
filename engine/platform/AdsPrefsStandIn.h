#pragma once

#include <string_view>

namespace engine {

/// The stand-in for the ad library's Android preference class "com.orvanix.ads.plugins.PrefsManager":
/// static putString/getString, putInt/getInt, putFloat/getFloat, putLong/getLong, putBoolean/getBoolean,
/// each (key, value or default). Values keep their type per key; a getter of another type, or of a key
/// never put, returns the default. Kept in "ads_prefs.json" in the persistent data folder, replaced
/// crash-safely on every put; a file that cannot be read counts as empty (logged). Any thread.
class AdsPrefsStandIn {
public:
    static constexpr const char* kClass = "com.orvanix.ads.plugins.PrefsManager";
    static constexpr std::string_view FileName = "ads_prefs.json";

    /// Registers the class (again: replaces the registration). Values are read from the data folder on
    /// first use after each registration.
    static void Register();
};

} // namespace engine
