#pragma once

#include "engine/core/ProcessState.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/attachments/AttachmentHandle.h"
#include "game/effects/pools/AttachExploseComponent.h"
#include "game/effects/pools/BubbleExploseComponent.h"
#include "game/effects/pools/CollectComponent.h"
#include "game/effects/pools/ObjectPoolSettings.h"
#include "game/effects/pools/PlaygroundComponents.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/bubbles/IBubblePools.h"
#include "game/field/bubbles/StaticBubbleComponent.h"
#include "game/field/cascade/Eliminate.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/common/AutomicParticleSystemOwner.h"
#include "game/foundation/common/BaseBehaviour.h"
#include "game/foundation/common/Recycler.h"
#include "game/foundation/common/SceneObjectRecyclers.h"
#include "game/play/session/ISessionPool.h"
#include "game/play/shooter/PlayPools.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace game {

/// Owns a bounded pool for every object shown on the playground and made and removed many times
/// per level: bubbles, attachment handles and their effects, decorator objects, explosions, trails,
/// markers, bullets, treasures and score labels. Nothing is made ahead: a pool starts empty, makes
/// a new object whenever it is asked while empty, and holds what comes back up to its cap. Idle
/// objects wait inactive under a holding parent (the children "MapPool", "ParticlePool",
/// "DynamicBubblePool", "BubblePool" and "SelectionPool" of this object); an object with no room to
/// go back to is destroyed or released through the asset loader, never left in the scene. An object
/// given back while its pool already holds it is left where it is.
///
/// The fixed pools are made when the object is created (Awake); the keyed pools on first use. Main
/// thread only. Retrieve operations answer nullptr (none) when there is nothing to make the object
/// from; callers must accept none.
///
/// It is also what the level play takes of the pools (play::ISessionPool), and it fills in the
/// play objects' record (PlayPools) while it lives.
class ObjectPoolManager : public BaseBehaviour, public IBubblePools, public play::ISessionPool {
public:
    template <typename T>
    using ComponentPool = ReferenceComponentRecycler<T>;
    using SceneObjectPool = ReferenceSceneObjectRecycler;
    using AttachmentPool = Recycler<std::shared_ptr<AttachmentHandle>>;

    /// A bubble pool that leaves a bubble it already holds alone instead of disposing of it.
    template <typename T>
    class BubblePool final : public BubbleRecycler<T> {
    public:
        using BubbleRecycler<T>::BubbleRecycler;

    protected:
        void OnDestroy(engine::Handle<T>& t) override {
            if (!this->Holds(t)) {
                BubbleRecycler<T>::OnDestroy(t);
            }
        }
    };

    static constexpr int MAXBubblePoolSize = 66;
    static constexpr int MAXSelectionSize = 20;
    static constexpr int MAXScoreSize = 20;
    static constexpr int MAXBulletSize = 6;
    static constexpr int MAXBulletExplosionSize = 10;
    static constexpr int MAXParticleSize = 15;

    /// Lava splash templates: children of the furnace's killed template, by splash colour index.
    static constexpr std::array<const char*, 8> MagmaNames{
        "furnace-explosion-white", "furnace-explosion-red",    "furnace-explosion-yellow", "furnace-explosion-blue",
        "furnace-explosion-pink",  "furnace-explosion-orange", "furnace-explosion-cyan",   "furnace-explosion-green"};

    explicit ObjectPoolManager(ObjectPoolSettings settings);
    ~ObjectPoolManager() override;

    /// Makes the holding parents that the scene did not give and the fixed pools. Throws
    /// std::invalid_argument when the furnace bubble is not configured as the lava splashes need.
    void Awake() override;
    /// Empties the star effect's pending slot.
    void OnDestroy() override;

    engine::SceneObject* playLayer() const noexcept { return _playLayer.Get(); }
    engine::SceneObject* CommonPool() const noexcept { return _commonPool.Get(); }
    engine::SceneObject* ParticleParent() const noexcept { return _particleParent.Get(); }
    engine::SceneObject* DynamicRecyclerPool() const noexcept { return _dynamicRecyclerPool.Get(); }
    engine::SceneObject* BubblePoolParent() const noexcept { return _bubblePool.Get(); }
    engine::SceneObject* SelectionPoolParent() const noexcept { return _selectionPool.Get(); }

    // Bubbles.
    /// A special colour from its own pool, any other colour from the plain-bubble pool.
    BubbleComponent* RetrieveBubble(BubbleColor colour) override;
    /// The level play's side of a pooled bubble: its cell, its set-up, its return and its objects.
    void SetLocation(BubbleComponent& bubble, int id) override;
    void Initialize(BubbleComponent& bubble, BubbleColor main, BubbleColor other, BubbleAttachment attachments,
                    BubbleDecorator decorators, BubbleFlags flags) override;
    /// The bubble cleans itself and goes back to the pool of its family.
    void RecycleBubble(BubbleComponent& bubble) override;
    engine::SceneObject* BubbleObject(const BubbleComponent& bubble) override;
    std::vector<engine::SceneObject*> AttachmentObjects(const BubbleComponent& bubble) override;
    StaticBubbleComponent* RetrieveStaticBubble();
    void RecycleStaticBubble(StaticBubbleComponent* bubble) override;
    /// The special-bubble pool of a dynamic colour, made on first use. Throws std::runtime_error
    /// "BubbleColor 【{0}】 not dynamic bubbles" (the colour's name) for any other colour.
    BubbleRecycler<DynamicBubbleComponent>& GetDynamicRecycler(BubbleColor colour) override;

    // Attachments.
    /// Throws std::out_of_range for a kind the attachment settings do not list.
    std::shared_ptr<AttachmentHandle> RetrieveAttachment(BubbleAttachment kind);
    /// As RetrieveAttachment, for the bubbles; none (instead of the error) for an unlisted kind.
    std::shared_ptr<IAttachmentHandle> RetrieveAttachmentHandle(BubbleAttachment kind) override;
    /// As RecycleAttachment; a handle of another family is ignored.
    void RecycleAttachmentHandle(BubbleAttachment kind, std::shared_ptr<IAttachmentHandle> handle) override;
    /// Ignores none, a Destroyed handle and a handle whose object is gone; destroys the handle when
    /// the kind has no pool or its pool is full.
    void RecycleAttachment(BubbleAttachment kind, std::shared_ptr<AttachmentHandle> handle);
    AttachExploseComponent* RetrieveAttachmentExplose(BubbleAttachment kind);
    /// Destroys the effect when the kind has no pool.
    void RecycleAttachmentExplose(BubbleAttachment kind, AttachExploseComponent* effect);
    /// Handed out under the play layer, at the scene root for MESH.
    engine::SceneObject* RetrieveAttachSkill(BubbleAttachment kind);
    /// Releases the object when the kind has no pool.
    void RecycleAttachSkill(BubbleAttachment kind, engine::SceneObject* object);

    // Bubble effects.
    /// From the TREASURE pool for a treasure bubble, else the colour's; none for colour 0.
    BubbleExploseComponent* RetrieveBubbleExplose(BubbleColor colour, bool isTreasure) override;
    /// TreasureComponent::Create with these pools.
    IBubbleDecorator* CreateTreasure(BubbleTreasure treasure) override;
    /// BubbleEffect::FromBubbleColor with these pools.
    std::shared_ptr<IBubbleDecorator> BubbleEffectFromColor(BubbleColor colour) override;
    /// Back to the pool the effect was taken from (the colour's when it came from none); released
    /// when there is no such pool.
    void RecycleBubbleExplosion(BubbleColor colour, BubbleExploseComponent* effect);
    /// Forgets every bubble explosion pool; the objects they held stay where they are.
    void CleanBubbleExplosePool();
    /// Handed out under the play layer, at the scene root for THREE_SHOOTS.
    engine::SceneObject* RetrieveBubbleSkill(BubbleColor colour) override;
    void RecycleBubbleSkill(BubbleColor colour, engine::SceneObject* object) override;
    engine::SceneObject* RetrieveBubbleKilled(BubbleColor colour) override;
    void RecycleBubbleKilled(BubbleColor colour, engine::SceneObject* object) override;
    /// None for colour 0, special colours and plain colours without an effect template.
    engine::SceneObject* RetrieveBubbleEffect(BubbleColor colour);
    void RecycleBubbleEffect(BubbleColor colour, engine::SceneObject* object);

    // Decorators. Retrieving for a decorator without that template throws std::invalid_argument
    // "请先在BubbleDecoratorSettings中配置" (decorator 0 gives none); recycling without a pool destroys.
    engine::SceneObject* RetrieveDecorator(BubbleDecorator decorator);
    engine::SceneObject* RetrieveDecoratorActive(BubbleDecorator decorator);
    engine::SceneObject* RetrieveDecoratorSkill(BubbleDecorator decorator);
    void RecycleDecorator(BubbleDecorator decorator, engine::SceneObject* object);
    void RecycleDecoratorActive(BubbleDecorator decorator, engine::SceneObject* object);
    void RecycleDecoratorSkill(BubbleDecorator decorator, engine::SceneObject* object);

    // Elimination explosions: none for kind 0 or without a template; destroyed without a pool.
    EliminateExplosion* RetrieveEliminate(ExplosionEffect kind);
    void RecycleEliminate(ExplosionEffect kind, EliminateExplosion* effect);

    // Lava splashes.
    /// From pool `index`; an index outside 0..7 takes a white splash (0).
    AutomicParticleSystemOwner* RetrieveMagmeExplosion(int index);
    /// To the pool named by the splash object's name; throws std::runtime_error
    /// "Could not find target recycler" for any other name.
    void RecycleMagmeExplosion(AutomicParticleSystemOwner* splash);

    // Fixed pools.
    TaijiExplosionComponent* RetrieveTaijiExplosion();
    void RecycleTaijiExplosion(TaijiExplosionComponent* effect);
    TreasureComponent* RetrieveTreasure();
    void RecycleTreasure(TreasureComponent* treasure);
    engine::SceneObject* RetrieveFallingTrail();
    void RecycleFallingTrail(engine::SceneObject* trail);
    CollectComponent* RetrieveFallingCollected();
    void RecycleFallingCollected(CollectComponent* effect);
    BattleReviveComponent* RetrieveBattleRevive();
    void RecycleBattleRevive(BattleReviveComponent* effect);
    BuyPropFlyComponent* RetrieveBuyPropFlay();
    void RecycleBuyPropFly(BuyPropFlyComponent* effect);
    void RecycleBullet(BulletComponent* bullet);
    void RecycleConRainbow(BulletExposeComponent* effect);
    void RecycleMissileExplosion(MissileExplosionComponent* effect);
    /// A marker parented to the play layer.
    engine::SceneObject* RetrieveSelection() override;
    void RecycleSelection(engine::SceneObject* marker) override;
    /// A guide circle parented to the play layer (its pool holds none).
    engine::SceneObject* RetireveCircle();

    // Score labels, held apart in a plain stack.
    /// A held label (activated), else a new instance of the score template.
    ScoreUI* RetrieveScores();
    /// Released through the loader when MAXScoreSize are held, else deactivated and held.
    void RecycleScore(ScoreUI* label);
    int IdleScoreCount() const noexcept { return static_cast<int>(_scores.size()); }

    /// A new star of index `star` (not pooled) under the particle parent; none for an index
    /// without a template.
    AnimateStarComponent* RetrieveStar(int star);

    // Pools made with the rest that no feature takes from yet.
    ComponentPool<Missile>* MissilePool() const noexcept { return _missilePool.get(); }
    ComponentPool<MissileExplosionComponent>* MissileExplosionPool() const noexcept {
        return _missileExplosionPool.get();
    }
    ComponentPool<SiloExplosion>* SiloExplosionPool() const noexcept { return _siloExplosionPool.get(); }
    ComponentPool<SpecialGuideAnimationComponent>* SpecialGuidePool() const noexcept { return _specialGuidePool.get(); }
    SceneObjectPool* DragonEggPool() const noexcept { return _dragonEggPool.get(); }
    SceneObjectPool* DragonBossPool() const noexcept { return _dragonBossPool.get(); }
    ComponentPool<AutomicParticleSystemOwner>* BossGhostPool() const noexcept { return _bossGhostPool.get(); }

    /// The play objects' record of the manager that serves the play (the last one woken, until it
    /// is destroyed), or nullptr.
    static PlayPools* ServingPlayPools() noexcept;

private:
    /// What the play's objects ask of these pools, in force while this manager lives.
    PlayPools _playPools;
    static inline engine::ProcessState<engine::Handle<ObjectPoolManager>> s_servingPlay{
        "game::ObjectPoolManager::s_servingPlay"};
    void ServePlay();

    engine::SceneObject* HoldingParent(const char* name);
    void MakeFixedPools();
    void MakeMagmaPools();

    AttachmentPool* AttachmentPoolOf(BubbleAttachment kind, bool strict);
    ComponentPool<AttachExploseComponent>* AttachmentExplosePoolOf(BubbleAttachment kind, bool strict);
    SceneObjectPool* AttachSkillPoolOf(BubbleAttachment kind, bool strict);
    ComponentPool<BubbleExploseComponent>* BubbleExplosePoolOf(BubbleColor key);
    SceneObjectPool* BubbleSkillPoolOf(BubbleColor colour, bool strict);
    SceneObjectPool* BubbleKilledPoolOf(BubbleColor colour, bool strict);
    SceneObjectPool* BubbleEffectPoolOf(BubbleColor colour, bool strict);
    SceneObjectPool* DecoratorPoolOf(std::map<BubbleDecorator, std::unique_ptr<SceneObjectPool>>& pools,
                                     BubbleDecorator decorator, SceneObjectTemplate DecoratorConfig::*field);
    ComponentPool<EliminateExplosion>* EliminatePoolOf(ExplosionEffect kind);

    ObjectPoolSettings _settings;
    engine::Handle<engine::SceneObject> _playLayer;
    engine::Handle<engine::SceneObject> _commonPool;
    engine::Handle<engine::SceneObject> _particleParent;
    engine::Handle<engine::SceneObject> _dynamicRecyclerPool;
    engine::Handle<engine::SceneObject> _bubblePool;
    engine::Handle<engine::SceneObject> _selectionPool;

    std::unique_ptr<ComponentPool<Missile>> _missilePool;
    std::unique_ptr<ComponentPool<SiloExplosion>> _siloExplosionPool;
    std::unique_ptr<ComponentPool<MissileExplosionComponent>> _missileExplosionPool;
    std::unique_ptr<SceneObjectPool> _fallingTrailPool;
    std::unique_ptr<ComponentPool<CollectComponent>> _fallingCollectedPool;
    std::unique_ptr<BubblePool<StaticBubbleComponent>> _staticBubblePool;
    std::unique_ptr<ComponentPool<TreasureComponent>> _treasurePool;
    std::unique_ptr<ComponentPool<BulletComponent>> _bulletPool;
    std::unique_ptr<ComponentPool<BattleReviveComponent>> _battleRevivePool;
    std::unique_ptr<ComponentPool<BuyPropFlyComponent>> _buyPropFlyPool;
    std::unique_ptr<ComponentPool<SpecialGuideAnimationComponent>> _specialGuidePool;
    std::unique_ptr<ComponentPool<BulletExposeComponent>> _conRainbowPool;
    std::unique_ptr<SceneObjectPool> _selectionMarkerPool;
    std::unique_ptr<SceneObjectPool> _guideCirclePool;
    std::unique_ptr<ComponentPool<TaijiExplosionComponent>> _taijiPool;
    std::array<std::unique_ptr<ComponentPool<AutomicParticleSystemOwner>>, 8> _magmaPools;
    std::unique_ptr<SceneObjectPool> _dragonEggPool;
    std::unique_ptr<SceneObjectPool> _dragonBossPool;
    std::unique_ptr<ComponentPool<AutomicParticleSystemOwner>> _bossGhostPool;

    std::map<BubbleAttachment, std::unique_ptr<AttachmentPool>> _attachmentPools;
    std::map<BubbleAttachment, std::unique_ptr<ComponentPool<AttachExploseComponent>>> _attachmentExplosePools;
    std::map<BubbleAttachment, std::unique_ptr<SceneObjectPool>> _attachSkillPools;
    std::map<BubbleColor, std::unique_ptr<ComponentPool<BubbleExploseComponent>>> _bubbleExplosePools;
    std::map<BubbleColor, std::unique_ptr<SceneObjectPool>> _bubbleSkillPools;
    std::map<BubbleColor, std::unique_ptr<SceneObjectPool>> _bubbleKilledPools;
    std::map<BubbleColor, std::unique_ptr<SceneObjectPool>> _bubbleEffectPools;
    std::map<BubbleColor, std::unique_ptr<BubblePool<DynamicBubbleComponent>>> _dynamicPools;
    std::map<BubbleDecorator, std::unique_ptr<SceneObjectPool>> _decoratorPools;
    std::map<BubbleDecorator, std::unique_ptr<SceneObjectPool>> _decoratorActivePools;
    std::map<BubbleDecorator, std::unique_ptr<SceneObjectPool>> _decoratorSkillPools;
    std::map<ExplosionEffect, std::unique_ptr<ComponentPool<EliminateExplosion>>> _eliminatePools;

    std::vector<engine::Handle<ScoreUI>> _scores;
};

} // namespace game
