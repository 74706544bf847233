/*
 * Gives the shoot modes their way to the machine's shooter and play, and moves the last point of a
 * path to where the shot really ends. The member CorrectPathEnd adds the play's board and leaves
 * the choice between a cell centre and the bottom line to the static one. The bullet counter lives
 * in the shared GameData, so a mode holds no copy that could fall out of step.
 */
#include "game/play/shooter/modes/ShootModeBase.h"

#include "engine/scene/SceneObject.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/motion/FallingSettings.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/VectorUtils.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/modes/IShootModePlay.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"

#include <cmath>

namespace game {

namespace {

/// The bottom line sits this many canvas units above the bomb button.
constexpr float BottomLineCanvasOffset = 108.0f;
/// Below this difference a segment counts as vertical (x) or flat (y).
constexpr float StraightTolerance = 0.001f;

} // namespace

int ShootModeBase::Duration() { return GameManager::GameData().BulletCount; }

void ShootModeBase::SetDuration(int value) { GameManager::GameData().BulletCount = value; }

float ShootModeBase::BottomLineY() {
    const engine::Vector3 bomb =
        EventBus::Instance().PostCall<engine::Vector3, LevelProps>(Events::GetPropPosition, LevelProps::Bomb);
    // Without falling settings the horizon offset counts as zero and the line still has a height.
    const FallingSettings* falling = FallingManager::Settings();
    return bomb.y + BubbleScreen::CanvasDimension2PhysicSize(BottomLineCanvasOffset) +
           (falling != nullptr ? falling->horizonOffset : 0.0f);
}

void ShootModeBase::CorrectPathEnd(std::vector<engine::Vector3>& points, int cell, const engine::SceneObject* board) {
    const std::size_t n = points.size();
    if (n == 0) {
        return;
    }
    if (cell >= 0) {
        // This position is relative to the board, so the board's own position is added below; with
        // no board it is taken as it is.
        const engine::Vector3 local =
            BubbleComponent::GetLocalPosition(CellExtension::Row(cell), CellExtension::Column(cell));
        points.back() = (board != nullptr ? board->position() : engine::Vector3{}) + local;
        return;
    }
    if (n < 3) {
        return;
    }
    const engine::Vector3 start = points[n - 2];
    const engine::Vector3 end = points[n - 1];
    const float y = BottomLineY();
    // Vertical is tested before flat, so a segment whose two ends coincide also drops to the line.
    // A start of (2, 5) and an end of (2.0005, 9) differ by 0.0005 in x and give (2, y, 0).
    if (std::fabs(end.x - start.x) < StraightTolerance) {
        // A vertical fall crosses the line under its start, not at the world origin.
        points.back() = {start.x, y, 0};
        return;
    }
    if (std::fabs(end.y - start.y) < StraightTolerance) {
        return; // a flat segment never reaches the line
    }
    points.back() = VectorUtils::GetInteract(start, end, y);
}

BubbleShooter* ShootModeBase::Shooter() const { return _machine.Shooter(); }

IShootModePlay& ShootModeBase::Play() const { return _machine.Play(); }

play::PlayServices& ShootModeBase::Services() { return play::PlayServices::Get(); }

// The machine owns the mode, so a flight callback that finds this handle alive may also use the
// mode's own pointer.
engine::Handle<ShootModeStateMachine> ShootModeBase::MachineHandle() const { return engine::Handle(&_machine); }

void ShootModeBase::CorrectPathEnd(std::vector<engine::Vector3>& points, int cell) const {
    CorrectPathEnd(points, cell, Play().BoardComponent());
}

void ShootModeBase::ClearSkillEffects() const {
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr && !shooter->SkillEffects().empty()) {
        shooter->ClearSkillEffects();
    }
}

} // namespace game
