/*
 * Fires the row-striking shot and readies the mode for it; BeginShot and Fly do the shared work,
 * while this code picks the hit cell as target.
 */
#include "game/play/shooter/modes/ShootLaserMode.h"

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

bool ShootLaserMode::Shoot(std::vector<engine::Vector3> points) {
    const std::optional<int> cell = BeginShot(points, true);
    // The test is for presence, not value: cell 0 or a negative cell still flies.
    if (!cell) {
        return false;
    }
    Play().SetGuideStep(0);
    PlaySound(SoundId::HLaserShoot);
    return Fly(std::move(points), *cell);
}

void ShootLaserMode::Enter(std::function<void()> onEnterCompleted) {
    ShowArmed(true, TrackMode::Laser);
    EnterController(std::move(onEnterCompleted));
    PlaySound(SoundId::HLaserTouch);
}

} // namespace game
