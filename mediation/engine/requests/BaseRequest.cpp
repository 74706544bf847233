/*
 * Carries one unit's load from Start to a single outcome. Start asks the client through
 * RequestImpl and arms a token; after that the client's OnSuccess or OnFailed and the token's
 * OnTokenCancelled compete for one atomic claim. The winner is brought to the main thread, where
 * FinishSuccess or FinishFailure raises its event and Complete closes the request. Bidding reports
 * run beside this path and take no claim. Handlers must be attached before Start, because the
 * request event and even the outcome can be raised inside it.
 */
#include "mediation/engine/requests/BaseRequest.h"

#include "mediation/engine/FormatServices.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/NumberText.h"
#include "mediation/engine/core/Trace.h"
#include "mediation/engine/core/Utils.h"
#include "mediation/engine/requests/AdLifecycle.h"
#include "mediation/engine/requests/GroupRequests.h"
#include "runtime/async/OrvanSyncContext.h"

#include <stdexcept>

namespace OrvanMediation {

BaseRequest::BaseRequest(std::shared_ptr<IAccessProtocol> client, std::shared_ptr<RequestParameter> reqParam,
                         std::shared_ptr<AdParameter> adParam, std::shared_ptr<CancelToken> outerToken)
    : m_client(std::move(client)), m_reqParam(std::move(reqParam)), m_adParam(std::move(adParam)),
      m_outerToken(std::move(outerToken)) {
    // A null client skips this block and leaves m_proxyClient null, so users of GetProxyClient
    // have to check it.
    if (m_client) {
        auto* proxy = dynamic_cast<IProxyClient*>(m_client.get());
        if (proxy == nullptr) {
            throw std::invalid_argument(m_client->ToString() + " must be Implement the interface of IProxyClient!");
        }
        m_proxyClient = proxy->GetProxyClient();
    }
    // AppLovin MAX units carry their Amazon APS unit ids; every match is sent, the last one wins.
    if (m_client && m_adParam && m_reqParam && m_adParam->Platform() == Core::Platform::Applovin) {
        for (const auto& entry : m_reqParam->AdsGlobalConfig.applovin_2_aps_mapping) {
            if (entry.unit_id == m_adParam->SdkUnitId()) {
                m_client->SetExtraParameter(m_adParam->ReqSdkUnitId, "aps_unit_id", entry.aps_unit_id);
            }
        }
    }
}

void BaseRequest::AttachGroupRequest(IGroupRequest* group) {
    m_groupRequest = group;
    m_groupUnits = group != nullptr ? group->GetRequests() : std::vector<std::shared_ptr<AdParameter>>{};
}

BaseRequest::~BaseRequest() = default;

void BaseRequest::Start() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    // The stored token doubles as the mark that the request is running or has run.
    if (m_mergedToken) {
        throw std::logic_error("Request had already started!");
    }
    LogDo("In", "onAdRequest", m_reqParam.get(), m_adParam.get(), 0, nullptr, nullptr);
    m_isFinished = false;
    OnAdRequestEvent.Raise();

    auto token = std::make_unique<RequestToken>(m_outerToken);
    // The request owns the token and the token owns this callback, so a strong pointer here would
    // form a cycle that keeps the request alive.
    std::weak_ptr<BaseRequest> self = weak_from_this();
    token->Register([self] {
        if (auto request = self.lock()) {
            request->OnTokenCancelled();
        }
    });
    // An outer token that is already cancelled can run the callback inside Register. m_mergedToken
    // is still null then, so OnTokenCancelled treats the event as a cancel and not as a time-out.
    if (token->IsCancellationRequested()) {
        return; // claimed as cancelled during the registration; the network is never asked
    }
    // Must come before RequestImpl, so that the client has the extra parameter when the load
    // starts.
    TrySupportDynamicBids4Max();
    RequestImpl();
    bool max = m_adParam && m_adParam->Platform() == Core::Platform::Applovin;
    // The clock starts only after RequestImpl has returned: 10 minutes for a MAX unit, 30 seconds
    // for the others.
    token->CancelAfter(max ? MaxTimeoutMs : TimeoutMs);
    // Stored last, so an outcome raised inside RequestImpl finds no token to dispose, which is why
    // the other methods test for null. After such an early failure the time-out still fires, finds
    // Failed and just disposes the token.
    m_mergedToken = std::move(token);
}

void BaseRequest::Stop() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    if (m_mergedToken) {
        m_mergedToken->Cancel();
    }
}

// Passes the floor price to MAX for interstitial and reward units, and only while the cache hook
// counts at least one ad of that style. The floor comes from BaseLogic::ApplyFloorPrice, which
// stores 0 when it has none.
void BaseRequest::TrySupportDynamicBids4Max() {
    if (!m_client || !m_reqParam || !m_adParam) {
        return;
    }
    const ADStyle style = m_reqParam->Style;
    if (!Utils::Utils::IsCsV10Plus(m_reqParam->Controller.concurrent) ||
        m_adParam->Platform() != Core::Platform::Applovin ||
        (style != ADStyle::Interstitial && style != ADStyle::Reward)) {
        return;
    }
    const auto& cachedCount = FormatServices::Get().CachedCount;
    // The negated comparison turns away NaN as well as zero and negative floors.
    if (!cachedCount || hooks::Call(cachedCount, style) <= 0 || !(m_reqParam->FloorPrice > 0)) {
        return;
    }
    m_client->SetExtraParameter(m_adParam->ReqSdkUnitId, "jC7Fp", FormatNumber(m_reqParam->FloorPrice));
}

// Turns a fired token into an outcome unless one was already claimed. A ready ad beats the cancel
// or time-out: if TryGenerateAd returns one, the request ends as loaded.
void BaseRequest::OnTokenCancelled() {
    int claimed = m_requestDispatchResult.load(std::memory_order_acquire);
    if (claimed == Loaded) {
        return;
    }
    if (claimed == Failed) {
        if (m_mergedToken) {
            m_mergedToken->Dispose();
        }
        return;
    }
    auto [generated, ad] = TryGenerateAd();
    if (generated) {
        OnSuccess(std::move(ad));
        return;
    }
    bool timeout = m_mergedToken && m_mergedToken->IsTimeout();
    if (!timeout) {
        // Set before OnFailed, so that failure handlers on the main thread already see IsCanceled
        // as true.
        m_isCanceled = true;
    }
    OnFailed(SimpleErrorClient::Make(timeout ? MediationError::ByTimeout : MediationError::ByCancelRequested));
    // When OnFailed had to post to the main thread, Complete has not run yet, so the token is
    // released here; Complete may then dispose it a second time.
    if (m_mergedToken) {
        m_mergedToken->Dispose();
    }
}

bool BaseRequest::TryClaim(Claim claim) noexcept {
    // Only the step from Unclaimed succeeds. If a load and a time-out race, the first sets 1 or 2
    // and the other's exchange finds a nonzero value and returns false.
    int expected = Unclaimed;
    return m_requestDispatchResult.compare_exchange_strong(expected, claim, std::memory_order_acq_rel);
}

void BaseRequest::OnSuccess(AdPtr ad) {
    if (!TryClaim(Loaded)) {
        return; // a late load: no event, no log line
    }
    // Logged on the calling thread right after the claim, so the line can precede the event raised
    // on the main thread.
    LogDo("In", "onAdLoaded", m_reqParam.get(), m_adParam.get(), ad ? ad->GetValue() : 0, nullptr, nullptr);
    if (!runtime::OrvanSyncContext::IsOrvanThread()) {
        // The request stays alive until its outcome is handled on the main thread.
        runtime::OrvanSyncContext::Post([self = shared_from_this(), ad] { self->FinishSuccess(ad); });
        return;
    }
    FinishSuccess(ad);
}

void BaseRequest::OnFailed(ErrorPtr error) {
    if (!TryClaim(Failed)) {
        return;
    }
    LogDo("In", "onAdFailedToLoad", m_reqParam.get(), m_adParam.get(), 0, nullptr, error.get());
    if (!runtime::OrvanSyncContext::IsOrvanThread()) {
        runtime::OrvanSyncContext::Post([self = shared_from_this(), error] { self->FinishFailure(error); });
        return;
    }
    FinishFailure(error);
}

// Handlers of the loaded event run before the ad enters the fill history, and the completed event
// follows both.
void BaseRequest::FinishSuccess(const AdPtr& ad) {
    OnAdLoadedEvent.Raise(ad);
    AdLifecycle::In::OnAdLoaded(ad);
    Complete();
}

void BaseRequest::FinishFailure(const ErrorPtr& error) {
    OnAdFailToLoadEvent.Raise(error);
    Complete();
}

void BaseRequest::Complete() {
    if (m_mergedToken) {
        m_mergedToken->Dispose();
    }
    // IsFinished still reads false inside the completed handlers, because the flag is set after
    // they have run.
    if (!m_isFinished) {
        OnCompletedEvent.Raise();
        OnCompletedEvent.Clear();
    }
    m_isFinished = true;
}

// Posts without checking the thread and leaves the claim alone, so a bid can be reported and the
// load can still succeed or fail afterwards.
void BaseRequest::OnBiddingSuccess(AdPtr ad) {
    auto report = [self = shared_from_this(), ad] {
        LogDo("In", "OnAdBiddingSuccess", self->m_reqParam.get(), self->m_adParam.get(), ad ? ad->GetValue() : 0,
              nullptr, nullptr);
        self->OnAdBiddingSuccessEvent.Raise(ad);
    };
    runtime::OrvanSyncContext::Post(std::move(report));
}

void BaseRequest::OnBiddingFailure(ErrorPtr error) {
    auto report = [self = shared_from_this(), error] {
        LogDo("In", "OnAdBiddingFailure", self->m_reqParam.get(), self->m_adParam.get(), 0, nullptr, error.get());
        self->OnAdBiddingFailureEvent.Raise(error);
    };
    runtime::OrvanSyncContext::Post(std::move(report));
}

void EmptyRequest::RequestImpl() {
    // A missing parameter object gives an empty name in the message instead of a null access.
    std::string style = ReqParam() ? ToString(ReqParam()->Style) : std::string();
    std::string network = AdParam() ? ToString(AdParam()->Platform()) : std::string();
    OnFailed(std::make_shared<SimpleErrorClient>(-1, style + " " + network + " is not support."));
}

} // namespace OrvanMediation
