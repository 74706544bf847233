#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// Stand-ins for the Android plug-ins the analytics asks about the device: the network monitor
/// ("com.kelvra.bi.NetworkMonitor", which reports to its registered observers from a thread of its
/// own), the app version and device id ("com.kelvra.analysis.appusage.AppVersion", "...DeviceId") and
/// the package's install and update times ("com.util.kit.AppPackageHelper"). Safe from any thread.
///
/// Without scripted times the package times are those of this data folder's first run, kept in
/// "android_package.json" there: a data folder is one installation.
class AppUsageStandIns {
public:
    static constexpr const char* NetworkMonitorClass = "com.kelvra.bi.NetworkMonitor";
    static constexpr const char* NetworkObserverInterface = "com.kelvra.bi.INetworkObserver";
    static constexpr const char* AppVersionClass = "com.kelvra.analysis.appusage.AppVersion";
    static constexpr const char* DeviceIdClass = "com.kelvra.analysis.appusage.DeviceId";
    static constexpr const char* AppPackageHelperClass = "com.util.kit.AppPackageHelper";
    static constexpr const char* PackageFileName = "android_package.json";

    /// Registers the four classes (replacing earlier ones) and forgets every script. The monitor
    /// reports `initialNetwork` to each observer as it registers, unless it is empty.
    static void Register(std::string initialNetwork = "WIFI");

    /// Reports a network change to every registered observer from a new thread and waits for it.
    static void ReportNetwork(const std::string& description);
    static int ObserverCount();

    static void SetVersionCode(std::int32_t code);
    /// An empty text answers as Java's empty string; nullopt as null.
    static void SetDeviceId(std::optional<std::string> id);
    static void SetPackageTimes(std::int64_t firstInstallMs, std::int64_t lastUpdateMs);
    /// Makes the package-time calls throw a Java exception on threads other than the calling one
    /// (the main thread in tests), as a worker that cannot reach the runtime would.
    static void FailPackageTimesOffThisThread(bool fail);
    static int PackageTimeCalls();
};

} // namespace engine
