#pragma once

#include "engine/core/Task.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <functional>

namespace game {

/// The pooled effect that plays when bullets are given back (a revive, reward bullets) and then
/// hands the bullets on.
class BattleReviveComponent : public BaseBehaviour {
public:
    static constexpr const char* StateName = "FX_BattleRevive";
    static constexpr float Duration = 1.1f;

    /// Plays the effect, waits 1.1 s (scaled), calls `callback` with `count` once, and goes back
    /// to the pool (or is removed when there is none).
    engine::Task<> PlayBulletBattleRevive(std::function<void(int)> callback, int count);
};

} // namespace game
