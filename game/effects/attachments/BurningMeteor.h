#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SortingGroup.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/BaseBehaviour.h"
#include "game/foundation/settings/SceneObjectTemplate.h"

#include <vector>

namespace game {

/// The behaviour on a burning meteor's object: paints it in its bubble's colour.
class BurningMeteorComponent : public BaseBehaviour {
public:
    engine::Handle<engine::SpriteRenderer> spriteRender;
    std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;

    /// The colour's plain-bubble sprite; every particle system starts in the colour's render colour
    /// with its own alpha kept.
    void SetSprite(BubbleColor color);
    /// Enables or disables the object's sorting group (looked up on first use; nothing without one).
    void SetOverlay(bool overlay);

private:
    engine::Handle<engine::SortingGroup> _group;
    bool _groupLooked = false;
};

/// The meteor templates and colours per bubble colour (authored with the game's content).
struct BurningMeteorConfig {
    struct ItemMap {
        BubbleColor Color{};
        SceneObjectTemplate MeteorProjectile;
        SceneObjectTemplate MeteorExplosionEffect;
        engine::Color ProjectileColor = engine::Color::white();
    };
    std::vector<ItemMap> items;

    // The first item of the colour, else the first item. Throws std::out_of_range on an empty list.
    const SceneObjectTemplate& GetProjectile(BubbleColor color) const { return Find(color).MeteorProjectile; }
    const SceneObjectTemplate& GetMeteorExplosion(BubbleColor color) const { return Find(color).MeteorExplosionEffect; }
    engine::Color GetProjectileColor(BubbleColor color) const { return Find(color).ProjectileColor; }

private:
    const ItemMap& Find(BubbleColor color) const;
};

} // namespace game
