/*
 * Implements three bubble decorators, each tied to a scene object that goes back to a pool, or is
 * released when the pools are gone. The fire power and the colour effect hold their object through
 * a handle and clear it when they give it up, so a repeated recycle does nothing. Static
 * electricity is itself a component on its object: charging it makes the bubble an anchor in the
 * table, and a dispatcher registered while it is enabled counts rounds until the anchor is
 * dropped.
 */
#include "game/effects/decorators/BubbleDecorators.h"

#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/foundation/signals/CompletedSemaphore.h"

#include <stdexcept>

namespace game {

namespace {

/// The cascade loop's modification kind for a changed anchor.

void ReparentKeepingWorld(engine::SceneObject* object, engine::SceneObject* parent) {
    // Read before the parent changes, because the same local position means another place under a
    // new parent. Only the position is restored, not rotation or scale.
    const engine::Vector3 world = object->position();
    object->SetParent(parent);
    object->SetPosition(world);
}

} // namespace

FirePowerDecorator::FirePowerDecorator(BubbleComponent* bubble) {
    ObjectPoolManager* pool = EffectsContext::PoolManager();
    if (pool == nullptr) {
        throw std::invalid_argument("FirePowerDecorator needs the play's pools");
    }
    // Remembered here so that Recycle returns the object to the pool it came from, whatever
    // EffectsContext holds by then.
    _poolManager = pool;
    engine::SceneObject* object = pool->RetrieveDecorator(BubbleDecorator::FirePower);
    _firePower = object;
    // Without a bubble object the decorator still owns what it retrieved, only unparented, and
    // Recycle can return it.
    if (object != nullptr && bubble != nullptr && bubble->gameObject() != nullptr) {
        object->SetParent(bubble->gameObject());
        object->localPosition = {0, 0, 0};
    }
}

void FirePowerDecorator::Recycle(bool animate) {
    // The handle stays set on this path, so GetSceneObject, Position and Detach still reach the
    // object while the skill uses it.
    if (animate) {
        return; // the fire-power hang skill takes the object over
    }
    if (engine::SceneObject* object = _firePower.Get(); object != nullptr) {
        if (ObjectPoolManager* pool = _poolManager.Get(); pool != nullptr) {
            pool->RecycleDecorator(BubbleDecorator::FirePower, object);
        } else {
            SceneObjectRelease::RemoveSceneObject(object);
        }
    }
    // Makes a second Recycle or Cancel do nothing, so the object can't enter the pool twice.
    _firePower = nullptr;
}

void FirePowerDecorator::Cancel() {
    if (_firePower.Get() != nullptr) {
        Recycle(false);
    }
}

// Ownership doesn't change: the object leaves the bubble's hierarchy but can still be recycled
// from here.
void FirePowerDecorator::Detach() {
    if (engine::SceneObject* object = _firePower.Get(); object != nullptr) {
        ReparentKeepingWorld(object, nullptr);
    }
}

// Gives the zero vector once the object is gone, which can't be told from a real position there;
// GetSceneObject tells the two apart.
engine::Vector3 FirePowerDecorator::Position() const {
    engine::SceneObject* object = _firePower.Get();
    return object != nullptr ? object->position() : engine::Vector3{};
}

// Returns null instead of an empty decorator, so a BubbleEffect made here starts with an object.
std::shared_ptr<BubbleEffect> BubbleEffect::FromBubbleColor(ObjectPoolManager* pool, BubbleColor color) {
    if (pool == nullptr) {
        return nullptr;
    }
    engine::SceneObject* object = pool->RetrieveBubbleEffect(color);
    if (object == nullptr) {
        return nullptr;
    }
    return std::make_shared<BubbleEffect>(object, color);
}

void BubbleEffect::Move(engine::Vector3 position) {
    if (engine::SceneObject* object = _sceneObject.Get(); object != nullptr) {
        object->SetPosition(position);
    }
}

void BubbleEffect::Recycle(bool /*animate*/) {
    engine::SceneObject* object = _sceneObject.Get();
    if (object == nullptr) {
        return;
    }
    // Looked up at this moment, not remembered as in the fire power. The colour given at
    // construction selects the pool entry, so it has to match the one used to retrieve the object.
    if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
        pool->RecycleBubbleEffect(_color, object);
        _sceneObject = nullptr;
    } else {
        Destroy();
    }
}

void BubbleEffect::Destroy() {
    SceneObjectRelease::RemoveSceneObject(_sceneObject.Get());
    _sceneObject = nullptr;
}

StaticElectricity::StaticElectricity()
    : _dispatcher(std::make_unique<RoundDispatcher>("StaticElectricity",
                                                    [this](RoundLifecycle stage) { return Dispatch(stage); })) {}

StaticElectricity::~StaticElectricity() = default;

// Registration follows the enabled state, so a disabled component isn't counted down.
void StaticElectricity::OnEnable() {
    RoundManager::Instance().RegisterRoundDispatcher(RoundLifecycle::EndRound, _dispatcher.get());
}

void StaticElectricity::OnDisable() {
    RoundManager::Instance().UnregisterRoundDispatcher(RoundLifecycle::EndRound, _dispatcher.get());
}

// The bubble and its id are stored first because SetAdhesionField reads them. Enabling comes last,
// once the charge and the anchor are in place.
void StaticElectricity::SetStaticElectricity(BubbleComponent* bubble) {
    if (bubble == nullptr) {
        return;
    }
    _bubbleComponent = bubble;
    _bubbleId = bubble->ID;
    // A full charge of 4 goes 3, 2, 1, 0 over four EndRounds; the fourth drops the anchor.
    // Charging again starts over at 4.
    _staticElectricityNum = Charge;
    SetAdhesionField(true);
    if (engine::SceneObject* object = gameObject(); object != nullptr && bubble->gameObject() != nullptr) {
        object->SetParent(bubble->gameObject());
        object->localPosition = {0, 0, 0};
        object->localScale = {1, 1, 1};
    }
    bubble->AddDecorator(this);
    SetEnabled(true);
}

// Does nothing without a table or before a bubble has been set. Switching off is conditional,
// because fire power on the same bubble relies on the same anchor entry.
void StaticElectricity::SetAdhesionField(bool on) {
    BubbleTable* table = FieldContext::CurrentTable();
    if (table == nullptr || _bubbleId < 0) {
        return;
    }
    if (on) {
        table->AddAdhesionBubble(_bubbleId);
        return;
    }
    const BubbleComponent* bubble = _bubbleComponent.Get();
    if (bubble != nullptr && bubble->ContainsDecorator(BubbleDecorator::FirePower)) {
        return; // fire power keeps the anchor
    }
    table->RemoveAdhesionBubble(_bubbleId);
}

// Counts down one per EndRound and ends the charge on reaching zero. At zero or below it returns
// early, so the ending runs once per charge.
SemaphorePtr StaticElectricity::Dispatch(RoundLifecycle stage) {
    if (stage != RoundLifecycle::EndRound || _staticElectricityNum <= 0) {
        return CompletedSemaphore::Instance();
    }
    if (--_staticElectricityNum > 0) {
        return CompletedSemaphore::Instance();
    }
    LoopManager::Instance().AddDataModifier(DataModifier::MODIFY);
    SetAdhesionField(false);
    // Both handles are taken before Recycle, which gives up the object this component sits on and
    // may destroy it. Members mustn't be read after that; the local handles tell whether the
    // bubble and this component still exist.
    engine::Handle<BubbleComponent> bubble = _bubbleComponent;
    engine::Handle<StaticElectricity> self(this);
    Recycle(false);
    if (BubbleComponent* owner = bubble.Get(); owner != nullptr && self.Get() != nullptr) {
        owner->RemoveDecorator(*this);
    }
    return CompletedSemaphore::Instance();
}

// Returns only the object. The anchor and the count are left alone, which is why Dispatch drops
// the anchor before calling this.
void StaticElectricity::Recycle(bool /*animate*/) {
    engine::SceneObject* object = gameObject();
    if (object == nullptr) {
        return;
    }
    if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
        pool->RecycleDecoratorActive(BubbleDecorator::Electricity, object);
    } else {
        SceneObjectRelease::RemoveSceneObject(object);
    }
}

} // namespace game
