/*
 * Turns a loaded ad into a fill-history row, combining its request and ad parameters, and hands it
 * to the data layer.
 */
#include "mediation/engine/requests/AdLifecycle.h"

#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/requests/DataLayer.h"

namespace OrvanMediation::AdLifecycle {

void In::OnAdLoaded(const AdPtr& ad) {
    // An ad lacking either parameter object is skipped without a record, since both are
    // dereferenced below.
    if (!ad || !ad->ReqParam() || !ad->AdParam()) {
        return;
    }
    // Id keeps its 0, as the database assigns it.
    AdFillRecord record;
    record.Key = ad->ReqParam()->RequestKey;
    record.AdStyle = static_cast<std::int32_t>(ad->ReqParam()->Style);
    record.PlacementId = ad->ReqParam()->PlacementId;
    record.Platform = static_cast<std::int32_t>(ad->AdParam()->Platform());
    record.UnitId = ad->AdParam()->SdkUnitId();
    record.Value = ad->GetValue();
    record.Timestamp = Utils::GameTime::GetTimestamps();
    DataLayer::GetInstance().SaveAdFillRecord(std::move(record));
}

} // namespace OrvanMediation::AdLifecycle
