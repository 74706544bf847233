#pragma once

#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/requests/LoadInterfaces.h"
#include "mediation/engine/requests/Results.h"
#include "runtime/async/OrvanSyncContext.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace OrvanMediation {

/// The winner rule: the valued ad with the highest value (then lower step, earlier creation, earlier
/// place) wins, unless the best unvalued ad (lowest step, earlier creation, earlier place) stands at a
/// strictly lower step. An ad whose value is not a number never wins. Linear in the number of ads.
class AdFinder {
public:
    template <typename T>
    static std::shared_ptr<T> FindBestAd(const std::vector<std::shared_ptr<T>>& ads) {
        std::size_t index = BestIndex(ads);
        return index == npos ? nullptr : ads[index];
    }

    /// The winner among the ads of the successful results, in result order.
    static AdPtr FindBestAd(const std::vector<GroupResult>& results) {
        std::vector<AdPtr> ads;
        for (const GroupResult& result : results) {
            if (result.Ok && result.GetResult()) {
                ads.push_back(result.GetResult());
            }
        }
        return FindBestAd(ads);
    }

    /// The winner among the ready ads that pass the condition (none: all), taken out of the collection.
    /// Main thread.
    template <typename T>
    static std::shared_ptr<T> FindBestAd4Cache(std::vector<std::shared_ptr<T>>& ads,
                                               const std::function<bool(const T&)>& condition = {}) {
        runtime::OrvanSyncContext::CheckOrvanContext();
        std::vector<std::shared_ptr<T>> candidates;
        for (const auto& ad : ads) {
            if (ad && ad->IsReady() && (!condition || condition(*ad))) {
                candidates.push_back(ad);
            }
        }
        std::size_t index = BestIndex(candidates);
        if (index == npos) {
            return nullptr;
        }
        std::shared_ptr<T> winner = candidates[index];
        for (auto it = ads.begin(); it != ads.end(); ++it) {
            if (*it == winner) {
                ads.erase(it);
                break;
            }
        }
        return winner;
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static int StepOf(const IMediationAd& ad) { return ad.AdParam() ? ad.AdParam()->AdStep : 0; }

    template <typename T>
    static std::size_t BestIndex(const std::vector<std::shared_ptr<T>>& ads) {
        std::size_t valued = npos;
        std::size_t unvalued = npos;
        double bestValue = 0;
        for (std::size_t i = 0; i < ads.size(); ++i) {
            const auto& ad = ads[i];
            if (!ad) {
                continue;
            }
            double value = ad->GetValue();
            if (std::isnan(value)) {
                continue;
            }
            int step = StepOf(*ad);
            std::int64_t created = ad->GetCreatedTime();
            if (value > 0) {
                bool better = valued == npos || value > bestValue;
                if (!better && value == bestValue) {
                    int bestStep = StepOf(*ads[valued]);
                    better = step < bestStep || (step == bestStep && created < ads[valued]->GetCreatedTime());
                }
                if (better) {
                    valued = i;
                    bestValue = value;
                }
            } else {
                bool better = unvalued == npos;
                if (!better) {
                    int bestStep = StepOf(*ads[unvalued]);
                    better = step < bestStep || (step == bestStep && created < ads[unvalued]->GetCreatedTime());
                }
                if (better) {
                    unvalued = i;
                }
            }
        }
        if (valued == npos) {
            return unvalued;
        }
        if (unvalued == npos) {
            return valued;
        }
        return StepOf(*ads[unvalued]) < StepOf(*ads[valued]) ? unvalued : valued;
    }
};

} // namespace OrvanMediation
