#pragma once

namespace game {

/// The cap on weighted attacks per round. The attack-weight settings fill it when the settings
/// load; the round manager counts against it.
class AttackWeightRegistry {
public:
    /// The most weighted attacks one round starts; 0 until the settings load.
    static inline int MaxAttackCount = 0;
};

} // namespace game
