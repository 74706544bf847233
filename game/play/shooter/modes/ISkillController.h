#pragma once

#include "engine/scene/Vector.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/play/shooter/modes/ShootKillBubbleCount.h"

#include <functional>
#include <vector>

namespace game {

class BubbleComponent;

namespace play {
class Session;
}

/// A booster controller as the shoot modes drive it. The controllers are behaviours of the play
/// scene that implement this interface.
class ISkillController {
public:
    virtual ~ISkillController() = default;
    /// Puts the booster back to its unarmed look (the mode is left).
    virtual void ResetSkillState() = 0;
    /// Shows the armed booster; `action` runs once it is shown.
    virtual void EnterSceneWithCallback(std::function<void()> action) = 0;
    /// The bubbles the shooter's booster preview selected.
    virtual void SetResults(const std::vector<BubbleComponent*>& shooterSkillEffects) = 0;
    /// Flies the booster along the points at `speed` and calls `callback` on arrival.
    virtual void Shoot(std::vector<engine::Vector3> points, float speed, std::function<void()> callback) = 0;
    /// Runs the booster's effect at cell `id` and completes `semaphore` when done. `session` is the
    /// play (nullptr outside one).
    virtual void DoSkill(play::Session* session, int id, AsyncSemaphorePtr semaphore) = 0;
};

/// The final flurry's controller: it also takes the clusters it strikes.
class IKillController : public ISkillController {
public:
    /// The clusters of the board, in the order they are struck (KillController.bubbleIds).
    virtual void SetBubbleIds(std::vector<ShootKillBubbleCount> bubbleIds) = 0;
};

} // namespace game
