#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "game/field/cascade/Eliminate.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/common/Recycles.h"

#include <map>
#include <string>
#include <vector>

namespace game {

/// The templates of an attachment kind (attachment settings).
struct AttachmentConfig {
    SceneObjectTemplate prefab;    ///< the attachment object a handle wraps
    SceneObjectTemplate explosion; ///< its explosion effect, carrying an AttachExploseComponent
    SceneObjectTemplate skill;     ///< its skill effect
};

/// A named child of a template.
struct NamedTemplate {
    std::string name;
    SceneObjectTemplate make;
};

/// The record of a bubble kind (bubble settings): a plain (static) or special (dynamic) record.
struct BubbleConfig {
    BubbleStyle style = BubbleStyle::Static;
    SceneObjectTemplate bubble;    ///< a special kind's own bubble template
    SceneObjectTemplate explosion; ///< carries a BubbleExploseComponent
    SceneObjectTemplate skill;
    SceneObjectTemplate killed;
    SceneObjectTemplate effect; ///< a plain record's effect object
    /// The children of the killed template, by name (the furnace's holds its lava splashes).
    std::vector<NamedTemplate> killedChildren;
};

/// The templates of a decorator (decorator settings).
struct DecoratorConfig {
    SceneObjectTemplate prefab;
    SceneObjectTemplate active;
    SceneObjectTemplate skill;
};

/// Everything the pool manager makes its objects from, read once when its object is created: the
/// templates set in the play scene and those of the settings assets. An empty template is a
/// template that is not configured.
struct ObjectPoolSettings {
    /// Where live playground objects sit (set in the scene).
    engine::SceneObject* playLayer = nullptr;

    // Templates of the play scene.
    SceneObjectTemplate scorePrefab; ///< carries a ScoreUI
    SceneObjectTemplate bulletPrefab;
    SceneObjectTemplate conRainbowPrefab;
    SceneObjectTemplate battleRevive;
    SceneObjectTemplate buyPropFly;
    SceneObjectTemplate specialGuide;
    SceneObjectTemplate guideCircle;
    std::vector<SceneObjectTemplate> animateStarPrefab; ///< one per star index

    // Special-element settings.
    SceneObjectTemplate missile;
    SceneObjectTemplate siloExplosion;
    SceneObjectTemplate missileExplosion;
    SceneObjectTemplate dragonEgg;
    SceneObjectTemplate dragonBoss;
    SceneObjectTemplate bossGhost;
    // Falling settings.
    SceneObjectTemplate fallingTrail;
    SceneObjectTemplate fallingCollected;
    // Treasure, props and bubble settings.
    SceneObjectTemplate treasure;
    SceneObjectTemplate selection;
    SceneObjectTemplate taijiErase;
    SceneObjectTemplate defaultBubble;    ///< the plain bubble
    SceneObjectTemplate defaultExplosion; ///< boom settings: for kinds without an explosion of their own

    std::map<BubbleAttachment, AttachmentConfig> attachments;
    std::map<BubbleColor, BubbleConfig> bubbles;
    std::map<BubbleDecorator, DecoratorConfig> decorators;
    std::map<ExplosionEffect, SceneObjectTemplate> eliminations; ///< boom settings, per kind

    /// None for kind 0; throws std::out_of_range for a kind the settings do not list.
    const AttachmentConfig* AttachmentConfigOf(BubbleAttachment kind) const;
    /// None for colour 0 or below; throws std::out_of_range for a colour the settings do not list.
    const BubbleConfig* BubbleConfigOf(BubbleColor colour) const;
    /// False for colours at or below 0 and for colours without a record.
    bool IsDynamic(BubbleColor colour) const;
    /// The colour's explosion template, else the default one; none for colours at or below 0.
    SceneObjectTemplate ExplosionPrefab(BubbleColor colour) const;
    /// A new plain bubble; nullptr without a template.
    engine::SceneObject* InstantiateBubble() const;
    /// A new bubble of the colour: a special kind's own template, the plain template for a plain
    /// colour. Throws std::invalid_argument for colours at or below 0, unconfigured colours and
    /// special colours without a template.
    engine::SceneObject* InstantiateBubble(BubbleColor colour) const;
    /// None for decorator 0 and for decorators the settings do not list.
    const DecoratorConfig* DecoratorConfigOf(BubbleDecorator decorator) const;
    /// The elimination explosion template of a kind; empty for kind 0 or an unlisted kind.
    SceneObjectTemplate EliminateConfig(ExplosionEffect kind) const;
};

} // namespace game
