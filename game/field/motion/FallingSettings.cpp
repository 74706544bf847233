/*
 * Reads, stores and serves the tuning values of the falling motion, along with its random draws.
 * SaveSettings parses the JSON piece through FromJson and keeps the result in one process-wide
 * slot, which the FallingManager getters read. FallingRandom draws from an installed source if
 * there is one, otherwise from a shared generator. GetG picks a gravity range by row, and the
 * caller draws from it.
 */
#include "game/field/motion/FallingSettings.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/SceneObject.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/common/ArgumentError.h"
#include "game/foundation/settings/GameSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <random>
#include <string_view>
#include <utility>

namespace game {

namespace {

using nlohmann::json;

FallingRandom::Source& RandomSource() {
    static engine::ProcessState<FallingRandom::Source> source{"game::FallingRandom::Source"};
    return *source;
}

// Seeded once, when the state is created; later draws continue the same sequence.
std::mt19937& Generator() {
    static engine::ProcessState<std::mt19937> generator{"game::FallingRandom::Generator",
                                                        std::mt19937{std::random_device{}()}};
    return *generator;
}

std::optional<FallingSettings>& Stored() {
    static engine::ProcessState<std::optional<FallingSettings>> settings{"game::FallingSettings::Stored"};
    return *settings;
}

void Reject(std::string_view what) { engine::Console::LogError(std::string("[FallingSettings]:") + std::string(what)); }

// `out` is written only after both bounds prove numeric, so a failed read leaves it unchanged. The
// order of min and max is not checked here.
bool ReadRange(const json& piece, const char* key, RangeValue& out) {
    auto it = piece.find(key);
    if (it == piece.end() || !it->is_object()) {
        Reject(std::string(key) + " is not a range");
        return false;
    }
    auto min = it->find("min");
    auto max = it->find("max");
    if (min == it->end() || max == it->end() || !min->is_number() || !max->is_number()) {
        Reject(std::string(key) + " has no numeric min and max");
        return false;
    }
    out.min = min->get<float>();
    out.max = max->get<float>();
    return true;
}

// Booleans have their own branch because JSON true and false are not numbers to the library. For
// an integer field, a fractional number passes the check and is cut, so 3.7 is read as 3.
template <typename T>
bool ReadValue(const json& piece, const char* key, T& out) {
    auto it = piece.find(key);
    if (it == piece.end()) {
        Reject(std::string(key) + " is missing");
        return false;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) {
            Reject(std::string(key) + " is not a bool");
            return false;
        }
    } else if (!it->is_number()) {
        Reject(std::string(key) + " is not a number");
        return false;
    }
    out = it->get<T>();
    return true;
}

} // namespace

float FallingRandom::Range(float min, float max) {
    // An installed source receives the bounds as given, before the equal or reversed case is
    // handled.
    if (RandomSource()) {
        return RandomSource()(min, max);
    }
    // Written as a negation so that reversed bounds and NaN also return `min`, since the
    // distribution needs ordered bounds.
    if (!(min < max)) {
        return min;
    }
    // The closed interval: nextafter takes max into the draw.
    std::uniform_real_distribution<float> draw(min, std::nextafter(max, max + 1.0f));
    // The cap is needed because rounding in the float distribution can yield its upper bound,
    // which lies just above `max`.
    return std::min(draw(Generator()), max);
}

void FallingRandom::SetSource(Source source) { RandomSource() = std::move(source); }

bool FallingRandom::HasSource() { return static_cast<bool>(RandomSource()); }

// Integer division leaves the remainder to the bottom band. With 13 lines a third is 4: offsets
// below 4, negatives included, use topG, 4 to 7 use middleG, and 8 upwards use bottomG.
const RangeValue& FallingSettings::GetG(int rowOffset) const {
    const int lines = static_cast<int>(std::ceil(BubbleScreen::LayoutLines()));
    const int third = lines / 3;
    if (rowOffset < third) {
        return topG;
    }
    if (rowOffset < 2 * third) {
        return middleG;
    }
    return bottomG;
}

std::optional<FallingSettings> FallingSettings::FromJson(const json& piece, const PrefabResolver& resolve) {
    // A null piece means no settings and logs nothing here, whereas a piece of another wrong type
    // logs an error.
    if (piece.is_null()) {
        return std::nullopt;
    }
    if (!piece.is_object()) {
        Reject("the piece is not an object");
        return std::nullopt;
    }
    const PrefabResolver byName = ResolverOrByName(resolve);
    FallingSettings s;
    for (auto [key, slot] :
         {std::pair{"bubbleFallingTrail", &s.bubbleFallingTrail}, std::pair{"bubbleFCollected", &s.bubbleFCollected}}) {
        // The two templates are optional: a missing, non-string or empty name leaves the slot at
        // its default and does not fail the piece.
        auto it = piece.find(key);
        if (it != piece.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
            *slot = byName(it->get<std::string>());
        }
    }
    // The chain stops at the first field that does not read, so a bad piece logs one error line,
    // for that field only. A new required field has to join this chain, or its absence goes
    // unnoticed.
    const bool ok = ReadRange(piece, "startXSpeed", s.startXSpeed) && ReadRange(piece, "startYSpeed", s.startYSpeed) &&
                    ReadRange(piece, "topG", s.topG) && ReadRange(piece, "middleG", s.middleG) &&
                    ReadRange(piece, "bottomG", s.bottomG) && ReadRange(piece, "lifeKill", s.lifeKill) &&
                    ReadRange(piece, "speedYLeast", s.speedYLeast) && ReadRange(piece, "speedXLeast", s.speedXLeast) &&
                    ReadRange(piece, "delayDead", s.delayDead) && ReadValue(piece, "horizonOffset", s.horizonOffset) &&
                    ReadValue(piece, "enableHorizontalWall", s.enableHorizontalWall) &&
                    ReadValue(piece, "collectedMoveSpeed", s.collectedMoveSpeed) &&
                    ReadValue(piece, "collectMaxCountInRound", s.collectMaxCountInRound);
    if (!ok) {
        return std::nullopt;
    }
    return s;
}

// Points at the stored value itself, not at a copy, so it is valid only while the slot holds
// settings.
const FallingSettings* FallingManager::Settings() noexcept { return Stored() ? &*Stored() : nullptr; }

void FallingManager::SetSettings(std::optional<FallingSettings> settings) { Stored() = std::move(settings); }

void FallingManager::SaveSettings(const GameSettings* settings) {
    if (settings == nullptr) {
        throw ArgumentError("参数错误！GameSettings 不可为空!");
    }
    // The slot is overwritten before the check, so a bad piece also discards the earlier settings.
    // A null `settings` throws before this and leaves them in place.
    Stored() = FallingSettings::FromJson(settings->fallingSettings);
    if (!Stored()) {
        throw ArgumentError("参数错误！FallingSettings 不可为空!");
    }
}

float FallingManager::GetMoveSpeed() noexcept { return Stored() ? Stored()->collectedMoveSpeed : 10.0f; }

std::int32_t FallingManager::GetMaxCollectedCount() noexcept { return Stored() ? Stored()->collectMaxCountInRound : 0; }

} // namespace game
