#pragma once

namespace engine {

/// Stand-ins for the two sources of the device's thermal status:
/// - the native library "adpf", entry "startWatch" void(Callback), used from API level 30;
/// - the engine player's Android thermal-status manager (API level 29): static "start"(listener) on
///   kManagerClass, whose listener implements kListenerInterface with "onThermalStatusChanged"(int).
/// Both report from threads of their own; here a test calls the Fire functions from whichever thread it
/// likes. Safe from any thread.
class ThermalNative {
public:
    static constexpr const char* kLibrary = "adpf";
    static constexpr const char* kManagerClass = "com.bubble.player.ThermalStatusManager";
    static constexpr const char* kListenerInterface = "com.bubble.player.ThermalStatusListener";
    using Callback = void (*)(int status);
    using StartWatchSignature = void(Callback callback);

    /// Registers the library entry and the manager class, forgetting earlier watchers.
    static void Register();

    /// Reports a status through the native watcher; false when nothing watches.
    static bool FireNative(int status);
    /// Reports a status to the manager's listener; false when none was given.
    static bool FireManager(int status);
    static bool IsNativeWatching();
    static bool IsManagerWatching();
};

} // namespace engine
