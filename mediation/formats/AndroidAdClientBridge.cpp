#include "mediation/formats/AndroidAdClientBridge.h"

#include "mediation/engine/facade/SorvelMediation.h"
#include "mediation/formats/AdClients.h"
#include "runtime/async/OrvanSyncContext.h"

#include <stdexcept>
#include <utility>

namespace OrvanMediation {

namespace {

std::string TextAt(const engine::JavaArgs& args, std::size_t index) {
    if (index >= args.size() || args[index].IsNone()) {
        return {};
    }
    return args[index].AsString();
}

/// A Java string as the raw record the clients parse; null stays none.
std::any RecordAt(const engine::JavaArgs& args, std::size_t index) {
    if (index >= args.size() || args[index].IsNone()) {
        return {};
    }
    return std::any(args[index].AsString());
}

} // namespace

std::string ClassConstants::RetrieveAndroidCallbackProxyClassName(ADStyle adStyle) {
    switch (adStyle) {
    case ADStyle::Banner: return BannerCallbackProxyClassName;
    case ADStyle::Interstitial: return InterstitialCallbackProxyClassName;
    case ADStyle::Reward: return RewardCallbackProxyClassName;
    }
    throw std::invalid_argument("Do not support " + OrvanMediation::ToString(adStyle));
}

std::shared_ptr<AndroidAdClientBridge> AndroidAdClientBridge::Create(const std::string& androidAdClientClass,
                                                                     const std::string& androidCallbackClass,
                                                                     BaseAdClient& adClient) {
    auto bridge = std::make_shared<AndroidAdClientBridge>(androidCallbackClass, adClient);
    bridge->_androidJavaObject = engine::AndroidJavaObject(androidAdClientClass, bridge);
    return bridge;
}

AndroidAdClientBridge::AndroidAdClientBridge(const std::string& androidCallbackClass, BaseAdClient& adClient)
    : engine::AndroidJavaProxy(androidCallbackClass), _mappingCallback(adClient.weak_from_this()),
      _adStyle(adClient.AdStyle()) {}

std::shared_ptr<IAdMappingCallback> AndroidAdClientBridge::Target() const { return _mappingCallback.lock(); }

void AndroidAdClientBridge::LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) {
    if (_androidJavaObject) {
        _androidJavaObject.Call<void>("loadBanner", unitId, adSize.Width, adSize.Height,
                                      static_cast<std::int32_t>(position));
    }
}

void AndroidAdClientBridge::LoadAd(const std::string& unitId) {
    if (_androidJavaObject) {
        _androidJavaObject.Call<void>("load", unitId);
    }
}

void AndroidAdClientBridge::SetExtraParameter(const std::string& unitId, const std::string& key,
                                              const std::string& value) {
    if (_androidJavaObject) {
        _androidJavaObject.Call<void>("setExtraParameter", unitId, key, value);
    }
}

bool AndroidAdClientBridge::IsReady(const std::string& unitId) {
    return _androidJavaObject && _androidJavaObject.Call<bool>("isReady", unitId);
}

void AndroidAdClientBridge::Show(const std::string& unitId) {
    if (_androidJavaObject) {
        _androidJavaObject.Call<void>(_adStyle == ADStyle::Banner ? "showBanner" : "show", unitId);
    }
}

void AndroidAdClientBridge::Hide(const std::string& unitId) {
    if (_androidJavaObject) {
        _androidJavaObject.Call<void>("hideBanner", unitId);
    }
}

void AndroidAdClientBridge::Destroy(const std::string& unitId) {
    if (!_androidJavaObject) {
        return;
    }
    _androidJavaObject.Call<void>("destroy", unitId);
    _androidJavaObject = engine::AndroidJavaObject();
}

bool AndroidAdClientBridge::IsInterceptAdCreativeRequest(const std::string& unitId) {
    return _androidJavaObject && _androidJavaObject.Call<bool>("isInterceptAdCreativeRequest", unitId);
}

void AndroidAdClientBridge::OnMain(std::function<void(const engine::AndroidJavaObject&)> call) {
    // The Java object is read after the hop: a Destroy that ran first makes the call a no-op.
    runtime::OrvanSyncContext::Post([self = shared_from_this(), call = std::move(call)] {
        if (self->_androidJavaObject) {
            call(self->_androidJavaObject);
        }
    });
}

void AndroidAdClientBridge::NotifyWin() {
    OnMain([](const engine::AndroidJavaObject& object) { object.Call<void>("notifyWin"); });
}

void AndroidAdClientBridge::NotifyLoss() {
    OnMain([](const engine::AndroidJavaObject& object) { object.Call<void>("notifyLoss"); });
}

void AndroidAdClientBridge::SetInterceptAdCreativeRequest(const std::string& unitId, bool isIntercept) {
    OnMain([unitId, isIntercept](const engine::AndroidJavaObject& object) {
        object.Call<void>("setInterceptAdCreativeRequest", unitId, isIntercept);
    });
}

void AndroidAdClientBridge::NotifyLoadAdCreative(const std::string& unitId) {
    OnMain([unitId](const engine::AndroidJavaObject& object) { object.Call<void>("notifyLoadAdCreative", unitId); });
}

void AndroidAdClientBridge::NotifyNotLoadAdCreative(const std::string& unitId) {
    OnMain([unitId](const engine::AndroidJavaObject& object) { object.Call<void>("notifyNotLoadAdCreative", unitId); });
}

// ---- callbacks: forwarded as they come ----

void AndroidAdClientBridge::OnAdBiddingSuccess(const std::string& unitId, std::any mediationAd) {
    if (auto target = Target()) {
        target->OnAdBiddingSuccess(unitId, std::move(mediationAd));
    }
}
void AndroidAdClientBridge::OnAdBiddingFailure(const std::string& unitId, std::any errorClient) {
    if (auto target = Target()) {
        target->OnAdBiddingFailure(unitId, std::move(errorClient));
    }
}
void AndroidAdClientBridge::OnAdLoaded(const std::string& unitId, std::any mediationAd) {
    if (auto target = Target()) {
        target->OnAdLoaded(unitId, std::move(mediationAd));
    }
}
void AndroidAdClientBridge::OnAdFailedToLoad(const std::string& unitId, std::any errorClient) {
    if (auto target = Target()) {
        target->OnAdFailedToLoad(unitId, std::move(errorClient));
    }
}
void AndroidAdClientBridge::OnAdFailedToShow(const std::string& unitId, std::any errorClient) {
    if (auto target = Target()) {
        target->OnAdFailedToShow(unitId, std::move(errorClient));
    }
}
void AndroidAdClientBridge::OnAdImpression(const std::string& unitId) {
    if (auto target = Target()) {
        target->OnAdImpression(unitId);
    }
}
void AndroidAdClientBridge::OnAdPaid(const std::string& unitId, std::int64_t valueInMicros,
                                     const std::string& currencyCode, std::any jsonExtraParams) {
    if (auto target = Target()) {
        target->OnAdPaid(unitId, valueInMicros, currencyCode, std::move(jsonExtraParams));
    }
}
void AndroidAdClientBridge::OnAdClicked(const std::string& unitId) {
    if (auto target = Target()) {
        target->OnAdClicked(unitId);
    }
}
void AndroidAdClientBridge::OnUserEarnedReward(const std::string& unitId) {
    if (auto target = Target()) {
        target->OnUserEarnedReward(unitId);
    }
}
void AndroidAdClientBridge::OnAdClosed(const std::string& unitId) {
    if (auto target = Target()) {
        target->OnAdClosed(unitId);
    }
}
void AndroidAdClientBridge::OnBannerDetailOpened(const std::string& unitId) {
    if (auto target = Target()) {
        target->OnBannerDetailOpened(unitId);
    }
}
void AndroidAdClientBridge::OnBannerDetailClosed(const std::string& unitId) {
    if (auto target = Target()) {
        target->OnBannerDetailClosed(unitId);
    }
}

engine::JavaValue AndroidAdClientBridge::Invoke(const std::string& method, const engine::JavaArgs& args) {
    const std::string unitId = TextAt(args, 0);
    if (method == "OnAdBiddingSuccess") {
        OnAdBiddingSuccess(unitId, RecordAt(args, 1));
    } else if (method == "OnAdBiddingFailure") {
        OnAdBiddingFailure(unitId, RecordAt(args, 1));
    } else if (method == "OnAdLoaded") {
        OnAdLoaded(unitId, RecordAt(args, 1));
    } else if (method == "OnAdFailedToLoad") {
        OnAdFailedToLoad(unitId, RecordAt(args, 1));
    } else if (method == "OnAdFailedToShow") {
        OnAdFailedToShow(unitId, RecordAt(args, 1));
    } else if (method == "OnAdImpression") {
        OnAdImpression(unitId);
    } else if (method == "OnAdPaid" && args.size() == 4) {
        OnAdPaid(unitId, args[1].AsLong(), TextAt(args, 2), RecordAt(args, 3));
    } else if (method == "OnAdClicked") {
        OnAdClicked(unitId);
    } else if (method == "OnUserEarnedReward") {
        OnUserEarnedReward(unitId);
    } else if (method == "OnAdClosed") {
        OnAdClosed(unitId);
    } else if (method == "OnBannerDetailOpened") {
        OnBannerDetailOpened(unitId);
    } else if (method == "OnBannerDetailClosed") {
        OnBannerDetailClosed(unitId);
    } else {
        return AndroidJavaProxy::Invoke(method, args);
    }
    return {};
}

AdMappingCallback::AdMappingCallback(const std::shared_ptr<BaseAdClient>& client)
    : _mappingCallback(client), isSingleAdClient(SorvelMediation::IsSingleAdClient(client.get())) {}

template <typename Call>
void AdMappingCallback::Forward(Call&& call) {
    if (auto client = _mappingCallback.lock()) {
        call(static_cast<IAdMappingCallback&>(*client));
    }
}

void AdMappingCallback::OnAdBiddingSuccess(const std::string& unitId, std::any mediationAd) {
    Forward([&](IAdMappingCallback& client) { client.OnAdBiddingSuccess(unitId, std::move(mediationAd)); });
}
void AdMappingCallback::OnAdBiddingFailure(const std::string& unitId, std::any errorClient) {
    Forward([&](IAdMappingCallback& client) { client.OnAdBiddingFailure(unitId, std::move(errorClient)); });
}
void AdMappingCallback::OnAdLoaded(const std::string& unitId, std::any mediationAd) {
    Forward([&](IAdMappingCallback& client) { client.OnAdLoaded(unitId, std::move(mediationAd)); });
}
void AdMappingCallback::OnAdFailedToLoad(const std::string& unitId, std::any errorClient) {
    Forward([&](IAdMappingCallback& client) { client.OnAdFailedToLoad(unitId, std::move(errorClient)); });
}
void AdMappingCallback::OnAdFailedToShow(const std::string& unitId, std::any errorClient) {
    Forward([&](IAdMappingCallback& client) { client.OnAdFailedToShow(unitId, std::move(errorClient)); });
}
void AdMappingCallback::OnAdImpression(const std::string& unitId) {
    Forward([&](IAdMappingCallback& client) { client.OnAdImpression(unitId); });
}
void AdMappingCallback::OnAdPaid(const std::string& unitId, std::int64_t valueInMicros, const std::string& currencyCode,
                                 std::any jsonExtraParams) {
    Forward([&](IAdMappingCallback& client) {
        client.OnAdPaid(unitId, valueInMicros, currencyCode, std::move(jsonExtraParams));
    });
}
void AdMappingCallback::OnAdClicked(const std::string& unitId) {
    Forward([&](IAdMappingCallback& client) { client.OnAdClicked(unitId); });
}
void AdMappingCallback::OnUserEarnedReward(const std::string& unitId) {
    Forward([&](IAdMappingCallback& client) { client.OnUserEarnedReward(unitId); });
}
void AdMappingCallback::OnAdClosed(const std::string& unitId) {
    Forward([&](IAdMappingCallback& client) { client.OnAdClosed(unitId); });
}
void AdMappingCallback::OnBannerDetailOpened(const std::string& unitId) {
    Forward([&](IAdMappingCallback& client) { client.OnBannerDetailOpened(unitId); });
}
void AdMappingCallback::OnBannerDetailClosed(const std::string& unitId) {
    Forward([&](IAdMappingCallback& client) { client.OnBannerDetailClosed(unitId); });
}

} // namespace OrvanMediation
