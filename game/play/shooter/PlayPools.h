#pragma once

#include "engine/scene/Vector.h"

#include <functional>

namespace game {

class BattleReviveComponent;
class BubbleComponent;
class BulletComponent;
class BulletExposeComponent;

/// What the play's objects ask of the playground's pools. The pools live in a layer above the
/// play and hand this record out through PlayServices::Pools while a play screen has them; with no
/// record the objects remove themselves instead of returning to a pool.
struct PlayPools {
    /// Plays the burst effect of a bubble colour at a world position.
    std::function<void(int color, engine::Vector3 at)> PlayBubbleExplose;
    std::function<void(BulletComponent*)> RecycleBullet;
    std::function<void(BulletExposeComponent*)> RecycleConRainbow;
    /// A revive effect from its pool, its object active; nullptr when none can be made.
    std::function<BattleReviveComponent*()> RetrieveBattleRevive;
    std::function<void(BattleReviveComponent*)> RecycleBattleRevive;
    /// A static bubble from the pool placed in the cell, initialised with the colour alone and
    /// parented under the play's bubbles; not yet in the table.
    std::function<BubbleComponent*(int id, int color)> PlaceStaticBubble;
};

} // namespace game
