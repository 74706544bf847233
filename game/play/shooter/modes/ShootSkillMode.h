#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/play/shooter/TrackMode.h"
#include "game/play/shooter/modes/ShootModeBase.h"

#include <functional>
#include <optional>
#include <vector>

namespace game {

class ISkillController;

/// What the booster modes and the final flurry share: the controller they hand the shot to, the
/// unarmed look on Quit and a tap that does nothing.
class ShootSkillMode : public ShootModeBase {
public:
    ShootSkillMode(ShootModeStateMachine& machine, engine::Handle<engine::Behaviour> controller)
        : ShootModeBase(machine), _controller(controller) {}

    bool Switch() override { return false; }
    /// The controller's ResetSkillState, then the callback.
    void Quit(std::function<void()> onQuitCompleted) override;

protected:
    /// The controller while it lives, else nullptr.
    ISkillController* Controller() const;
    /// What the bomb, rainbow and laser shots start with: none without a shooter or a controller;
    /// else the previews cleared, the path's end put on the cell (the hit cell with `hitCell`, else
    /// the landing seat) and the combo broken. Answers the cell.
    std::optional<int> BeginShot(std::vector<engine::Vector3>& points, bool hitCell);
    /// The controller's entry with the callback; the callback at once without a controller.
    void EnterController(std::function<void()> onEnterCompleted) const;
    /// Hides the bottom menu (its cancel button as given), sets the track's look.
    void ShowArmed(bool showCancel, TrackMode track) const;
    /// The bomb, rainbow and laser flight: chain signal, the cascade started, the controller's flight;
    /// on arrival the store-active bullet cost, ID_COST_PROP and DoSkill at `cell`.
    bool Fly(std::vector<engine::Vector3> points, int cell);
    /// The gun back and, while the store is active, one bullet spent.
    void SpendBullet() const;

    engine::Handle<engine::Behaviour> _controller;
};

} // namespace game
