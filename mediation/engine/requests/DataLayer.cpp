/*
 * Hands fill records to the database without waiting for the write, and turns the best recent fill
 * into a floor value by scaling it with a remotely configured rate.
 */
#include "mediation/engine/requests/DataLayer.h"

#include "engine/core/ProcessState.h"
#include "mediation/engine/config/ConfigHelpers.h"
#include "mediation/engine/requests/DatabaseHandler.h"

namespace OrvanMediation {

DataLayer& DataLayer::GetInstance() {
    static engine::ProcessState<DataLayer> instance{"OrvanMediation::DataLayer::Instance"};
    return *instance;
}

void DataLayer::SaveAdFillRecord(std::optional<AdFillRecord> record) {
    if (!record) {
        return;
    }
    engine::Forget(DatabaseHandler::GetInstance().InsertAsync(std::move(*record)));
}

engine::Task<double> DataLayer::FindHighestValueAdFillRecordFromRecent20Async(ADStyle adStyle) {
    double highest = co_await DatabaseHandler::GetInstance().FindHighestValueAdFillRecordFromRecentNAsync(adStyle, 20);
    // The database gives -1 when it is unusable and 0 when it has no rows; both go back unscaled,
    // so callers must treat them as no floor.
    if (highest <= 0) {
        co_return highest;
    }
    std::string_view key;
    switch (adStyle) {
    case ADStyle::Banner: key = URemoteConfig::KEY_MAX_DYNAMIC_BIDS_RATE_4_Banner; break;
    case ADStyle::Interstitial: key = URemoteConfig::KEY_MAX_DYNAMIC_BIDS_RATE_4_INTERSTITIAL; break;
    case ADStyle::Reward: key = URemoteConfig::KEY_MAX_DYNAMIC_BIDS_RATE_4_REWARD; break;
    default: co_return highest;
    }
    // A highest fill of 2.0 gives 2.2 with a rate of 1.1, and 1.8 when the rate is missing, not
    // positive or throws on conversion.
    std::optional<ConfigValue> value = URemoteConfig::GetValue(key);
    if (!value) {
        co_return highest * 0.9;
    }
    try {
        double rate = value->DoubleValue();
        co_return rate > 0 ? highest* rate : highest * 0.9;
    } catch (const std::exception&) {
        co_return highest * 0.9;
    }
}

} // namespace OrvanMediation
