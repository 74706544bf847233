/*
 * Owns the pools of a play: bubbles, attachments, decorators, bursts, skill effects and score
 * labels. Awake makes the holding parents, then the fixed pools, and then publishes the hooks
 * through which the play reaches them; keyed pools are made on first use from the settings.
 * Retrieving goes through Take and returning mostly through Return, which drops null or dying
 * objects and disposes of an item that has no pool. For attachments and bubble configurations,
 * retrieving looks the key up strictly and may throw, while returning treats an unlisted key as
 * having no pool.
 */
#include "game/effects/pools/ObjectPoolManager.h"

#include "engine/scene/SpriteRenderer.h"
#include "game/effects/decorators/BubbleDecorators.h"
#include "game/effects/decorators/TreasureComponent.h"
#include "game/effects/pools/BubbleExploseComponent.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/common/Recycles.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace game {

namespace {

using engine::Handle;
using engine::SceneObject;

// Text of the exception TakeDecorator throws for a decorator that has no pool.
constexpr const char* kDecoratorMissing = "请先在BubbleDecoratorSettings中配置";

/// A template that makes nothing when it is not configured.
SceneObjectTemplate Guarded(SceneObjectTemplate make) {
    // The pool can then call its template without a test, and an unconfigured one simply yields
    // null.
    if (make) {
        return make;
    }
    return []() -> SceneObject* { return nullptr; };
}

/// Instances of the template under `parent` (with their own local placement), handed out as their
/// U component. An instance without one is released at once rather than left in the scene.
template <typename U>
Recycles::Producer<Handle<U>> ComponentProducer(SceneObjectTemplate make, SceneObject* parent) {
    // The parent is held by handle because the producer lives as long as its pool. If the parent
    // is gone when an instance is made, the instance stays where its template put it.
    Handle<SceneObject> parentHandle(parent);
    return [make = std::move(make), parentHandle]() -> Handle<U> {
        SceneObject* object = make ? make() : nullptr;
        if (object == nullptr) {
            return {};
        }
        if (SceneObject* under = parentHandle.Get(); under != nullptr) {
            detail::HangUnder(*object, under);
        }
        U* component = object->GetComponent<U>();
        if (component == nullptr) {
            Quenmark::Log::E("[ObjectPoolManager]:template " + object->name() + " lacks the pooled component");
            SceneObjectRelease::RemoveSceneObject(object);
            return {};
        }
        return component;
    };
}

// Takes the recycle parent before the reuse parent, the reverse of NewSceneObjectPool. Both are
// plain SceneObject pointers, so the compiler does not notice a swap. New instances are made
// directly under the reuse parent, where retrieved ones also belong.
template <typename U>
std::unique_ptr<ReferenceComponentRecycler<U>> NewComponentPool(SceneObjectTemplate make, int max,
                                                                SceneObject* recycleParent, SceneObject* reuseParent,
                                                                Recycles::RecycleCallback<Handle<U>> recycle = {}) {
    return Recycles::NewComponentRecycler<U>(ComponentProducer<U>(std::move(make), reuseParent), max,
                                             std::move(recycle), nullptr, recycleParent, reuseParent);
}

// Takes the reuse parent before the recycle parent, unlike NewComponentPool.
std::unique_ptr<ReferenceSceneObjectRecycler> NewSceneObjectPool(SceneObjectTemplate make, int max,
                                                                 SceneObject* reuseParent, SceneObject* recycleParent) {
    return Recycles::NewSceneObjectRecycler(Guarded(std::move(make)), max, reuseParent, recycleParent);
}

/// Gives an item back unless its pool holds it already: an item must never sit in a pool twice.
template <typename Pool, typename Item>
bool GiveBack(Pool& pool, Item item) {
    // An item already held counts as returned. RecycleAttachment destroys a handle when this
    // answers false, so false here would destroy one that is still in the pool.
    if (pool.Holds(item)) {
        Quenmark::Log::W("[ObjectPoolManager]:an object went back to the pool that holds it; ignored");
        return true;
    }
    return pool.Recycle(std::move(item));
}

template <typename U>
U* Take(ReferenceComponentRecycler<U>* pool) {
    // Null stands for both a pool that does not exist and one that could produce nothing, so
    // callers need a single test.
    return pool != nullptr ? pool->Retrieve().Get() : nullptr;
}

SceneObject* Take(ReferenceSceneObjectRecycler* pool) { return pool != nullptr ? pool->Retrieve().Get() : nullptr; }

/// Back to a component pool; with no pool the object is destroyed or released. Components whose
/// object is gone are ignored.
template <typename U>
void Return(ReferenceComponentRecycler<U>* pool, U* component, bool releaseWithoutPool) {
    // The component and its object are tested separately, since either can be on its way out while
    // the handle or pointer is still around. Putting one of them into the pool would hand a dying
    // object to a later caller.
    if (component == nullptr || component->IsDestroying() || component->gameObject() == nullptr ||
        component->gameObject()->IsDestroying()) {
        return;
    }
    if (pool != nullptr) {
        GiveBack(*pool, Handle<U>(component));
    } else if (releaseWithoutPool) {
        SceneObjectRelease::RemoveSceneObject(component->gameObject());
    } else {
        engine::Object::Destroy(component->gameObject());
    }
}

// The same rules as for components, for pools that hold bare scene objects.
void Return(ReferenceSceneObjectRecycler* pool, SceneObject* object, bool releaseWithoutPool) {
    if (object == nullptr || object->IsDestroying()) {
        return;
    }
    if (pool != nullptr) {
        GiveBack(*pool, Handle<SceneObject>(object));
    } else if (releaseWithoutPool) {
        SceneObjectRelease::RemoveSceneObject(object);
    } else {
        engine::Object::Destroy(object);
    }
}

/// A keyed pool: made on first use for a key other than 0, cached; `make` answers none when the
/// key's record has no template.
template <typename Map, typename Key, typename Make>
typename Map::mapped_type::element_type* Keyed(Map& pools, Key key, Make&& make) {
    // A key equal to its type's zero value stands for no kind and gets no pool, whatever the
    // settings hold.
    if (key == Key{}) {
        return nullptr;
    }
    if (auto it = pools.find(key); it != pools.end()) {
        return it->second.get();
    }
    auto pool = make();
    // A missing template is not cached, so the settings are asked again the next time the key is
    // used.
    if (pool == nullptr) {
        return nullptr;
    }
    // The map owns the pool through a unique_ptr, so the returned pointer stays valid while other
    // keys are added and ends with the key's own entry.
    return pools.emplace(key, std::move(pool)).first->second.get();
}

/// Runs a strict settings lookup; on the way back an unlisted key just has no pool.
template <typename F>
auto Lookup(bool strict, F&& lookup) -> decltype(lookup()) {
    // Strict calls let the exception for an unlisted key reach the caller, which is retrieving
    // something that must be configured. An object on its way back has to be disposed of in any
    // case, so there the exception becomes a null configuration.
    if (strict) {
        return lookup();
    }
    try {
        return lookup();
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

std::string ColourName(BubbleColor colour) {
    // A colour without a table entry is shown by its number, so the error message that uses this
    // can be built for any value.
    const BubbleKindInfo* info = BubbleColorExtension::Find(colour);
    return info != nullptr ? std::string(info->name) : std::to_string(BubbleColorExtension::Value(colour));
}

void SetLayerWhenDifferent(SceneObject& object, int layer) {
    // Only the object's own layer is compared.
    if (object.layer() != layer) {
        object.SetLayer(layer);
    }
}

} // namespace

// _playLayer is initialised from _settings after the argument was moved into it, so _settings must
// be declared before _playLayer in the class: members are initialised in declaration order, not in
// the order written here.
ObjectPoolManager::ObjectPoolManager(ObjectPoolSettings settings)
    : _settings(std::move(settings)), _playLayer(_settings.playLayer) {
    _settings.playLayer = nullptr; // held by handle from here on
}

ObjectPoolManager::~ObjectPoolManager() {
    // Withdraws the registration only if this manager still holds it; a newer manager that has
    // taken over stays registered. OnDestroy makes the same test, so it does not matter which of
    // the two runs first.
    if (s_servingPlay->Get() == this) {
        s_servingPlay->Reset();
    }
}

PlayPools* ObjectPoolManager::ServingPlayPools() noexcept {
    // The result points into the manager itself, so it must be fetched anew rather than kept
    // beyond the manager's life.
    ObjectPoolManager* manager = s_servingPlay->Get();
    return manager != nullptr ? &manager->_playPools : nullptr;
}

void ObjectPoolManager::ServePlay() {
    // Every hook captures this handle instead of the bare pointer. A hook called after the manager
    // has gone does nothing or returns null.
    engine::Handle<ObjectPoolManager> self(this);
    _playPools.PlayBubbleExplose = [self](int color, engine::Vector3 at) {
        if (self.Get() == nullptr || color <= 0) {
            return;
        }
        // Asked for as a plain burst, not a treasure one, so the colour is also the pool key and
        // the effect finds its way back by it.
        if (BubbleExploseComponent* effect = self->RetrieveBubbleExplose(static_cast<BubbleColor>(color), false);
            effect != nullptr) {
            effect->Play(static_cast<BubbleColor>(color), at);
        }
    };
    _playPools.RecycleBullet = [self](BulletComponent* bullet) {
        if (self.Get() != nullptr) {
            self->RecycleBullet(bullet);
        }
    };
    _playPools.RecycleConRainbow = [self](BulletExposeComponent* effect) {
        if (self.Get() != nullptr) {
            self->RecycleConRainbow(effect);
        }
    };
    _playPools.RetrieveBattleRevive = [self]() -> BattleReviveComponent* {
        return self.Get() != nullptr ? self->RetrieveBattleRevive() : nullptr;
    };
    _playPools.RecycleBattleRevive = [self](BattleReviveComponent* effect) {
        if (self.Get() != nullptr) {
            self->RecycleBattleRevive(effect);
        }
    };
    _playPools.PlaceStaticBubble = [self](int id, int color) -> BubbleComponent* {
        ObjectPoolManager* pools = self.Get();
        // Null covers both a manager that is gone and a pool that could make no bubble.
        StaticBubbleComponent* bubble = pools != nullptr ? pools->RetrieveStaticBubble() : nullptr;
        if (bubble == nullptr) {
            return nullptr;
        }
        // Under the play's bubbles first: the cell's position is in the board's frame.
        if (auto* session = dynamic_cast<play::Session*>(GameManager::Session()); session != nullptr) {
            if (SceneObject* parent = session->BubblesParent(); parent != nullptr) {
                bubble->gameObject()->SetParent(parent);
            }
        }
        bubble->SetLocation(id);
        // The second colour, attachments, decorator and flags are all set to none, so nothing from
        // the bubble's earlier use is asked for again.
        bubble->Initialize(static_cast<BubbleColor>(color), BubbleColor{}, BubbleAttachment::None,
                           BubbleDecorator::None, BubbleFlags::None);
        return bubble;
    };
    // Registered last, so that whoever finds this manager finds its hooks filled in.
    s_servingPlay = this;
}

engine::SceneObject* ObjectPoolManager::HoldingParent(const char* name) {
    SceneObject* own = gameObject();
    // An existing child of that name is used as it is, so a prepared object keeps its placement
    // and a repeated call creates no second one.
    if (SceneObject* child = own->FindChild(name); child != nullptr) {
        return child;
    }
    SceneObject* child = SceneObject::Create(name);
    child->SetParent(own);
    // Reset after the parent is set, because the local position is relative to the parent: the new
    // holder then sits exactly at the manager's origin.
    child->localPosition = {};
    return child;
}

void ObjectPoolManager::Awake() {
    // The holders come first because the fixed pools are given them as parents when they are made,
    // and the hooks come last because they draw on those pools. If MakeFixedPools throws over the
    // furnace settings, the manager is not registered for the play.
    _commonPool = HoldingParent("MapPool");
    _particleParent = HoldingParent("ParticlePool");
    _dynamicRecyclerPool = HoldingParent("DynamicBubblePool");
    _bubblePool = HoldingParent("BubblePool");
    _selectionPool = HoldingParent("SelectionPool");
    MakeFixedPools();
    ServePlay();
}

void ObjectPoolManager::OnDestroy() {
    AnimateStarComponent::PullExistComponemt();
    if (s_servingPlay->Get() == this) {
        s_servingPlay->Reset();
    }
}

void ObjectPoolManager::MakeFixedPools() {
    // These pools need no key and exist from Awake on. Idle objects wait under one of the holding
    // parents; those used on the board are reused under the play layer, and a null reuse parent
    // leaves the placing to the caller.
    SceneObject* common = _commonPool.Get();
    SceneObject* particles = _particleParent.Get();
    SceneObject* play = _playLayer.Get();
    const ObjectPoolSettings& s = _settings;

    _missilePool = NewComponentPool<Missile>(s.missile, 20, common, play);
    _siloExplosionPool = NewComponentPool<SiloExplosion>(s.siloExplosion, 20, common, play);
    _missileExplosionPool = NewComponentPool<MissileExplosionComponent>(s.missileExplosion, 20, common, play);
    // Trails and collected effects are placed alike, idle under MapPool and reused without a
    // parent. The two calls show the opposite parent order of the two helpers.
    _fallingTrailPool = NewSceneObjectPool(s.fallingTrail, 6, nullptr, common);
    _fallingCollectedPool = NewComponentPool<CollectComponent>(s.fallingCollected, 6, common, nullptr);

    // Puts back what a bubble's last life may have changed. One that was faded to alpha 0.3 and
    // scaled to 1.2 comes out opaque and at scale 1, on the default layer.
    auto bubbleReuse = [](Handle<StaticBubbleComponent>& bubble) {
        SceneObject* object = bubble->gameObject();
        SetLayerWhenDifferent(*object, BubbleScreen::LayerDefault());
        object->SetActive(true);
        bubble->SetAlpha(1);
        object->localScale = {1, 1, 1};
    };
    // The producer reads the settings through this each time it makes a bubble. That is sound
    // because the manager owns the pool and so outlives the producer.
    _staticBubblePool = std::make_unique<BubblePool<StaticBubbleComponent>>(
        MAXBubblePoolSize,
        ComponentProducer<StaticBubbleComponent>([this] { return _settings.InstantiateBubble(); }, nullptr), nullptr,
        bubbleReuse, _bubblePool.Get(), nullptr);

    _treasurePool = NewComponentPool<TreasureComponent>(s.treasure, 10, common, play);
    // Held at the scene root: parked under MapPool first, then unparented.
    auto bulletRecycle = [](Handle<BulletComponent>& bullet) {
        SceneObject* object = bullet->gameObject();
        // Hidden before it is unparented, so a spent bullet does not show at the scene root. Scale
        // and sprite colour are reset here on the way in, so the next shot starts without the last
        // one's size or tint.
        object->SetActive(false);
        object->SetParent(nullptr);
        object->localScale = {1, 1, 1};
        if (auto* sprite = object->GetComponentInChildren<engine::SpriteRenderer>(); sprite != nullptr) {
            sprite->color = engine::Color::white();
        }
    };
    _bulletPool = NewComponentPool<BulletComponent>(s.bulletPrefab, MAXBulletSize, common, nullptr, bulletRecycle);
    _battleRevivePool = NewComponentPool<BattleReviveComponent>(s.battleRevive, 1, particles, nullptr);
    _buyPropFlyPool = NewComponentPool<BuyPropFlyComponent>(s.buyPropFly, 0, particles, nullptr);
    _specialGuidePool = NewComponentPool<SpecialGuideAnimationComponent>(s.specialGuide, 1, particles, nullptr);
    _conRainbowPool =
        NewComponentPool<BulletExposeComponent>(s.conRainbowPrefab, MAXBulletExplosionSize, common, nullptr);
    _selectionMarkerPool = NewSceneObjectPool(s.selection, MAXSelectionSize, nullptr, _selectionPool.Get());
    _guideCirclePool = NewSceneObjectPool(s.guideCircle, 0, nullptr, nullptr);
    _taijiPool = NewComponentPool<TaijiExplosionComponent>(s.taijiErase, 6, particles, nullptr);
    // Throws when the furnace is not set up as required, in which case the pools below are not
    // made either.
    MakeMagmaPools();
    _dragonEggPool = NewSceneObjectPool(s.dragonEgg, 3, play, common);
    _dragonBossPool = NewSceneObjectPool(s.dragonBoss, 6, play, common);
    // Pooled by the general particle owner type, so any template carrying a component of that type
    // will do.
    _bossGhostPool = NewComponentPool<AutomicParticleSystemOwner>(s.bossGhost, 5, common, play);
}

void ObjectPoolManager::MakeMagmaPools() {
    // The splashes are children of the furnace's killed effect, so three things must hold: the
    // furnace is listed, it is a dynamic bubble, and it has a killed template. Each broken
    // condition throws its own message during Awake rather than showing up in the middle of a
    // play.
    auto furnace = _settings.bubbles.find(BubbleColor::FURNACE);
    if (furnace == _settings.bubbles.end()) {
        throw std::invalid_argument("请先配置熔炉泡泡");
    }
    if (furnace->second.style != BubbleStyle::Dynamic) {
        throw std::invalid_argument("请先配置熔炉泡泡为动态泡泡");
    }
    if (!furnace->second.killed) {
        throw std::invalid_argument("请先配置熔炉泡泡技能击杀特效");
    }
    // Pool i belongs to name i. RecycleMagmeExplosion relies on this pairing when it finds the
    // pool again by name.
    for (std::size_t i = 0; i < MagmaNames.size(); ++i) {
        const std::string name = MagmaNames[i];
        SceneObjectTemplate child;
        // The first child with the right name and a usable template wins.
        for (const NamedTemplate& candidate : furnace->second.killedChildren) {
            if (candidate.name == name && candidate.make) {
                // Instances carry the template's name with "(Clone)", which routes them back.
                child = [make = candidate.make, name]() -> SceneObject* {
                    SceneObject* object = make();
                    if (object != nullptr) {
                        object->SetName(name + "(Clone)");
                    }
                    return object;
                };
                break;
            }
        }
        // When no child matched, the template is empty. The pool is still made but hands out null,
        // so a drop bursts its bubbles without a splash.
        _magmaPools[i] =
            NewComponentPool<AutomicParticleSystemOwner>(std::move(child), 20, _commonPool.Get(), _playLayer.Get());
    }
}

// Bubbles.

BubbleComponent* ObjectPoolManager::RetrieveBubble(BubbleColor colour) {
    // Each dynamic colour has a pool of its own, since its template differs; all other colours
    // share the static pool and get their look from Initialize. The bubble comes back without
    // location or colours, so SetLocation and Initialize must follow, and it can be null.
    if (_settings.IsDynamic(colour)) {
        return GetDynamicRecycler(colour).Retrieve().Get();
    }
    return RetrieveStaticBubble();
}

void ObjectPoolManager::SetLocation(BubbleComponent& bubble, int id) { bubble.SetLocation(id); }

void ObjectPoolManager::Initialize(BubbleComponent& bubble, BubbleColor main, BubbleColor other,
                                   BubbleAttachment attachments, BubbleDecorator decorators, BubbleFlags flags) {
    bubble.Initialize(main, other, attachments, decorators, flags);
}

void ObjectPoolManager::RecycleBubble(BubbleComponent& bubble) {
    // The bubble runs its own recycling, which suits static and dynamic ones alike; one already
    // destroyed is skipped.
    if (!bubble.IsDestroyed()) {
        bubble.RecycleBubble();
    }
}

engine::SceneObject* ObjectPoolManager::BubbleObject(const BubbleComponent& bubble) {
    return bubble.IsDestroyed() ? nullptr : bubble.gameObject();
}

std::vector<engine::SceneObject*> ObjectPoolManager::AttachmentObjects(const BubbleComponent& bubble) {
    // Handles of another type and handles whose object is gone are left out, so the result can be
    // shorter than the bubble's list and its positions do not match it. Three handles of which one
    // has lost its object give two entries.
    std::vector<engine::SceneObject*> objects;
    for (const auto& handle : bubble.AttachObjects()) {
        if (const auto* attachment = dynamic_cast<const AttachmentHandle*>(handle.get()); attachment != nullptr) {
            if (SceneObject* object = attachment->SceneObject(); object != nullptr) {
                objects.push_back(object);
            }
        }
    }
    return objects;
}

StaticBubbleComponent* ObjectPoolManager::RetrieveStaticBubble() {
    return Take<StaticBubbleComponent>(_staticBubblePool.get());
}

void ObjectPoolManager::RecycleStaticBubble(StaticBubbleComponent* bubble) {
    // Without a pool the bubble is left untouched here; it is neither destroyed nor released.
    if (bubble == nullptr || bubble->IsDestroyed() || _staticBubblePool == nullptr) {
        return;
    }
    GiveBack(*_staticBubblePool, Handle<StaticBubbleComponent>(bubble));
}

BubbleRecycler<DynamicBubbleComponent>& ObjectPoolManager::GetDynamicRecycler(BubbleColor colour) {
    // Checked before the map is touched, so asking for a static colour throws instead of creating
    // a pool for it.
    if (!_settings.IsDynamic(colour)) {
        throw std::runtime_error(fmt::format("BubbleColor 【{}】 not dynamic bubbles", ColourName(colour)));
    }
    auto* pool = Keyed(_dynamicPools, colour, [&] {
        // The producer is bound to the colour, so every instance in this pool comes from the same
        // template.
        auto producer = ComponentProducer<DynamicBubbleComponent>(
            [this, colour] { return _settings.InstantiateBubble(colour); }, nullptr);
        auto reuse = [colour](Handle<DynamicBubbleComponent>& bubble) {
            SceneObject* object = bubble->gameObject();
            object->localScale = {1, 1, 1};
            // Air bubbles go to a layer of their own. Magma casts against the default layer only,
            // so a bubble on another layer is not a target for it.
            if (colour == BubbleColor::Air) {
                object->SetLayer(BubbleScreen::LayerAir());
            } else {
                SetLayerWhenDifferent(*object, BubbleScreen::LayerDefault());
            }
        };
        return std::make_unique<BubblePool<DynamicBubbleComponent>>(10, std::move(producer), nullptr, reuse,
                                                                    _dynamicRecyclerPool.Get(), nullptr);
    });
    return *pool;
}

// Attachments.

ObjectPoolManager::AttachmentPool* ObjectPoolManager::AttachmentPoolOf(BubbleAttachment kind, bool strict) {
    return Keyed(_attachmentPools, kind, [&]() -> std::unique_ptr<AttachmentPool> {
        // The lookup runs only while the kind has no cached pool. A listed kind without a prefab
        // is not an error: it has no pool, and retrieving it gives null.
        const AttachmentConfig* config = Lookup(strict, [&] { return _settings.AttachmentConfigOf(kind); });
        if (config == nullptr || !config->prefab) {
            return nullptr;
        }
        // Captures a copy of the prefab template, so the producer does not depend on the settings
        // record found above.
        auto producer = [this, kind, make = config->prefab]() -> std::shared_ptr<AttachmentHandle> {
            SceneObject* object = make();
            if (object == nullptr) {
                return nullptr;
            }
            // The handle class is chosen by kind. The object is hung under the play layer only
            // once a handle exists for it.
            std::shared_ptr<AttachmentHandle> handle = AttachmentHandle::From(kind, object);
            if (handle == nullptr) {
                // A kind with no handle class: its object must not stay in the scene.
                SceneObjectRelease::RemoveSceneObject(object);
                return nullptr;
            }
            if (SceneObject* play = _playLayer.Get(); play != nullptr) {
                detail::HangUnder(*object, play);
            }
            return handle;
        };
        // This pool stores handles, not scene objects, so hiding and reparenting are done through
        // the handle in these two callbacks. The parents are read from the manager's handles at
        // each call.
        auto recycle = [this](std::shared_ptr<AttachmentHandle>& handle) {
            handle->SetVisible(false);
            handle->SetParent(_commonPool.Get());
        };
        auto reuse = [this](std::shared_ptr<AttachmentHandle>& handle) {
            handle->SetVisible(true);
            handle->SetParent(_playLayer.Get());
            // Called last, so the attachment's own set-up runs when it is visible and under the
            // play layer.
            handle->Initialized();
        };
        return std::make_unique<AttachmentPool>(10, std::move(producer), recycle, reuse);
    });
}

std::shared_ptr<AttachmentHandle> ObjectPoolManager::RetrieveAttachment(BubbleAttachment kind) {
    // Strict: a kind the settings do not list throws. RetrieveAttachmentHandle answers null for
    // the same kind, for callers that can do without the attachment.
    AttachmentPool* pool = AttachmentPoolOf(kind, true);
    return pool != nullptr ? pool->Retrieve() : nullptr;
}

void ObjectPoolManager::RecycleAttachment(BubbleAttachment kind, std::shared_ptr<AttachmentHandle> handle) {
    // A handle that is destroyed or has lost its object has nothing worth keeping and must not be
    // handed out again.
    if (handle == nullptr || handle->IsDestroyed() || handle->SceneObject() == nullptr) {
        return;
    }
    AttachmentPool* pool = AttachmentPoolOf(kind, false);
    // GiveBack gets a copy of the shared pointer, so the handle is still here to be destroyed when
    // there is no pool or the pool refuses it.
    if (pool == nullptr || !GiveBack(*pool, handle)) {
        handle->Destroy();
    }
}

IBubbleDecorator* ObjectPoolManager::CreateTreasure(BubbleTreasure treasure) {
    return TreasureComponent::Create(this, BubbleTreasureExtension::Value(treasure));
}

std::shared_ptr<IBubbleDecorator> ObjectPoolManager::BubbleEffectFromColor(BubbleColor colour) {
    return BubbleEffect::FromBubbleColor(this, colour);
}

std::shared_ptr<IAttachmentHandle> ObjectPoolManager::RetrieveAttachmentHandle(BubbleAttachment kind) {
    AttachmentPool* pool = AttachmentPoolOf(kind, false);
    return pool != nullptr ? pool->Retrieve() : nullptr;
}

void ObjectPoolManager::RecycleAttachmentHandle(BubbleAttachment kind, std::shared_ptr<IAttachmentHandle> handle) {
    // A handle of another class turns null in the cast and is then ignored by RecycleAttachment.
    RecycleAttachment(kind, std::dynamic_pointer_cast<AttachmentHandle>(std::move(handle)));
}

ObjectPoolManager::ComponentPool<AttachExploseComponent>*
ObjectPoolManager::AttachmentExplosePoolOf(BubbleAttachment kind, bool strict) {
    // Kept apart from the attachment pools although the key is the same: a kind may have a burst
    // but no prefab, or the reverse, and each map records only its own template.
    return Keyed(_attachmentExplosePools, kind, [&]() -> std::unique_ptr<ComponentPool<AttachExploseComponent>> {
        const AttachmentConfig* config = Lookup(strict, [&] { return _settings.AttachmentConfigOf(kind); });
        if (config == nullptr || !config->explosion) {
            return nullptr;
        }
        return NewComponentPool<AttachExploseComponent>(config->explosion, 6, _particleParent.Get(), nullptr);
    });
}

AttachExploseComponent* ObjectPoolManager::RetrieveAttachmentExplose(BubbleAttachment kind) {
    return Take<AttachExploseComponent>(AttachmentExplosePoolOf(kind, true));
}

void ObjectPoolManager::RecycleAttachmentExplose(BubbleAttachment kind, AttachExploseComponent* effect) {
    // With no pool for the kind the effect is destroyed. Attachment skills differ: they go through
    // SceneObjectRelease instead.
    Return<AttachExploseComponent>(AttachmentExplosePoolOf(kind, false), effect, false);
}

ObjectPoolManager::SceneObjectPool* ObjectPoolManager::AttachSkillPoolOf(BubbleAttachment kind, bool strict) {
    return Keyed(_attachSkillPools, kind, [&]() -> std::unique_ptr<SceneObjectPool> {
        const AttachmentConfig* config = Lookup(strict, [&] { return _settings.AttachmentConfigOf(kind); });
        if (config == nullptr || !config->skill) {
            return nullptr;
        }
        // Mesh skill objects are reused without a parent; those of other kinds go under the play
        // layer.
        SceneObject* reuse = kind == BubbleAttachment::MESH ? nullptr : _playLayer.Get();
        return NewSceneObjectPool(config->skill, 6, reuse, _commonPool.Get());
    });
}

engine::SceneObject* ObjectPoolManager::RetrieveAttachSkill(BubbleAttachment kind) {
    // An unlisted kind throws; a listed one without a skill template gives null.
    return Take(AttachSkillPoolOf(kind, true));
}

void ObjectPoolManager::RecycleAttachSkill(BubbleAttachment kind, engine::SceneObject* object) {
    Return(AttachSkillPoolOf(kind, false), object, true);
}

// Bubble effects.

ObjectPoolManager::ComponentPool<BubbleExploseComponent>* ObjectPoolManager::BubbleExplosePoolOf(BubbleColor key) {
    // Keyed turns away only the zero key; this also stops negative colours before they reach the
    // settings.
    if (BubbleColorExtension::Value(key) <= 0) {
        return nullptr;
    }
    return Keyed(_bubbleExplosePools, key, [&]() -> std::unique_ptr<ComponentPool<BubbleExploseComponent>> {
        SceneObjectTemplate make = _settings.ExplosionPrefab(key);
        if (!make) {
            return nullptr;
        }
        // Red bursts get a larger share of their own, MAXParticleSize; every other key, the
        // treasure one included, gets 4.
        const int max = key == BubbleColor::RED ? MAXParticleSize : 4;
        return NewComponentPool<BubbleExploseComponent>(std::move(make), max, _particleParent.Get(), nullptr);
    });
}

BubbleExploseComponent* ObjectPoolManager::RetrieveBubbleExplose(BubbleColor colour, bool isTreasure) {
    // The colour is checked before the treasure key replaces it, so a treasure burst still needs a
    // real bubble colour.
    if (BubbleColorExtension::Value(colour) <= 0) {
        return nullptr;
    }
    const BubbleColor key = isTreasure ? BubbleColor::TREASURE : colour;
    BubbleExploseComponent* effect = Take<BubbleExploseComponent>(BubbleExplosePoolOf(key));
    if (effect != nullptr) {
        // Stamped on every retrieval for the way back. A red treasure bubble's burst is played
        // with RED but was taken from the TREASURE pool; the colour alone would return it to the
        // red one.
        effect->poolKey = key;
    }
    return effect;
}

void ObjectPoolManager::RecycleBubbleExplosion(BubbleColor colour, BubbleExploseComponent* effect) {
    if (effect == nullptr) {
        return;
    }
    // The stamped key wins over the colour passed in. The colour counts only for an effect that
    // carries no key because it came from no pool.
    const BubbleColor key = effect->poolKey != BubbleColor{} ? effect->poolKey : colour;
    Return<BubbleExploseComponent>(BubbleExplosePoolOf(key), effect, true);
}

// Destroys every burst pool, so a pointer from BubbleExplosePoolOf must not be held across this
// call. An effect still playing keeps its poolKey, and its return makes a new pool for that key.
void ObjectPoolManager::CleanBubbleExplosePool() { _bubbleExplosePools.clear(); }

ObjectPoolManager::SceneObjectPool* ObjectPoolManager::BubbleSkillPoolOf(BubbleColor colour, bool strict) {
    // The same guard as for bursts: colours of 0 or below have no skill, killed or plain effect.
    if (BubbleColorExtension::Value(colour) <= 0) {
        return nullptr;
    }
    return Keyed(_bubbleSkillPools, colour, [&]() -> std::unique_ptr<SceneObjectPool> {
        const BubbleConfig* config = Lookup(strict, [&] { return _settings.BubbleConfigOf(colour); });
        if (config == nullptr || !config->skill) {
            return nullptr;
        }
        // The three-shoots skill is reused without a parent; the others are shown under the play
        // layer.
        SceneObject* reuse = colour == BubbleColor::THREE_SHOOTS ? nullptr : _playLayer.Get();
        return NewSceneObjectPool(config->skill, 5, reuse, _commonPool.Get());
    });
}

engine::SceneObject* ObjectPoolManager::RetrieveBubbleSkill(BubbleColor colour) {
    return Take(BubbleSkillPoolOf(colour, true));
}

void ObjectPoolManager::RecycleBubbleSkill(BubbleColor colour, engine::SceneObject* object) {
    // Lava drops come back this way under FURNACE. The return must name the colour used for taking
    // the object, since nothing on the object itself records its pool.
    Return(BubbleSkillPoolOf(colour, false), object, true);
}

ObjectPoolManager::SceneObjectPool* ObjectPoolManager::BubbleKilledPoolOf(BubbleColor colour, bool strict) {
    if (BubbleColorExtension::Value(colour) <= 0) {
        return nullptr;
    }
    // A colour can have both a skill and a killed effect; separate maps keep the two templates
    // from sharing a pool.
    return Keyed(_bubbleKilledPools, colour, [&]() -> std::unique_ptr<SceneObjectPool> {
        const BubbleConfig* config = Lookup(strict, [&] { return _settings.BubbleConfigOf(colour); });
        if (config == nullptr || !config->killed) {
            return nullptr;
        }
        return NewSceneObjectPool(config->killed, 3, _playLayer.Get(), _commonPool.Get());
    });
}

engine::SceneObject* ObjectPoolManager::RetrieveBubbleKilled(BubbleColor colour) {
    return Take(BubbleKilledPoolOf(colour, true));
}

void ObjectPoolManager::RecycleBubbleKilled(BubbleColor colour, engine::SceneObject* object) {
    Return(BubbleKilledPoolOf(colour, false), object, true);
}

ObjectPoolManager::SceneObjectPool* ObjectPoolManager::BubbleEffectPoolOf(BubbleColor colour, bool strict) {
    if (BubbleColorExtension::Value(colour) <= 0) {
        return nullptr;
    }
    return Keyed(_bubbleEffectPools, colour, [&]() -> std::unique_ptr<SceneObjectPool> {
        const BubbleConfig* config = Lookup(strict, [&] { return _settings.BubbleConfigOf(colour); });
        // Only bubbles that are not dynamic have this effect. For a dynamic colour the template is
        // ignored even if it is set, and retrieving gives null.
        if (config == nullptr || config->style == BubbleStyle::Dynamic || !config->effect) {
            return nullptr;
        }
        return NewSceneObjectPool(config->effect, 10, _playLayer.Get(), _commonPool.Get());
    });
}

engine::SceneObject* ObjectPoolManager::RetrieveBubbleEffect(BubbleColor colour) {
    return Take(BubbleEffectPoolOf(colour, true));
}

void ObjectPoolManager::RecycleBubbleEffect(BubbleColor colour, engine::SceneObject* object) {
    Return(BubbleEffectPoolOf(colour, false), object, true);
}

// Decorators.

ObjectPoolManager::SceneObjectPool*
ObjectPoolManager::DecoratorPoolOf(std::map<BubbleDecorator, std::unique_ptr<SceneObjectPool>>& pools,
                                   BubbleDecorator decorator, SceneObjectTemplate DecoratorConfig::*field) {
    // One routine serves three sets of pools, with the member pointer choosing the template. Map
    // and field must be paired the same way in every call: the map caches by decorator alone, so a
    // mixed pair would return a pool made from another template.
    return Keyed(pools, decorator, [&]() -> std::unique_ptr<SceneObjectPool> {
        const DecoratorConfig* config = _settings.DecoratorConfigOf(decorator);
        if (config == nullptr || !(config->*field)) {
            return nullptr;
        }
        return NewSceneObjectPool(config->*field, 5, nullptr, _commonPool.Get());
    });
}

namespace {

engine::SceneObject* TakeDecorator(ReferenceSceneObjectRecycler* pool, BubbleDecorator decorator) {
    // None is tested first because it also arrives without a pool, and asking for no decorator is
    // not an error. Any other decorator without a pool is a gap in the configuration and throws.
    if (decorator == BubbleDecorator::None) {
        return nullptr;
    }
    if (pool == nullptr) {
        throw std::invalid_argument(kDecoratorMissing);
    }
    return pool->Retrieve().Get();
}

} // namespace

engine::SceneObject* ObjectPoolManager::RetrieveDecorator(BubbleDecorator decorator) {
    // The pool is found before the call, so a missing template shows up as a null pool and
    // TakeDecorator decides whether to throw.
    return TakeDecorator(DecoratorPoolOf(_decoratorPools, decorator, &DecoratorConfig::prefab), decorator);
}

engine::SceneObject* ObjectPoolManager::RetrieveDecoratorActive(BubbleDecorator decorator) {
    return TakeDecorator(DecoratorPoolOf(_decoratorActivePools, decorator, &DecoratorConfig::active), decorator);
}

engine::SceneObject* ObjectPoolManager::RetrieveDecoratorSkill(BubbleDecorator decorator) {
    return TakeDecorator(DecoratorPoolOf(_decoratorSkillPools, decorator, &DecoratorConfig::skill), decorator);
}

void ObjectPoolManager::RecycleDecorator(BubbleDecorator decorator, engine::SceneObject* object) {
    // No exception on the way back: an object whose decorator has no pool is destroyed.
    Return(DecoratorPoolOf(_decoratorPools, decorator, &DecoratorConfig::prefab), object, false);
}

void ObjectPoolManager::RecycleDecoratorActive(BubbleDecorator decorator, engine::SceneObject* object) {
    Return(DecoratorPoolOf(_decoratorActivePools, decorator, &DecoratorConfig::active), object, false);
}

void ObjectPoolManager::RecycleDecoratorSkill(BubbleDecorator decorator, engine::SceneObject* object) {
    Return(DecoratorPoolOf(_decoratorSkillPools, decorator, &DecoratorConfig::skill), object, false);
}

// Elimination explosions.

ObjectPoolManager::ComponentPool<EliminateExplosion>* ObjectPoolManager::EliminatePoolOf(ExplosionEffect kind) {
    // Idle effects wait under ParticlePool and play under the play layer, unlike plain bursts,
    // which are reused without a parent.
    return Keyed(_eliminatePools, kind, [&]() -> std::unique_ptr<ComponentPool<EliminateExplosion>> {
        SceneObjectTemplate make = _settings.EliminateConfig(kind);
        if (!make) {
            return nullptr;
        }
        return NewComponentPool<EliminateExplosion>(std::move(make), 5, _particleParent.Get(), _playLayer.Get());
    });
}

EliminateExplosion* ObjectPoolManager::RetrieveEliminate(ExplosionEffect kind) {
    return Take<EliminateExplosion>(EliminatePoolOf(kind));
}

void ObjectPoolManager::RecycleEliminate(ExplosionEffect kind, EliminateExplosion* effect) {
    // The kind comes from the effect's own eliminate field, so the template must carry the same
    // kind it is registered under, or the effect ends up in another kind's pool.
    Return<EliminateExplosion>(EliminatePoolOf(kind), effect, false);
}

// Lava splashes.

AutomicParticleSystemOwner* ObjectPoolManager::RetrieveMagmeExplosion(int index) {
    // The index is a bubble's colour value, and not every colour has a splash of its own. With
    // five pools, for instance, values 0 to 4 pick their own and 7 or -1 use the first.
    if (index < 0 || index >= static_cast<int>(_magmaPools.size())) {
        index = 0;
    }
    return Take<AutomicParticleSystemOwner>(_magmaPools[static_cast<std::size_t>(index)].get());
}

void ObjectPoolManager::RecycleMagmeExplosion(AutomicParticleSystemOwner* splash) {
    // The name is the only link to the pool, so a splash must not be renamed while in use. A null
    // splash, or one without an object, gets an empty name and ends in the exception below.
    const std::string name = splash != nullptr && splash->gameObject() != nullptr ? splash->gameObject()->name() : "";
    for (std::size_t i = 0; i < MagmaNames.size(); ++i) {
        if (name == std::string(MagmaNames[i]) + "(Clone)") {
            Return<AutomicParticleSystemOwner>(_magmaPools[i].get(), splash, false);
            return;
        }
    }
    // Magma catches this and removes the splash from the scene itself.
    throw std::runtime_error("Could not find target recycler");
}

// Fixed pools.

TaijiExplosionComponent* ObjectPoolManager::RetrieveTaijiExplosion() {
    return Take<TaijiExplosionComponent>(_taijiPool.get());
}

void ObjectPoolManager::RecycleTaijiExplosion(TaijiExplosionComponent* effect) {
    // From here on the fixed pools follow one pattern: Take on the way out, Return on the way
    // back, with release through SceneObjectRelease should the pool not exist.
    Return<TaijiExplosionComponent>(_taijiPool.get(), effect, true);
}

TreasureComponent* ObjectPoolManager::RetrieveTreasure() { return Take<TreasureComponent>(_treasurePool.get()); }

void ObjectPoolManager::RecycleTreasure(TreasureComponent* treasure) {
    Return<TreasureComponent>(_treasurePool.get(), treasure, true);
}

engine::SceneObject* ObjectPoolManager::RetrieveFallingTrail() { return Take(_fallingTrailPool.get()); }

void ObjectPoolManager::RecycleFallingTrail(engine::SceneObject* trail) {
    Return(_fallingTrailPool.get(), trail, true);
}

CollectComponent* ObjectPoolManager::RetrieveFallingCollected() {
    return Take<CollectComponent>(_fallingCollectedPool.get());
}

void ObjectPoolManager::RecycleFallingCollected(CollectComponent* effect) {
    Return<CollectComponent>(_fallingCollectedPool.get(), effect, true);
}

BattleReviveComponent* ObjectPoolManager::RetrieveBattleRevive() {
    return Take<BattleReviveComponent>(_battleRevivePool.get());
}

void ObjectPoolManager::RecycleBattleRevive(BattleReviveComponent* effect) {
    Return<BattleReviveComponent>(_battleRevivePool.get(), effect, true);
}

BuyPropFlyComponent* ObjectPoolManager::RetrieveBuyPropFlay() {
    return Take<BuyPropFlyComponent>(_buyPropFlyPool.get());
}

void ObjectPoolManager::RecycleBuyPropFly(BuyPropFlyComponent* effect) {
    Return<BuyPropFlyComponent>(_buyPropFlyPool.get(), effect, true);
}

void ObjectPoolManager::RecycleBullet(BulletComponent* bullet) {
    Return<BulletComponent>(_bulletPool.get(), bullet, true);
}

void ObjectPoolManager::RecycleConRainbow(BulletExposeComponent* effect) {
    Return<BulletExposeComponent>(_conRainbowPool.get(), effect, true);
}

void ObjectPoolManager::RecycleMissileExplosion(MissileExplosionComponent* effect) {
    Return<MissileExplosionComponent>(_missileExplosionPool.get(), effect, true);
}

engine::SceneObject* ObjectPoolManager::RetrieveSelection() {
    SceneObject* marker = Take(_selectionMarkerPool.get());
    if (marker != nullptr) {
        // The marker pool has no reuse parent, so the marker is moved out of its holder here,
        // under the play layer as it is at this moment.
        marker->SetParent(_playLayer.Get());
    }
    return marker;
}

void ObjectPoolManager::RecycleSelection(engine::SceneObject* marker) {
    Return(_selectionMarkerPool.get(), marker, true);
}

engine::SceneObject* ObjectPoolManager::RetireveCircle() {
    SceneObject* circle = Take(_guideCirclePool.get());
    if (circle != nullptr) {
        circle->SetParent(_playLayer.Get());
    }
    return circle;
}

// Score labels.

ScoreUI* ObjectPoolManager::RetrieveScores() {
    // The last label returned is reused first. The list does not own the labels, so one may have
    // been destroyed while it waited; such entries are dropped until a living one turns up.
    while (!_scores.empty()) {
        Handle<ScoreUI> label = _scores.back();
        _scores.pop_back();
        if (!label.IsAlive() || label->gameObject()->IsDestroying()) {
            continue;
        }
        if (!label->gameObject()->activeSelf()) {
            label->gameObject()->SetActive(true);
        }
        return label.Get();
    }
    // An empty list means a new label, so the number in use has no upper limit; MAXScoreSize
    // bounds only the idle ones.
    return ComponentProducer<ScoreUI>(_settings.scorePrefab, nullptr)().Get();
}

void ObjectPoolManager::RecycleScore(ScoreUI* label) {
    if (label == nullptr || label->IsDestroying() || label->gameObject()->IsDestroying()) {
        return;
    }
    Handle<ScoreUI> handle(label);
    // Tested before the size limit: if the list is full and already holds this label, the label
    // must be left alone, not removed from the scene while its entry remains.
    if (std::find(_scores.begin(), _scores.end(), handle) != _scores.end()) {
        Quenmark::Log::W("[ObjectPoolManager]:a score label went back twice; ignored");
        return;
    }
    // A surplus label is released. Below the limit it is hidden and kept, and RetrieveScores shows
    // it again.
    if (static_cast<int>(_scores.size()) >= MAXScoreSize) {
        SceneObjectRelease::RemoveSceneObject(label->gameObject());
        return;
    }
    label->gameObject()->SetActive(false);
    _scores.push_back(handle);
}

AnimateStarComponent* ObjectPoolManager::RetrieveStar(int star) {
    // Stars are not pooled: each call makes a new instance. An index outside the template list is
    // logged and gives null, so the caller must test the result.
    if (star < 0 || star >= static_cast<int>(_settings.animateStarPrefab.size())) {
        Quenmark::Log::E("[ObjectPoolManager]:no star template " + std::to_string(star));
        return nullptr;
    }
    Handle<AnimateStarComponent> made =
        ComponentProducer<AnimateStarComponent>(_settings.animateStarPrefab[static_cast<std::size_t>(star)], nullptr)();
    if (AnimateStarComponent* component = made.Get(); component != nullptr) {
        // The new star is placed under ParticlePool, so it hangs below this manager's object.
        component->gameObject()->SetParent(_particleParent.Get());
        return component;
    }
    return nullptr;
}

} // namespace game
