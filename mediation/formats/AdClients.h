/*
 * Carries ad calls to a network bridge and brings the bridge's callbacks back to whoever waits for
 * the ad. The base client receives the callbacks in final entry points and leaves one hook ending
 * in Impl for each of them. Two templates fill most hooks in different ways: SingleClient looks up
 * listeners stored per unit id, while TimesClient raises events that it owns itself. Below a
 * template sits the base class of a format, which answers the hooks that belong to the other
 * format. The concrete classes at the bottom join a template to a format and add what is left.
 */
#pragma once

#include "mediation/formats/ClientInterfaces.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace OrvanMediation {

/// A call the client or its format does not support.
class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// The base of every ad client: checks arguments on the calling thread, runs the rest on the main
/// thread in posting order, and turns the bridge's raw callbacks into handler calls. A failure of a
/// posted step is logged and reported, never returned to the caller, and the process goes on.
class BaseAdClient : public virtual IAdAccess,
                     public IAdMappingCallback,
                     public virtual IProxyClient,
                     public std::enable_shared_from_this<BaseAdClient> {
public:
    /// Maps the unit id a network reports back to the configured one.
    class ISdkUnitMapping {
    public:
        // The client owns its mapping through a unique_ptr to this interface, so deletion goes
        // through the base type and needs a virtual destructor.
        virtual ~ISdkUnitMapping() = default;
        // Lets a mapping learn ids from a request. The release mapping ignores both arguments,
        // while the test-mode ones keep state for later lookups.
        virtual void OnInstantUpdate(const RequestParameter* reqParam, const AdParameter& adParam) = 0;
        virtual std::string MappingSdkUnitId(const std::string& reqSdkUnitId) = 0;
    };
    // Declared here and defined after the class. The owning member below needs just the interface
    // to be complete at that point.
    class ReleaseSdkUnitMapping;
    class TestModeSingleSdkUnitMapping;
    class TestModeTimesSdkUnitMapping;

    ~BaseAdClient() override;

    // IAdAccess
    void OnInit(const ImmutableConf& conf) override;
    void LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) override;
    void LoadAd(const std::string& unitId) override;
    void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) override;
    /// Main thread only; throws on an empty unit id, off the main thread or before OnInit has run.
    bool IsReady(const std::string& unitId) override;
    void Show(const std::string& unitId) override;
    void Hide(const std::string& unitId) override;
    void Destroy(const std::string& unitId) override;
    std::string ToString() const override { return Name(); }

    // IAdMappingCallback
    void OnAdBiddingSuccess(const std::string& unitId, std::any mediationAd) final;
    // The callback entries are final, so a subclass can't step around them. To change what a
    // callback does, override the matching hook ending in Impl.
    void OnAdBiddingFailure(const std::string& unitId, std::any errorClient) final;
    void OnAdLoaded(const std::string& unitId, std::any mediationAd) final;
    void OnAdFailedToLoad(const std::string& unitId, std::any errorClient) final;
    void OnAdFailedToShow(const std::string& unitId, std::any errorClient) final;
    void OnAdImpression(const std::string& unitId) final;
    // Amount, currency and untyped extras arrive apart from each other; the hook receives them as
    // one AdValue and an ExtraParamsPtr.
    void OnAdPaid(const std::string& unitId, std::int64_t valueInMicros, const std::string& currencyCode,
                  std::any jsonExtraParams) final;
    void OnAdClicked(const std::string& unitId) final;
    // The bridge passes no reward here, yet the hook takes a RewardPtr, so the reward a handler
    // sees is made on this side of the bridge.
    void OnUserEarnedReward(const std::string& unitId) final;
    void OnAdClosed(const std::string& unitId) final;
    void OnBannerDetailOpened(const std::string& unitId) final;
    void OnBannerDetailClosed(const std::string& unitId) final;

    /// The bridge, for the bidding notifications; nothing before OnInit has run.
    std::shared_ptr<IAccessProtocol> GetProxyClient() override;

    /// Synchronous, on the calling thread.
    void OnInstantUpdate(const RequestParameter* reqParam, const AdParameter& adParam);
    /// Throws std::out_of_range for a test-mode Single client and an id no request registered.
    std::string MappingSdkUnitId(const std::string& reqSdkUnitId);
    /// False for a Single client (with the debug-mode warning).
    bool CanDestroyAd() const;
    PluginAdPtr ToPluginAd(const std::string& unitId, const std::any& mediationAd);

    // Style and platform are atomics, so they can be read from a thread other than the one that
    // stores them. The two reads are separate, so they don't form one consistent pair.
    ADStyle AdStyle() const noexcept { return _adStyle.load(); }
    Core::Platform Platform() const noexcept { return _platform.load(); }
    bool IsSingleAdClient() const noexcept { return _single; }
    bool Initialized() const noexcept { return _initialized; }
    virtual std::string Name() const = 0;

protected:
    // The flag is fixed for the client's life: SingleClient passes true and TimesClient passes
    // false.
    explicit BaseAdClient(bool single);

    /// Runs `step` at once on the main thread, else posts it there; a failure is logged and reported.
    void Post(std::string what, std::function<void()> step);
    /// Runs `check` on the calling thread; a refusal is reported and ends the call (false).
    bool Checked(const std::string& what, const std::function<void()>& check);
    IAdClientBridge& Bridge();
    /// The facade's revenue event with the configured unit id.
    void RaiseRevenue(const std::string& unitId, const AdValue& adValue, const ExtraParamsPtr& extraParams);
    static void ReportFailure(const std::string& what, const std::exception* error);
    static void CheckUnit(const std::string& unitId);

    virtual PluginAdPtr ToPluginAdImpl(const std::string& unitId, const std::any& mediationAd);

    // The hooks stay pure here, so a client can be created once its format base, its template and
    // its own class have filled the whole set between them. A new hook must be answered for both
    // formats and both templates.
    virtual void OnAdBiddingSuccessImpl(const std::string& unitId, const PluginAdPtr& pluginAd) = 0;
    virtual void OnAdBiddingFailureImpl(const std::string& unitId, const ErrorPtr& errorClient) = 0;
    virtual void OnAdLoadedImpl(const std::string& unitId, const PluginAdPtr& pluginAd) = 0;
    virtual void OnAdFailedToLoadImpl(const std::string& unitId, const ErrorPtr& errorClient) = 0;
    virtual void OnAdFailedToShowImpl(const std::string& unitId, const ErrorPtr& errorClient) = 0;
    virtual void OnAdImpressionImpl(const std::string& unitId) = 0;
    virtual void OnAdPaidImpl(const std::string& unitId, const AdValue& adValue, const ExtraParamsPtr& extraParams) = 0;
    virtual void OnAdClickedImpl(const std::string& unitId) = 0;
    virtual void OnUserEarnedRewardImpl(const std::string& unitId, const RewardPtr& reward) = 0;
    virtual void OnAdClosedImpl(const std::string& unitId) = 0;
    virtual void OnBannerDetailOpenedImpl(const std::string& unitId) = 0;
    virtual void OnBannerDetailClosedImpl(const std::string& unitId) = 0;

private:
    void Callback(const std::string& name, const std::string& unitId, std::function<void()> handler, bool destroyAfter);

    const bool _single;
    std::unique_ptr<ISdkUnitMapping> _sdkUnitMapping;
    std::shared_ptr<IAdClientBridge> _adClientBridge;
    // A plain bool, unlike the two atomics below: a read must happen on the thread that writes it,
    // or be ordered after the write in some other way.
    bool _initialized = false;
    // Starting from the zero value gives a read before the first store a defined result. Zero
    // therefore can't be told apart from a real enum value of zero.
    std::atomic<ADStyle> _adStyle{static_cast<ADStyle>(0)};
    std::atomic<Core::Platform> _platform{static_cast<Core::Platform>(0)};
};

// The identity mapping: a reported id comes back unchanged, so there is nothing to learn from a
// request.
class BaseAdClient::ReleaseSdkUnitMapping final : public ISdkUnitMapping {
public:
    void OnInstantUpdate(const RequestParameter*, const AdParameter&) override {}
    std::string MappingSdkUnitId(const std::string& reqSdkUnitId) override { return reqSdkUnitId; }
};

// One Single client serves many units, so it needs a table to tell them apart. A request must be
// registered through OnInstantUpdate before its id is looked up, or the lookup throws.
class BaseAdClient::TestModeSingleSdkUnitMapping final : public ISdkUnitMapping {
public:
    void OnInstantUpdate(const RequestParameter* reqParam, const AdParameter& adParam) override;
    std::string MappingSdkUnitId(const std::string& reqSdkUnitId) override;

private:
    // A map keeps one value per key, so two configured units that share a key can't both be
    // remembered.
    std::map<std::string, std::string> _sdkUnitIdMapping;
};

// One string is enough here because a Times client is made anew for each unit request, so there is
// just one configured id to give back.
class BaseAdClient::TestModeTimesSdkUnitMapping final : public ISdkUnitMapping {
public:
    void OnInstantUpdate(const RequestParameter* reqParam, const AdParameter& adParam) override;
    /// The last configured id, whatever is asked; empty before the first update.
    std::string MappingSdkUnitId(const std::string& reqSdkUnitId) override;

private:
    std::string _sdkUnitId;
};

// ---- the two client kinds, each over its format ----

/// Where a persistent client turns away a watcher that is gone.
enum class GoneWatchers {
    // RefusesGone answers false in this mode, even for an expired watcher, so that check doesn't
    // turn the call away.
    DroppedWhereTheStepRuns,
    RefusedWhereAsked, ///< a stopped one too
};

/// One per network and format for the process; routes callbacks to listeners per unit id.
/// `Callback` is the format's watcher.
template <typename Base, typename Interface, typename Callback>
class SingleClient : public Base, public Interface {
public:
    // A load callback is taken as a shared_ptr and kept alive by the client, whereas a watcher is
    // taken as a weak_ptr and stays owned by its creator. A caller that drops its watcher ends the
    // watching without a StopWatch.
    void SetLoadCallback(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) override;
    void StopLoad(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) override;
    void StartWatch(const std::string& unitId, std::weak_ptr<Callback> callback) override;
    void StopWatch(const std::string& unitId, std::weak_ptr<Callback> callback) override;
    void Destroy(const std::string& unitId) override;

protected:
    /// `noUnitText` answers a load callback given no unit id.
    SingleClient(const char* noUnitText, GoneWatchers gone) : Base(true), _noUnitText(noUnitText), _gone(gone) {}

    // Bidding results reach no listener of a Single client; its listeners hear about a request
    // through the load hooks below.
    void OnAdBiddingSuccessImpl(const std::string&, const PluginAdPtr&) override {}
    void OnAdBiddingFailureImpl(const std::string&, const ErrorPtr&) override {}
    void OnAdLoadedImpl(const std::string& unitId, const PluginAdPtr& pluginAd) override;
    void OnAdFailedToLoadImpl(const std::string& unitId, const ErrorPtr& errorClient) override;

    /// Calls `call` on each live watcher of the unit; false when the unit was never watched.
    /// `take` ends the unit's watch first.
    template <typename Call>
    bool Notify(const std::string& unitId, bool take, Call call) {
        // The list comes back by value and holds shared pointers, so each watcher stays alive
        // through its own call. A watcher that starts or stops watching from inside the call
        // doesn't disturb this loop.
        auto watchers = Watching(unitId, take);
        // An empty optional and an empty list mean different things. If a unit had two watchers
        // and both are gone, the list is empty, nothing is called and the result is still true.
        if (!watchers) {
            return false;
        }
        for (const auto& watcher : *watchers) {
            call(*watcher);
        }
        return true;
    }

private:
    std::vector<std::shared_ptr<ILoadCallback>> TakeLoad(const std::string& unitId);
    std::optional<std::vector<std::shared_ptr<Callback>>> Watching(const std::string& unitId, bool take);

    // Both conditions must hold. For the banner client, an expired or default-made weak_ptr gives
    // true; for the full-screen client the answer is false whatever is passed. A watcher can still
    // expire right after this check, so a false result is no promise that it lives on.
    bool RefusesGone(const std::weak_ptr<Callback>& callback) const {
        return _gone == GoneWatchers::RefusedWhereAsked && callback.expired();
    }

    // The text isn't copied, so it must outlive the client. The string literals passed by the
    // subclasses do.
    const char* const _noUnitText;
    const GoneWatchers _gone;
    // Owning pointers: an entry left here keeps its callback alive as long as the client exists.
    std::map<std::string, std::vector<std::shared_ptr<ILoadCallback>>> _loadCallbacks;
    // Weak pointers: an entry can outlast its watcher, so each one must be locked before use.
    std::map<std::string, std::vector<std::weak_ptr<Callback>>> _eventCallbacks;
};

/// A new one for every unit request; reports through plain events. `Interface` is the format's.
template <typename Base, typename Interface>
class TimesClient : public Base, public Interface {
public:
    // The accessors hand out the client's own events by reference, so a subscriber must not keep
    // the reference beyond the client's life.
    PluginAdEvent& OnAdBiddingSuccessEvent() override { return _onAdBiddingSuccess; }
    ErrorEvent& OnAdBiddingFailureEvent() override { return _onAdBiddingFailure; }
    PluginAdEvent& OnAdLoadedEvent() override { return _onAdLoaded; }
    ErrorEvent& OnAdFailedToLoadEvent() override { return _onAdFailedToLoad; }
    PaidEvent& OnAdPaidEvent() override { return _onAdPaid; }
    PlainEvent& OnAdImpressionEvent() override { return _onAdImpression; }
    PlainEvent& OnAdClickedEvent() override { return _onAdClicked; }

protected:
    TimesClient() : Base(false) {}

    void OnAdBiddingSuccessImpl(const std::string&, const PluginAdPtr& pluginAd) override {
        // The unit id is dropped, since the client serves a single request and its subscriber
        // already knows the unit.
        _onAdBiddingSuccess.Raise(pluginAd);
    }
    // The bidding events keep their subscribers after a raise in this template. A subclass that
    // wants one report per bid calls ClearBidding itself.
    void OnAdBiddingFailureImpl(const std::string&, const ErrorPtr& errorClient) override {
        _onAdBiddingFailure.Raise(errorClient);
    }
    void OnAdLoadedImpl(const std::string&, const PluginAdPtr& pluginAd) override {
        // Raising comes first, because clearing first would leave nobody to hear the result.
        _onAdLoaded.Raise(pluginAd);
        // Both load events are emptied, whichever fired, so a request has one outcome. If a
        // failure follows a success, it is raised to no one.
        ClearLoad();
    }
    void OnAdFailedToLoadImpl(const std::string&, const ErrorPtr& errorClient) override {
        _onAdFailedToLoad.Raise(errorClient);
        ClearLoad();
    }
    // Impression, paid and click keep their subscribers, so a second callback of the same kind is
    // raised again.
    void OnAdImpressionImpl(const std::string&) override { _onAdImpression.Raise(); }
    void OnAdPaidImpl(const std::string&, const AdValue& adValue, const ExtraParamsPtr& extraParams) override {
        _onAdPaid.Raise(adValue, extraParams);
    }
    void OnAdClickedImpl(const std::string&) override { _onAdClicked.Raise(); }

    // Protected because the events themselves are private to the template: a subclass can raise
    // them through the template's hooks and empty them through this method.
    void ClearBidding() {
        _onAdBiddingSuccess.Clear();
        _onAdBiddingFailure.Clear();
    }

private:
    void ClearLoad() {
        _onAdLoaded.Clear();
        _onAdFailedToLoad.Clear();
    }

    PluginAdEvent _onAdBiddingSuccess;
    ErrorEvent _onAdBiddingFailure;
    PluginAdEvent _onAdLoaded;
    ErrorEvent _onAdFailedToLoad;
    PaidEvent _onAdPaid;
    PlainEvent _onAdImpression;
    PlainEvent _onAdClicked;
};

// ---- full-screen clients ----

class BaseFullscreenClient : public BaseAdClient {
protected:
    using BaseAdClient::BaseAdClient;
    // Answers the banner-detail hooks for full-screen clients, so neither template nor the classes
    // below have to.
    void OnBannerDetailOpenedImpl(const std::string& unitId) override;
    void OnBannerDetailClosedImpl(const std::string& unitId) override;
};

class SingleFullScreenClient : public SingleClient<BaseFullscreenClient, ISingleFullScreenClient, IFullScreenCallback> {
public:
    SingleFullScreenClient() : SingleClient("unitId is null", GoneWatchers::DroppedWhereTheStepRuns) {}

    // One field for the whole client, although the client serves many unit ids; it is null until
    // an ad is stored.
    PluginAdPtr GetPluginAd() const override { return _pluginAd; }
    std::string Name() const override { return "SingleFullScreenClient"; }

protected:
    // Takes the place of the base conversion. A network class supplies ToPluginAdImpl2 and leaves
    // this override as it is.
    PluginAdPtr ToPluginAdImpl(const std::string& unitId, const std::any& mediationAd) override;
    /// The network's conversion; the base has none.
    virtual PluginAdPtr ToPluginAdImpl2(const std::string& unitId, const std::any& mediationAd);

    void OnAdFailedToShowImpl(const std::string& unitId, const ErrorPtr& errorClient) override;
    void OnAdImpressionImpl(const std::string& unitId) override;
    void OnAdPaidImpl(const std::string& unitId, const AdValue& adValue, const ExtraParamsPtr& extraParams) override;
    void OnAdClickedImpl(const std::string& unitId) override;
    void OnUserEarnedRewardImpl(const std::string& unitId, const RewardPtr& reward) override;
    void OnAdClosedImpl(const std::string& unitId) override;

private:
    PluginAdPtr _pluginAd;
};

// Adds events for failed shows, closing and rewards, which TimesClient leaves out because banner
// clients share that template.
class TimesFullScreenClient : public TimesClient<BaseFullscreenClient, IFullScreenClient> {
public:
    ErrorEvent& OnAdFailedToShowEvent() override { return _onAdFailedToShow; }
    PlainEvent& OnAdClosedEvent() override { return _onAdClosed; }
    RewardEvent& OnUserEarnedRewardEvent() override { return _onUserEarnedReward; }
    std::string Name() const override { return "TimesFullScreenClient"; }

protected:
    void OnAdFailedToShowImpl(const std::string& unitId, const ErrorPtr& errorClient) override;
    void OnUserEarnedRewardImpl(const std::string& unitId, const RewardPtr& reward) override;
    void OnAdClosedImpl(const std::string& unitId) override;

private:
    ErrorEvent _onAdFailedToShow;
    PlainEvent _onAdClosed;
    RewardEvent _onUserEarnedReward;
};

// ---- banner clients ----

class BaseBannerClient : public BaseAdClient {
protected:
    using BaseAdClient::BaseAdClient;
    // Answers the show-failure, reward and close hooks for banner clients, the counterpart of what
    // the full-screen base does for banner details.
    void OnAdFailedToShowImpl(const std::string& unitId, const ErrorPtr& errorClient) override;
    void OnUserEarnedRewardImpl(const std::string& unitId, const RewardPtr& reward) override;
    void OnAdClosedImpl(const std::string& unitId) override;
};

class SingleBannerClient : public SingleClient<BaseBannerClient, ISingleBannerClient, IBannerCallback> {
public:
    // Unlike the full-screen client, this one turns away an expired watcher at the call itself.
    SingleBannerClient() : SingleClient("unitId is null or empty.", GoneWatchers::RefusedWhereAsked) {}

    std::string Name() const override { return "SingleBannerClient"; }

protected:
    void OnAdImpressionImpl(const std::string& unitId) override;
    void OnAdPaidImpl(const std::string& unitId, const AdValue& adValue, const ExtraParamsPtr& extraParams) override;
    void OnAdClickedImpl(const std::string& unitId) override;
    void OnBannerDetailOpenedImpl(const std::string& unitId) override;
    void OnBannerDetailClosedImpl(const std::string& unitId) override;
};

class TimesBannerClient : public TimesClient<BaseBannerClient, IBannerClient> {
public:
    PlainEvent& OnAdDetailOpenedEvent() override { return _onAdDetailOpened; }
    PlainEvent& OnAdDetailClosedEvent() override { return _onAdDetailClosed; }
    std::string Name() const override { return "TimesBannerClient"; }

protected:
    // The template's bidding events are private, so this override reaches them through the
    // template's own hook and may empty them with ClearBidding.
    void OnAdBiddingSuccessImpl(const std::string& unitId, const PluginAdPtr& pluginAd) override;
    void OnAdBiddingFailureImpl(const std::string& unitId, const ErrorPtr& errorClient) override;
    void OnAdPaidImpl(const std::string& unitId, const AdValue& adValue, const ExtraParamsPtr& extraParams) override;
    void OnBannerDetailOpenedImpl(const std::string&) override { _onAdDetailOpened.Raise(); }
    void OnBannerDetailClosedImpl(const std::string&) override { _onAdDetailClosed.Raise(); }

private:
    PlainEvent _onAdDetailOpened;
    PlainEvent _onAdDetailClosed;
};

// Several members of SingleClient have no body in this header, so they must be instantiated in a
// source file. A third combination of arguments needs its own instantiation there, or it fails to
// link.
extern template class SingleClient<BaseFullscreenClient, ISingleFullScreenClient, IFullScreenCallback>;
extern template class SingleClient<BaseBannerClient, ISingleBannerClient, IBannerCallback>;

} // namespace OrvanMediation
