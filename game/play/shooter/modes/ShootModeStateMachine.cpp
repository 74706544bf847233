/*
 * Moves the shooter from one shoot mode to another and passes shots and taps to the current one.
 * EnterState checks the request, holds a ready shooter in SWITCH and asks the current mode to
 * quit; the quit callback runs ChangeMode, which makes or reuses the mode object and enters it,
 * and the entry's callback turns SWITCH back into PREPARED. These callbacks may run later, so they
 * hold handles instead of bare pointers. The shooter has to be set before Initialize, or Bubble is
 * not entered.
 */
#include "game/play/shooter/modes/ShootModeStateMachine.h"

#include "engine/scene/SceneObject.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/settings/Prefabs.h"
#include "game/foundation/settings/PropsManager.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/modes/IShootModePlay.h"
#include "game/play/shooter/modes/ISkillController.h"
#include "game/play/shooter/modes/ShootBombMode.h"
#include "game/play/shooter/modes/ShootBubbleMode.h"
#include "game/play/shooter/modes/ShootKillMode.h"
#include "game/play/shooter/modes/ShootLaserMode.h"
#include "game/play/shooter/modes/ShootNectarMode.h"
#include "game/play/shooter/modes/ShootRocketMode.h"
#include "game/play/shooter/modes/ShooterModeExtension.h"

#include <utility>

namespace game {

using State = BubbleShooter::ShooterState;

ShootModeStateMachine::ShootModeStateMachine() : _play(std::make_unique<SessionShootModePlay>()) {}

ShootModeStateMachine::~ShootModeStateMachine() = default;

void ShootModeStateMachine::Awake() {
    // The effect is made once and kept inactive until ShowClickEffect places it on a booster's
    // button.
    if (engine::SceneObject* effect = Prefabs::Instantiate(PropsManager::CommonClickPrefab()); effect != nullptr) {
        effect->SetActive(false);
        _skillClickEffect = effect;
    }
}

void ShootModeStateMachine::Start() {
    if (engine::SceneObject* effect = _skillClickEffect.Get(); effect != nullptr) {
        // Once it has no parent, the effect does not go away with one, which is why OnDestroy
        // destroys it explicitly.
        effect->SetParent(nullptr);
    }
}

void ShootModeStateMachine::OnDestroy() {
    if (engine::SceneObject* effect = _skillClickEffect.Get(); effect != nullptr) {
        engine::Object::Destroy(effect);
    }
}

void ShootModeStateMachine::Initialize() { EnterState(ShooterMode::Bubble); }

BubbleShooter* ShootModeStateMachine::Shooter() const { return _shooter.Get(); }

void ShootModeStateMachine::SetShooter(BubbleShooter* shooter) { _shooter = shooter; }

void ShootModeStateMachine::SetPlay(std::unique_ptr<IShootModePlay> play) {
    // Null brings the default session play back, so _play always holds an object and Play() can
    // dereference it unchecked.
    _play = play != nullptr ? std::move(play) : std::make_unique<SessionShootModePlay>();
}

engine::SceneObject* ShootModeStateMachine::SkillClickEffect() const { return _skillClickEffect.Get(); }

// The result points at the handle itself, which keeps two cases apart: nullptr means the mode has
// no controller field, while an empty handle means the field exists but is not set.
const engine::Handle<engine::Behaviour>* ShootModeStateMachine::ControllerField(ShooterMode mode) const {
    switch (mode) {
    case ShooterMode::Bomb: return &bombController;
    case ShooterMode::Nectar: return &nectarController;
    case ShooterMode::Laser: return &hLaserController;
    case ShooterMode::Rocket: return &rocketController;
    case ShooterMode::Kill: return &killController;
    default: return nullptr;
    }
}

ISkillController* ShootModeStateMachine::Controller(ShooterMode mode) const {
    const engine::Handle<engine::Behaviour>* field = ControllerField(mode);
    engine::Behaviour* behaviour = field != nullptr ? field->Get() : nullptr;
    if (behaviour == nullptr || behaviour->IsDestroying()) {
        return nullptr;
    }
    // The final flurry needs the wider interface: a behaviour in killController that implements
    // only ISkillController counts as no controller.
    if (mode == ShooterMode::Kill) {
        return dynamic_cast<IKillController*>(behaviour);
    }
    return dynamic_cast<ISkillController*>(behaviour);
}

bool ShootModeStateMachine::CanEnter(ShooterMode mode) const {
    if (Shooter() == nullptr || mode == _currentMode) {
        return false;
    }
    if (mode == ShooterMode::Bubble) {
        return true;
    }
    // Modes without a controller field, such as Default, are refused here too; Bubble has already
    // been accepted above.
    return ControllerField(mode) != nullptr && Controller(mode) != nullptr;
}

void ShootModeStateMachine::EnterState(ShooterMode mode) {
    BubbleShooter* shooter = Shooter();
    // CanEnter repeats this test, but here it returns silently, so a second request for the
    // current mode is not logged as a refusal.
    if (shooter == nullptr || mode == _currentMode) {
        return;
    }
    if (!CanEnter(mode)) {
        // Without its controller a booster cannot fly: the play goes on in the current mode.
        Quenmark::Log::I("[ShootModeStateMachine]:mode {0} refused, its controller is not set", mode);
        return;
    }
    if (ShooterModeExtension::IsSkillMode(mode)) {
        ShowClickEffect(mode);
    }
    // Only a ready shooter is held. One in another state, such as SHOOTING, keeps it, and the
    // later callbacks leave it alone because they look for SWITCH.
    if (shooter->State == State::PREPARED) {
        shooter->State = State::SWITCH;
    }
    engine::Handle<ShootModeStateMachine> self(this);
    auto continuation = [self, mode] {
        if (ShootModeStateMachine* machine = self.Get(); machine != nullptr) {
            machine->ChangeMode(mode);
        }
    };
    // _currentMode still names the old mode here, so this finds the object to quit. On the first
    // entry it is Default, which has no object, and the continuation runs at once.
    if (ShootModeBase* current = ShootModeInstance(); current != nullptr) {
        current->Quit(std::move(continuation));
    } else {
        continuation();
    }
}

void ShootModeStateMachine::ChangeMode(ShooterMode mode) {
    const ShooterMode old = _currentMode;
    // The mode becomes current before its Enter runs, so whatever asks for CurrentMode during the
    // entry already sees the new one.
    _currentMode = mode;
    auto found = _states.find(mode);
    if (found == _states.end()) {
        found = _states.emplace(mode, GetState(mode)).first;
    }
    BubbleShooter* shooter = Shooter();
    if (old == ShooterMode::Kill) {
        // The new mode is not shown: the shooter's bullet reset shows the menu and the bullet. Only
        // the hold this entry put on a ready shooter is lifted, or it could never aim again.
        if (shooter != nullptr && shooter->State == State::SWITCH) {
            shooter->State = State::PREPARED;
        }
        return;
    }
    if (found->second == nullptr) {
        return;
    }
    engine::Handle<BubbleShooter> gun(shooter);
    // The hold is lifted only while the state is still SWITCH; a state set by something else
    // during the entry stands. The handle covers a shooter destroyed before the controller calls
    // back.
    found->second->Enter([gun] {
        if (BubbleShooter* target = gun.Get(); target != nullptr && target->State == State::SWITCH) {
            target->State = State::PREPARED;
        }
    });
}

void ShootModeStateMachine::ShowClickEffect(ShooterMode mode) {
    engine::SceneObject* effect = _skillClickEffect.Get();
    if (effect == nullptr) {
        return;
    }
    // Switching the effect off first makes the activation below a real change, so a second booster
    // tapped while it still shows starts it anew.
    if (effect->activeSelf()) {
        effect->SetActive(false);
    }
    effect->SetPosition(EventBus::Instance().PostCall<engine::Vector3, LevelProps>(Events::GetPropPosition,
                                                                                   ShooterModeExtension::Prop(mode)));
    effect->SetActive(true);
}

void ShootModeStateMachine::QuitState(ShooterMode mode) {
    if (auto found = _states.find(mode); found != _states.end() && found->second != nullptr) {
        found->second->Quit(nullptr);
    }
}

// Each booster mode takes its own copy of the controller handle here. Since ChangeMode keeps the
// object, a controller field has to be set before the mode's first entry; a handle assigned to it
// later does not reach the existing object, even though CanEnter looks at the field.
std::unique_ptr<ShootModeBase> ShootModeStateMachine::GetState(ShooterMode mode) {
    switch (mode) {
    case ShooterMode::Bubble: return std::make_unique<ShootBubbleMode>(*this);
    case ShooterMode::Bomb: return std::make_unique<ShootBombMode>(*this, bombController);
    case ShooterMode::Nectar: return std::make_unique<ShootNectarMode>(*this, nectarController);
    case ShooterMode::Laser: return std::make_unique<ShootLaserMode>(*this, hLaserController);
    case ShooterMode::Rocket: return std::make_unique<ShootRocketMode>(*this, rocketController);
    case ShooterMode::Kill: return std::make_unique<ShootKillMode>(*this, killController);
    default: return nullptr;
    }
}

ShootModeBase* ShootModeStateMachine::ShootModeInstance() const {
    // A lookup with find adds no entry, so asking for the current mode before the first entry
    // leaves _states empty and gives nullptr.
    auto found = _states.find(_currentMode);
    return found != _states.end() ? found->second.get() : nullptr;
}

bool ShootModeStateMachine::Shoot(std::vector<engine::Vector3> points) {
    // The hook runs before the mode acts, so it is also called for a shot that the mode then
    // refuses.
    if (const auto& record = play::PlayServices::Get().NewUserUseProp; record) {
        const RoleComponent* role = GameManager::Role();
        // Without a role the hook still gets four counts, all zero, in the same positions as the
        // real ones below.
        std::vector<int> counts{0, 0, 0, 0};
        if (role != nullptr) {
            counts = {role->BoomCount(), role->PaintCount(), role->HLaserCount(), role->VLaserCount()};
        }
        hooks::Call(record, static_cast<int>(_currentMode), std::move(counts));
    }
    ShootModeBase* current = ShootModeInstance();
    return current != nullptr && current->Shoot(std::move(points));
}

void ShootModeStateMachine::Switch() {
    if (ShootModeBase* current = ShootModeInstance(); current != nullptr) {
        current->Switch();
    }
}

} // namespace game
