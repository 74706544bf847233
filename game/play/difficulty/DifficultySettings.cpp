/*
 * Turns two JSON pieces of the settings into typed tables. Each FromJson passes its members
 * through Member, which reads them with Ints for plain number lists or Configs for per-level
 * records. A failure at any depth rejects the whole piece, while an absent or null member merely
 * leaves its table missing, so an empty object is a valid piece with no tables.
 */
#include "game/play/difficulty/DifficultySettings.h"

#include "engine/core/Console.h"

#include <limits>
#include <string>
#include <string_view>

namespace game::play {

namespace {

/// A 32-bit integer JSON number, else nothing.
std::optional<std::int32_t> Int32(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(v);
        }
    } else if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return static_cast<std::int32_t>(v);
        }
    }
    return std::nullopt;
}

// All or nothing, because positions carry meaning: skipping the bad item of [5, "x", 7] would move
// 7 to another bracket. An empty array is valid and gives an empty list, which is not the same as
// a missing one.
std::optional<std::vector<std::int32_t>> Ints(const nlohmann::json& value) {
    if (!value.is_array()) {
        return std::nullopt;
    }
    std::vector<std::int32_t> out;
    out.reserve(value.size());
    for (const auto& item : value) {
        auto v = Int32(item);
        if (!v) {
            return std::nullopt;
        }
        out.push_back(*v);
    }
    return out;
}

/// An array of {"bullets": [...]} records.
template <typename Config>
std::optional<std::vector<Config>> Configs(const nlohmann::json& value) {
    if (!value.is_array()) {
        return std::nullopt;
    }
    std::vector<Config> out;
    out.reserve(value.size());
    for (const auto& item : value) {
        // The key must be known to exist before the lookup below, as operator[] on a const JSON
        // object may not be used with an absent key.
        if (!item.is_object() || !item.contains("bullets")) {
            return std::nullopt;
        }
        // A null here fails, unlike a null table in Member. An empty array passes, so users of the
        // record must expect a level without counts.
        auto bullets = Ints(item["bullets"]);
        if (!bullets) {
            return std::nullopt;
        }
        // Records are appended in file order and none is skipped, so an index in the result equals
        // the index in the JSON array.
        out.push_back(Config{std::move(*bullets)});
    }
    return out;
}

/// Reads one optional member: absent or null leaves it missing, a malformed one fails the piece.
template <typename T, typename Read>
bool Member(const nlohmann::json& piece, std::string_view name, std::optional<T>& field, Read read,
            std::string_view pieceName) {
    // True means that reading may go on, not that the field was filled.
    const auto found = piece.find(std::string(name));
    if (found == piece.end() || found->is_null()) {
        return true;
    }
    field = read(*found);
    if (!field) {
        engine::Console::LogError(std::string(pieceName) + ": " + std::string(name) + " rejected");
        return false;
    }
    return true;
}

} // namespace

std::optional<DDAConfig10Settings> DDAConfig10Settings::FromJson(const nlohmann::json& piece) {
    if (!piece.is_object()) {
        return std::nullopt;
    }
    constexpr std::string_view name = "ddaConfig10Settings";
    DDAConfig10Settings s;
    // The chain stops at the first malformed member, so one error at most is logged per piece and
    // the partly filled settings are dropped.
    const bool ok = Member(piece, "abilityScore_200", s.abilityScore_200, Ints, name) &&
                    Member(piece, "abilityScore_500", s.abilityScore_500, Ints, name) &&
                    Member(piece, "abilityScore_1000", s.abilityScore_1000, Ints, name) &&
                    Member(piece, "abilityScore_10000", s.abilityScore_10000, Ints, name) &&
                    Member(piece, "ddaCongfigListA", s.ddaCongfigListA, Configs<DDALevelConfig>, name) &&
                    Member(piece, "ddaCongfigListB", s.ddaCongfigListB, Configs<DDALevelConfig>, name) &&
                    Member(piece, "ddaCongfigList_10000", s.ddaCongfigList_10000, Configs<DDALevelConfig>, name);
    return ok ? std::optional<DDAConfig10Settings>(std::move(s)) : std::nullopt;
}

// Follows the same rules as the bullet-count piece: missing tables are accepted, and one malformed
// table rejects them all.
std::optional<AbilityEvaluation10Settings> AbilityEvaluation10Settings::FromJson(const nlohmann::json& piece) {
    if (!piece.is_object()) {
        return std::nullopt;
    }
    constexpr std::string_view name = "abilityEvaluation10Settings";
    AbilityEvaluation10Settings s;
    const bool ok = Member(piece, "score", s.score, Ints, name) &&
                    Member(piece, "abilityConfig_50", s.abilityConfig_50, Configs<AbilityLevelConfig>, name) &&
                    Member(piece, "abilityConfig_250", s.abilityConfig_250, Configs<AbilityLevelConfig>, name) &&
                    Member(piece, "abilityConfig_550", s.abilityConfig_550, Configs<AbilityLevelConfig>, name) &&
                    Member(piece, "abilityConfig_1050", s.abilityConfig_1050, Configs<AbilityLevelConfig>, name);
    return ok ? std::optional<AbilityEvaluation10Settings>(std::move(s)) : std::nullopt;
}

} // namespace game::play
