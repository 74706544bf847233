/*
 * Turns the JSON of level assets into levels and cells, checking the kind and range of the values
 * it reads. FromJson checks the script name first, then reads the entries in order. The helpers
 * pass a path such as levels[3].bubbles[7] down along with the value, so a failure names the exact
 * place. A field of the wrong kind throws and no partial asset is returned; fields with unknown
 * names are ignored.
 */
#include "game/foundation/levels/LevelCatalogueAsset.h"

#include "runtime/archives/ArchiveErrors.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace game {

namespace {

using nlohmann::json;

// Joins path and reason, as in "levels[2].star1: not an integer".
[[noreturn]] void Fail(const std::string& where, std::string_view what) {
    throw runtime::FormatError(where + ": " + std::string(what));
}

// The JSON library keeps parsed non-negative integers as unsigned, and is_number_integer accepts
// both forms. They are checked apart because a huge unsigned value read as int64 could wrap and
// pass the range test. So 2147483648 fails in the unsigned branch, -2147483648 passes in the
// signed one, and 1.0 is refused as a floating-point number.
std::int32_t ToInt32(const json& value, const std::string& where) {
    if (!value.is_number_integer()) {
        Fail(where, "not an integer");
    }
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            Fail(where, "out of the 32-bit range");
        }
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    const auto wide = value.get<std::int64_t>();
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
        Fail(where, "out of the 32-bit range");
    }
    return static_cast<std::int32_t>(wide);
}

// The pointer leads into the given object and lasts as long as it does. A key holding JSON null
// counts as present, so the readers below refuse it instead of keeping the default.
const json* Field(const json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void ReadInt(const json& object, std::string_view key, std::int32_t& out, const std::string& where) {
    if (const json* value = Field(object, key)) {
        out = ToInt32(*value, where + "." + std::string(key));
    }
}

void ReadBool(const json& object, std::string_view key, bool& out, const std::string& where) {
    if (const json* value = Field(object, key)) {
        if (!value->is_boolean()) {
            Fail(where + "." + std::string(key), "not a boolean");
        }
        out = value->get<bool>();
    }
}

const json& RequireObject(const json& value, const std::string& where) {
    if (!value.is_object()) {
        Fail(where, "not an object");
    }
    return value;
}

// Gives nullptr just for an absent key; a present value of another kind throws, so callers need
// only test the pointer.
const json* OptionalArray(const json& object, std::string_view key, const std::string& where) {
    const json* value = Field(object, key);
    if (value != nullptr && !value->is_array()) {
        Fail(where + "." + std::string(key), "not an array");
    }
    return value;
}

// The integer 5 becomes {5, 0, 0, 0, 0}. An array fills BubbleData by position, so the array's
// order and the struct's field order must stay the same.
BubbleData ReadCell(const json& value, const std::string& where) {
    if (value.is_array()) {
        if (value.size() != 5) {
            Fail(where, "a cell array needs five integers");
        }
        return BubbleData{ToInt32(value[0], where + "[0]"), ToInt32(value[1], where + "[1]"),
                          ToInt32(value[2], where + "[2]"), ToInt32(value[3], where + "[3]"),
                          ToInt32(value[4], where + "[4]")};
    }
    return BubbleData{ToInt32(value, where), 0, 0, 0, 0};
}

// A cell's position is its id, so a bad cell has to throw: skipping it would shift the ids of
// those after it.
std::vector<BubbleData> ReadCells(const json& array, const std::string& where) {
    std::vector<BubbleData> cells;
    cells.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        cells.push_back(ReadCell(array[i], where + "[" + std::to_string(i) + "]"));
    }
    return cells;
}

Level ReadLevelAt(const json& value, const std::string& where) {
    const json& object = RequireObject(value, where);
    Level level;
    // Read as a plain integer and checked before the cast. The bound relies on BEAT_BOSS being the
    // highest mode, so a mode added after it is refused until the bound moves. An absent field is
    // taken as mode 0.
    std::int32_t mode = 0;
    ReadInt(object, "levelMode", mode, where);
    if (mode < 0 || mode > static_cast<std::int32_t>(LevelMode::BEAT_BOSS)) {
        Fail(where + ".levelMode", "no such level mode");
    }
    level.levelMode = static_cast<LevelMode>(mode);
    ReadInt(object, "bulletCount", level.bulletCount, where);
    ReadInt(object, "star1", level.star1, where);
    ReadInt(object, "star2", level.star2, where);
    ReadInt(object, "star3", level.star3, where);
    ReadBool(object, "isDifficultLevel", level.isDifficultLevel, where);
    ReadBool(object, "isExHardLevel", level.isExHardLevel, where);
    ReadInt(object, "propsMask", level.propsMask, where);
    // Without this field the cells stay empty, which is the state in which Level::CheckBubbleData
    // loads the part.
    if (const json* bubbles = OptionalArray(object, "bubbles", where)) {
        level.bubbles = ReadCells(*bubbles, where + ".bubbles");
    }
    if (const json* bullets = OptionalArray(object, "bullets", where)) {
        for (std::size_t i = 0; i < bullets->size(); ++i) {
            level.bullets.push_back(ToInt32((*bullets)[i], where + ".bullets[" + std::to_string(i) + "]"));
        }
    }
    ReadInt(object, "newBubble", level.newBubble, where);
    return level;
}

// The object check comes first, so a value of another kind is reported as "not an object" and not
// as a wrong script.
void RequireScript(const json& value, std::string_view script) {
    RequireObject(value, "asset");
    if (!LevelJson::IsScript(value, script)) {
        Fail("asset.script", "not " + std::string(script));
    }
}

} // namespace

namespace LevelJson {

Level ReadLevel(const json& value) { return ReadLevelAt(value, "level"); }

std::vector<BubbleData> ReadBubbles(const json& value) {
    if (!value.is_array()) {
        Fail("bubbles", "not an array");
    }
    return ReadCells(value, "bubbles");
}

// Answers false instead of throwing, so it can probe a resource of unknown class. The is_string
// test must come before get_ref, which throws on another kind.
bool IsScript(const json& value, std::string_view script) {
    if (!value.is_object()) {
        return false;
    }
    const json* name = Field(value, "script");
    return name != nullptr && name->is_string() && name->get_ref<const std::string&>() == script;
}

} // namespace LevelJson

LevelCatalogueAsset LevelCatalogueAsset::FromJson(const json& value) {
    RequireScript(value, Script);
    LevelCatalogueAsset asset;
    // The whole record is optional, but once present it must be well formed, or the asset fails to
    // load.
    if (const json* version = Field(value, "version")) {
        const json& record = RequireObject(*version, "version");
        ReadInt(record, "version", asset.version.version, "version");
        if (const json* description = Field(record, "description")) {
            if (!description->is_string()) {
                Fail("version.description", "not a string");
            }
            asset.version.description = description->get<std::string>();
        }
    }
    if (const json* levels = OptionalArray(value, "levels", "asset")) {
        asset.levels.reserve(levels->size());
        for (std::size_t i = 0; i < levels->size(); ++i) {
            asset.levels.push_back(ReadLevelAt((*levels)[i], "levels[" + std::to_string(i) + "]"));
        }
    }
    return asset;
}

LevelPartAssets LevelPartAssets::FromJson(const json& value) {
    RequireScript(value, Script);
    LevelPartAssets asset;
    if (const json* levels = OptionalArray(value, "levels", "asset")) {
        asset.levels.reserve(levels->size());
        for (std::size_t i = 0; i < levels->size(); ++i) {
            const std::string where = "levels[" + std::to_string(i) + "]";
            const json& entry = RequireObject((*levels)[i], where);
            LevelPart part;
            if (const json* bubbles = OptionalArray(entry, "bubbles", where)) {
                part.bubbles = ReadCells(*bubbles, where + ".bubbles");
            }
            // An entry without cells is still added, so the parts after it keep their index.
            asset.levels.push_back(std::move(part));
        }
    }
    return asset;
}

} // namespace game
