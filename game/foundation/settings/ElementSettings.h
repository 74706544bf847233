/*
 * Plain records for the board elements' templates, effects, sounds and pictures, as read from the
 * settings asset. The small records describe one kind each, and the Settings structs group them
 * into pieces of the asset. The readers in GameSettings.cpp fill them, many by position, so the
 * order of members matters there. An optional list separates a list that was not given from an
 * empty one.
 */
#pragma once

#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/board/BubbleProp.h"
#include "game/foundation/board/BubbleTreasure.h"
#include "game/foundation/settings/AssetRef.h"

#include <optional>
#include <vector>

namespace game {

// Filled member by member in ReadAttachmentSettings, so the order here is free. The members keep
// the asset's spelling "explose", while the accessors say Explosion.
struct AttachObject {
    BubbleAttachment attachment{};
    PrefabRef prefab;
    PrefabRef explosePrefab; ///< the detach effect
    PrefabRef skillPrefab;
    AudioClipRef exploseAudio; ///< the detach sound

    BubbleAttachment Attachment() const noexcept { return attachment; }
    const PrefabRef& Prefab() const noexcept { return prefab; }
    const PrefabRef& ExplosionPrefab() const noexcept { return explosePrefab; }
    const PrefabRef& SkillPrefab() const noexcept { return skillPrefab; }
    const AudioClipRef& ExplosionAudio() const noexcept { return exploseAudio; }
};

// DecoratorsManager keys its map by type. The reader fills the record by position and three
// members share one type, so swapping two of them would compile and mix up the templates.
struct DecoratorObject {
    BubbleDecorator type{};
    PrefabRef prefab;
    PrefabRef activeEffect;
    PrefabRef skillPrefab;

    BubbleDecorator Type() const noexcept { return type; }
    const PrefabRef& Prefab() const noexcept { return prefab; }
    const PrefabRef& ActiveEffect() const noexcept { return activeEffect; }
    const PrefabRef& SkillPrefab() const noexcept { return skillPrefab; }
};

// Filled by position; the two pictures have the same type, so sprite must stay ahead of spritebg.
struct TreasureObject {
    BubbleTreasure treasure{};
    SpriteRef sprite;
    SpriteRef spritebg;

    BubbleTreasure Treasure() const noexcept { return treasure; }
    const SpriteRef& Sprite() const noexcept { return sprite; }
    const SpriteRef& SpriteBg() const noexcept { return spritebg; }
};

/// A booster controller's effects.
struct PropConfig {
    BubbleProp type{};
    std::vector<PrefabRef> entryAnimations;
    // The reader passes loop, ready and explosion in this order, after the list of entry
    // animations.
    PrefabRef loop;
    PrefabRef ready;
    PrefabRef explosion;

    BubbleProp Type() const noexcept { return type; }
    const PrefabRef& Loop() const noexcept { return loop; }
    const PrefabRef& Ready() const noexcept { return ready; }
    const PrefabRef& Explosion() const noexcept { return explosion; }
    /// The index-th entry animation; unset outside 0 <= index < count.
    PrefabRef EntryAnimation(int index) const;
};

struct BubbleSprite {
    BubbleColor color{};
    SpriteRef sprite;

    BubbleColor Color() const noexcept { return color; }
    const SpriteRef& Sprite() const noexcept { return sprite; }
};

struct AttachSprite {
    BubbleAttachment attachment{};
    SpriteRef sprite;

    BubbleAttachment Attachment() const noexcept { return attachment; }
    const SpriteRef& Sprite() const noexcept { return sprite; }
};

struct AttachmentSettings {
    std::optional<std::vector<AttachObject>> attachments;
};

// DecoratorsManager::SaveSettings rejects a missing list and an empty one alike.
struct DecoratorSettings {
    std::optional<std::vector<DecoratorObject>> decorators;
};

struct TreasureSettings {
    PrefabRef treasurePrefab; ///< the treasure decorator's template
    std::optional<std::vector<TreasureObject>> treasures;
};

// Read by position: the two single prefabs first, then the list.
struct PropSettings {
    PrefabRef selection;   ///< the selection marker
    PrefabRef clickEffect; ///< the common click effect
    std::optional<std::vector<PropConfig>> props;
};

// An asset may lack this piece: ElementsManager then stores nothing, where DecoratorsManager and
// ExtrusionManager throw for theirs.
struct SpecialElementSettings {
    PrefabRef dragonEggPrefab;
    PrefabRef dragonBossPrefab;
    PrefabRef bossGhostPrefab;
    PrefabRef missilePrefab;
    PrefabRef missileExplosionPrefab;
    PrefabRef siloExplosionPrefab;

    const PrefabRef& DragonEggPrefab() const noexcept { return dragonEggPrefab; }
    const PrefabRef& DragonBossPrefab() const noexcept { return dragonBossPrefab; }
    const PrefabRef& BossGhostPrefab() const noexcept { return bossGhostPrefab; }
    const PrefabRef& MissilePrefab() const noexcept { return missilePrefab; }
    const PrefabRef& MissileExplosionPrefab() const noexcept { return missileExplosionPrefab; }
    const PrefabRef& SiloExplosionPrefab() const noexcept { return siloExplosionPrefab; }
};

/// Pictures of guides and of the level information's new element.
struct BubbleSpriteSettings {
    std::optional<std::vector<BubbleSprite>> bubbles;
    std::optional<std::vector<AttachSprite>> attachs;
    SpriteRef firePower;
    SpriteRef taiji;
    SpriteRef kill;
};

} // namespace game
