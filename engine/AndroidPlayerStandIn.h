#pragma once

namespace engine {

/// The stand-in for the engine's Android player class: its static "currentActivity" is an activity
/// whose getResources().getConfiguration().locale.getLanguage() is the language part of
/// Application::deviceLocale(), read at each call.
class AndroidPlayerStandIn {
public:
    static constexpr const char* kClass = "org.bubble.engine.GamePlayer";

    /// Registers the class (again: a fresh activity) with the bridge.
    static void Register();
};

} // namespace engine
