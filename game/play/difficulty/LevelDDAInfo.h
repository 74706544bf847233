#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace game::play {

/// The bullet count first chosen for each level, kept in the JSON archive "dda_info_1":
/// {"data":[{"level":N,"bullets":N}]}, entries in the order levels were first started.
struct LevelDDAInfo {
    static constexpr std::string_view ArchiveName = "dda_info_1";

    struct BulletsInfo {
        std::int32_t level = 0; ///< 0-based catalogue index after the level-order remap
        std::int32_t bullets = 0;
        bool operator==(const BulletsInfo&) const = default;
    };

    std::vector<BulletsInfo> data;
};

// Written with ordered members ("level" before "bullets", as declared); a member missing on
// reading keeps its default, one of the wrong type fails the whole record.
inline void to_json(nlohmann::ordered_json& j, const LevelDDAInfo::BulletsInfo& info) {
    j = nlohmann::ordered_json{{"level", info.level}, {"bullets", info.bullets}};
}
inline void from_json(const nlohmann::ordered_json& j, LevelDDAInfo::BulletsInfo& info) {
    info = LevelDDAInfo::BulletsInfo{j.value("level", std::int32_t{0}), j.value("bullets", std::int32_t{0})};
}
inline void to_json(nlohmann::ordered_json& j, const LevelDDAInfo& record) {
    j = nlohmann::ordered_json::object();
    j["data"] = record.data;
}
inline void from_json(const nlohmann::ordered_json& j, LevelDDAInfo& record) {
    record.data = j.contains("data") ? j.at("data").get<std::vector<LevelDDAInfo::BulletsInfo>>()
                                     : std::vector<LevelDDAInfo::BulletsInfo>{};
}

} // namespace game::play
