#pragma once

#include "engine/scene/Object.h"
#include "game/field/bubbles/IBubbleDecorator.h"
#include "game/field/rounds/RoundDispatcher.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <memory>

namespace game {

class BubbleComponent;
class ObjectPoolManager;

/// The fire power on a bubble: a child object the fire-power hang skill takes over when the bubble
/// explodes; dropped silently when the bubble falls or is recycled.
class FirePowerDecorator : public IBubbleDecorator {
public:
    /// Takes the FirePower object from the play's pools (they raise without a template) and hangs
    /// it under the bubble at its centre.
    explicit FirePowerDecorator(BubbleComponent* bubble);

    engine::SceneObject* GetSceneObject() const override { return _firePower.Get(); }
    BubbleDecorator Point() const override { return BubbleDecorator::FirePower; }
    bool DecoratedFalling() const override { return false; }
    bool FallingDestroy() const override { return false; }
    void Move(engine::Vector3 /*position*/) override {}
    /// With `animate` the hang skill keeps the object; otherwise it goes back to its pool.
    void Recycle(bool animate) override;
    void Cancel();
    /// Unparents the object, keeping its world position.
    void Detach();
    engine::Vector3 Position() const;

private:
    engine::Handle<engine::SceneObject> _firePower;
    engine::Handle<ObjectPoolManager> _poolManager;
};

/// The per-colour effect object of a plain bubble.
class BubbleEffect : public IBubbleDecorator {
public:
    BubbleEffect(engine::SceneObject* sceneObject, BubbleColor color) : _sceneObject(sceneObject), _color(color) {}
    /// None when the colour has no effect object.
    static std::shared_ptr<BubbleEffect> FromBubbleColor(ObjectPoolManager* pool, BubbleColor color);

    engine::SceneObject* GetSceneObject() const override { return _sceneObject.Get(); }
    BubbleDecorator Point() const override { return BubbleDecorator::Effect; }
    bool DecoratedFalling() const override { return false; }
    bool FallingDestroy() const override { return false; }
    void Move(engine::Vector3 position) override;
    void Recycle(bool animate) override;
    /// Releases the object.
    void Destroy();
    BubbleColor Color() const noexcept { return _color; }

private:
    engine::Handle<engine::SceneObject> _sceneObject;
    BubbleColor _color;
};

/// Static electricity: holds its bubble as a ceiling-like anchor for the shot that charged it and
/// three more, counted down at EndRound.
class StaticElectricity : public BaseBehaviour, public IBubbleDecorator {
public:
    static constexpr int Charge = 4;

    StaticElectricity();
    ~StaticElectricity() override;

    /// Charges the bubble: the counter at 4, the adhesion on, the object under the bubble and the
    /// decorator on the bubble's list.
    void SetStaticElectricity(BubbleComponent* bubble);
    /// The count-down at EndRound.
    SemaphorePtr Dispatch(RoundLifecycle stage);
    void SetAdhesionField(bool on);
    int Remaining() const noexcept { return _staticElectricityNum; }

    engine::SceneObject* GetSceneObject() const override { return gameObject(); }
    BubbleDecorator Point() const override { return BubbleDecorator::Electricity; }
    bool DecoratedFalling() const override { return false; }
    bool FallingDestroy() const override { return false; }
    void Move(engine::Vector3 /*position*/) override {}
    void Recycle(bool animate) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    int _staticElectricityNum = 0;
    engine::Handle<BubbleComponent> _bubbleComponent;
    int _bubbleId = -1;
    std::unique_ptr<RoundDispatcher> _dispatcher;
};

} // namespace game
