#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/play/shooter/modes/IShootMode.h"
#include "game/play/shooter/modes/IState.h"

#include <vector>

namespace engine {
class Behaviour;
class SceneObject;
} // namespace engine

namespace game {

class BubbleShooter;
class IShootModePlay;
class ShootModeStateMachine;

namespace play {
struct PlayServices;
}

/// What every mode object shares: its machine (which owns it), the shooter and the play reached
/// through it, the level's bullet counter and the end-of-path correction.
class ShootModeBase : public IState, public IShootMode {
public:
    explicit ShootModeBase(ShootModeStateMachine& machine) : _machine(machine) {}

    virtual ShooterMode ShootMode() const = 0;

    /// The level's bullet counter (GameData.BulletCount).
    static int Duration();
    static void SetDuration(int value);

    /// Ends the path on the mode's cell: its world centre on the board when cell ≥ 0; for a path
    /// without a cell and at least 3 points, the last segment's crossing of the bottom line (the
    /// bomb button's height + 108 canvas units + the falling horizon offset), straight down from
    /// the segment's start when it is vertical and unchanged when it is flat; shorter paths stay.
    static void CorrectPathEnd(std::vector<engine::Vector3>& points, int cell, const engine::SceneObject* board);
    /// The height of that bottom line.
    static float BottomLineY();

protected:
    BubbleShooter* Shooter() const;
    IShootModePlay& Play() const;
    static play::PlayServices& Services();
    engine::Handle<ShootModeStateMachine> MachineHandle() const;
    void CorrectPathEnd(std::vector<engine::Vector3>& points, int cell) const;
    /// Empties the shooter's booster preview list.
    void ClearSkillEffects() const;

    ShootModeStateMachine& _machine;
};

} // namespace game
