#pragma once

#include "game/foundation/settings/SceneObjectTemplate.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace game {

struct GameSettings;

/// A closed range of floats; draws are uniform between min and max, both included.
struct RangeValue {
    float min = 0;
    float max = 0;
};

/// The uniform float draws of the falling motion. Tests install a source to make the draws fixed.
class FallingRandom {
public:
    using Source = std::function<float(float min, float max)>;
    /// A uniform float in [min, max]; min when the two are equal.
    static float Range(float min, float max);
    static float Range(const RangeValue& range) { return Range(range.min, range.max); }
    /// nullptr restores the built-in generator.
    static void SetSource(Source source);
    /// Whether a source replaces the built-in generator.
    static bool HasSource();
};

/// How cut-off bubbles fall, bounce and fly to the bomb button (world units, seconds).
struct FallingSettings {
    using PrefabResolver = game::PrefabResolver;

    SceneObjectTemplate bubbleFallingTrail;
    SceneObjectTemplate bubbleFCollected;
    RangeValue startXSpeed;
    RangeValue startYSpeed;
    RangeValue topG;
    RangeValue middleG;
    RangeValue bottomG;
    RangeValue lifeKill;
    RangeValue speedYLeast;
    RangeValue speedXLeast;
    RangeValue delayDead;
    float horizonOffset = 0;
    bool enableHorizontalWall = false;
    float collectedMoveSpeed = 0;
    std::int32_t collectMaxCountInRound = 0;

    const SceneObjectTemplate& FallingTrail() const noexcept { return bubbleFallingTrail; }
    const SceneObjectTemplate& FallingCollected() const noexcept { return bubbleFCollected; }
    const RangeValue& StartXSpeed() const noexcept { return startXSpeed; }
    const RangeValue& StartYSpeed() const noexcept { return startYSpeed; }
    const RangeValue& TopG() const noexcept { return topG; }
    const RangeValue& MiddleG() const noexcept { return middleG; }
    const RangeValue& BottomG() const noexcept { return bottomG; }
    const RangeValue& LifeKill() const noexcept { return lifeKill; }
    const RangeValue& SpeedYLeast() const noexcept { return speedYLeast; }
    const RangeValue& SpeedXLeast() const noexcept { return speedXLeast; }
    const RangeValue& DelayDead() const noexcept { return delayDead; }
    float HorizonOffset() const noexcept { return horizonOffset; }
    bool EnableHorizontalWall() const noexcept { return enableHorizontalWall; }
    float CollectedMoveSpeed() const noexcept { return collectedMoveSpeed; }
    std::int32_t CollectMaxCountInRound() const noexcept { return collectMaxCountInRound; }

    /// The gravity range of a row offset from the foot of the visible field: the top, middle or
    /// bottom third of ceil(layout lines).
    const RangeValue& GetG(int rowOffset) const;

    /// Reads the piece as the settings asset keeps it (templates by name). Nothing for a null or
    /// non-object piece; a field that does not read leaves the piece missing, with an error line.
    static std::optional<FallingSettings> FromJson(const nlohmann::json& piece, const PrefabResolver& resolve = {});
};

/// Holds the falling settings of the game's settings asset.
class FallingManager {
public:
    /// The settings taken last; nullptr before any or after missing ones.
    static const FallingSettings* Settings() noexcept;
    /// Takes the settings asset's falling piece. A missing asset raises ArgumentError
    /// "参数错误！GameSettings 不可为空!", missing falling settings "参数错误！FallingSettings 不可为空!"
    /// (the settings are then missing).
    static void SaveSettings(const GameSettings* settings);
    static void SetSettings(std::optional<FallingSettings> settings);
    /// The trail speed; 10 without settings.
    static float GetMoveSpeed() noexcept;
    /// Most bubbles of one group flying to the bomb button; 0 without settings.
    static std::int32_t GetMaxCollectedCount() noexcept;
};

} // namespace game
