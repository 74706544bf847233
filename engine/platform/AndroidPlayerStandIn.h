#pragma once

namespace engine {

/// The stand-in for the engine's Android player class: its static "currentActivity" is an activity
/// whose getResources().getConfiguration().locale.getLanguage() is the language part of
/// Application::deviceLocale(), read at each call, and whose
/// getApplication().getSystemService("activity").getDeviceConfigurationInfo() has the int field
/// "reqGlEsVersion" (0x30002, OpenGL ES 3.2, unless set); its finish() does nothing. Also registers "java.lang.Integer"
/// with its static toString(int, radix).
class AndroidPlayerStandIn {
public:
    static constexpr const char* kClass = "org.bubble.engine.GamePlayer";
    static constexpr int DefaultGlEsVersion = 0x30002;

    /// Registers the classes (again: a fresh activity) with the bridge.
    static void Register(int glEsVersion = DefaultGlEsVersion);
};

} // namespace engine
