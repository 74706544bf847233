#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

/// The ability evaluation's record of evaluated levels, kept in the JSON archive "ability_info_1"
/// with the field names below.
struct LevelAbilityInfo {
    static constexpr std::string_view ArchiveName = "ability_info_1";

    struct Info {
        std::int32_t level = 0;
        std::int32_t score = 0;
        bool operator==(const Info&) const = default;
    };

    std::vector<Info> data;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LevelAbilityInfo::Info, level, score)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LevelAbilityInfo, data)

} // namespace game
