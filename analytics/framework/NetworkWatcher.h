#pragma once

#include "engine/platform/AndroidBridge.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Kelvra {

class INetworkObserver {
public:
    virtual ~INetworkObserver() = default;
    virtual void OnNetworkChanged(std::string networkDescription) = 0;
};

/// The network monitor's observer: the plug-in calls it from a thread of its own, so the current text
/// is kept under a lock and read whole.
class NetworkObserver final : public engine::AndroidJavaProxy, public INetworkObserver {
public:
    static constexpr const char* InterfaceName = "com.kelvra.bi.INetworkObserver";

    NetworkObserver();
    /// The one observer, made on first use.
    static const std::shared_ptr<NetworkObserver>& Default();

    void OnNetworkChanged(std::string networkDescription) override;
    /// None until the first report.
    std::optional<std::string> CurrentNetworkType() const;
    void Forget();

    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override;

private:
    mutable std::mutex m_mutex;
    std::optional<std::string> m_current;
};

class NetworkWatcher {
public:
    static constexpr const char* MonitorClass = "com.kelvra.bi.NetworkMonitor";

    /// Registers the observer with the monitor; the bridge's error reaches the caller.
    static void StartWatch();
    static std::optional<std::string> GetNetwork();
};

/// Questions to the app-usage plug-in; a failing call raises the bridge's error.
class ApplicationExtension {
public:
    static std::int32_t GetAppVersionCode();
    /// None for an empty or blank device id.
    static std::optional<std::string> GetClientId();
};

} // namespace Kelvra
