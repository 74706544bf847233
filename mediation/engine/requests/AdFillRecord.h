#pragma once

#include "runtime/archives/DBConnection.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace OrvanMediation {

/// One loaded ad in the fill history (table "AdFillRecord").
struct AdFillRecord {
    std::int64_t Id = 0; ///< assigned by the database, in insertion order
    std::string Key;     ///< the load's request key
    std::int32_t AdStyle = 0;
    std::string PlacementId;
    std::int32_t Platform = 0;
    std::string UnitId; ///< the configured unit id
    double Value = 0;
    std::int64_t Timestamp = 0; ///< ms since 1970 UTC

    std::string ToString() const;
};

} // namespace OrvanMediation

template <>
struct runtime::TableMapping<OrvanMediation::AdFillRecord> {
    using R = OrvanMediation::AdFillRecord;
    static constexpr std::string_view Name = "AdFillRecord";
    static constexpr auto Columns =
        std::make_tuple(runtime::MapColumn("id", &R::Id, runtime::PrimaryKey | runtime::AutoIncrement),
                        runtime::MapColumn("key", &R::Key), runtime::MapColumn("style", &R::AdStyle),
                        runtime::MapColumn("placement_id", &R::PlacementId),
                        runtime::MapColumn("platform", &R::Platform), runtime::MapColumn("unit_id", &R::UnitId),
                        runtime::MapColumn("value", &R::Value), runtime::MapColumn("timestamp", &R::Timestamp));
};
