/*
 * Defines the ad objects handed out after a load: a common base that holds request, value, times
 * and bidding calls, and concrete ads that differ in how they use their client. Once ads own a
 * one-use client and expose its events directly. Single ads sit on a persistent client, receive
 * its callbacks while they watch, and raise events of their own. In both kinds the network unit id
 * from the ad parameters is the key for the client calls, and Show in the base is the single way
 * into the protected ShowImpl.
 */
#pragma once

#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/requests/BaseRequest.h"
#include "mediation/formats/AdClients.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace OrvanMediation {

/// One loaded ad of one network unit, bound to its request and to the client that shows it.
/// Made shared (the Single ads watch their client through a weak pointer to themselves). Main thread.
class MediationAd : public IMediationAd,
                    public IBiddingAdController,
                    public ICsMaxTaggedAd,
                    public std::enable_shared_from_this<MediationAd> {
public:
    // 30 minutes of 60 seconds of 1000 milliseconds make 1800000. Invalidate compares it with the
    // difference of two timestamps, so both must be in milliseconds.
    static constexpr std::int64_t CacheInvalidateTimeInMillSeconds = 1800000;

    ~MediationAd() override = default;

    // Raised once per ad, during the first Show and before the client is asked to display
    // anything.
    Event<>& OnCallShowMethodEvent() noexcept { return _onCallShowMethod; }
    Event<RequestFacebookCreativeReason>& OnBiddingCreativeRequestEvent() noexcept { return _onBiddingCreativeRequest; }
    // Handlers receive the old source and then the new one, which is Result whenever the event is
    // raised.
    Event<OrvanMediation::DispatchSource, OrvanMediation::DispatchSource>& OnDispatchSourceChanged() noexcept {
        return _onDispatchSourceChanged;
    }

    // Not null, because the constructor throws on a null request.
    const std::shared_ptr<IRequest>& GetRequest() const noexcept { return _request; }
    // The ad's own code tests this pointer before use, and callers should do the same. AdParam, in
    // contrast, is dereferenced without a test, so the request must supply it.
    const std::shared_ptr<RequestParameter>& ReqParam() const override { return _reqParam; }
    const std::shared_ptr<AdParameter>& AdParam() const override { return _adParam; }
    OrvanMediation::ExtraData& ExtraData() noexcept { return _extraData; }
    // Stored in the extra data, so a change made through ExtraData() is visible here and the other
    // way round.
    void SetMaxAdImpressionType4CsMax(MaxAdImpressionType4CsMax type) override {
        _extraData.MaxAdImpressionType4CsMax = type;
    }
    MaxAdImpressionType4CsMax GetMaxAdImpressionType4CsMax() const override {
        return _extraData.MaxAdImpressionType4CsMax;
    }
    /// The client's proxy (its bridge); throws when the client offers none.
    std::shared_ptr<IAccessProtocol> GetProxyClient();
    std::int64_t GetCreatedTime() const override { return _createdTime; }
    // 0 until the first Show; later shows leave it unchanged.
    std::int64_t GetCallShowTime() const noexcept { return _callShowTime; }
    /// True from 30 minutes after the ad was made.
    bool Invalidate() const;
    double GetValue() const override { return _value; }
    // Virtual because SingleFullScreenAd keeps its source on the plug-in ad and leaves the base's
    // field unused.
    virtual OrvanMediation::DispatchSource DispatchSource() const { return _dispatchSource; }
    /// Raises OnDispatchSourceChanged only for a change to Result.
    virtual void SetDispatchSource(OrvanMediation::DispatchSource source);
    std::string ToSimpleString() const;
    std::string ToString() const;

    /// Records the scene and first-show time, passes the MAX show extras, then shows through the client.
    void Show(const std::string& scene);
    virtual void Hide() = 0;
    // The two differ by kind of ad. A Once ad treats Dispose as Destroy, while a Single ad only
    // stops watching on Dispose and has the client destroy the unit on Destroy.
    virtual void Dispose() = 0;
    virtual void Destroy() = 0;
    // Empty until the first Show, then the scene of the latest one, unlike the show time, which
    // stays at the first.
    const std::optional<std::string>& GetImpressionScene() const noexcept { return _sceneForShown; }

    // Bidding notifications: only ads of the bidding network 50001 act.
    bool IsInterceptAdCreativeRequest() override;
    void NotifyLoadAdCreative(RequestFacebookCreativeReason reason) override;
    void NotifyNotLoadAdCreative() override;
    void NotifyWin();
    void NotifyLoss();

    /// Stores the network's plug-in ad; a MAX revenue plug-in ad also gives its network facts.
    void AttachPluginAd(PluginAdPtr pluginAd);
    const PluginAdPtr& GetPluginAd() const noexcept { return PluginAd; }

    // Returned as a reference, so an ad has to be built with a client that is not null.
    virtual IAdAccess& Client() const = 0;
    bool IsReady() const override = 0;
    virtual bool IsBannerAd() const noexcept = 0;

protected:
    MediationAd(std::shared_ptr<IRequest> request, double value);
    // The last step of Show. The scene is already recorded by then, and the implementations here
    // ignore the argument.
    virtual void ShowImpl(const std::string& scene) = 0;
    const std::string& UnitId() const { return _adParam->ReqSdkUnitId; }
    // The new value is fixed to Result, so call this only after a real change to Result, as both
    // setters do.
    void RaiseDispatchSourceChanged(OrvanMediation::DispatchSource old) {
        _onDispatchSourceChanged.Raise(old, OrvanMediation::DispatchSource::Result);
    }

    // Null until AttachPluginAd is called.
    PluginAdPtr PluginAd;

private:
    bool IsBiddingNetwork() const;
    IBiddingAdApi& BiddingProxy();

    std::int64_t _createdTime;
    std::int64_t _callShowTime = 0;
    bool _callShowEventDispatched = false;
    std::optional<std::string> _sceneForShown;
    double _value;
    Event<> _onCallShowMethod;
    Event<RequestFacebookCreativeReason> _onBiddingCreativeRequest;
    Event<OrvanMediation::DispatchSource, OrvanMediation::DispatchSource> _onDispatchSourceChanged;
    // Shared ownership keeps the request alive as long as the ad. The two parameter pointers below
    // are taken once at construction, so the ad keeps those objects even if the request later
    // points to others.
    std::shared_ptr<IRequest> _request;
    std::shared_ptr<RequestParameter> _reqParam;
    std::shared_ptr<AdParameter> _adParam;
    OrvanMediation::ExtraData _extraData;
    OrvanMediation::DispatchSource _dispatchSource = OrvanMediation::DispatchSource::Unknown;
};

/// Interstitial and rewarded ads.
class AbsFullScreenAd : public MediationAd {
public:
    // Does nothing, so that callers can hide an ad without first asking for its kind.
    void Hide() override {}
    bool IsBannerAd() const noexcept override { return false; }
    virtual ErrorEvent& OnAdFailedToShowEvent() = 0;
    virtual PlainEvent& OnAdClosedEvent() = 0;
    virtual RewardEvent& OnUserEarnedRewardEvent() = 0;
    virtual PaidEvent& OnAdPaidEvent() = 0;
    virtual PlainEvent& OnAdImpressionEvent() = 0;
    virtual PlainEvent& OnAdClickedEvent() = 0;

protected:
    using MediationAd::MediationAd;
};

/// Banner and MREC ads.
class AbsBannerAd : public MediationAd {
public:
    bool IsBannerAd() const noexcept override { return true; }
    virtual PlainEvent& OnAdDetailOpenedEvent() = 0;
    virtual PlainEvent& OnAdDetailClosedEvent() = 0;
    virtual PaidEvent& OnAdPaidEvent() = 0;
    virtual PlainEvent& OnAdImpressionEvent() = 0;
    virtual PlainEvent& OnAdClickedEvent() = 0;

protected:
    using MediationAd::MediationAd;
};

/// An ad over its own one-use client of the format's `FormatClient` kind: subscribing to the ad is
/// subscribing to the client.
template <typename Base, typename FormatClient>
class OnceAd : public Base {
public:
    // The client is not tested for null here, and the methods below dereference it.
    OnceAd(std::shared_ptr<IRequest> request, std::shared_ptr<FormatClient> client, double value)
        : Base(std::move(request), value), _client(std::move(client)) {}
    IAdAccess& Client() const override { return *_client; }
    // Base is a template parameter, so the inherited UnitId is found only through this->.
    bool IsReady() const override { return _client->IsReady(this->UnitId()); }
    // The client is made for this ad alone, so nothing else needs the unit once the ad is disposed
    // of.
    void Dispose() override { Destroy(); }
    void Destroy() override { _client->Destroy(this->UnitId()); }
    // The event belongs to the client. A handler added here is stored there, and the reference is
    // valid only as long as the client lives.
    PaidEvent& OnAdPaidEvent() override { return _client->OnAdPaidEvent(); }
    PlainEvent& OnAdImpressionEvent() override { return _client->OnAdImpressionEvent(); }
    PlainEvent& OnAdClickedEvent() override { return _client->OnAdClickedEvent(); }

protected:
    // No watch step is needed, as subscribers are already attached to the client itself.
    void ShowImpl(const std::string&) override { _client->Show(this->UnitId()); }

    std::shared_ptr<FormatClient> _client;
};

class OnceFullScreenAd final : public OnceAd<AbsFullScreenAd, IFullScreenClient> {
public:
    using OnceAd::OnceAd;
    ErrorEvent& OnAdFailedToShowEvent() override { return _client->OnAdFailedToShowEvent(); }
    PlainEvent& OnAdClosedEvent() override { return _client->OnAdClosedEvent(); }
    RewardEvent& OnUserEarnedRewardEvent() override { return _client->OnUserEarnedRewardEvent(); }
};

/// An ad over a persistent client: watches its unit from its first show until disposed.
class SingleFullScreenAd final : public AbsFullScreenAd, public IFullScreenCallback {
public:
    // Construction does not start the watch, so callbacks from the client begin with the first
    // Show.
    SingleFullScreenAd(std::shared_ptr<IRequest> request, std::shared_ptr<ISingleFullScreenClient> client,
                       double value);
    IAdAccess& Client() const override { return *_client; }
    bool IsReady() const override { return _client->IsReady(UnitId()); }
    void Dispose() override;
    void Destroy() override;
    /// Kept on the plug-in ad, shared by every ad of the unit; throws without a revenue plug-in ad.
    OrvanMediation::DispatchSource DispatchSource() const override;
    /// Only a MAX ad takes a dispatch source; only Result changes it.
    void SetDispatchSource(OrvanMediation::DispatchSource source) override;
    // These are the ad's own events, not the client's. The client outlives single ads, so handlers
    // stored here go away with the ad instead of piling up on the client.
    ErrorEvent& OnAdFailedToShowEvent() override { return _onAdFailedToShowEvent; }
    PlainEvent& OnAdClosedEvent() override { return _onAdClosedEvent; }
    RewardEvent& OnUserEarnedRewardEvent() override { return _onRewardEvent; }
    PaidEvent& OnAdPaidEvent() override { return _onAdPaidEvent; }
    PlainEvent& OnAdImpressionEvent() override { return _onAdImpressionEvent; }
    PlainEvent& OnAdClickedEvent() override { return _onAdClickedEvent; }

    // Despite its name, the argument is the error, and it is passed on to the subscribers as it
    // came.
    void OnAdFailedToShow(const ErrorPtr& client) override { _onAdFailedToShowEvent.Raise(client); }
    void OnAdPaid(const AdValue& adValue, const ExtraParamsPtr& extraParams) override {
        _onAdPaidEvent.Raise(adValue, extraParams);
    }
    void OnAdImpression() override { _onAdImpressionEvent.Raise(); }
    void OnAdClicked() override { _onAdClickedEvent.Raise(); }
    void OnAdClosed() override { _onAdClosedEvent.Raise(); }
    void OnUserEarnedReward(const RewardPtr& reward) override { _onRewardEvent.Raise(reward); }

protected:
    void ShowImpl(const std::string& scene) override;

private:
    // Throws instead of returning null. It is const yet gives a mutable object, which lets the
    // getter and the setter of the dispatch source share it.
    RevenuePluginAd& Revenue() const;

    std::shared_ptr<ISingleFullScreenClient> _client;
    ErrorEvent _onAdFailedToShowEvent;
    PaidEvent _onAdPaidEvent;
    PlainEvent _onAdImpressionEvent;
    PlainEvent _onAdClickedEvent;
    PlainEvent _onAdClosedEvent;
    RewardEvent _onRewardEvent;
    // True from the first Show until Dispose or Destroy; while it is set, ShowImpl does not
    // register again.
    bool _watched = false;
};

class OnceBannerAd final : public OnceAd<AbsBannerAd, IBannerClient> {
public:
    using OnceAd::OnceAd;
    // Hides the unit at the client without destroying it, so the ad can be shown again.
    void Hide() override { _client->Hide(UnitId()); }
    PlainEvent& OnAdDetailOpenedEvent() override { return _client->OnAdDetailOpenedEvent(); }
    PlainEvent& OnAdDetailClosedEvent() override { return _client->OnAdDetailClosedEvent(); }
};

// The banner counterpart of SingleFullScreenAd, with the same watch rules. It does not override
// the dispatch source, so each banner ad keeps its own in the base and accepts any platform.
class SingleBannerAd final : public AbsBannerAd, public IBannerCallback {
public:
    SingleBannerAd(std::shared_ptr<IRequest> request, std::shared_ptr<ISingleBannerClient> client, double value);
    IAdAccess& Client() const override { return *_client; }
    bool IsReady() const override { return _client->IsReady(UnitId()); }
    // Hiding does not end the watch: callbacks still arrive, and the next Show goes straight to
    // the client.
    void Hide() override { _client->Hide(UnitId()); }
    void Dispose() override;
    void Destroy() override;
    PlainEvent& OnAdDetailOpenedEvent() override { return _onAdDetailOpened; }
    PlainEvent& OnAdDetailClosedEvent() override { return _onAdDetailClosed; }
    PaidEvent& OnAdPaidEvent() override { return _onAdPaidEvent; }
    PlainEvent& OnAdImpressionEvent() override { return _onAdImpression; }
    PlainEvent& OnAdClickedEvent() override { return _onAdClickedEvent; }

    // Reached through the weak pointer given to StartWatch. The value and extras are forwarded
    // unchanged to this ad's subscribers.
    void OnAdPaid(const AdValue& adValue, const ExtraParamsPtr& extraParams) override {
        _onAdPaidEvent.Raise(adValue, extraParams);
    }
    void OnAdImpression() override { _onAdImpression.Raise(); }
    void OnAdClicked() override { _onAdClickedEvent.Raise(); }
    void OnAdDetailOpened() override { _onAdDetailOpened.Raise(); }
    void OnAdDetailClosed() override { _onAdDetailClosed.Raise(); }

protected:
    void ShowImpl(const std::string& scene) override;

private:
    std::shared_ptr<ISingleBannerClient> _client;
    PaidEvent _onAdPaidEvent;
    PlainEvent _onAdClickedEvent;
    PlainEvent _onAdImpression;
    PlainEvent _onAdDetailOpened;
    PlainEvent _onAdDetailClosed;
    // Guards against registering twice when a banner is shown repeatedly; Dispose and Destroy
    // clear it.
    bool _watched = false;
};

} // namespace OrvanMediation
