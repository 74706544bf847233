#pragma once

#include "mediation/engine/core/ADSize.h"
#include "mediation/engine/core/ErrorClients.h"
#include "mediation/engine/requests/LoadInterfaces.h"
#include "mediation/engine/requests/ValueTiers.h"
#include "mediation/formats/PluginAds.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace OrvanMediation {

/// A multicast list of handlers. Adding and removing may happen on any thread (the list is replaced
/// whole under a lock); raising calls a snapshot in subscription order, so a handler that changes the
/// list changes only later raises.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        std::lock_guard lock(m_mutex);
        auto next = std::make_shared<List>(m_list ? *m_list : List{});
        next->emplace_back(++m_nextId, std::move(handler));
        m_list = std::move(next);
        return m_nextId;
    }
    void Remove(int id) {
        std::lock_guard lock(m_mutex);
        if (!m_list) {
            return;
        }
        auto next = std::make_shared<List>();
        for (const auto& entry : *m_list) {
            if (entry.first != id) {
                next->push_back(entry);
            }
        }
        m_list = std::move(next);
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_list.reset();
    }
    std::size_t Count() const {
        std::lock_guard lock(m_mutex);
        return m_list ? m_list->size() : 0;
    }
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(m_mutex);
            snapshot = m_list;
        }
        if (!snapshot) {
            return;
        }
        for (const auto& entry : *snapshot) {
            entry.second(args...);
        }
    }

private:
    using List = std::vector<std::pair<int, Handler>>;
    mutable std::mutex m_mutex;
    std::shared_ptr<const List> m_list;
    int m_nextId = 0;
};

/// A client's network operations by unit id; clients and bridges implement it.
class IAdAccess : public IAccessProtocol {
public:
    virtual void OnInit(const ImmutableConf& conf) = 0;
    virtual void LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) = 0;
    virtual void LoadAd(const std::string& unitId) = 0;
    virtual bool IsReady(const std::string& unitId) = 0;
    virtual void Show(const std::string& unitId) = 0;
    virtual void Hide(const std::string& unitId) = 0;
    virtual void Destroy(const std::string& unitId) = 0;
};

/// The platform bridge under a client (Android or simulated).
class IAdClientBridge : public virtual IAdAccess {};

class IAdNotifier {
public:
    virtual ~IAdNotifier() = default;
    virtual void NotifyWin() = 0;
    virtual void NotifyLoss() = 0;
};

/// What a bridge reports per unit, on any thread, with the network's raw arguments.
class IAdMappingCallback {
public:
    virtual ~IAdMappingCallback() = default;
    virtual void OnAdBiddingSuccess(const std::string& unitId, std::any mediationAd) = 0;
    virtual void OnAdBiddingFailure(const std::string& unitId, std::any errorClient) = 0;
    virtual void OnAdLoaded(const std::string& unitId, std::any mediationAd) = 0;
    virtual void OnAdFailedToLoad(const std::string& unitId, std::any errorClient) = 0;
    virtual void OnAdFailedToShow(const std::string& unitId, std::any errorClient) = 0;
    virtual void OnAdImpression(const std::string& unitId) = 0;
    virtual void OnAdPaid(const std::string& unitId, std::int64_t valueInMicros, const std::string& currencyCode,
                          std::any jsonExtraParams) = 0;
    virtual void OnAdClicked(const std::string& unitId) = 0;
    virtual void OnUserEarnedReward(const std::string& unitId) = 0;
    virtual void OnAdClosed(const std::string& unitId) = 0;
    virtual void OnBannerDetailOpened(const std::string& unitId) = 0;
    virtual void OnBannerDetailClosed(const std::string& unitId) = 0;
};

/// A Single unit request waiting for its unit's next load result.
class ILoadCallback {
public:
    virtual ~ILoadCallback() = default;
    virtual void OnLoadSuccess(const PluginAdPtr& pluginAd) = 0;
    virtual void OnLoadFailed(const ErrorPtr& client) = 0;
};

/// A watcher of a shown full-screen ad.
class IFullScreenCallback {
public:
    virtual ~IFullScreenCallback() = default;
    virtual void OnAdFailedToShow(const ErrorPtr& client) = 0;
    virtual void OnAdPaid(const AdValue& adValue, const ExtraParamsPtr& extraParams) = 0;
    virtual void OnAdImpression() = 0;
    virtual void OnAdClicked() = 0;
    virtual void OnAdClosed() = 0;
    virtual void OnUserEarnedReward(const RewardPtr& reward) = 0;
};

/// A watcher of a shown banner.
class IBannerCallback {
public:
    virtual ~IBannerCallback() = default;
    virtual void OnAdPaid(const AdValue& adValue, const ExtraParamsPtr& extraParams) = 0;
    virtual void OnAdImpression() = 0;
    virtual void OnAdClicked() = 0;
    virtual void OnAdDetailOpened() = 0;
    virtual void OnAdDetailClosed() = 0;
};

/// A persistent client's per-unit listener registration. Watchers are held weakly: a watcher that
/// is gone is skipped.
template <typename T>
class ISingleClient {
public:
    virtual ~ISingleClient() = default;
    virtual void SetLoadCallback(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) = 0;
    virtual void StopLoad(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) = 0;
    virtual void StartWatch(const std::string& unitId, std::weak_ptr<T> callback) = 0;
    virtual void StopWatch(const std::string& unitId, std::weak_ptr<T> callback) = 0;
};

using PluginAdEvent = Event<const PluginAdPtr&>;
using ErrorEvent = Event<const ErrorPtr&>;
using PaidEvent = Event<const AdValue&, const ExtraParamsPtr&>;
using PlainEvent = Event<>;
using RewardEvent = Event<const RewardPtr&>;

/// The one-use full-screen client's events.
class IFullScreenClient : public virtual IAdAccess, public virtual IProxyClient {
public:
    virtual PluginAdEvent& OnAdBiddingSuccessEvent() = 0;
    virtual ErrorEvent& OnAdBiddingFailureEvent() = 0;
    virtual PluginAdEvent& OnAdLoadedEvent() = 0;
    virtual ErrorEvent& OnAdFailedToLoadEvent() = 0;
    virtual ErrorEvent& OnAdFailedToShowEvent() = 0;
    virtual PlainEvent& OnAdClosedEvent() = 0;
    virtual RewardEvent& OnUserEarnedRewardEvent() = 0;
    virtual PaidEvent& OnAdPaidEvent() = 0;
    virtual PlainEvent& OnAdImpressionEvent() = 0;
    virtual PlainEvent& OnAdClickedEvent() = 0;
};

class ISingleFullScreenClient : public virtual IAdAccess,
                                public ISingleClient<IFullScreenCallback>,
                                public virtual IProxyClient {
public:
    virtual PluginAdPtr GetPluginAd() const = 0;
};

class IBannerClient : public virtual IAdAccess, public virtual IProxyClient {
public:
    virtual PluginAdEvent& OnAdBiddingSuccessEvent() = 0;
    virtual ErrorEvent& OnAdBiddingFailureEvent() = 0;
    virtual PluginAdEvent& OnAdLoadedEvent() = 0;
    virtual ErrorEvent& OnAdFailedToLoadEvent() = 0;
    virtual PlainEvent& OnAdDetailOpenedEvent() = 0;
    virtual PlainEvent& OnAdDetailClosedEvent() = 0;
    virtual PaidEvent& OnAdPaidEvent() = 0;
    virtual PlainEvent& OnAdImpressionEvent() = 0;
    virtual PlainEvent& OnAdClickedEvent() = 0;
};

class ISingleBannerClient : public virtual IAdAccess,
                            public ISingleClient<IBannerCallback>,
                            public virtual IProxyClient {};

} // namespace OrvanMediation
