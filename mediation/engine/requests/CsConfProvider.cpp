/*
 * Chooses which three units of one network a value-tiered group asks and adapts that choice to how
 * the units load. GenerateCsConf reads the level stored under a hash of the network's unit ids,
 * turns it into a window of positions and returns a Conf. Create then hands a copy of that Conf to
 * one of two updaters, which watch the group's load results. At its first decision an updater
 * calls TryChangeCsLevel, which first records a preference and moves the stored level only when
 * the next decision agrees. The next GenerateCsConf for the same unit list reads the moved level,
 * so AdPrefs is the only state that carries over between groups.
 */
#include "mediation/engine/requests/CsConfProvider.h"

#include "mediation/engine/config/AdPrefs.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/requests/ControllerLogics.h"

#include <algorithm>
#include <cmath>

namespace OrvanMediation {

// The names are part of the token TryChangeCsLevel stores and compares, so renaming one makes
// preferences already stored stop matching. A value outside the enum comes back as its number.
std::string ToString(CsPreferFlag flag) {
    switch (flag) {
    case CsPreferFlag::PreferUpgrade: return "PreferUpgrade";
    case CsPreferFlag::PreferMiddleMapping: return "PreferMiddleMapping";
    case CsPreferFlag::PreferDowngrade: return "PreferDowngrade";
    }
    return std::to_string(static_cast<std::int32_t>(flag));
}

// CsConfProvider ------------------------------------------------------------------------------------

std::pair<std::vector<int>, std::vector<std::vector<int>>> CsConfProvider::GenerateLevels(int n) {
    // The division must be done in double before the floor. With n = 10 the defaults are floor(4)
    // - 1 = 3, floor(5.67) = 5 and 9: a spread over the list rather than three neighbours. Below n
    // = 3 the first default would be negative; GenerateCsConf asks only from 4 up.
    const double count = n;
    std::vector<int> defaults{static_cast<int>(std::floor(2 * count / 5)) - 1,
                              static_cast<int>(std::floor(2 * count / 3 - 1)), n - 1};
    std::vector<std::vector<int>> levels;
    // Level i is the window i to i + 2, giving n - 2 levels: n = 10 has levels 0 to 7, the last
    // being {7, 8, 9}.
    for (int i = 0; i + 2 < n; ++i) {
        levels.push_back({i, i + 1, i + 2});
    }
    return {defaults, levels};
}

std::vector<int> CsConfProvider::GetLevelIndexes(int level, int n) {
    auto [defaults, levels] = GenerateLevels(n);
    if (level < 0 || level >= static_cast<int>(levels.size())) {
        return defaults;
    }
    return levels[static_cast<std::size_t>(level)];
}

int CsConfProvider::GenerateNewLevel(int n, int hit) {
    // The two ends cannot sit in the middle of a window, so they take the first and last one. With
    // n = 10, hit 5 gives level 4 ({4, 5, 6}) and hit 9 gives level 7 ({7, 8, 9}).
    if (hit == 0) {
        return 0;
    }
    if (hit == n - 1) {
        return n - 3;
    }
    return hit - 1;
}

// The order of the ids counts: adding, removing or reordering a unit gives another key, so a level
// learned for the old list is not applied to positions in the new one.
std::string CsConfProvider::LevelKeyOf(const std::vector<std::string>& unitIds) {
    std::string joined;
    for (std::size_t i = 0; i < unitIds.size(); ++i) {
        if (i > 0) {
            joined += ',';
        }
        joined += unitIds[i];
    }
    return Md5UpperHex(joined);
}

int CsConfProvider::StoredLevel(std::string_view levelKey, int n) {
    int level = AdPrefs::GetCsLevel(levelKey);
    // Only 0 to n - 3 name a window; anything else (an edited store) falls back to the default one.
    if (level < -1 || level > n - 3) {
        L::E("Stored cs level " + std::to_string(level) + " is out of range for " + std::to_string(n) + " units");
        return -1;
    }
    return level;
}

namespace {

std::vector<std::string> IdsOf(const std::vector<AdParameterPtr>& units) {
    std::vector<std::string> ids;
    for (const auto& unit : units) {
        ids.push_back(unit->SdkUnitId());
    }
    return ids;
}

// Compares pointers, not unit ids, so two parameters with the same id count as different units
// here.
bool Contains(const std::vector<AdParameterPtr>& units, const AdParameterPtr& unit) {
    return std::find(units.begin(), units.end(), unit) != units.end();
}

// With duplicate ids the first position wins.
int PositionOf(const std::vector<std::string>& ids, const std::string& id) {
    auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

} // namespace

CsConfProvider::Conf CsConfProvider::GenerateCsConf(const std::shared_ptr<RequestParameter>& reqParam,
                                                    const std::vector<AdParameterPtr>& units, Core::Platform network) {
    Conf conf;
    conf.CsPlatform = network;
    conf.ReqParam = reqParam;
    for (const auto& unit : units) {
        if (unit && unit->Platform() == network) {
            conf.OriginCsPlatformRequests.push_back(unit);
        }
    }
    const int n = static_cast<int>(conf.OriginCsPlatformRequests.size());
    conf.OriginCsPlatformUnits = IdsOf(conf.OriginCsPlatformRequests);
    conf.LevelKey = LevelKeyOf(conf.OriginCsPlatformUnits);

    // Three or fewer units leave nothing to choose: all are asked, both selections are the full
    // list, and Level stays -1 without reading the store. The updaters apply the same limit and
    // ignore results for such groups.
    if (n < 4) {
        conf.SelectedRequests = units;
        conf.NormalSelectCsPlatformRequests = conf.OriginCsPlatformRequests;
        conf.OptimizedSelectCsPlatformRequests = conf.OriginCsPlatformRequests;
        conf.NormalSelectCsPlatformUnits = conf.OriginCsPlatformUnits;
        conf.OptimizedSelectCsPlatformUnits = conf.OriginCsPlatformUnits;
        for (int i = 0; i < n; ++i) {
            conf._normalLevelIndexes.push_back(i);
        }
        conf._optimizedLevelIndexes = conf._normalLevelIndexes;
        return conf;
    }

    const int level = StoredLevel(conf.LevelKey, n);
    conf.Level = level;
    const std::vector<int> window = GetLevelIndexes(level, n);
    conf._normalLevelIndexes = window;
    for (int position : window) {
        conf.NormalSelectCsPlatformRequests.push_back(
            conf.OriginCsPlatformRequests[static_cast<std::size_t>(position)]);
    }
    std::vector<AdParameterPtr> optimized = conf.NormalSelectCsPlatformRequests;

    const auto& services = LogicServices::Get();
    const bool v11 = reqParam && reqParam->Controller.concurrent == static_cast<std::int32_t>(ConcurrentMode::CsV11);
    const int l1Cached = reqParam ? hooks::Call(services.L1CachedCount, reqParam->Style) : 0;
    // Only a learned level qualifies, because the code below needs a contiguous window; the
    // default window (-1) has gaps. An unfilled L1CachedCount seam answers 0, which also leaves
    // the normal window in place.
    if (v11 && level >= 0 && network == Core::Platform::Admob && l1Cached > 0) {
        std::vector<std::string> cached;
        cached = hooks::Call(services.CachedUnitIds, reqParam->Style, Core::Platform::Admob);
        std::vector<AdParameterPtr> candidates;
        // Collects the units from the top of the list to the end of the window that are not
        // already cached, so a cached unit's slot can go to one above the window.
        for (int i = 0; i <= window[2]; ++i) {
            const auto& unit = conf.OriginCsPlatformRequests[static_cast<std::size_t>(i)];
            if (std::find(cached.begin(), cached.end(), unit->SdkUnitId()) == cached.end()) {
                candidates.push_back(unit);
            }
        }
        // Takes the three lowest candidates. With window {4, 5, 6} and unit 5 cached, the
        // candidates are 0, 1, 2, 3, 4, 6 and the choice becomes {3, 4, 6}.
        if (candidates.size() > 2) {
            optimized.assign(candidates.end() - 3, candidates.end());
        } else {
            // With fewer than three candidates, cached units of the window fill the gap. For
            // window {1, 2, 3} with 2 and 3 cached, candidates 0 and 1 are joined by 2.
            for (const auto& unit : conf.NormalSelectCsPlatformRequests) {
                if (candidates.size() >= 3) {
                    break;
                }
                if (!Contains(candidates, unit)) {
                    candidates.push_back(unit);
                }
            }
            // The fill-ins were appended at the end, so the order by AdStep has to be restored;
            // the updaters read meaning into the position within the selection.
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const AdParameterPtr& a, const AdParameterPtr& b) { return a->AdStep < b->AdStep; });
            optimized = std::move(candidates);
        }
        // The comparison covers order as well as content. If no cached unit lies in the window,
        // both lists are equal and the normal updater is used.
        conf.ChosenCsV11OptimizeStrategy = optimized != conf.NormalSelectCsPlatformRequests;
    }
    conf.OptimizedSelectCsPlatformRequests = optimized;
    conf.NormalSelectCsPlatformUnits = IdsOf(conf.NormalSelectCsPlatformRequests);
    conf.OptimizedSelectCsPlatformUnits = IdsOf(optimized);
    for (const auto& unit : optimized) {
        conf._optimizedLevelIndexes.push_back(PositionOf(conf.OriginCsPlatformUnits, unit->SdkUnitId()));
    }
    // Walks the input list so that its order is kept. Units of other networks all pass; those of
    // this network pass only when chosen.
    for (const auto& unit : units) {
        if (unit && (unit->Platform() != network || Contains(optimized, unit))) {
            conf.SelectedRequests.push_back(unit);
        }
    }
    return conf;
}

// Level updaters ------------------------------------------------------------------------------------

AbsCsLevelUpdateCore::AbsCsLevelUpdateCore(CsConfProvider::Conf conf)
    : _conf(std::move(conf)), _levelKey(_conf.LevelKey), OldLevel(_conf.Level),
      _originCsPlatformUnits(_conf.OriginCsPlatformUnits),
      OriginCsPlatformCount(static_cast<int>(_conf.OriginCsPlatformUnits.size())),
      FinalSelectedCsPlatformUnits(_conf.OptimizedSelectCsPlatformUnits) {}

std::unique_ptr<ICsLevelUpdateCore> AbsCsLevelUpdateCore::Create(const CsConfProvider::Conf& conf) {
    if (conf.ChosenCsV11OptimizeStrategy) {
        return std::make_unique<OptimizedCsLevelUpdateCore>(conf);
    }
    return std::make_unique<CsLevelUpdateCore>(conf);
}

void AbsCsLevelUpdateCore::TryChangeCsLevel(std::string_view levelKey, int oldLevel, CsPreferFlag flag,
                                            int proposedLevel) {
    // The token ties the preference to the level it was seen at, such as "4_PreferUpgrade", so one
    // recorded at another level cannot confirm this one.
    std::string token = std::to_string(oldLevel) + "_" + ToString(flag);
    if (AdPrefs::GetCsPreferFlagWithLevel(levelKey) == token) {
        // Clearing the token makes the next move need two fresh agreeing decisions. When the
        // proposal equals the old level, as at the ends of the range, nothing is written and the
        // token stays.
        if (proposedLevel != oldLevel) {
            AdPrefs::UpdateCsLevel(levelKey, proposedLevel);
            AdPrefs::UpdateCsPreferFlagWithLevel(levelKey, "");
        }
        return;
    }
    AdPrefs::UpdateCsPreferFlagWithLevel(levelKey, token);
}

int AbsCsLevelUpdateCore::OriginPosition(const std::string& unitId) const {
    return PositionOf(_originCsPlatformUnits, unitId);
}

bool AbsCsLevelUpdateCore::IsCsUnit(const std::shared_ptr<AdParameter>& adParam) const {
    return adParam && adParam->Platform() == _conf.CsPlatform;
}

// One state per selected unit, in selection order; the base constructor has already filled
// FinalSelectedCsPlatformUnits when its size is read.
CsLevelUpdateCore::CsLevelUpdateCore(CsConfProvider::Conf conf)
    : AbsCsLevelUpdateCore(std::move(conf)), _csAdLoadState(FinalSelectedCsPlatformUnits.size(), AdLoadState::Loading) {
}

void CsLevelUpdateCore::NotifyAdLoadSuccess(const AdPtr& ad) {
    if (ad) {
        Mark(ad->AdParam(), AdLoadState::LoadSuccess);
    }
}

void CsLevelUpdateCore::NotifyAdLoadFailure(const std::shared_ptr<RequestParameter>&,
                                            const std::shared_ptr<AdParameter>& adParam, const ErrorPtr&) {
    Mark(adParam, AdLoadState::LoadFailure);
}

void CsLevelUpdateCore::Mark(const std::shared_ptr<AdParameter>& adParam, AdLoadState state) {
    if (!IsCsUnit(adParam) || OriginCsPlatformCount <= 3) {
        return;
    }
    int position = PositionOf(FinalSelectedCsPlatformUnits, adParam->SdkUnitId());
    if (position < 0) {
        return;
    }
    _csAdLoadState[static_cast<std::size_t>(position)] = state;
    TryUpdateUserLevel();
}

void CsLevelUpdateCore::TryUpdateUserLevel() {
    if (_isTryUpdateUserLevelCalled || _csAdLoadState.size() < 2) {
        return;
    }
    CsPreferFlag flag;
    std::size_t finalIndex;
    // A success at position 0 decides at once, whatever the others do. A success at position 1
    // waits until position 0 has failed, since position 0 may still load.
    if (_csAdLoadState[0] == AdLoadState::LoadSuccess) {
        flag = CsPreferFlag::PreferUpgrade;
        finalIndex = 0;
    } else if (_csAdLoadState[0] == AdLoadState::LoadFailure && _csAdLoadState[1] == AdLoadState::LoadSuccess) {
        flag = CsPreferFlag::PreferMiddleMapping;
        finalIndex = 1;
    } else if (_csAdLoadState[0] == AdLoadState::LoadFailure && _csAdLoadState[1] == AdLoadState::LoadFailure) {
        // Two failures point at the third unit without waiting for its result. At level 4 of 10
        // units that is position 6, which proposes level 5.
        flag = CsPreferFlag::PreferDowngrade;
        finalIndex = 2;
    } else {
        return;
    }
    _isTryUpdateUserLevelCalled = true;
    if (finalIndex >= FinalSelectedCsPlatformUnits.size()) {
        return;
    }
    int hit = OriginPosition(FinalSelectedCsPlatformUnits[finalIndex]);
    int proposed = CsConfProvider::GenerateNewLevel(OriginCsPlatformCount, hit);
    L::D(std::string(LOGTag) + " " + ToString(flag) + " old level " + std::to_string(OldLevel) + " new level " +
         std::to_string(proposed));
    TryChangeCsLevel(_levelKey, OldLevel, flag, proposed);
}

OptimizedCsLevelDecisionMaker::OptimizedCsLevelDecisionMaker(std::vector<std::string> originUnits,
                                                             const std::vector<std::string>& normalUnits,
                                                             const std::vector<std::string>& optimizedUnits)
    : _originCsPlatformUnits(std::move(originUnits)) {
    // Reads the member because the parameter has been moved from.
    if (_originCsPlatformUnits.size() <= 3 || normalUnits.empty()) {
        return;
    }
    // Upgrade units are the leading optimised ones at or above the top of the normal window. For
    // normal {4, 5, 6} and optimised {3, 4, 6} they are 3 and 4.
    const int top = PositionOf(_originCsPlatformUnits, normalUnits[0]);
    for (const auto& unit : optimizedUnits) {
        if (PositionOf(_originCsPlatformUnits, unit) > top) {
            break;
        }
        DetermineUpgradeUnits.push_back(unit);
    }
    // Downgrade units are the optimised ones among the first two of the normal window, here just
    // 4. If 4 and 5 were both cached, none would be left and the group could not vote for a
    // downgrade.
    for (const auto& unit : optimizedUnits) {
        for (std::size_t i = 0; i < normalUnits.size() && i < 2; ++i) {
            if (normalUnits[i] == unit) {
                DetermineDowngradeUnits.push_back(unit);
                break;
            }
        }
    }
    CanDowngrade = !DetermineDowngradeUnits.empty();
}

OptimizedCsLevelUpdateCore::OptimizedCsLevelUpdateCore(CsConfProvider::Conf conf)
    : AbsCsLevelUpdateCore(std::move(conf)) {
    OptimizedCsLevelDecisionMaker maker(_originCsPlatformUnits, _conf.NormalSelectCsPlatformUnits,
                                        FinalSelectedCsPlatformUnits);
    _determineUpgradeUnits = maker.DetermineUpgradeUnits;
    _determineDowngradeUnits = maker.DetermineDowngradeUnits;
    _canDowngrade = maker.CanDowngrade;
}

void OptimizedCsLevelUpdateCore::NotifyAdLoadSuccess(const AdPtr& ad) {
    if (!ad || !IsCsUnit(ad->AdParam()) || OriginCsPlatformCount < 4 || _isTryUpdateUserLevelCalled) {
        return;
    }
    // One success among the upgrade units is enough; a success of another unit decides nothing.
    const std::string& id = ad->AdParam()->SdkUnitId();
    if (std::find(_determineUpgradeUnits.begin(), _determineUpgradeUnits.end(), id) == _determineUpgradeUnits.end()) {
        return;
    }
    _isTryUpdateUserLevelCalled = true;
    TryChangeCsLevel(_levelKey, OldLevel, CsPreferFlag::PreferUpgrade, std::max(0, OldLevel - 1));
}

void OptimizedCsLevelUpdateCore::NotifyAdLoadFailure(const std::shared_ptr<RequestParameter>&,
                                                     const std::shared_ptr<AdParameter>& adParam, const ErrorPtr&) {
    if (!IsCsUnit(adParam) || OriginCsPlatformCount < 4 || _isTryUpdateUserLevelCalled || !_canDowngrade) {
        return;
    }
    auto found = std::find(_determineDowngradeUnits.begin(), _determineDowngradeUnits.end(), adParam->SdkUnitId());
    if (found == _determineDowngradeUnits.end()) {
        return;
    }
    // Each failure removes its unit, and the downgrade is decided only once the list is empty. A
    // unit that loads is never removed, so it blocks the downgrade.
    _determineDowngradeUnits.erase(found);
    if (!_determineDowngradeUnits.empty()) {
        return;
    }
    _isTryUpdateUserLevelCalled = true;
    // The last level is n - 3, so with 10 units level 7 proposes 7 again and the stored level does
    // not move.
    TryChangeCsLevel(_levelKey, OldLevel, CsPreferFlag::PreferDowngrade,
                     std::min(OldLevel + 1, OriginCsPlatformCount - 3));
}

} // namespace OrvanMediation
