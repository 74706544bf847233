/*
 * Fires the colour-taking shot through the shared BeginShot and Fly, aimed at the landing seat
 * instead of the cell the path hit.
 */
#include "game/play/shooter/modes/ShootNectarMode.h"

#include "engine/scene/SceneObject.h"
#include "game/field/FieldServices.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/modes/IShootModePlay.h"
#include "game/play/shooter/modes/ISkillController.h"
#include "runtime/core/Hooks.h"

#include <optional>
#include <utility>

namespace game {

bool ShootNectarMode::Shoot(std::vector<engine::Vector3> points) {
    const std::optional<int> cell = BeginShot(points, false);
    if (!cell) {
        return false;
    }
    Play().SetGuideStep(0);
    return Fly(std::move(points), *cell);
}

void ShootNectarMode::Enter(std::function<void()> onEnterCompleted) {
    // The track's look is set before the controller's entry, so it is in place even when the
    // callback runs at once.
    ShowArmed(true, TrackMode::Nectar);
    EnterController(std::move(onEnterCompleted));
    PlaySound(SoundId::RainbowSkillTouch);
}

} // namespace game
