#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace game::play {

/// One level's bullet counts, one per ability bracket; the last is the default (group "D").
struct DDALevelConfig {
    std::vector<std::int32_t> bullets;
};

/// The bullet-count tables of the settings asset's `ddaConfig10Settings`. An absent array is a
/// missing table (nullopt).
struct DDAConfig10Settings {
    std::optional<std::vector<std::int32_t>> abilityScore_200;
    std::optional<std::vector<std::int32_t>> abilityScore_500;
    std::optional<std::vector<std::int32_t>> abilityScore_1000;
    std::optional<std::vector<std::int32_t>> abilityScore_10000;
    std::optional<std::vector<DDALevelConfig>> ddaCongfigListA;
    std::optional<std::vector<DDALevelConfig>> ddaCongfigListB;
    std::optional<std::vector<DDALevelConfig>> ddaCongfigList_10000;

    /// Nothing when the piece is not an object or one of its arrays is malformed (logged).
    static std::optional<DDAConfig10Settings> FromJson(const nlohmann::json& piece);
};

/// One evaluation level's ascending upper bounds of bullets used, one per bracket.
struct AbilityLevelConfig {
    std::vector<std::int32_t> bullets;
};

/// The ability evaluation's tables of the settings asset's `abilityEvaluation10Settings`.
struct AbilityEvaluation10Settings {
    std::optional<std::vector<std::int32_t>> score;
    std::optional<std::vector<AbilityLevelConfig>> abilityConfig_50;
    std::optional<std::vector<AbilityLevelConfig>> abilityConfig_250;
    std::optional<std::vector<AbilityLevelConfig>> abilityConfig_550;
    std::optional<std::vector<AbilityLevelConfig>> abilityConfig_1050;

    static std::optional<AbilityEvaluation10Settings> FromJson(const nlohmann::json& piece);
};

} // namespace game::play
