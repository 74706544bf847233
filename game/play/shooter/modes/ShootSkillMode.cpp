/*
 * Carries a booster shot from the trigger to the controller's strike. BeginShot settles the cell
 * and the path, Fly starts the loop and the flight, and the arrival spends the bullet, posts the
 * booster's cost and, once the shooter has completed the shot, lets DoSkill strike with the same
 * signal. Each later step looks up the shooter or controller again, since either may be gone by
 * then.
 */
#include "game/play/shooter/modes/ShootSkillMode.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/settings/Quenmark.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/TrackRender2.h"
#include "game/play/shooter/modes/IShootModePlay.h"
#include "game/play/shooter/modes/ISkillController.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"
#include "game/play/shooter/modes/ShooterModeExtension.h"

#include <utility>

namespace game {

void ShootSkillMode::Quit(std::function<void()> onQuitCompleted) {
    // The reset comes before the callback because, in a mode change, the callback goes straight on
    // to enter the next mode.
    if (ISkillController* controller = Controller(); controller != nullptr) {
        controller->ResetSkillState();
    }
    if (onQuitCompleted) {
        onQuitCompleted();
    }
}

ISkillController* ShootSkillMode::Controller() const {
    engine::Behaviour* behaviour = _controller.Get();
    return behaviour == nullptr || behaviour->IsDestroying() ? nullptr : dynamic_cast<ISkillController*>(behaviour);
}

std::optional<int> ShootSkillMode::BeginShot(std::vector<engine::Vector3>& points, bool hitCell) {
    BubbleShooter* shooter = Shooter();
    // The refusal comes before any change, so the previews, the path and the combo stay as they
    // were.
    if (shooter == nullptr || Controller() == nullptr) {
        return std::nullopt;
    }
    ClearSkillEffects();
    const int cell = hitCell ? shooter->Target().seat : shooter->Target().trackSeat;
    CorrectPathEnd(points, cell);
    Play().InterruptedComb();
    return cell;
}

void ShootSkillMode::EnterController(std::function<void()> onEnterCompleted) const {
    if (ISkillController* controller = Controller(); controller != nullptr) {
        controller->EnterSceneWithCallback(std::move(onEnterCompleted));
    } else if (onEnterCompleted) {
        // The callback has to run even without a controller, as the machine uses it to release a
        // shooter held in SWITCH.
        onEnterCompleted();
    }
}

void ShootSkillMode::ShowArmed(bool showCancel, TrackMode track) const {
    if (const auto& toggle = Services().ToggleMenu; toggle) {
        hooks::Call(toggle, false, showCancel);
    }
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        if (TrackRender2* render = shooter->trackRender.Get(); render != nullptr) {
            render->SetTrackMode(track);
        }
    }
}

void ShootSkillMode::SpendBullet() const {
    BubbleShooter* shooter = Shooter();
    if (shooter == nullptr) {
        return;
    }
    shooter->RecoveryGun();
    // While the store is inactive only the gun recovers. While it is active a counter of 10
    // becomes 9, the role's consumed bullets rise by one and the shooter is given the 9.
    if (hooks::Ask(FoundationServices::Get().IsShopActive)) {
        SetDuration(Duration() - 1);
        if (RoleComponent* role = GameManager::Role(); role != nullptr) {
            ++role->ConsumeBullets;
        }
        shooter->SetBulletCount(Duration());
    }
}

bool ShootSkillMode::Fly(std::vector<engine::Vector3> points, int cell) {
    ISkillController* controller = Controller();
    if (controller == nullptr) {
        return false;
    }
    AsyncSemaphorePtr signal = AsyncSemaphore::Await();
    Play().StartLoop(signal, false);
    engine::Handle<ShootModeStateMachine> machine = MachineHandle();
    // The booster is worked out before the flight and captured by value, so the arrival does not
    // have to ask the mode for it.
    const LevelProps prop = ShooterModeExtension::Prop(ShootMode());
    controller->Shoot(std::move(points), Quenmark::BulletSpeed, [machine, this, cell, prop, signal] {
        BubbleShooter* shooter = machine.IsAlive() ? Shooter() : nullptr;
        if (shooter == nullptr) {
            // With the machine or the shooter gone there is nothing to strike, but the signal is
            // still notified so that the loop started with it is not left waiting.
            signal->Notify();
            return;
        }
        SpendBullet();
        EventBus::Instance().PostEvent<LevelProps>(Events::ID_COST_PROP, prop);
        engine::Forget(shooter->ShootCompleted(
            [machine, this, cell, signal] {
                // The machine is checked a second time because the completion may run later than
                // the arrival. From here DoSkill takes over the signal.
                ISkillController* arrived = machine.IsAlive() ? Controller() : nullptr;
                if (arrived == nullptr) {
                    signal->Notify();
                    return;
                }
                arrived->DoSkill(Play().GetSession(), cell, signal);
            },
            true));
    });
    return true;
}

} // namespace game
