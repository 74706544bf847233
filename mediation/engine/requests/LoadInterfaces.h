#pragma once

#include "mediation/engine/core/ErrorClients.h"
#include "mediation/engine/core/MediationTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace OrvanMediation {

class AdParameter;
class BaseRequest;
class CancelToken;
class RequestParameter;
class SessionResult;

/// formats: a loaded ad.
class IMediationAd {
public:
    virtual ~IMediationAd() = default;
    /// The ad's value; more than 0 means valued.
    virtual double GetValue() const = 0;
    virtual const std::shared_ptr<AdParameter>& AdParam() const = 0;
    virtual const std::shared_ptr<RequestParameter>& ReqParam() const = 0;
    /// ms since 1970 UTC when the ad object was made.
    virtual std::int64_t GetCreatedTime() const = 0;
    virtual bool IsReady() const = 0;
};

using AdPtr = std::shared_ptr<IMediationAd>;

/// formats: a network client as a unit request drives it.
class IAccessProtocol {
public:
    virtual ~IAccessProtocol() = default;
    virtual void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) = 0;
    virtual std::string ToString() const = 0;
};

/// formats: a client that hands out the proxy unit requests talk to.
class IProxyClient {
public:
    virtual ~IProxyClient() = default;
    virtual std::shared_ptr<IAccessProtocol> GetProxyClient() = 0;
};

/// formats: makes the typed unit request of a format for one unit.
class IRequestTransformer {
public:
    virtual ~IRequestTransformer() = default;
    /// `parent` is the group's token; the request's token is its child.
    virtual std::shared_ptr<BaseRequest> ToRequest(const std::shared_ptr<AdParameter>& unit,
                                                   const std::shared_ptr<CancelToken>& parent) = 0;
};

/// The logic that runs one load.
class IControllerLogic {
public:
    virtual ~IControllerLogic() = default;
    virtual const std::shared_ptr<RequestParameter>& ReqParam() const = 0;
    virtual const std::shared_ptr<IRequestTransformer>& ReqTransformer() const = 0;
    /// The load's token; every group is its child.
    virtual const std::shared_ptr<CancelToken>& Cancellation() const = 0;
    virtual int AddOnSingleLoadedEvent(std::function<void(const AdPtr&)> handler) = 0;
    virtual void RemoveOnSingleLoadedEvent(int id) = 0;
    virtual int AddOnResultEvent(std::function<void(const SessionResult&)> handler) = 0;
    virtual void RemoveOnResultEvent(int id) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

/// The handle of a full-screen load.
class IAdPopper {
public:
    virtual ~IAdPopper() = default;
    virtual void PopOptimalAdNow() = 0;
    virtual bool Waiting() = 0;
};

/// The popper that does nothing.
class EmptyAdPopper final : public IAdPopper {
public:
    static const std::shared_ptr<IAdPopper>& Instance();
    void PopOptimalAdNow() override {}
    bool Waiting() override { return false; }
};

/// formats: the session of one load around its logic.
class ISession : public IAdPopper {
public:
    /// Subscribes the two callbacks (either may be empty) and starts the logic.
    virtual void Open(std::function<void(const AdPtr&)> onSingleLoaded,
                      std::function<void(const SessionResult&)> onSessionCallback) = 0;
};

} // namespace OrvanMediation
