#pragma once

#include "engine/scene/Vector.h"
#include "game/foundation/signals/AsyncSemaphore.h"

namespace engine {
class SceneObject;
}

namespace game {

class BubbleComponent;

namespace play {
class Session;
}

/// What the shoot modes ask of the level play: the shot's cascade, the combo counters and the
/// board. The machine's default answers through the current play session (SessionShootModePlay);
/// without a play every operation completes the signal it is given, so a shot cannot hang.
class IShootModePlay {
public:
    virtual ~IShootModePlay() = default;

    /// The play the booster controllers act on, or nullptr.
    virtual play::Session* GetSession() = 0;
    virtual void StartLoop(AsyncSemaphorePtr chainSignal, bool collected) = 0;
    virtual void CalculateExplosive(BubbleComponent& bubble, engine::Vector3 direction,
                                    AsyncSemaphorePtr semaphore) = 0;
    virtual void OnInvalidateShoot(AsyncSemaphorePtr semaphore) = 0;
    virtual void InterruptedComb() = 0;
    virtual void ClearBombComb() = 0;
    virtual void ClearRocketComb() = 0;
    virtual void OnCombSuccessive(bool skill) = 0;
    virtual void SetGuideStep(int value) = 0;
    /// The board the cells are placed on, or nullptr.
    virtual engine::SceneObject* BoardComponent() = 0;
};

/// The current play session of the game manager.
class SessionShootModePlay final : public IShootModePlay {
public:
    play::Session* GetSession() override;
    void StartLoop(AsyncSemaphorePtr chainSignal, bool collected) override;
    void CalculateExplosive(BubbleComponent& bubble, engine::Vector3 direction, AsyncSemaphorePtr semaphore) override;
    void OnInvalidateShoot(AsyncSemaphorePtr semaphore) override;
    void InterruptedComb() override;
    void ClearBombComb() override;
    void ClearRocketComb() override;
    void OnCombSuccessive(bool skill) override;
    void SetGuideStep(int value) override;
    engine::SceneObject* BoardComponent() override;
};

} // namespace game
