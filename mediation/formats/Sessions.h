#pragma once

#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/facade/IPlatformClient.h"
#include "mediation/engine/requests/BaseRequest.h"
#include "mediation/engine/requests/LoadInterfaces.h"
#include "mediation/engine/requests/Results.h"
#include "mediation/formats/ClientInterfaces.h"
#include "runtime/async/HandlerList.h"

#include <atomic>
#include <memory>

namespace OrvanMediation {

/// A network's platform client as the formats see it: one factory per format, each giving an ad
/// client or none.
class IFormatPlatformClient : public IPlatformClient {
public:
    virtual std::shared_ptr<IAccessProtocol> CreateBannerClient() = 0;
    virtual std::shared_ptr<IAccessProtocol> CreateMRecClient() = 0;
    virtual std::shared_ptr<IAccessProtocol> CreateInterstitialClient() = 0;
    virtual std::shared_ptr<IAccessProtocol> CreateRewardClient() = 0;
};

/// The session around one load's logic. Subscribing is safe from any thread; Open and Close run
/// their work on the main thread. Made with Create, which subscribes it to its logic; the logic's
/// events hold the session until the result.
class MediationAdSession : public ISession, public std::enable_shared_from_this<MediationAdSession> {
public:
    runtime::HandlerList<const AdPtr&> OnSingleLoadedEvent;
    runtime::HandlerList<const SessionResult&> OnSessionCallback;

    /// Starts the logic on the main thread (later, when called from elsewhere).
    void Open();
    /// Stops the logic on the main thread; its result still comes with the best ad so far.
    void Close();
    void Open(std::function<void(const AdPtr&)> onSingleLoaded,
              std::function<void(const SessionResult&)> onSessionCallback) override;

protected:
    explicit MediationAdSession(std::shared_ptr<IControllerLogic> logic) : _logic(std::move(logic)) {}
    virtual void OpenOnMain() = 0;
    virtual void CloseOnMain() = 0;

    std::shared_ptr<IControllerLogic> _logic;
};

class FullScreenSession final : public MediationAdSession {
public:
    static std::shared_ptr<FullScreenSession> Create(std::shared_ptr<IControllerLogic> logic);
    explicit FullScreenSession(std::shared_ptr<IControllerLogic> logic) : MediationAdSession(std::move(logic)) {}

    /// Exactly Close.
    void PopOptimalAdNow() override { Close(); }
    bool Waiting() override { return _waiting.load(); }

protected:
    void OpenOnMain() override;
    void CloseOnMain() override;

private:
    void OnResult(const SessionResult& result);
    std::atomic<bool> _waiting{false};
};

/// A banner or MREC load's session: it adds nothing to the session interface, and tells the banner
/// formats' sessions from the full-screen ones.
class IBannerSession {
public:
    virtual ~IBannerSession() = default;
};

/// Relays only the result; its own per-ad event is never raised. No popper: the two popper calls do nothing.
class BannerSession final : public MediationAdSession, public IBannerSession {
public:
    static std::shared_ptr<BannerSession> Create(std::shared_ptr<IControllerLogic> logic);
    explicit BannerSession(std::shared_ptr<IControllerLogic> logic) : MediationAdSession(std::move(logic)) {}

    void PopOptimalAdNow() override {}
    bool Waiting() override { return false; }

protected:
    void OpenOnMain() override { _logic->Start(); }
    void CloseOnMain() override { _logic->Stop(); }
};

/// Interstitial and rewarded loads: the network's client of the format, wrapped by its kind.
class FullScreenRequestTransformer final : public IRequestTransformer {
public:
    explicit FullScreenRequestTransformer(std::shared_ptr<RequestParameter> reqParam)
        : _reqParam(std::move(reqParam)) {}
    /// Throws NotSupportedError("Do not support {style}") for another format.
    std::shared_ptr<BaseRequest> ToRequest(const std::shared_ptr<AdParameter>& adp,
                                           const std::shared_ptr<CancelToken>& tokenSource) override;

private:
    std::shared_ptr<RequestParameter> _reqParam;
};

/// Banner and MREC loads, by the request's size.
class BannerRequestTransformer final : public IRequestTransformer {
public:
    explicit BannerRequestTransformer(std::shared_ptr<BannerRequestParameter> reqParam)
        : _reqParam(std::move(reqParam)) {}
    /// Throws std::runtime_error("Do not support {size}") for a size other than banner, leaderboard
    /// and medium rectangle, or none.
    std::shared_ptr<BaseRequest> ToRequest(const std::shared_ptr<AdParameter>& adp,
                                           const std::shared_ptr<CancelToken>& tokenSource) override;

private:
    std::shared_ptr<BannerRequestParameter> _reqParam;
};

/// The transformer and the session of a request's format, as the request API asks for them.
std::shared_ptr<IRequestTransformer> CreateRequestTransformer(const std::shared_ptr<RequestParameter>& reqParam);
std::shared_ptr<ISession> CreateSession(const std::shared_ptr<IControllerLogic>& logic);

} // namespace OrvanMediation
