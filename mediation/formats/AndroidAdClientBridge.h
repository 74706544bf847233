#pragma once

#include "engine/platform/AndroidBridge.h"
#include "mediation/formats/ClientInterfaces.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>

namespace OrvanMediation {

class BaseAdClient;

/// The Java callback interface of each format.
class ClassConstants {
public:
    static constexpr const char* BannerCallbackProxyClassName =
        "com.orvanix.ads.plugins.transform.OrvanBannerCallback2";
    static constexpr const char* InterstitialCallbackProxyClassName =
        "com.orvanix.ads.plugins.transform.OrvanInterstitialCallback2";
    static constexpr const char* RewardCallbackProxyClassName =
        "com.orvanix.ads.plugins.transform.OrvanRewardCallback2";

    /// Throws std::invalid_argument("Do not support {style}") for another style.
    static std::string RetrieveAndroidCallbackProxyClassName(ADStyle adStyle);
};

/// Where a client's operations cross into the Android half: it owns the network's Java client object,
/// calls its methods by name, and is that object's callback object, forwarding each callback at once,
/// on the calling thread, to its client. Make it with Create (it is shared with the Java side).
class AndroidAdClientBridge final : public engine::AndroidJavaProxy,
                                    public IAdClientBridge,
                                    public IAdNotifier,
                                    public IBiddingAdApi,
                                    public IAdMappingCallback,
                                    public std::enable_shared_from_this<AndroidAdClientBridge> {
public:
    /// Throws the Java bridge's error when the client class is unknown.
    static std::shared_ptr<AndroidAdClientBridge>
    Create(const std::string& androidAdClientClass, const std::string& androidCallbackClass, BaseAdClient& adClient);
    AndroidAdClientBridge(const std::string& androidCallbackClass, BaseAdClient& adClient);

    // Calling thread; nothing happens (false for the queries) once destroyed.
    void OnInit(const ImmutableConf&) override {}
    void LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) override;
    void LoadAd(const std::string& unitId) override;
    void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) override;
    bool IsReady(const std::string& unitId) override;
    void Show(const std::string& unitId) override;
    void Hide(const std::string& unitId) override;
    /// Releases the Java object after its "destroy".
    void Destroy(const std::string& unitId) override;
    bool IsInterceptAdCreativeRequest(const std::string& unitId) override;
    std::string ToString() const override { return "AndroidAdClientBridge(" + InterfaceName() + ")"; }

    // Any thread: the Java call is made on the main thread.
    void NotifyWin() override;
    void NotifyLoss() override;
    void SetInterceptAdCreativeRequest(const std::string& unitId, bool isIntercept) override;
    void NotifyLoadAdCreative(const std::string& unitId) override;
    void NotifyNotLoadAdCreative(const std::string& unitId) override;

    // The Java side's callbacks, forwarded to the client on the calling thread.
    void OnAdBiddingSuccess(const std::string& unitId, std::any mediationAd) override;
    void OnAdBiddingFailure(const std::string& unitId, std::any errorClient) override;
    void OnAdLoaded(const std::string& unitId, std::any mediationAd) override;
    void OnAdFailedToLoad(const std::string& unitId, std::any errorClient) override;
    void OnAdFailedToShow(const std::string& unitId, std::any errorClient) override;
    void OnAdImpression(const std::string& unitId) override;
    void OnAdPaid(const std::string& unitId, std::int64_t valueInMicros, const std::string& currencyCode,
                  std::any jsonExtraParams) override;
    void OnAdClicked(const std::string& unitId) override;
    void OnUserEarnedReward(const std::string& unitId) override;
    void OnAdClosed(const std::string& unitId) override;
    void OnBannerDetailOpened(const std::string& unitId) override;
    void OnBannerDetailClosed(const std::string& unitId) override;

    /// The Java side's calls of the callback interface, by method name.
    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override;

    bool HasJavaObject() const noexcept { return !_androidJavaObject.IsNull(); }

private:
    /// Runs `call` with the Java object on the main thread (now when already there).
    void OnMain(std::function<void(const engine::AndroidJavaObject&)> call);
    std::shared_ptr<IAdMappingCallback> Target() const;

    engine::AndroidJavaObject _androidJavaObject;
    std::weak_ptr<BaseAdClient> _mappingCallback; ///< the owning client; the Java side may outlive it
    ADStyle _adStyle;
};

/// A plain forwarder of the bridge's callbacks to an ad client, on the calling thread; a client gone
/// by then hears nothing. Nothing in the game makes one.
class AdMappingCallback final : public IAdMappingCallback {
public:
    explicit AdMappingCallback(const std::shared_ptr<BaseAdClient>& client);

    bool IsSingleAdClient() const noexcept { return isSingleAdClient; }
    void SetIsSingleAdClient(bool single) noexcept { isSingleAdClient = single; }

    void OnAdBiddingSuccess(const std::string& unitId, std::any mediationAd) override;
    void OnAdBiddingFailure(const std::string& unitId, std::any errorClient) override;
    void OnAdLoaded(const std::string& unitId, std::any mediationAd) override;
    void OnAdFailedToLoad(const std::string& unitId, std::any errorClient) override;
    void OnAdFailedToShow(const std::string& unitId, std::any errorClient) override;
    void OnAdImpression(const std::string& unitId) override;
    void OnAdPaid(const std::string& unitId, std::int64_t valueInMicros, const std::string& currencyCode,
                  std::any jsonExtraParams) override;
    void OnAdClicked(const std::string& unitId) override;
    void OnUserEarnedReward(const std::string& unitId) override;
    void OnAdClosed(const std::string& unitId) override;
    void OnBannerDetailOpened(const std::string& unitId) override;
    void OnBannerDetailClosed(const std::string& unitId) override;

private:
    template <typename Call>
    void Forward(Call&& call);

    std::weak_ptr<BaseAdClient> _mappingCallback;
    bool isSingleAdClient;
};

} // namespace OrvanMediation
