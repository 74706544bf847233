#pragma once

#include "engine/core/Task.h"
#include "mediation/engine/requests/AdFillRecord.h"
#include "mediation/engine/requests/CsConfProvider.h"
#include "mediation/engine/requests/GroupRequests.h"
#include "mediation/engine/requests/ValueTiers.h"
#include "runtime/async/HandlerList.h"

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OrvanMediation {

/// Writes the MAX ladder's tag on an ad that carries one.
void TagMaxCsAd(const AdPtr& ad, MaxAdImpressionType4CsMax type);

/// 1025: the default (last) unit first, then one try at the lowest preset tier above its ad.
class MaxCsRequest final : public BasicGroupRequest {
public:
    MaxCsRequest(IControllerLogic& logic, std::vector<AdParameterPtr> units,
                 const std::shared_ptr<CancelToken>& parent);
    const std::vector<double>& PrefabValues() const noexcept { return _prefabValues; }

protected:
    engine::Task<void> StartGroupRequest() override;

private:
    /// Asks one unit and waits for its end; the ad it loaded while running, or null.
    engine::Task<AdPtr> Ask(AdParameterPtr unit);

    std::vector<double> _prefabValues;
};

/// The MAX ladder of 1030 and 1032: a first unit, upward while the ad improves, downward for rewarded
/// ads that found too few.
class BaseCsMaxV5PlusRequest : public BasicGroupRequest {
public:
    BaseCsMaxV5PlusRequest(IControllerLogic& logic, std::vector<AdParameterPtr> units,
                           const std::shared_ptr<CancelToken>& parent, int maxUpwardTimes);

    runtime::HandlerList<> OnUpwardSuccessEvent;

    const AdParameterPtr& DefaultAdParameter() const noexcept { return _defaultAdParameter; }
    const std::vector<AdParameterPtr>& RequestedAdParams() const noexcept { return _requestedAdParams; }

    engine::Task<AdParameterPtr> FindFirstRequestAdParameter() { return FindFirstRequestAdParameterImpl(); }
    /// The group's unit of the newest matching MAX fill of the format, else the default unit.
    engine::Task<AdParameterPtr> FindOptimizedAdParameter();
    /// Null at once for a unit already asked in this run.
    engine::Task<AdPtr> SendRequest(AdParameterPtr unit);
    engine::Task<AdPtr> StartUpwardTask(AdPtr ad);
    int FindUpwardIndex(const AdPtr& ad) const;
    engine::Task<AdPtr> StartDownwardTask(AdPtr ad);

protected:
    engine::Task<void> StartGroupRequest() override;
    virtual engine::Task<AdParameterPtr> FindFirstRequestAdParameterImpl() = 0;
    /// The three latest MAX fills of the format from the fill history.
    virtual engine::Task<std::vector<AdFillRecord>> QueryLatestMaxFills();

    int _maxUpwardTimes;
    AdParameterPtr _defaultAdParameter;
    std::int32_t ConcurrentMode;
    std::vector<std::pair<std::string, double>> _prefabValues;
    std::vector<AdParameterPtr> _requestedAdParams;
    std::vector<AdPtr> _loadedAd;

private:
    std::string RequestTypeOf(const AdParameter& unit) const;
};

/// 1030: upward once; from the default unit until the format's first upward success in this process.
class CsMaxV5Request : public BaseCsMaxV5PlusRequest {
public:
    CsMaxV5Request(IControllerLogic& logic, std::vector<AdParameterPtr> units,
                   const std::shared_ptr<CancelToken>& parent);

    bool FirstRequest4AdStyle() const;
    void SetFirstRequest4AdStyle(bool value);
    static void ResetForTests();

protected:
    engine::Task<AdParameterPtr> FindFirstRequestAdParameterImpl() override;

private:
    void OnUpwardSuccess();
    static std::map<ADStyle, bool>& FirstRequest4AdStyleDict();

    int _upwardSubscription = 0;
};

/// 1032: upward without limit, always from the fill history.
class CsMaxV7Request : public BaseCsMaxV5PlusRequest {
public:
    CsMaxV7Request(IControllerLogic& logic, std::vector<AdParameterPtr> units,
                   const std::shared_ptr<CancelToken>& parent)
        : BaseCsMaxV5PlusRequest(logic, std::move(units), parent, INT_MAX) {}

protected:
    engine::Task<AdParameterPtr> FindFirstRequestAdParameterImpl() override { return FindOptimizedAdParameter(); }
};

/// 1026/1028: every unit of the other networks and three of the CS network's, in parallel; each result
/// moves the stored CS level.
class CsRequest final : public ParallaxRequest {
public:
    CsRequest(IControllerLogic& logic, std::vector<AdParameterPtr> units, Core::Platform csPlatform,
              const std::shared_ptr<CancelToken>& parent);
    const CsConfProvider::Conf& GetCsConf() const noexcept { return _csConf; }

private:
    CsConfProvider::Conf _csConf;
    std::shared_ptr<ICsLevelUpdateCore> _updater;
};

class MaxCsGroupRequestGenerator final : public AbsGroupRequestGenerator {
public:
    using AbsGroupRequestGenerator::AbsGroupRequestGenerator;
    bool IsMatched(const PlatformMedium& unit) const override { return unit.Platform() == Core::Platform::Applovin; }
    std::shared_ptr<BasicGroupRequest> CreateGroupRequest(const std::vector<PlatformMedium>& units) override;
};

class CsMaxV5GroupRequestGenerator : public AbsGroupRequestGenerator {
public:
    using AbsGroupRequestGenerator::AbsGroupRequestGenerator;
    bool IsMatched(const PlatformMedium& unit) const override { return unit.Platform() == Core::Platform::Applovin; }
    std::shared_ptr<BasicGroupRequest> CreateGroupRequest(const std::vector<PlatformMedium>& units) override;
};

class CsMaxV7GroupRequestGenerator final : public CsMaxV5GroupRequestGenerator {
public:
    using CsMaxV5GroupRequestGenerator::CsMaxV5GroupRequestGenerator;
    std::shared_ptr<BasicGroupRequest> CreateGroupRequest(const std::vector<PlatformMedium>& units) override;
};

class CsV10GroupRequestGenerator final : public AbsGroupRequestGenerator {
public:
    using AbsGroupRequestGenerator::AbsGroupRequestGenerator;
    bool IsMatched(const PlatformMedium& unit) const override {
        return unit.Platform() == Core::Platform::Admob || unit.Platform() == Core::Platform::Facebook ||
               unit.Platform() == Core::Platform::Applovin;
    }
    std::shared_ptr<BasicGroupRequest> CreateGroupRequest(const std::vector<PlatformMedium>& units) override;
};

} // namespace OrvanMediation
