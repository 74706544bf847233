/*
 * Reads the settings asset from JSON text into one GameSettings value, piece by piece. Load
 * fetches the text, Parse turns it into a JSON tree and FromJson walks the top-level keys. The
 * small Read functions build one record or piece and report bad data by throwing; ReadPiece and
 * ReadTopLevel catch that at the piece's edge, log it and leave the piece missing or at its
 * default. One badly formed piece therefore costs only itself. Some pieces are kept as raw JSON
 * for a later reader.
 */
#include "game/foundation/settings/GameSettings.h"

#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "game/foundation/settings/SettingsJson.h"

#include <string>

namespace game {

namespace {

using detail::Json;
using namespace detail;

// Fills the part that static and dynamic bubbles share, so a key added here reaches both. The
// keys, "explose" spelling included, must match the asset.
void ReadBubbleBase(const Json& j, Bubble& b) {
    b.bubble = ReadBubbleColor(j, "bubble");
    b.explosePrefab = ReadName(j, "explosePrefab");
    b.exploseAudio = ReadName(j, "exploseAudio");
    b.skillPrefab = ReadName(j, "skillPrefab");
    b.killPrefab = ReadName(j, "killPrefab");
}

StaticBubble ReadStaticBubble(const Json& j) {
    StaticBubble b;
    ReadBubbleBase(j, b);
    b.effectPrefab = ReadName(j, "effectPrefab");
    b.sprite = ReadName(j, "sprite");
    b.color = ReadColor(j, "color");
    return b;
}

DynamicBubble ReadDynamicBubble(const Json& j) {
    DynamicBubble b;
    ReadBubbleBase(j, b);
    b.prefab = ReadName(j, "prefab");
    return b;
}

// Does not go through ReadBubbleBase: this record takes two colours and a picture, and none of the
// effect names.
TaichiBubble ReadTaichiBubble(const Json& j) {
    TaichiBubble b;
    b.bubble = ReadBubbleColor(j, "bubble");
    b.composeBubble = ReadBubbleColor(j, "composeBubble");
    b.sprite = ReadName(j, "sprite");
    return b;
}

StaticBubbleSettings ReadStaticBubbleSettings(const Json& j) {
    return {ReadRecords(j, "staticBubbles", ReadStaticBubble)};
}

DynamicBubbleSettings ReadDynamicBubbleSettings(const Json& j) {
    return {ReadRecords(j, "dynamicBubbles", ReadDynamicBubble)};
}

TaichiBubbleSettings ReadTaichiBubbleSettings(const Json& j) {
    // Braces fill by position and evaluate left to right, so a bad erase prefab is reported before
    // a bad list.
    return {ReadName(j, "taichiErasePrefab"), ReadRecords(j, "taichiBubbles", ReadTaichiBubble)};
}

AttachmentSettings ReadAttachmentSettings(const Json& j) {
    return {ReadRecords(j, "attachments", [](const Json& e) {
        AttachObject a;
        a.attachment = ReadAttachment(e, "attachment");
        a.prefab = ReadName(e, "prefab");
        a.explosePrefab = ReadName(e, "explosePrefab");
        a.skillPrefab = ReadName(e, "skillPrefab");
        a.exploseAudio = ReadName(e, "exploseAudio");
        return a;
    })};
}

TreasureSettings ReadTreasureSettings(const Json& j) {
    return {ReadName(j, "treasurePrefab"), ReadRecords(j, "treasures", [](const Json& e) {
                return TreasureObject{ReadTreasure(e, "treasure"), ReadName(e, "sprite"), ReadName(e, "spritebg")};
            })};
}

DecoratorSettings ReadDecoratorSettings(const Json& j) {
    return {ReadRecords(j, "decorators", [](const Json& e) {
        return DecoratorObject{ReadDecorator(e, "type"), ReadName(e, "prefab"), ReadName(e, "activeEffect"),
                               ReadName(e, "skillPrefab")};
    })};
}

SpecialElementSettings ReadSpecialElementSettings(const Json& j) {
    // The order must follow SpecialElementSettings exactly; all six members have one type, so the
    // compiler would not notice a swap.
    return {ReadName(j, "dragonEggPrefab"), ReadName(j, "dragonBossPrefab"),       ReadName(j, "bossGhostPrefab"),
            ReadName(j, "missilePrefab"),   ReadName(j, "missileExplosionPrefab"), ReadName(j, "siloExplosionPrefab")};
}

PropSettings ReadPropSettings(const Json& j) {
    return {ReadName(j, "selection"), ReadName(j, "clickEffect"), ReadRecords(j, "props", [](const Json& e) {
                return PropConfig{ReadProp(e, "type"), ReadNames(e, "entryAnimations"), ReadName(e, "loop"),
                                  ReadName(e, "ready"), ReadName(e, "explosion")};
            })};
}

ShakeConfig ReadShakeConfig(const Json& j) {
    ShakeConfig c;
    c.strength = ReadVector3(j, "strength");
    // The member's current value goes in as the fallback, so an asset without vibrato keeps
    // ShakeConfig's own default; randomness works the same way.
    c.vibrato = ReadInt(j, "vibrato", c.vibrato);
    c.duration = ReadFloat(j, "duration");
    c.randomness = ReadFloat(j, "randomness", c.randomness);
    c.fadeOut = ReadBool(j, "fadeOut");
    c.shakeEase = ReadEase(j, "shakeEase");
    return c;
}

ShakeSettings ReadShakeSettings(const Json& j) {
    // The index is the level, so an empty entry keeps its place instead of being skipped.
    ShakeSettings settings;
    const Json* list = Member(j, "shakeConfigs");
    if (list == nullptr) {
        return settings;
    }
    if (!list->is_array()) {
        Reject("shakeConfigs", "expected a list");
    }
    // Engaged before the loop, so [] gives an empty list, while an absent key has already returned
    // above with no list at all.
    settings.shakeConfigs.emplace();
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        if (entry.is_null()) {
            // For [a, null, b] this puts a default entry at index 1 and leaves b at index 2.
            settings.shakeConfigs->emplace_back();
            continue;
        }
        const std::string where = "shakeConfigs[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            Reject(where, "expected an object");
        }
        // Field errors are raised again with the entry's position, so the log names the entry,
        // such as shakeConfigs[2], and not just the field.
        try {
            settings.shakeConfigs->emplace_back(ReadShakeConfig(entry));
        } catch (const SettingsFormatError& error) {
            Reject(where, error.what());
        }
    }
    return settings;
}

ExtrusionSettings ReadExtrusionSettings(const Json& j) {
    return {ReadRecords(j, "extrusionConditions", [](const Json& e) {
        ExtrusionCondition c;
        c.layer = ReadInt(e, "layer");
        c.distance = ReadFloat(e, "distance");
        c.startDelay = ReadFloat(e, "startDelay");
        c.outDuration = ReadFloat(e, "outDuration");
        c.outEase = ReadEase(e, "outEase");
        c.inDuration = ReadFloat(e, "inDuration");
        c.inEase = ReadEase(e, "inEase");
        return c;
    })};
}

// Takes the owner and the key instead of the object itself, so it can handle an absent condition
// and name the right one in errors: condition and conditionSpecial have the same fields.
StartAnimationCondition ReadStartAnimationCondition(const Json& owner, std::string_view key) {
    StartAnimationCondition c;
    const Json* j = Member(owner, key);
    if (j == nullptr) {
        // Here the scales, times and delay are all 0 and both eases are unset.
        return c;
    }
    try {
        c.size1 = ReadFloat(*j, "size1");
        c.size2 = ReadFloat(*j, "size2");
        c.time1 = ReadFloat(*j, "time1");
        c.outEase = ReadEase(*j, "outEase");
        c.size3 = ReadFloat(*j, "size3");
        c.time2 = ReadFloat(*j, "time2");
        c.inEase = ReadEase(*j, "inEase");
        c.delay = ReadFloat(*j, "delay");
    } catch (const SettingsFormatError& error) {
        Reject(key, error.what());
    }
    return c;
}

StartAnimationSetting ReadStartAnimationSetting(const Json& j) {
    return {ReadFloat(j, "delay"), ReadStartAnimationCondition(j, "condition"),
            ReadStartAnimationCondition(j, "conditionSpecial")};
}

KillSetting ReadKillSetting(const Json& j) {
    // KillSetting declares its nine members of one type in this same order; change both together,
    // as a swap would still compile.
    return {ReadName(j, "BGFXPrefab"),        ReadName(j, "QiuFXLoopPrefab"),   ReadName(j, "QiuFXTrailPrefab"),
            ReadName(j, "CommonSend1Prefab"), ReadName(j, "CommonSend2Prefab"), ReadName(j, "QiuFXBoomPrefab"),
            ReadName(j, "UIFXPrefab"),        ReadName(j, "QiuFXLinePrefab"),   ReadName(j, "QiuFXLightPrefab")};
}

// Assigning by name keeps the two lists and three single pictures independent of the member order
// in BubbleSpriteSettings.
BubbleSpriteSettings ReadBubbleSpriteSettings(const Json& j) {
    BubbleSpriteSettings s;
    s.bubbles = ReadRecords(j, "bubbles", [](const Json& e) {
        return BubbleSprite{ReadBubbleColor(e, "color"), ReadName(e, "sprite")};
    });
    s.attachs = ReadRecords(j, "attachs", [](const Json& e) {
        return AttachSprite{ReadAttachment(e, "attachment"), ReadName(e, "sprite")};
    });
    s.firePower = ReadName(j, "firePower");
    s.taiji = ReadName(j, "taiji");
    s.kill = ReadName(j, "kill");
    return s;
}

LevelHardSettings ReadLevelHardSettings(const Json& j) { return {ReadInts(j, "levelIds")}; }

// A line holds the asset key, then for example "killSetting rejected (expected an object)".
void LogRejected(std::string_view piece, std::string_view what) {
    engine::Console::LogError(std::string(GameSettings::AssetKey) + ": " + std::string(piece) + " rejected (" +
                              std::string(what) + ")");
}

/// Reads one piece of the asset: missing when absent or null, and when it does not read.
template <typename T, typename Read>
void ReadPiece(const Json& asset, const char* key, std::optional<T>& out, Read read) {
    // Absent and null count as the same thing and leave no log line; any other value that is not
    // an object is logged. In each case out stays untouched.
    auto it = asset.find(key);
    if (it == asset.end() || it->is_null()) {
        return;
    }
    if (!it->is_object()) {
        LogRejected(key, "expected an object");
        return;
    }
    try {
        // Assigned only after read has returned in full, so a throw halfway leaves out as it was.
        out = read(*it);
    } catch (const SettingsFormatError& error) {
        LogRejected(key, error.what());
    } catch (const nlohmann::json::exception& error) {
        // The JSON library throws its own exceptions when a value has an unexpected type; they are
        // treated like a format error so that they do not escape and end the whole load.
        LogRejected(key, error.what());
    }
}

// Copies the value whatever its type; checking is left to whoever reads it, as
// AttackWeightSettings::FromJson does. An absent key becomes JSON null and then looks the same as
// an explicit null.
void KeepRaw(const Json& asset, const char* key, Json& out) {
    auto it = asset.find(key);
    out = it == asset.end() ? Json() : *it;
}

// For single values that sit directly in the asset. The reader gets the whole asset and the key,
// so it decides what an absent key means; a rejected value becomes the type's default, 0 for the
// speeds.
template <typename Read>
auto ReadTopLevel(const Json& asset, const char* key, Read read) {
    try {
        return read(asset, key);
    } catch (const SettingsFormatError& error) {
        LogRejected(key, error.what());
        // Spelled through decltype so that both returns have the same type, which a deduced return
        // type requires.
        return decltype(read(asset, key)){};
    }
}

} // namespace

std::optional<GameSettings> GameSettings::Parse(std::string_view json) {
    // The last argument turns off the parser's exceptions; bad text gives a discarded value, which
    // the next check catches.
    Json asset = Json::parse(json.begin(), json.end(), nullptr, false);
    if (asset.is_discarded()) {
        engine::Console::LogError(std::string(AssetKey) + ": not JSON");
        return std::nullopt;
    }
    return FromJson(asset);
}

// Fails only when the root is not an object. Rejected or missing pieces still give a value, and a
// manager that needs one throws in its own SaveSettings, as DecoratorsManager does.
std::optional<GameSettings> GameSettings::FromJson(const Json& asset) {
    if (!asset.is_object()) {
        engine::Console::LogError(std::string(AssetKey) + ": not an object");
        return std::nullopt;
    }
    GameSettings gs;
    auto number = [](const Json& a, const char* k) { return ReadFloat(a, k); };
    gs.raycastMaxDistance = ReadTopLevel(asset, "raycastMaxDistance", number);
    gs.shootSpeed = ReadTopLevel(asset, "shootSpeed", number);
    gs.rocketSpeed = ReadTopLevel(asset, "rocketSpeed", number);
    gs.bubblePrefab = ReadTopLevel(asset, "bubblePrefab", [](const Json& a, const char* k) { return ReadName(a, k); });
    KeepRaw(asset, "boomSettings", gs.boomSettings);
    // The reads do not depend on one another; their order only sets the order of the log lines.
    ReadPiece(asset, "extrusionSettings", gs.extrusionSettings, ReadExtrusionSettings);
    KeepRaw(asset, "fallingSettings", gs.fallingSettings);
    ReadPiece(asset, "staticBubblesOpt", gs.staticBubblesOpt, ReadStaticBubbleSettings);
    ReadPiece(asset, "dynamicBubbles", gs.dynamicBubbles, ReadDynamicBubbleSettings);
    ReadPiece(asset, "taichiBubblesOpt", gs.taichiBubblesOpt, ReadTaichiBubbleSettings);
    ReadPiece(asset, "attachments", gs.attachments, ReadAttachmentSettings);
    ReadPiece(asset, "treasures", gs.treasures, ReadTreasureSettings);
    ReadPiece(asset, "decorators", gs.decorators, ReadDecoratorSettings);
    ReadPiece(asset, "specialElements", gs.specialElements, ReadSpecialElementSettings);
    ReadPiece(asset, "propSettings", gs.propSettings, ReadPropSettings);
    ReadPiece(asset, "shakeSettings", gs.shakeSettings, ReadShakeSettings);
    ReadPiece(asset, "startAnimationSetting", gs.startAnimationSetting, ReadStartAnimationSetting);
    ReadPiece(asset, "killSetting", gs.killSetting, ReadKillSetting);
    ReadPiece(asset, "bubbleSpriteSettings", gs.bubbleSpriteSettings, ReadBubbleSpriteSettings);
    KeepRaw(asset, "attackWeightSettings", gs.attackWeightSettings);
    KeepRaw(asset, "abilityEvaluation10Settings", gs.abilityEvaluation10Settings);
    KeepRaw(asset, "ddaConfig10Settings", gs.ddaConfig10Settings);
    KeepRaw(asset, "taskConfigSettings", gs.taskConfigSettings);
    ReadPiece(asset, "levelHardSettings", gs.levelHardSettings, ReadLevelHardSettings);
    return gs;
}

// An empty result has three causes, each with its own log line: no resource here, text that is not
// JSON in Parse, and a root that is not an object in FromJson.
std::optional<GameSettings> GameSettings::Load() {
    auto text = engine::Resources::LoadText(AssetKey);
    if (!text) {
        engine::Console::LogError(std::string(AssetKey) + ": no such resource");
        return std::nullopt;
    }
    return Parse(*text);
}

} // namespace game
