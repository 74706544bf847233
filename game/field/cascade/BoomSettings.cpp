/*
 * Turns the JSON piece of the explosion settings into a BoomSettings record. FromJson walks the
 * fields one after another and leaves each value to a small reader that answers nothing when the
 * value does not fit. Bad fields and entries are logged through Reject and passed over, so one
 * mistake does not cost the rest of the piece. Whether enough was read is decided later, in
 * BoomManager::SaveBoomSettings.
 */
#include "game/field/cascade/BoomSettings.h"

#include "engine/core/Console.h"
#include "engine/scene/SceneObject.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace game {
namespace {

using nlohmann::json;

void Reject(std::string_view what) { engine::Console::LogError(std::string("[BoomSettings]:") + std::string(what)); }

// The position in names becomes the enum value, so the list must keep the order of
// ExplosionEffect. Both 2 and "Lightning" give the value 2; 5, −1, 2.0 and "lightning" give
// nothing, as text must match exactly.
std::optional<ExplosionEffect> ReadEffect(const json& value) {
    static constexpr std::array<std::string_view, 5> names{"None", "Nectar", "Lightning", "Mesh", "FirePower"};
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= 0 && number < static_cast<std::int64_t>(names.size())) {
            return static_cast<ExplosionEffect>(number);
        }
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (text == names[i]) {
                return static_cast<ExplosionEffect>(i);
            }
        }
    }
    return std::nullopt;
}

/// A name field: empty when absent or null; nothing when it is not text.
std::optional<std::string> ReadName(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::string();
    }
    if (!it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

// A null clip for an empty name is what lets GetCoidBoomAudio fall back to a default sound when no
// coin sound is set.
engine::AudioClipRef Clip(const std::string& name) {
    return name.empty() ? nullptr : std::make_shared<const engine::AudioClip>(engine::AudioClip{name, 0});
}

/// The list under `key`, or nothing when absent, null or not a list (the last logged).
const json* ReadList(const json& piece, const char* key) {
    auto it = piece.find(key);
    if (it == piece.end() || it->is_null()) {
        return nullptr;
    }
    if (!it->is_array()) {
        Reject(std::string(key) + " is not a list");
        return nullptr;
    }
    return &*it;
}

// All three fields are required, and the two counts must be JSON integers: a maxTurns of 3.0 drops
// the rule, while a delay of 1 or 0.5 is accepted. The counts are read as 64-bit so that the range
// check comes before the narrowing casts.
std::optional<BoomCondition> ReadCondition(const json& entry) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    auto maxTurns = entry.find("maxTurns");
    auto boomRings = entry.find("boomRings");
    auto delay = entry.find("delay");
    if (maxTurns == entry.end() || boomRings == entry.end() || delay == entry.end() || !maxTurns->is_number_integer() ||
        !boomRings->is_number_integer() || !delay->is_number()) {
        return std::nullopt;
    }
    const auto turns = maxTurns->get<std::int64_t>();
    const auto rings = boomRings->get<std::int64_t>();
    if (turns < INT32_MIN || turns > INT32_MAX || rings < INT32_MIN || rings > INT32_MAX) {
        return std::nullopt;
    }
    return BoomCondition{static_cast<std::int32_t>(turns), static_cast<std::int32_t>(rings), delay->get<float>()};
}

} // namespace

std::optional<BoomSettings> BoomSettings::FromJson(const nlohmann::json& piece, const PrefabResolver& resolve) {
    if (piece.is_null()) {
        return std::nullopt;
    }
    if (!piece.is_object()) {
        Reject("the piece is not an object");
        return std::nullopt;
    }
    const PrefabResolver byName = ResolverOrByName(resolve);
    // An empty name never reaches the resolver; it stands for no template and gives an empty one.
    auto prefab = [&](const std::string& name) { return name.empty() ? SceneObjectTemplate{} : byName(name); };

    BoomSettings settings;
    if (const json* list = ReadList(piece, "exploseAudio")) {
        // Made present before any entry is read, so a list whose entries were all skipped ends up
        // empty rather than absent.
        settings.exploseAudio.emplace();
        for (const json& entry : *list) {
            if (entry.is_string() && !entry.get_ref<const std::string&>().empty()) {
                settings.exploseAudio->push_back(Clip(entry.get<std::string>()));
            } else {
                Reject("skipped a sound of exploseAudio: " + entry.dump());
            }
        }
    }
    if (auto name = ReadName(piece, "defaultExplosionPrefab")) {
        settings.defaultExplosionPrefab = prefab(*name);
        settings.defaultExplosionPrefabName = *name;
    } else {
        Reject("defaultExplosionPrefab is not a name");
    }
    if (const json* list = ReadList(piece, "eliminateHandles")) {
        settings.eliminateHandles.emplace();
        for (const json& entry : *list) {
            // The key is tested first because operator[] on a const object requires it to exist.
            const auto effect =
                entry.is_object() && entry.contains("explosion") ? ReadEffect(entry["explosion"]) : std::nullopt;
            const auto name = entry.is_object() ? ReadName(entry, "eliminatePrefab") : std::nullopt;
            // An absent eliminatePrefab reads as an empty name, not as a failure, so the entry is
            // kept with an empty template. A missing or unknown explosion skips it, since configs
            // is keyed by the effect.
            if (!effect || !name) {
                Reject("skipped an entry of eliminateHandles: " + entry.dump());
                continue;
            }
            settings.eliminateHandles->push_back(EliminateObject{*effect, prefab(*name)});
        }
    }
    if (const json* list = ReadList(piece, "boomConditions")) {
        settings.boomConditions.emplace();
        for (const json& entry : *list) {
            if (auto condition = ReadCondition(entry)) {
                // The order of the list is kept, and it matters: GetBoomCondition takes the first
                // rule that covers the count.
                settings.boomConditions->push_back(*condition);
            } else {
                Reject("skipped a rule of boomConditions: " + entry.dump());
            }
        }
    }
    if (auto name = ReadName(piece, "coinExploseAudio")) {
        settings.coinExploseAudio = Clip(*name);
    } else {
        Reject("coinExploseAudio is not a name");
    }
    return settings;
}

} // namespace game
