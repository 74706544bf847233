/*
 * Fires the rocket along the path as given, with no end correction and no target cell. The
 * preview's selection passes to the controller before the flight, and its size travels with the
 * callback to settle the combo. On arrival the bullet and the booster are spent, and the signal
 * given to StartLoop is notified once the shooter completes the shot.
 */
#include "game/play/shooter/modes/ShootRocketMode.h"

#include "engine/scene/SceneObject.h"
#include "game/field/FieldServices.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/settings/Quenmark.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/modes/IShootModePlay.h"
#include "game/play/shooter/modes/ISkillController.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"
#include "runtime/core/Hooks.h"

#include <utility>

namespace game {

bool ShootRocketMode::Shoot(std::vector<engine::Vector3> points) {
    BubbleShooter* shooter = Shooter();
    ISkillController* controller = Controller();
    if (shooter == nullptr || controller == nullptr) {
        return false;
    }
    // The count is taken now because the list is emptied before the flight. With 3 selected the
    // combo goes on here and the arrival leaves it alone; with 0 this step is skipped and the
    // arrival breaks it.
    const int selected = static_cast<int>(shooter->SkillEffects().size());
    if (selected > 0) {
        Play().OnCombSuccessive(true);
    }
    // The results have to be handed over before the list is cleared, or the controller would
    // receive an empty selection.
    controller->SetResults(shooter->SkillEffects());
    shooter->ClearSkillEffects();
    PlaySound(SoundId::RocketShoot);
    PlaySound(SoundId::RocketFly);
    Play().ClearRocketComb();
    if (const RoleComponent* role = GameManager::Role(); role != nullptr && role->tempRocketCount > 0) {
        Analytics::Get().UseFreeRocket(role->CurrentLevel + 1);
    }
    AsyncSemaphorePtr signal = AsyncSemaphore::Await();
    Play().StartLoop(signal, false);
    engine::Handle<ShootModeStateMachine> machine = MachineHandle();
    controller->Shoot(std::move(points), Quenmark::RocketSpeed, [machine, this, selected, signal] {
        // The mode lives only as long as its machine, so this check must come before any use of
        // the captured pointer.
        if (machine.IsAlive()) {
            OnArrived(selected, signal);
        }
    });
    return true;
}

void ShootRocketMode::OnArrived(int selected, AsyncSemaphorePtr signal) {
    BubbleShooter* shooter = Shooter();
    // A second arrival, or one after the shot was called off, changes nothing.
    if (shooter == nullptr || shooter->State != BubbleShooter::ShooterState::SHOOTING) {
        return;
    }
    if (selected == 0) {
        Play().InterruptedComb();
    }
    // The cost falls on arrival, after the state check above, so one shot is not charged twice
    // once its state has moved on.
    SpendBullet();
    EventBus::Instance().PostEvent<LevelProps>(Events::ID_COST_PROP, LevelProps::Rocket);
    engine::Forget(shooter->ShootCompleted(
        [signal] {
            hooks::Call(Services().NewUserIsRemove, false);
            signal->Notify(); // the controller committed the rocket's hits during the flight
        },
        false));
}

void ShootRocketMode::Enter(std::function<void()> onEnterCompleted) {
    EnterController(std::move(onEnterCompleted));
    ShowArmed(true, TrackMode::Rocket);
    PlaySound(SoundId::RocketTouch);
}

} // namespace game
