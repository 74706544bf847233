#pragma once

#include "game/foundation/common/EnumFlags.h"

#include <cstdint>

namespace game {

/// How a bubble of an explosion ring bursts; stored with each bubble of a ring.
enum class Eliminate : std::int32_t {
    None = 0, ///< dyeing, no explosion
    Color = 1,
    PropNectar = 2,
    PropBomb = 3,
    PropLaser = 4,
    PropRocket = 5,
    SkillLightning = 6,
    SkillDeepBoom = 7,
    SkillNotDeepBoom = 8,
    HitBroken = 9,
    SkillFirePower = 10,
    SkillMesh = 11,
    SkillLightningDeep = 12,
};

namespace EliminateExtension {

constexpr int Value(Eliminate kind) noexcept { return static_cast<int>(kind); }
/// The registry index of a kind 1 to 12 (0, 1, 2, 3, 4, 7, 5, 6, 8, 9, 10, 11 in kind order);
/// throws ArgumentOutOfRangeError naming "eliminate" for anything else.
int Index(Eliminate kind);

} // namespace EliminateExtension

/// The shared eliminating effects.
enum class ExplosionEffect : std::int32_t {
    None = 0,
    Nectar = 1,
    Lightning = 2,
    Mesh = 3,
    FirePower = 4,
};

namespace ExplosionEffectExtension {

/// effect − 1 for 1 to 4; throws ArgumentOutOfRangeError naming "eliminate" otherwise.
int Index(ExplosionEffect effect);

} // namespace ExplosionEffectExtension

/// What a cascade step changed in the field.
enum class DataModifier : std::int32_t {
    None = 0,
    ADD = 1,
    DELETE = 2,
    MODIFY = 4,
};

template <>
struct EnableEnumFlags<DataModifier> : std::true_type {};

} // namespace game
