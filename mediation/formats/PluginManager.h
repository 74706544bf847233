#pragma once

#include "engine/platform/AndroidBridge.h"
#include "mediation/engine/core/ADSize.h"
#include "mediation/engine/core/MediationTypes.h"
#include "mediation/formats/ClientInterfaces.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The library's non-ad traffic with its Android half: the plug-in start, the grouped text store both
// sides share, the start reports and the device facts, with the engine-side twins for a build without
// the Android half.

namespace OrvanMediation {

/// A start report: raised once with the result, on the thread the reporter calls from.
class IInitializedCallback {
public:
    virtual ~IInitializedCallback() = default;
    virtual int AddInitializeEvent(std::function<void(bool)> handler) = 0;
    virtual void RemoveInitializeEvent(int id) = 0;
    virtual void OnInitialized(bool succeed) = 0;
};

class IPluginManager {
public:
    virtual ~IPluginManager() = default;
    virtual void Initialize(bool debugMode, std::shared_ptr<IInitializedCallback> initializedCallback) = 0;
    virtual void SetExtraParameter(const std::string& groupId, const std::string& key, const std::string& value) = 0;
    virtual std::optional<std::string> GetExtraParameter(const std::string& groupId, const std::string& key) = 0;
    virtual std::int32_t GetAdaptiveBannerHeightInPx(const std::string& groupId, const std::string& key) = 0;
};

class IDeviceMirror {
public:
    virtual ~IDeviceMirror() = default;
    virtual std::string GetDeviceBrand() = 0;
    virtual std::string GetDeviceModel() = 0;
    virtual std::string GetDeviceVName() = 0;
    virtual std::int32_t GetDeviceVCode() = 0;
    virtual std::int32_t GetAppVCode() = 0;
    virtual std::string GetDeviceID() = 0;
    virtual std::string GetAdID() = 0;
    virtual std::string GetFirebaseID() = 0;
    virtual std::string GetFirebaseDeviceID() = 0;
    virtual std::int64_t GetAppFirstInstallTime() = 0;
    virtual std::int64_t GetAppLastUpdateTime() = 0;
};

namespace Android {

/// Static calls on the Java class "com.orvanix.ads.plugins.PluginManager", on the calling thread.
class PluginManager final : public IPluginManager {
public:
    static constexpr const char* ClassName = "com.orvanix.ads.plugins.PluginManager";
    PluginManager();
    /// The callback must be a Java interface proxy (InitializedCallback); another throws std::invalid_argument.
    void Initialize(bool debugMode, std::shared_ptr<IInitializedCallback> initializedCallback) override;
    void SetExtraParameter(const std::string& groupId, const std::string& key, const std::string& value) override;
    std::optional<std::string> GetExtraParameter(const std::string& groupId, const std::string& key) override;
    /// Passes neither argument to the Java side.
    std::int32_t GetAdaptiveBannerHeightInPx(const std::string& groupId, const std::string& key) override;

private:
    engine::AndroidJavaClass _pluginManager;
};

/// The plug-in's start report, as a proxy of "com.orvanix.ads.plugins.InitializedCallback". Make with make_shared.
class InitializedCallback : public engine::AndroidJavaProxy, public IInitializedCallback {
public:
    static constexpr const char* InterfaceName = "com.orvanix.ads.plugins.InitializedCallback";
    InitializedCallback() : engine::AndroidJavaProxy(InterfaceName) {}
    int AddInitializeEvent(std::function<void(bool)> handler) override {
        return InitializeEvent.Add(std::move(handler));
    }
    void RemoveInitializeEvent(int id) override { InitializeEvent.Remove(id); }
    void OnInitialized(bool succeed) override { InitializeEvent.Raise(succeed); }
    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override;

    Event<bool> InitializeEvent;
};

/// The device facts from a Java "com.orvanix.ads.plugins.AndroidDeviceMirror".
class DeviceMirror final : public IDeviceMirror {
public:
    static constexpr const char* ClassName = "com.orvanix.ads.plugins.AndroidDeviceMirror";
    DeviceMirror() : _device(ClassName) {}
    std::string GetDeviceBrand() override { return _device.Call<std::string>("GetDeviceBrand"); }
    std::string GetDeviceModel() override { return _device.Call<std::string>("GetDeviceModel"); }
    std::string GetDeviceVName() override { return _device.Call<std::string>("GetDeviceVName"); }
    std::int32_t GetDeviceVCode() override { return _device.Call<std::int32_t>("GetDeviceVCode"); }
    std::int32_t GetAppVCode() override { return _device.Call<std::int32_t>("GetAppVCode"); }
    std::string GetDeviceID() override { return _device.Call<std::string>("GetDeviceID"); }
    std::string GetAdID() override { return _device.Call<std::string>("GetAdID"); }
    std::string GetFirebaseID() override { return _device.Call<std::string>("GetFirebaseID"); }
    std::string GetFirebaseDeviceID() override { return _device.Call<std::string>("GetFirebaseDeviceID"); }
    std::int64_t GetAppFirstInstallTime() override { return _device.Call<std::int64_t>("GetAppFirstInstallTime"); }
    std::int64_t GetAppLastUpdateTime() override { return _device.Call<std::int64_t>("GetAppLastUpdateTime"); }

private:
    engine::AndroidJavaObject _device;
};

} // namespace Android

/// The facade's start callback object.
class InitializedCallbackImpl final : public Android::InitializedCallback {};

/// One network's start report: logs it, then runs the delegate on the reporting thread. Make with make_shared.
class AndroidJavaInitializeCallback final : public engine::AndroidJavaProxy {
public:
    AndroidJavaInitializeCallback(Core::Platform platform, std::function<void(bool)> delegate)
        : engine::AndroidJavaProxy(Android::InitializedCallback::InterfaceName), _platform(platform),
          _delegate(std::move(delegate)) {}
    void OnInitialized(bool succeed);
    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override;

private:
    Core::Platform _platform;
    std::function<void(bool)> _delegate;
};

namespace Orvan {

/// The plug-in manager of a build without the Android half: the store in process, a start that
/// succeeds at once.
class PluginManager final : public IPluginManager {
public:
    void Initialize(bool debugMode, std::shared_ptr<IInitializedCallback> initializedCallback) override;
    void SetExtraParameter(const std::string& groupId, const std::string& key, const std::string& value) override;
    std::optional<std::string> GetExtraParameter(const std::string& groupId, const std::string& key) override;
    /// The standard banner's height on the design canvas, rounded.
    std::int32_t GetAdaptiveBannerHeightInPx(const std::string& groupId, const std::string& key) override;

private:
    std::map<std::string, std::map<std::string, std::string>> _dictionary;
};

class DeviceMirror final : public IDeviceMirror {
public:
    std::string GetDeviceBrand() override { return "Mac-os"; }
    std::string GetDeviceModel() override { return "Mac-os-Device-Model"; }
    std::string GetDeviceVName() override { return "editor-ver"; }
    std::int32_t GetDeviceVCode() override { return 2141; }
    std::int32_t GetAppVCode() override { return 0; }
    std::string GetDeviceID() override { return {}; }
    std::string GetAdID() override { return {}; }
    std::string GetFirebaseID() override { return {}; }
    std::string GetFirebaseDeviceID() override { return {}; }
    std::int64_t GetAppFirstInstallTime() override { return 0; }
    std::int64_t GetAppLastUpdateTime() override { return 0; }
};

class InitializedCallback final : public IInitializedCallback {
public:
    int AddInitializeEvent(std::function<void(bool)> handler) override {
        return InitializeEvent.Add(std::move(handler));
    }
    void RemoveInitializeEvent(int id) override { InitializeEvent.Remove(id); }
    void OnInitialized(bool succeed) override { InitializeEvent.Raise(succeed); }

    Event<bool> InitializeEvent;
};

} // namespace Orvan

/// The shared store's names and helpers over the plug-in manager in use (the Android one unless the
/// formats' install chose the twin). Main thread.
class PluginManagerHelper {
public:
    static constexpr const char* GroupId4Configuration = "configuration";
    static constexpr const char* KeyAdaptiveBanner = "adaptive_banner";
    static constexpr const char* KeyAdaptiveBannerHeightInPx = "adaptive_banner_height_in_px";
    static constexpr const char* KeyAppResumedTime = "app_resumed_time";
    static constexpr const char* GroupId4BannerMargins = "banner_margins";
    static constexpr const char* GroupIdDeviceInfo = "group_id_device_info";
    static constexpr const char* KeyDeviceInfo = "key_device_info";

    static IPluginManager& PluginManager();
    /// Chosen once by the formats' install, before the mediation starts.
    static void UsePluginManager(std::unique_ptr<IPluginManager> manager);

    static void Initialize(bool debugMode, std::shared_ptr<IInitializedCallback> initializedCallback);
    /// "{width}_{height}".
    static std::string BuildKey4BannerMargins(const ADSize& adSize);
    static bool AdaptiveBanner();
    static void SetAdaptiveBanner(bool adaptive);
    /// Stores "0,{top},0,{bottom}" under the size's key.
    static void SetVerticalMargins(const ADSize& adSize, std::int32_t top, std::int32_t bottom);
    /// (top, bottom); (0, 0) when nothing, or nothing readable, is stored.
    static std::pair<std::int32_t, std::int32_t> GetVerticalMargins(const ADSize& adSize);
    static std::int32_t GetAdaptiveBannerHeightInPx();
    static std::optional<std::string> GetDeviceInfo();
    /// Whole seconds since 1970 at which the application last came to the foreground; 0 when the
    /// half holds no readable time.
    static std::int64_t GetAppResumedTime();

    /// Back to a new Android manager (tests).
    static void ResetForTests();
};

/// The device and application facts, asked of the mirror once on first use (the ids and times again
/// while they are empty or -1). Main thread.
class AppInfo {
public:
    static IDeviceMirror& DeviceMirror();
    /// Chosen once by the formats' install, before the first use.
    static void UseDeviceMirror(std::unique_ptr<IDeviceMirror> mirror);

    static std::string GetDeviceVersionName();
    static std::int32_t GetDeviceVersionCode();
    static std::int32_t GetAppVersionCode();
    static std::string GetDeviceBrand();
    static std::string GetDeviceModel();
    static std::string GetDeviceId();
    static std::string GetAdID();
    static std::string GetFirebaseID();
    static std::string GetFirebaseDeviceID();
    static std::int64_t GetAppFirstInstallTime();
    static std::int64_t GetAppLastUpdateTime();

    /// Forgets the facts and the mirror (tests).
    static void ResetForTests();
};

} // namespace OrvanMediation
