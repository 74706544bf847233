#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/play/shooter/modes/IStateMachine.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class BubbleShooter;
class ISkillController;
class IShootModePlay;
class ShootModeBase;

/// The shooter's shoot modes: one at a time, the bubble shot, one of the four boosters or the final
/// flurry. Entering a mode quits the current one and shows the new one; the shooter is held in
/// SWITCH meanwhile when it was ready. Mode objects are made at their first entry and kept.
///
/// A booster or the final flurry needs its controller (set by the scene): without it EnterState
/// refuses the mode, so a play without controllers goes on with bubble shots. Main thread only.
class ShootModeStateMachine : public engine::Behaviour, public IStateMachine<ShooterMode> {
public:
    ShootModeStateMachine();
    ~ShootModeStateMachine() override;

    /// Enters Bubble (nothing when it is current).
    void Initialize();
    ShooterMode CurrentMode() const override { return _currentMode; }
    void EnterState(ShooterMode mode) override;
    /// Quits the mode's object, if made, without a callback; nothing else changes.
    void QuitState(ShooterMode mode) override;
    /// EnterState would take the mode: it is not current and its controller, if it needs one, is set.
    bool CanEnter(ShooterMode mode) const;
    /// A new mode object; nullptr for Default and MultiShot.
    std::unique_ptr<ShootModeBase> GetState(ShooterMode mode);
    /// The current mode's object, or nullptr.
    ShootModeBase* ShootModeInstance() const;
    /// Fires through the current mode; false when there is none.
    bool Shoot(std::vector<engine::Vector3> points);
    /// The current mode's tap.
    void Switch();

    /// The shooter whose modes these are; without it EnterState does nothing.
    BubbleShooter* Shooter() const;
    void SetShooter(BubbleShooter* shooter);
    /// The level play the modes call; the current play session unless replaced.
    IShootModePlay& Play() const { return *_play; }
    void SetPlay(std::unique_ptr<IShootModePlay> play);
    /// The controller a mode needs, when set and alive; nullptr for Bubble and the modes without one.
    ISkillController* Controller(ShooterMode mode) const;
    engine::SceneObject* SkillClickEffect() const;

    /// The booster controllers of the scene (behaviours implementing ISkillController; the kill
    /// controller implements IKillController).
    engine::Handle<engine::Behaviour> hLaserController;
    engine::Handle<engine::Behaviour> rocketController;
    engine::Handle<engine::Behaviour> bombController;
    engine::Handle<engine::Behaviour> nectarController;
    engine::Handle<engine::Behaviour> killController;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    const engine::Handle<engine::Behaviour>* ControllerField(ShooterMode mode) const;
    void ShowClickEffect(ShooterMode mode);
    void ChangeMode(ShooterMode mode);

    engine::Handle<engine::SceneObject> _skillClickEffect;
    ShooterMode _currentMode = ShooterMode::Default;
    std::map<ShooterMode, std::unique_ptr<ShootModeBase>> _states;
    engine::Handle<BubbleShooter> _shooter;
    std::unique_ptr<IShootModePlay> _play;
};

} // namespace game
