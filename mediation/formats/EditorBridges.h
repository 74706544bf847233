#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/ADSize.h"
#include "mediation/formats/ClientInterfaces.h"
#include "mediation/formats/PlatformClients.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

// The simulated bridges under the ad clients: loads answer after a delay, shows build a simulated
// banner or page, and every outcome comes from the unit's monitor data. Main thread.

namespace OrvanMediation {

class BaseAdClient;
class BannerComponent;

/// A unit's scripted outcomes (the monitor's extras of the unit; all 0 or false with the monitor off).
struct SingleMediumLoadMonitor {
    float BiddingLoadTime = 0;
    bool BiddingSuccess = false;
    bool Success = false;
    float LoadTime = 0;
    float ECpm = 0;
    bool ShowSuccess = false;
};

class BaseEditorAdClientBridge : public IAdClientBridge,
                                 public IAdNotifier,
                                 public IBiddingAdApi,
                                 public std::enable_shared_from_this<BaseEditorAdClientBridge> {
public:
    explicit BaseEditorAdClientBridge(BaseAdClient& adClient);

    /// Stores the unit's parameter and monitor data, replacing an earlier entry of the unit.
    void ConfigParams(const RequestParameter* reqParam, const AdParameter& adParam);
    /// Throws std::out_of_range for a unit ConfigParams never stored.
    double GetECpm(const std::string& unitId) const;
    double GetPaid(const std::string& unitId) const { return GetECpm(unitId) * 1000; }
    PluginAdPtr CreatePluginAd(const std::string& unitId) const;
    const SingleMediumLoadMonitor& MonitorOf(const std::string& unitId) const;

    void OnInit(const ImmutableConf&) override {}
    void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) override;
    void NotifyWin() override;
    void NotifyLoss() override;
    std::string ToString() const override { return "EditorAdClientBridge"; }

    // The bidding optimisation holds the creative back, then asks for it or fails the load.
    void SetInterceptAdCreativeRequest(const std::string&, bool intercept) override {
        _isInterceptAdCreativeRequest = intercept;
    }
    bool IsInterceptAdCreativeRequest(const std::string&) override { return _isInterceptAdCreativeRequest; }
    void NotifyLoadAdCreative(const std::string& unitId) override;
    void NotifyNotLoadAdCreative(const std::string& unitId) override;

protected:
    Core::Platform Platform() const { return _platform; }
    ADStyle Style() const { return _style; }
    /// The owning client as its callbacks, or nothing once it is gone.
    std::shared_ptr<IAdMappingCallback> Target() const;
    static bool MonitorOn();
    /// The simulated views are built (simulated-ad mode, or no Android half at all).
    static bool BuildsViews();
    /// The load routine's bidding step, then the creative unless interception holds it.
    engine::Routine LoadRoutine(std::string unitId);
    /// The creative after its load time; a failed load when the monitor says so.
    engine::Routine RequestAdCreative(std::string unitId);
    /// The creative has come: the bridge makes it ready and tells `target` (nothing when it is gone).
    virtual void CreativeLoaded(const std::string& unitId, bool monitor,
                                const std::shared_ptr<IAdMappingCallback>& target) = 0;
    void StartRoutine(engine::Routine routine);

private:
    std::map<std::string, std::pair<AdParameter, SingleMediumLoadMonitor>> _paramMapping;
    std::weak_ptr<BaseAdClient> _adClient;
    Core::Platform _platform;
    ADStyle _style;
    bool _isInterceptAdCreativeRequest = false;
};

class EditorBannerAdClientBridge final : public BaseEditorAdClientBridge {
public:
    explicit EditorBannerAdClientBridge(BaseAdClient& adClient) : BaseEditorAdClientBridge(adClient) {}
    ~EditorBannerAdClientBridge() override;

    void LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) override;
    /// Throws NotSupportedError.
    void LoadAd(const std::string& unitId) override;
    bool IsReady(const std::string& unitId) override;
    void Show(const std::string& unitId) override;
    void Hide(const std::string& unitId) override;
    void Destroy(const std::string& unitId) override;

    engine::SceneObject* BannerObject() const { return _bannerObject.Get(); }

protected:
    void CreativeLoaded(const std::string& unitId, bool monitor,
                        const std::shared_ptr<IAdMappingCallback>& target) override;

private:
    void CreateBannerView(const std::string& unitId);
    engine::Routine OpenDetail(std::string unitId, engine::Handle<engine::SceneObject> closeButton);

    engine::Handle<engine::SceneObject> _bannerObject;
    ADSize _adSize = ADSize::Banner;
    ADPosition _position = ADPosition::Bottom;
};

class EditorFullScreenAdClientBridge final : public BaseEditorAdClientBridge {
public:
    explicit EditorFullScreenAdClientBridge(BaseAdClient& adClient) : BaseEditorAdClientBridge(adClient) {}
    ~EditorFullScreenAdClientBridge() override;

    /// Throws NotSupportedError.
    void LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) override;
    void LoadAd(const std::string& unitId) override;
    bool IsReady(const std::string& unitId) override;
    void Show(const std::string& unitId) override;
    /// Throws std::logic_error (not implemented).
    void Hide(const std::string& unitId) override;
    void Destroy(const std::string& unitId) override;

    engine::SceneObject* PageObject() const { return _fullScreenObject.Get(); }

protected:
    void CreativeLoaded(const std::string& unitId, bool monitor,
                        const std::shared_ptr<IAdMappingCallback>& target) override;

private:
    void ShowImpl(const std::string& unitId);
    void CreateAd(const std::string& unitId);

    engine::Handle<engine::SceneObject> _fullScreenObject;
    std::map<std::string, bool> _readyMapping;
};

/// A network's platform client in a build without the Android half: starts at once, asks for no
/// test ids, and gives the base clients (persistent for MAX, as its own client does).
class PlatformClientEditor final : public AbsPlatformClient {
public:
    explicit PlatformClientEditor(Core::Platform platform) : _platform(platform) {}

    void SetOriginPlatformClient(std::unique_ptr<IPlatformClient> client) { _originPlatformClient = std::move(client); }
    Core::Platform Platform() const override { return _platform; }
    std::string RetrieveAdClientClassName(ADStyle) const override { return {}; }
    std::string GetTestUnitId(ADStyle, std::string_view unitId) const override { return std::string(unitId); }
    std::shared_ptr<IAccessProtocol> CreateBannerClient() override;
    std::shared_ptr<IAccessProtocol> CreateMRecClient() override;
    std::shared_ptr<IAccessProtocol> CreateInterstitialClient() override;
    std::shared_ptr<IAccessProtocol> CreateRewardClient() override;
    std::string ToString() const override {
        return "PlatformClientEditor(" + OrvanMediation::ToString(_platform) + ")";
    }

    static const std::shared_ptr<OrvanMediation::SingleBannerClient>& SingleBannerClient();
    static const std::shared_ptr<OrvanMediation::SingleBannerClient>& SingleMRecClient();
    static const std::shared_ptr<OrvanMediation::SingleFullScreenClient>& SingleRewardClient();
    static void ResetForTests();

protected:
    /// Reports success at once, then lets the origin client start with a completion that does nothing.
    void InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) override;

private:
    bool OriginIsMax() const;

    Core::Platform _platform;
    std::unique_ptr<IPlatformClient> _originPlatformClient;
};

} // namespace OrvanMediation
