#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The ad library's Android half, in process: the plug-in manager, the device mirror, the preference
// class (AdsPrefsStandIn), the five network initialisers, the networks' ad-client classes and the
// native command library "mediation". Each answer is scripted: at once on the caller's thread, from a
// thread of the stand-in's own, held until released, or after a delay of real time. Every crossing is
// recorded by JavaRuntime; loads and shows also go to the SDK call log. Safe from any thread.

namespace engine {

class MediationAndroidStandIn {
public:
    static constexpr const char* PluginManagerClass = "com.orvanix.ads.plugins.PluginManager";
    static constexpr const char* DeviceMirrorClass = "com.orvanix.ads.plugins.AndroidDeviceMirror";
    static constexpr const char* InitializedCallbackInterface = "com.orvanix.ads.plugins.InitializedCallback";
    static constexpr const char* NativeLibrary = "mediation";
    /// The native command handler: takes a command, returns a reply made with malloc (or null).
    using CommandHandler = char* (*)(const char* command);

    enum class Delivery {
        Inline,     ///< inside the call, on the caller's thread
        FromThread, ///< from a thread of the stand-in (joined before the call returns)
        Held,       ///< kept until ReleaseHeld
        Delayed,    ///< from a stand-in thread once `delaySeconds` of real time passed (Pump)
    };

    struct InitScript {
        enum class Outcome { Succeed, Fail, Silent };
        Outcome outcome = Outcome::Succeed;
        Delivery delivery = Delivery::Inline;
        double delaySeconds = 0;
    };

    struct UnitScript {
        enum class Load { Fill, Fail, Silent };
        Load load = Load::Fill;
        Delivery delivery = Delivery::Inline;
        double delaySeconds = 0;
        double revenue = 0.01; ///< the ad record's value
        std::string adId;      ///< empty: "<unit>#<n>", a new ad per fill
        bool bidFails = false; ///< the bidding network's bid answer
        bool showFails = false;
        bool click = true; ///< a full-screen show reports a click
        std::int64_t paidMicros = 10000;
        std::string currency = "USD";
        std::optional<std::string> paidExtra; ///< the paid callback's JSON, or none
        std::int32_t errorCode = 3;
        std::string errorMessage = "No fill";
    };

    struct DeviceFacts {
        std::string brand = "Headless";
        std::string model = "Headless-Device";
        std::string versionName = "14";
        std::int32_t versionCode = 34;
        std::int32_t appVersionCode = 1;
        std::string deviceId = "headless-device";
        std::string adId = "00000000-0000-0000-0000-000000000000";
        std::string firebaseId;
        std::string firebaseDeviceId;
        std::int64_t firstInstallTime = 0; ///< ms since 1970; -1 when the device cannot tell
        std::int64_t lastUpdateTime = 0;
    };

    /// Registers every class and the native library (again: replaces them) and forgets all scripts,
    /// pending answers, the shared store and the command handler. PrefsManager keeps its file.
    static void Register();

    /// The next start of a network (its sub-package: "facebook", "google", "adx", "max", "aps").
    static void ScriptInit(std::string_view network, InitScript script);
    /// The answers of one unit id; units without a script of their own answer the default.
    static void ScriptUnit(const std::string& unitId, UnitScript script);
    static void ScriptDefault(UnitScript script);
    static void SetDeviceFacts(DeviceFacts facts);
    static void SetAdaptiveBannerHeightInPx(std::int32_t height);

    /// Delivers the held answers in order, on the calling thread; their count.
    static std::size_t ReleaseHeld();
    /// Delivers the delayed answers that are due now, from a stand-in thread; their count.
    static std::size_t Pump();
    /// Pumps once per frame of the current engine until Register runs again (once per engine).
    static void PumpEveryFrame();
    static std::size_t PendingCount();

    /// How the Android side sends a command to the native handler; nothing when none is set.
    static std::optional<std::string> SendCommand(std::string_view command);
    /// The reply "sendCmd2Android" gives.
    static void SetCommandReply(std::string reply);
};

} // namespace engine
