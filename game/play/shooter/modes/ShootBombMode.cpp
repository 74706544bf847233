/*
 * Fires the bomb and arms it on entry. BeginShot must yield a landing cell before anything is
 * counted or flown; Fly then takes the points and that cell.
 */
#include "game/play/shooter/modes/ShootBombMode.h"

#include "engine/scene/SceneObject.h"
#include "game/field/FieldServices.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/modes/IShootModePlay.h"
#include "game/play/shooter/modes/ISkillController.h"
#include "runtime/core/Hooks.h"

#include <optional>
#include <utility>

namespace game {

bool ShootBombMode::Shoot(std::vector<engine::Vector3> points) {
    const std::optional<int> cell = BeginShot(points, false);
    if (!cell) {
        return false;
    }
    const RoleComponent* role = GameManager::Role();
    // A missing role counts as zero free bombs, so the branch that reads role->CurrentLevel runs
    // only with a role.
    const int freeBombs = role != nullptr ? role->tempBlombCount : 0;
    if (freeBombs > 0) {
        Analytics::Get().UseFreeBmob(role->CurrentLevel + 1);
    }
    // With two free bombs the use is just reported; with one the comb is cleared too, before the
    // flight starts.
    if (freeBombs == 1) {
        Play().ClearBombComb(); // the last free bomb
    }
    return Fly(std::move(points), *cell);
}

void ShootBombMode::Enter(std::function<void()> onEnterCompleted) {
    ShowArmed(true, TrackMode::Bomb);
    EnterController(std::move(onEnterCompleted));
    PlaySound(SoundId::BmobSkillTouch);
}

} // namespace game
