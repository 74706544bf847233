#pragma once

#include "mediation/engine/core/CancelToken.h"
#include "mediation/engine/requests/LoadInterfaces.h"
#include "runtime/async/HandlerList.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace OrvanMediation {

class AdParameter;
class IGroupRequest;
class RequestParameter;

/// What groups, ads and analytics see of a unit request.
class IRequest {
public:
    virtual ~IRequest() = default;
    virtual const std::shared_ptr<RequestParameter>& ReqParam() const = 0;
    virtual const std::shared_ptr<AdParameter>& AdParam() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsCanceled() const = 0;
    virtual bool IsFinished() const = 0;
};

/// One unit's load: starts it, arms its time-out, turns cancellation and time-out into failures and
/// lets exactly one outcome through. Start, Stop and the events are main-thread; the four outcome
/// entry points may be called from any thread. Made with std::make_shared (clients that call back
/// from other threads keep Handle(), a weak reference, so a late callback never reaches freed state).
class BaseRequest : public IRequest, public std::enable_shared_from_this<BaseRequest> {
public:
    static constexpr int TimeoutMs = 30000;
    static constexpr int MaxTimeoutMs = 600000; ///< AppLovin MAX units

    /// Throws std::invalid_argument("{client} must be Implement the interface of IProxyClient!") for a
    /// client that is not an IProxyClient; a null client is accepted.
    BaseRequest(std::shared_ptr<IAccessProtocol> client, std::shared_ptr<RequestParameter> reqParam,
                std::shared_ptr<AdParameter> adParam, std::shared_ptr<CancelToken> outerToken);
    ~BaseRequest() override;

    runtime::HandlerList<> OnAdRequestEvent;
    runtime::HandlerList<const AdPtr&> OnAdBiddingSuccessEvent;
    runtime::HandlerList<const ErrorPtr&> OnAdBiddingFailureEvent;
    runtime::HandlerList<const AdPtr&> OnAdLoadedEvent;
    runtime::HandlerList<const ErrorPtr&> OnAdFailToLoadEvent;
    runtime::HandlerList<> OnCompletedEvent; ///< once after the outcome, then cleared

    const std::shared_ptr<RequestParameter>& ReqParam() const override { return m_reqParam; }
    const std::shared_ptr<AdParameter>& AdParam() const override { return m_adParam; }
    /// Throws "Current Execute Not On Orvan Thread!" off the main thread, "Request had already started!"
    /// when started.
    void Start() override;
    void Stop() override;
    bool IsCanceled() const override { return m_isCanceled; }
    bool IsFinished() const override { return m_isFinished; }

    std::weak_ptr<BaseRequest> Handle() { return weak_from_this(); }
    const std::shared_ptr<IAccessProtocol>& GetProxyClient() const noexcept { return m_proxyClient; }
    /// Ties the request to its group and keeps the group's units, which the bidding-value report of
    /// the request's ad reads after the group may be gone.
    void AttachGroupRequest(IGroupRequest* group);
    IGroupRequest* GetGroupRequest() const noexcept { return m_groupRequest; }
    const std::vector<std::shared_ptr<AdParameter>>& GroupUnits() const noexcept { return m_groupUnits; }
    /// The armed token, for tests and the typed requests.
    const RequestToken* MergedToken() const noexcept { return m_mergedToken.get(); }

    // Outcomes, any thread. The first claim wins (an atomic exchange); later ones are dropped silently.
    void OnSuccess(AdPtr ad);
    virtual void OnFailed(ErrorPtr error);
    void OnBiddingSuccess(AdPtr ad);
    void OnBiddingFailure(ErrorPtr error);

    /// Asked when the token fires before an outcome: (true, ad) when the client holds a ready ad.
    virtual std::pair<bool, AdPtr> TryGenerateAd() { return {false, nullptr}; }

protected:
    /// Starts the network load at the client.
    virtual void RequestImpl() = 0;
    const std::shared_ptr<IAccessProtocol>& Client() const noexcept { return m_client; }

private:
    enum Claim : int { Unclaimed = 0, Loaded = 1, Failed = 2 };
    bool TryClaim(Claim claim) noexcept;
    void OnTokenCancelled();
    void TrySupportDynamicBids4Max();
    void FinishSuccess(const AdPtr& ad);
    void FinishFailure(const ErrorPtr& error);
    void Complete();

    std::shared_ptr<IAccessProtocol> m_client;
    std::shared_ptr<IAccessProtocol> m_proxyClient;
    std::shared_ptr<RequestParameter> m_reqParam;
    std::shared_ptr<AdParameter> m_adParam;
    std::shared_ptr<CancelToken> m_outerToken;
    std::unique_ptr<RequestToken> m_mergedToken;
    std::atomic<int> m_requestDispatchResult{Unclaimed};
    IGroupRequest* m_groupRequest = nullptr; ///< the owning group, which outlives its requests' events
    std::vector<std::shared_ptr<AdParameter>> m_groupUnits;
    bool m_isCanceled = false;
    bool m_isFinished = false;
};

/// The request of a client the format cannot drive: fails at once with -1 "{format} {network} is not support.".
class EmptyRequest final : public BaseRequest {
public:
    using BaseRequest::BaseRequest;

protected:
    void RequestImpl() override;
};

} // namespace OrvanMediation
