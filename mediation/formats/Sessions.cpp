/*
 * Joins a load's logic to the network's ad clients on one side and to its subscribers on the
 * other. A transformer asks the platform client for an ad client, prepares it and wraps it in the
 * request type that fits its interface. A session moves Open and Close to the main thread, passes
 * them to the logic and relays the logic's events to its own handler lists. The two factory
 * functions at the end pick the banner or the full-screen variant of each.
 */
#include "mediation/formats/Sessions.h"

#include "engine/core/Task.h"
#include "mediation/formats/AdClients.h"
#include "mediation/formats/EditorBridges.h"
#include "mediation/formats/MediationAds.h"
#include "mediation/formats/PluginAds.h"
#include "mediation/formats/TypedRequests.h"
#include "runtime/async/OrvanSyncContext.h"

#include <stdexcept>
#include <string>

namespace OrvanMediation {

namespace {

// Takes the step by value so that it lives in the coroutine frame across the wait; a reference
// could outlive the caller's lambda. On the main thread the wait is skipped.
engine::Task<void> OnMain(std::function<void()> step) {
    if (!runtime::OrvanSyncContext::IsOrvanThread()) {
        co_await runtime::OrvanSyncContext::WaitForOrvanThread();
    }
    step();
}

/// Binds the client to the unit's format and network and lets it see the load.
void InitClient(const std::shared_ptr<IAccessProtocol>& client, const std::shared_ptr<RequestParameter>& reqParam,
                const AdParameter& adp) {
    // A network may offer no client for the format; the transformers then end in an EmptyRequest.
    if (!client) {
        return;
    }
    // The two casts are independent: a client may take part in both steps, one or neither. Where
    // it has both, OnInit comes before OnInstantUpdate.
    if (auto* access = dynamic_cast<IAdAccess*>(client.get())) {
        access->OnInit(ImmutableConf(reqParam->Style, adp.Platform()));
    }
    if (auto* base = dynamic_cast<BaseAdClient*>(client.get())) {
        base->OnInstantUpdate(reqParam.get(), adp);
    }
}

/// A simulated bridge under the client hears of every unit request.
void ConfigSimulatedBridge(const std::shared_ptr<IAccessProtocol>& client,
                           const std::shared_ptr<RequestParameter>& reqParam, const AdParameter& adp) {
    // The cast of a null client gives null, so this needs no separate check. Clients without a
    // simulated bridge are left untouched.
    auto* proxy = dynamic_cast<IProxyClient*>(client.get());
    if (proxy == nullptr) {
        return;
    }
    if (auto editor = std::dynamic_pointer_cast<BaseEditorAdClientBridge>(proxy->GetProxyClient())) {
        editor->ConfigParams(reqParam.get(), adp);
    }
}

// Gives null when there is no platform client or it lacks the format factories; callers then go on
// without an ad client.
IFormatPlatformClient* FormatClientOf(const AdParameter& adp) {
    return dynamic_cast<IFormatPlatformClient*>(adp.PlatformClient);
}

} // namespace

// Sessions --------------------------------------------------------------------------------------------

void MediationAdSession::Open() {
    // Needs a session owned by a shared_ptr, otherwise shared_from_this throws. The captured
    // pointer keeps the session alive until the step has run, even if the caller drops it.
    auto self = shared_from_this();
    engine::Forget(OnMain([self] { self->OpenOnMain(); }));
}

void MediationAdSession::Close() {
    auto self = shared_from_this();
    engine::Forget(OnMain([self] { self->CloseOnMain(); }));
}

void MediationAdSession::Open(std::function<void(const AdPtr&)> onSingleLoaded,
                              std::function<void(const SessionResult&)> onSessionCallback) {
    // Handlers are added before the logic is started, so an early event can't be missed. Empty
    // functions are skipped.
    if (onSingleLoaded) {
        OnSingleLoadedEvent.Add(std::move(onSingleLoaded));
    }
    if (onSessionCallback) {
        OnSessionCallback.Add(std::move(onSessionCallback));
    }
    Open();
}

std::shared_ptr<FullScreenSession> FullScreenSession::Create(std::shared_ptr<IControllerLogic> logic) {
    auto session = std::make_shared<FullScreenSession>(std::move(logic));
    // The handlers capture a shared_ptr to the session, which exists only once make_shared has
    // returned, so the subscribing can't move into the constructor.
    session->_logic->AddOnSingleLoadedEvent([session](const AdPtr& ad) { session->OnSingleLoadedEvent.Raise(ad); });
    session->_logic->AddOnResultEvent([session](const SessionResult& result) { session->OnResult(result); });
    return session;
}

void FullScreenSession::OnResult(const SessionResult& result) {
    // Cleared before the result is raised, so a subscriber that asks Waiting already gets false.
    _waiting = false;
    if (result.Success && result.GetResult()) {
        if (auto ad = std::dynamic_pointer_cast<MediationAd>(result.GetResult())) {
            // The ad is told of its win and marked before subscribers receive it. A failed result,
            // or one that isn't a MediationAd, is relayed without this step.
            ad->NotifyWin();
            ad->SetDispatchSource(DispatchSource::Result);
        }
    }
    OnSessionCallback.Raise(result);
}

void FullScreenSession::OpenOnMain() {
    // Set before Start: if the logic reports its result during Start, OnResult clears the flag,
    // and setting it afterwards would leave the session waiting for good.
    _waiting = true;
    _logic->Start();
}

void FullScreenSession::CloseOnMain() {
    // Waiting turns false as soon as the stop runs, without waiting for the result that may still
    // follow.
    _waiting = false;
    _logic->Stop();
}

std::shared_ptr<BannerSession> BannerSession::Create(std::shared_ptr<IControllerLogic> logic) {
    auto session = std::make_shared<BannerSession>(std::move(logic));
    // Unlike the full-screen session, this one sets no dispatch source on the winning ad.
    session->_logic->AddOnResultEvent([session](const SessionResult& result) {
        if (result.Success && result.GetResult()) {
            if (auto ad = std::dynamic_pointer_cast<MediationAd>(result.GetResult())) {
                ad->NotifyWin();
            }
        }
        session->OnSessionCallback.Raise(result);
    });
    return session;
}

// Transformers ----------------------------------------------------------------------------------------

std::shared_ptr<BaseRequest> FullScreenRequestTransformer::ToRequest(const std::shared_ptr<AdParameter>& adp,
                                                                     const std::shared_ptr<CancelToken>& tokenSource) {
    const ADStyle style = _reqParam->Style;
    // Checked before any client is created, so a refused style leaves nothing behind.
    if (style != ADStyle::Reward && style != ADStyle::Interstitial) {
        throw NotSupportedError("Do not support " + ToString(style));
    }
    std::shared_ptr<IAccessProtocol> client;
    if (IFormatPlatformClient* platform = FormatClientOf(*adp)) {
        client = style == ADStyle::Reward ? platform->CreateRewardClient() : platform->CreateInterstitialClient();
    }
    InitClient(client, _reqParam, *adp);
    ConfigSimulatedBridge(client, _reqParam, *adp);
    // The order decides for a client that implements both interfaces: it is wrapped as a once
    // request. The client has to be initialised before it is wrapped.
    if (auto once = std::dynamic_pointer_cast<IFullScreenClient>(client)) {
        return OnceFullScreenRequest::Create(once, _reqParam, adp, tokenSource);
    }
    if (auto single = std::dynamic_pointer_cast<ISingleFullScreenClient>(client)) {
        return SingleFullScreenRequest::Create(single, _reqParam, adp, tokenSource);
    }
    // Reached with a null client as well as with one of neither kind, so the caller gets a request
    // object in both cases.
    return std::make_shared<EmptyRequest>(client, _reqParam, adp, tokenSource);
}

std::shared_ptr<BaseRequest> BannerRequestTransformer::ToRequest(const std::shared_ptr<AdParameter>& adp,
                                                                 const std::shared_ptr<CancelToken>& tokenSource) {
    const std::optional<ADSize>& size = _reqParam->Size;
    // The leaderboard shares the banner factory; only the medium rectangle has its own. A size
    // such as 100x200 throws "Do not support 100x200", and without a size the message ends after
    // "support ".
    const bool banner = size && (*size == ADSize::Banner || *size == ADSize::LeaderBoard);
    const bool mrec = size && *size == ADSize::MediumRectangle;
    if (!banner && !mrec) {
        throw std::runtime_error(
            "Do not support " +
            (size ? std::to_string(size->Width) + "x" + std::to_string(size->Height) : std::string()));
    }
    std::shared_ptr<IAccessProtocol> client;
    if (IFormatPlatformClient* platform = FormatClientOf(*adp)) {
        client = banner ? platform->CreateBannerClient() : platform->CreateMRecClient();
    }
    InitClient(client, _reqParam, *adp);
    ConfigSimulatedBridge(client, _reqParam, *adp);
    // Same order of preference as for full-screen clients: once, then single, then the empty
    // request.
    if (auto once = std::dynamic_pointer_cast<IBannerClient>(client)) {
        return OnceBannerRequest::Create(once, _reqParam, adp, tokenSource);
    }
    if (auto single = std::dynamic_pointer_cast<ISingleBannerClient>(client)) {
        return SingleBannerRequest::Create(single, _reqParam, adp, tokenSource);
    }
    return std::make_shared<EmptyRequest>(client, _reqParam, adp, tokenSource);
}

std::shared_ptr<IRequestTransformer> CreateRequestTransformer(const std::shared_ptr<RequestParameter>& reqParam) {
    // Decided by the parameter's type, not its Style, so a mismatch surfaces only later, when
    // ToRequest throws.
    if (auto banner = std::dynamic_pointer_cast<BannerRequestParameter>(reqParam)) {
        return std::make_shared<BannerRequestTransformer>(banner);
    }
    // A banner load without its banner parameter is refused by the full-screen transformer.
    return std::make_shared<FullScreenRequestTransformer>(reqParam);
}

std::shared_ptr<ISession> CreateSession(const std::shared_ptr<IControllerLogic>& logic) {
    // Decided by Style, whereas the transformer goes by the parameter's type; a banner load needs
    // both to agree to get the banner variant of each.
    if (logic->ReqParam()->Style == ADStyle::Banner) {
        return BannerSession::Create(logic);
    }
    return FullScreenSession::Create(logic);
}

} // namespace OrvanMediation
