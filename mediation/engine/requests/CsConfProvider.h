#pragma once

#include "mediation/engine/core/ErrorClients.h"
#include "mediation/engine/core/MediationTypes.h"
#include "mediation/engine/requests/LoadInterfaces.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace OrvanMediation {

class AdParameter;
class RequestParameter;

using AdParameterPtr = std::shared_ptr<AdParameter>;

/// What a user's stored CS level leans to after a group's results.
enum class CsPreferFlag : std::int32_t { PreferUpgrade = 0, PreferMiddleMapping = 1, PreferDowngrade = 2 };
std::string ToString(CsPreferFlag flag);

/// Which three units of the CS network a value-tiered parallel group asks, from the level stored per
/// unit list. Main thread.
class CsConfProvider {
public:
    /// The CS level configuration of one group.
    struct Conf {
        Core::Platform CsPlatform = Core::Platform::Admob;
        std::shared_ptr<RequestParameter> ReqParam;
        std::vector<AdParameterPtr> SelectedRequests;
        std::vector<AdParameterPtr> OriginCsPlatformRequests;
        std::vector<AdParameterPtr> NormalSelectCsPlatformRequests;
        std::vector<AdParameterPtr> OptimizedSelectCsPlatformRequests;
        std::string LevelKey;
        std::int32_t Level = -1;
        bool ChosenCsV11OptimizeStrategy = false;
        std::vector<std::string> OriginCsPlatformUnits;
        std::vector<std::string> NormalSelectCsPlatformUnits;
        std::vector<std::string> OptimizedSelectCsPlatformUnits;

        const std::vector<int>& GetNormalLevelIndexes() const noexcept { return _normalLevelIndexes; }
        const std::vector<int>& GetOptimizedLevelIndexes() const noexcept { return _optimizedLevelIndexes; }

        std::vector<int> _normalLevelIndexes;
        std::vector<int> _optimizedLevelIndexes;
    };

    /// (default window, the window of every level 0 to n - 3).
    static std::pair<std::vector<int>, std::vector<std::vector<int>>> GenerateLevels(int n);
    /// The default window for -1, else the level's window.
    static std::vector<int> GetLevelIndexes(int level, int n);
    /// The level whose window has the hit position in its middle, clamped to the ends.
    static int GenerateNewLevel(int n, int hit);
    /// Upper-hex MD5 of the unit ids joined with ",".
    static std::string LevelKeyOf(const std::vector<std::string>& unitIds);
    /// The stored level of the key; a level outside 0 to n - 3 reads as -1.
    static int StoredLevel(std::string_view levelKey, int n);

    static Conf GenerateCsConf(const std::shared_ptr<RequestParameter>& reqParam,
                               const std::vector<AdParameterPtr>& units, Core::Platform network);
};

/// Watches a value-tiered group's unit results and moves the stored level.
class ICsLevelUpdateCore {
public:
    virtual ~ICsLevelUpdateCore() = default;
    virtual void NotifyAdLoadSuccess(const AdPtr& ad) = 0;
    virtual void NotifyAdLoadFailure(const std::shared_ptr<RequestParameter>& reqParam,
                                     const std::shared_ptr<AdParameter>& adParam, const ErrorPtr& error) = 0;
};

class AbsCsLevelUpdateCore : public ICsLevelUpdateCore {
public:
    static constexpr std::string_view LOGTag = "CsLevelUpdateLogic";

    explicit AbsCsLevelUpdateCore(CsConfProvider::Conf conf);
    /// The optimised updater when the CsV11 choice was taken, else the normal one.
    static std::unique_ptr<ICsLevelUpdateCore> Create(const CsConfProvider::Conf& conf);

    /// A level changes only when the same preference comes twice in a row at the same stored level.
    static void TryChangeCsLevel(std::string_view levelKey, int oldLevel, CsPreferFlag flag, int proposedLevel);

protected:
    /// The position of the unit id in the CS unit list, -1 when absent.
    int OriginPosition(const std::string& unitId) const;
    bool IsCsUnit(const std::shared_ptr<AdParameter>& adParam) const;

    CsConfProvider::Conf _conf;
    std::string _levelKey;
    int OldLevel;
    std::vector<std::string> _originCsPlatformUnits;
    int OriginCsPlatformCount;
    std::vector<std::string> FinalSelectedCsPlatformUnits;
};

enum class AdLoadState : std::int32_t { Loading = 0, LoadSuccess = 1, LoadFailure = 2 };

/// Positions 0 and 1 of the window decide; the first decision of a group is final.
class CsLevelUpdateCore final : public AbsCsLevelUpdateCore {
public:
    explicit CsLevelUpdateCore(CsConfProvider::Conf conf);
    void NotifyAdLoadSuccess(const AdPtr& ad) override;
    void NotifyAdLoadFailure(const std::shared_ptr<RequestParameter>& reqParam,
                             const std::shared_ptr<AdParameter>& adParam, const ErrorPtr& error) override;

private:
    void Mark(const std::shared_ptr<AdParameter>& adParam, AdLoadState state);
    void TryUpdateUserLevel();

    std::vector<AdLoadState> _csAdLoadState;
    bool _isTryUpdateUserLevelCalled = false;
};

/// Which optimised units can confirm an upgrade or a downgrade.
class OptimizedCsLevelDecisionMaker {
public:
    OptimizedCsLevelDecisionMaker(std::vector<std::string> originUnits, const std::vector<std::string>& normalUnits,
                                  const std::vector<std::string>& optimizedUnits);
    std::vector<std::string> DetermineUpgradeUnits;
    std::vector<std::string> DetermineDowngradeUnits;
    bool CanDowngrade = false;

private:
    std::vector<std::string> _originCsPlatformUnits;
};

class OptimizedCsLevelUpdateCore final : public AbsCsLevelUpdateCore {
public:
    explicit OptimizedCsLevelUpdateCore(CsConfProvider::Conf conf);
    void NotifyAdLoadSuccess(const AdPtr& ad) override;
    void NotifyAdLoadFailure(const std::shared_ptr<RequestParameter>& reqParam,
                             const std::shared_ptr<AdParameter>& adParam, const ErrorPtr& error) override;

private:
    std::vector<std::string> _determineUpgradeUnits;
    std::vector<std::string> _determineDowngradeUnits;
    bool _canDowngrade = false;
    bool _isTryUpdateUserLevelCalled = false;
};

} // namespace OrvanMediation
