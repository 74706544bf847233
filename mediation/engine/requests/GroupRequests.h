#pragma once

#include "engine/core/Task.h"
#include "mediation/engine/config/MediationConfig.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/CancelToken.h"
#include "mediation/engine/requests/BaseRequest.h"
#include "mediation/engine/requests/LoadInterfaces.h"
#include "mediation/engine/requests/Results.h"
#include "runtime/async/HandlerList.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace OrvanMediation {

using AdParameterPtr = std::shared_ptr<AdParameter>;
using RequestPtr = std::shared_ptr<BaseRequest>;

class IGroupRequest {
public:
    virtual ~IGroupRequest() = default;
    virtual int Count() const = 0;
    virtual const std::vector<AdParameterPtr>& GetRequests() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsFinished() const = 0;
};

/// A set of units of one load run under one rule, reporting one GroupResult. Main thread; made with
/// std::make_shared and owned by its logic (a running rule keeps it alive).
class BasicGroupRequest : public IGroupRequest, public std::enable_shared_from_this<BasicGroupRequest> {
public:
    BasicGroupRequest(IControllerLogic& logic, std::vector<AdParameterPtr> units,
                      const std::shared_ptr<CancelToken>& parent);
    ~BasicGroupRequest() override = default;

    runtime::HandlerList<const std::shared_ptr<IRequest>&> OnSingleRequestEvent;
    runtime::HandlerList<const AdPtr&> OnSingleBiddingSuccessEvent;
    runtime::HandlerList<const std::shared_ptr<IRequest>&, const ErrorPtr&> OnSingleBiddingFailureEvent;
    runtime::HandlerList<const AdPtr&> OnSingleLoadedEvent;
    runtime::HandlerList<const std::shared_ptr<IRequest>&, const ErrorPtr&> OnSingleFailToLoadEvent;
    runtime::HandlerList<const GroupResult&> OnResultEvent; ///< exactly once per group

    int Count() const override { return static_cast<int>(_requests.size()); }
    const std::vector<AdParameterPtr>& GetRequests() const override { return _requests; }
    /// Throws "Current Execute Not On Orvan Thread!" off the main thread and
    /// "Group request already Started!" the second time.
    void Start() override;
    void Stop() override;
    bool IsFinished() const override { return _isFinish; }
    bool IsCanceled() const noexcept { return _mergedToken->IsCancellationRequested(); }

protected:
    /// The group's rule; runs on the main thread and dispatches exactly one result.
    virtual engine::Task<void> StartGroupRequest() = 0;
    /// The unit request of a unit, tied to this group's events.
    RequestPtr ToRequest(const AdParameterPtr& unit);
    void DispatchFailedResult(std::int32_t code);
    void DispatchFailedResult(MediationError code) { DispatchFailedResult(static_cast<std::int32_t>(code)); }
    void DispatchLoadResult(AdPtr ad);
    void OverriderRequests(std::vector<AdParameterPtr> units) { _requests = std::move(units); }
    /// Waits one frame on the mediation's host (the pause between two parallel starts).
    static engine::Task<void> WaitInterval();

    std::shared_ptr<CancelToken> _mergedToken;
    std::shared_ptr<RequestParameter> m_reqParam;
    std::shared_ptr<IRequestTransformer> _transformer;
    std::vector<AdParameterPtr> _requests;
    std::vector<RequestPtr> m_made; ///< the unit requests made so far, kept until the group ends

private:
    void Dispatch(GroupResult result);
    /// Runs the rule; a rule that throws (a transformer refusing a unit) still ends the group.
    engine::Task<void> RunGroupRequest();

    bool _started = false;
    bool _isFinish = false;
};

/// Every unit requested, one frame apart; the best ad wins.
class ParallaxRequest : public BasicGroupRequest {
public:
    using BasicGroupRequest::BasicGroupRequest;

protected:
    engine::Task<void> StartGroupRequest() override;
};

/// One unit at a time in array order, stopping at the first ad or at the cut.
class SerialRequest final : public BasicGroupRequest {
public:
    using BasicGroupRequest::BasicGroupRequest;

    /// The cut rule: positions from `position` on can no longer win. Only moves to earlier positions.
    void CancelWithSequence(int position);
    int CurrentSequence() const noexcept { return _currentSequence; }
    int TargetSequence() const noexcept { return _targetSequence; }

protected:
    engine::Task<void> StartGroupRequest() override;

private:
    int _currentSequence = -1;
    int _targetSequence = -1;
};

/// A unit's value for ordering.
class IAdValueProvider {
public:
    virtual ~IAdValueProvider() = default;
    virtual double GetAdValue(const PlatformMedium& unit) const = 0;
};

/// The configured ecpm.
class DefaultAdValueProvider final : public IAdValueProvider {
public:
    double GetAdValue(const PlatformMedium& unit) const override { return unit.extra_data.ecpm; }
};

/// The target ad's real value for its own unit, the configured ecpm for the others.
class AdValueProviderWithTarget final : public IAdValueProvider {
public:
    explicit AdValueProviderWithTarget(AdPtr target) : _target(std::move(target)) {}
    double GetAdValue(const PlatformMedium& unit) const override;

private:
    AdPtr _target;
};

class GroupCore {
public:
    /// Valued units from the highest value down (stable), unvalued ones (0 or less) kept at the place
    /// their key first holds in the given order.
    static std::vector<PlatformMedium> SortByPriority(const std::vector<PlatformMedium>& units,
                                                      const IAdValueProvider& provider);
    static std::vector<PlatformMedium> SortByPriority4Serial(const std::vector<PlatformMedium>& units);
    /// The ad's position among the controller units of the group (and the ad), by value; -1 when absent.
    static int FindTargetPosition(const std::vector<PlatformMedium>& controllerUnits, const IGroupRequest& group,
                                  const AdPtr& ad);
    /// (unit id, ecpm) of the unit before and after the ad's unit in value order; (none, -1) at an end.
    static std::tuple<std::optional<std::string>, double, std::optional<std::string>, double>
    FindFbValueScope(const std::vector<PlatformMedium>& units, const AdPtr& ad);
};

// Generators: which units of the controller go into which group.

class IGroupRequestGenerator {
public:
    virtual ~IGroupRequestGenerator() = default;
    virtual std::vector<PlatformMedium> FindMatchedPlatformMediums(const std::vector<PlatformMedium>& units) const = 0;
    /// Null for no units.
    virtual std::shared_ptr<BasicGroupRequest> CreateGroupRequest(const std::vector<PlatformMedium>& units) = 0;
};

class IGroupMatchRuleProvider {
public:
    virtual ~IGroupMatchRuleProvider() = default;
    virtual bool Apply(const PlatformMedium& unit) const = 0;
};

/// Facebook bidding units (50001).
class DefaultParallelMatchRuleProvider final : public IGroupMatchRuleProvider {
public:
    bool Apply(const PlatformMedium& unit) const override { return unit.Platform() == Core::Platform::Facebook; }
};

class AbsGroupRequestGenerator : public IGroupRequestGenerator {
public:
    explicit AbsGroupRequestGenerator(IControllerLogic& logic);
    std::vector<PlatformMedium> FindMatchedPlatformMediums(const std::vector<PlatformMedium>& units) const override;
    virtual bool IsMatched(const PlatformMedium& unit) const = 0;
    /// One unit parameter per unit: the network's client, and in test mode its test unit id.
    std::vector<AdParameterPtr> PlatformMediums2AdParameters(const std::vector<PlatformMedium>& units) const;

protected:
    IControllerLogic& _controllerLogic;
    std::shared_ptr<RequestParameter> _reqParam;
    MediationController _controller;
    std::shared_ptr<IRequestTransformer> _reqTransformer;
    std::shared_ptr<CancelToken> _cancelToken;
};

class ParallelGroupRequestGenerator final : public AbsGroupRequestGenerator {
public:
    explicit ParallelGroupRequestGenerator(IControllerLogic& logic,
                                           std::shared_ptr<IGroupMatchRuleProvider> rule = nullptr);
    bool IsMatched(const PlatformMedium& unit) const override { return _matchRuleProvider->Apply(unit); }
    std::shared_ptr<BasicGroupRequest> CreateGroupRequest(const std::vector<PlatformMedium>& units) override;

private:
    std::shared_ptr<IGroupMatchRuleProvider> _matchRuleProvider;
};

class SerialGroupRequestGenerator final : public AbsGroupRequestGenerator {
public:
    using AbsGroupRequestGenerator::AbsGroupRequestGenerator;
    bool IsMatched(const PlatformMedium&) const override { return true; }
    std::shared_ptr<BasicGroupRequest> CreateGroupRequest(const std::vector<PlatformMedium>& units) override;
};

class CsV10AdxGroupRequestGenerator final : public AbsGroupRequestGenerator {
public:
    using AbsGroupRequestGenerator::AbsGroupRequestGenerator;
    bool IsMatched(const PlatformMedium& unit) const override { return unit.Platform() == Core::Platform::Adx; }
    std::shared_ptr<BasicGroupRequest> CreateGroupRequest(const std::vector<PlatformMedium>& units) override;
};

} // namespace OrvanMediation
