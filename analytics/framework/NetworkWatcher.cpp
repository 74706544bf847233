#include "analytics/framework/NetworkWatcher.h"

#include "analytics/framework/AnalysisSetting.h"

namespace Kelvra {

NetworkObserver::NetworkObserver() : engine::AndroidJavaProxy(InterfaceName) {}

const std::shared_ptr<NetworkObserver>& NetworkObserver::Default() {
    static const std::shared_ptr<NetworkObserver> instance = std::make_shared<NetworkObserver>();
    return instance;
}

void NetworkObserver::OnNetworkChanged(std::string networkDescription) {
    std::lock_guard lock(m_mutex);
    m_current = std::move(networkDescription);
}

std::optional<std::string> NetworkObserver::CurrentNetworkType() const {
    std::lock_guard lock(m_mutex);
    return m_current;
}

void NetworkObserver::Forget() {
    std::lock_guard lock(m_mutex);
    m_current.reset();
}

engine::JavaValue NetworkObserver::Invoke(const std::string& method, const engine::JavaArgs& args) {
    if (method == "onNetworkChanged" && args.size() == 1) {
        OnNetworkChanged(args[0].IsNone() ? std::string() : args[0].AsString());
        return {};
    }
    return AndroidJavaProxy::Invoke(method, args);
}

void NetworkWatcher::StartWatch() {
    engine::AndroidJavaClass(MonitorClass).CallStaticVoid("Register", NetworkObserver::Default());
}

std::optional<std::string> NetworkWatcher::GetNetwork() { return NetworkObserver::Default()->CurrentNetworkType(); }

std::int32_t ApplicationExtension::GetAppVersionCode() {
    return engine::AndroidJavaClass("com.kelvra.analysis.appusage.AppVersion")
        .CallStatic<std::int32_t>("getAppVersionCode");
}

std::optional<std::string> ApplicationExtension::GetClientId() {
    auto id = engine::AndroidJavaClass("com.kelvra.analysis.appusage.DeviceId")
                  .CallStatic<std::optional<std::string>>("getDeviceId");
    if (!id || IsNullOrWhiteSpace(*id)) {
        return std::nullopt;
    }
    return id;
}

} // namespace Kelvra
