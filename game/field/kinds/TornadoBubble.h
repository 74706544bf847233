#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/rounds/RoundDispatcher.h"
#include "game/field/rounds/RoundLifecycle.h"
#include "game/foundation/signals/Semaphore.h"

#include <memory>

namespace engine {
class ParticleSystem;
class SceneObject;
} // namespace engine

namespace game {

class BubbleTable;

/// TORNADO: after every shot, while it hangs in a visible row, it swaps the bubbles on its left
/// and right (PostEffect, dispatcher "TornadoBubble", registered while enabled). A side beyond its
/// row's end is a wall: then nothing moves. The moved bubbles slide one cell width in 0.65 s and
/// snap onto their new cells.
class TornadoBubble final : public DynamicBubbleComponent {
public:
    static constexpr const char* DispatcherName = "TornadoBubble";
    static constexpr const char* LeftWindName = "LeftWind";
    static constexpr const char* RightWindName = "RightWind";
    static constexpr engine::Vector3 SizeVector{0.66f, 0, 0}; ///< one cell width

    TornadoBubble();
    ~TornadoBubble() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    SemaphorePtr SwitchNeighbours(RoundLifecycle stage);
    /// Swaps the bubbles at LeftID and RightID in the table and slides them between the two
    /// positions (the board's frame).
    void MoveBall(engine::Vector3 leftPos, engine::Vector3 rightPos);
    /// Shows the wind object at `startPos` and slides its local x to the target's.
    void MoveWind(engine::SceneObject* windObject, engine::Vector3 startPos, engine::Vector3 targetPos);

    int LeftID() const noexcept { return ID - 1; }
    int RightID() const noexcept { return ID + 1; }
    float MoveTime() const noexcept { return _moveTime; }
    const RoundDispatcher& Dispatcher() const noexcept { return *_dispatcher; }

private:
    engine::Handle<engine::ParticleSystem> _leftWind;
    engine::Handle<engine::ParticleSystem> _rightWind;
    float _moveTime = 0.65f;
    BubbleTable* _table = nullptr;
    std::unique_ptr<RoundDispatcher> _dispatcher;
};

} // namespace game
