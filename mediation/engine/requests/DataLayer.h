#pragma once

#include "engine/core/Task.h"
#include "mediation/engine/core/MediationTypes.h"
#include "mediation/engine/requests/AdFillRecord.h"

#include <optional>

namespace OrvanMediation {

/// Saves fills and computes the dynamic floor. Main thread.
class DataLayer {
public:
    static DataLayer& GetInstance();
    /// Fire and forget; nothing for no record.
    void SaveAdFillRecord(std::optional<AdFillRecord> record);
    /// The highest of the last 20 fills of the format scaled by the remote rate (0.9 when none or not
    /// above 0); the highest unchanged when it is not above 0.
    engine::Task<double> FindHighestValueAdFillRecordFromRecent20Async(ADStyle adStyle);
};

} // namespace OrvanMediation
