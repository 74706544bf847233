/*
 * Drives a booster's scene objects from their creation to the hand-over of the round result. Awake
 * makes them inactive; an entry coroutine shows them on screen while input is locked; a flight
 * tween carries the loop along the aimed path; the reset hides the entry objects, the loop and its
 * trails and takes the loop back from the shooter. The flag m_entryLocked links these steps: while
 * it is set, an entry is running and holds the input lock, so whoever stops that entry has to
 * release the lock for it. Delayed and tweened callbacks capture handles instead of raw pointers,
 * because their objects may be gone when they run.
 */
#include "game/play/boosters/SkillController.h"

#include "engine/tween/Tweens.h"
#include "game/field/FieldServices.h"
#include "game/field/board/FieldContext.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/settings/ElementSettings.h"
#include "game/foundation/settings/Prefabs.h"
#include "game/foundation/settings/PropsManager.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/ApertureShooter.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletComponent.h"
#include "runtime/core/Hooks.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace game {

namespace {

// Used for exception messages; a kind without a case here reads "?".
const char* KindName(BubbleProp kind) {
    switch (kind) {
    case BubbleProp::Bomb: return "Bomb";
    case BubbleProp::Nectar: return "Nectar";
    case BubbleProp::Laser: return "Laser";
    case BubbleProp::Rocket: return "Rocket";
    }
    return "?";
}

} // namespace

SkillController::SkillController(BubbleProp kind, int entryAnimations, bool explosion)
    : m_kind(kind), m_entryAnimations(entryAnimations), m_hasExplosion(explosion) {}

// A template that yields no object ends in an exception, so the result can be used unchecked, as
// Awake does with the loop and the explosion. `what` goes into the message alone.
engine::SceneObject* SkillController::Make(const std::string& prefab, const char* what) {
    engine::SceneObject* object = Prefabs::Instantiate(prefab);
    if (object == nullptr) {
        throw std::invalid_argument(std::string("the ") + KindName(m_kind) + " booster has no " + what);
    }
    object->SetParent(gameObject());
    object->SetActive(false);
    return object;
}

void SkillController::Awake() {
    const PropConfig* config = PropsManager::Config(static_cast<int>(m_kind));
    if (config == nullptr) {
        throw std::invalid_argument(std::string("the ") + KindName(m_kind) + " booster has no prop configuration");
    }
    _entryAnimation1 = Make(config->EntryAnimation(0), "first entry animation");
    // With one entry animation the second handle stays empty, which Hide accepts during the reset.
    if (m_entryAnimations > 1) {
        _entryAnimation2 = Make(config->EntryAnimation(1), "second entry animation");
    }
    engine::SceneObject* loop = Make(config->Loop(), "loop");
    _entryLoop = loop;
    _entryReady = Make(config->Ready(), "ready effect");
    // The trails are children of the loop and so move and vanish with it, yet each has an active
    // flag of its own that FlyLoop sets and the reset clears.
    _trailObject1 = loop->FindChild(TrailName);
    _trailObject2 = loop->FindChild(SecondTrailName);
    if (!_trailObject1 || !_trailObject2) {
        throw std::invalid_argument(std::string("the ") + KindName(m_kind) + " booster's loop lacks its trails");
    }
    // The source is not required here: CheckSoundEnable returns early when the loop has none.
    _audioSource = loop->GetComponent<engine::AudioSource>();
    if (m_hasExplosion) {
        engine::SceneObject* boom = Make(config->Explosion(), "explosion");
        _entryBoom = boom;
        _boomParticleSystem = boom->GetComponent<engine::ParticleSystem>();
    }
    // Called last, so an override finds the handles above already filled.
    OnObjectsMade(*config);
}

void SkillController::OnDisable() {
    if (m_entryLocked) {
        // A routine stopped at its wait never reaches its own ReleaseLock, so the lock has to be
        // given back here.
        StopCoroutine(m_entry);
        ReleaseLock();
    }
}

play::Session* SkillController::CurrentSession() { return dynamic_cast<play::Session*>(GameManager::Session()); }

BubbleShooter* SkillController::CurrentShooter() {
    play::Session* session = CurrentSession();
    return session != nullptr ? session->Shooter() : nullptr;
}

play::PlayServices& SkillController::Services() { return play::PlayServices::Get(); }

engine::Vector3 SkillController::BulletPosition() {
    BubbleShooter* shooter = CurrentShooter();
    BulletComponent* bullet = shooter != nullptr ? shooter->TargetBullet() : nullptr;
    return bullet != nullptr && bullet->gameObject() != nullptr ? bullet->gameObject()->position() : engine::Vector3{};
}

engine::Vector3 SkillController::ButtonPosition(LevelProps prop) {
    return EventBus::Instance().PostCall<engine::Vector3, LevelProps>(Events::GetPropPosition, prop);
}

void SkillController::AttachLoopToShooter() {
    // With no shooter, or one of another type, the loop stays a child of the controller.
    if (auto* shooter = dynamic_cast<ApertureShooter*>(CurrentShooter()); shooter != nullptr) {
        shooter->AttachToShooter(_entryLoop.Get());
    }
}

void SkillController::ShowAt(engine::SceneObject* object, engine::Vector3 position) {
    if (object != nullptr) {
        object->SetPosition(position);
        object->SetActive(true);
    }
}

void SkillController::Hide(engine::SceneObject* object) {
    if (object != nullptr && object->activeSelf()) {
        object->SetActive(false);
    }
}

void SkillController::TakeLock() {
    // Set before the hook runs, so code called from the hook already sees the entry as locked. It
    // is a flag and not a count: pair each call with one ReleaseLock.
    m_entryLocked = true;
    hooks::Call(FieldServices::Get().Lock);
}

void SkillController::ReleaseLock() {
    // The flag is cleared before the hook runs, so a second or nested call does nothing and input
    // is unlocked once per lock.
    if (std::exchange(m_entryLocked, false)) {
        hooks::Call(FieldServices::Get().UnLock);
    }
}

void SkillController::EnterSceneWithCallback(std::function<void()> action) {
    // Assigning replaces the connection of an earlier entry. The event covers later switch
    // changes; the state at the start is read when the entry calls CheckSoundEnable.
    m_soundChanged = EventBus::Instance().Register<>(Events::ID_SOUND_CHANGED,
                                                     EventCallback<>::From([this] { CheckSoundEnable(); }));
    if (m_entryLocked) {
        // An entry still running is replaced: it gives back its lock first.
        StopCoroutine(m_entry);
        ReleaseLock();
    }
    // The lock is taken inside the routine by TakeLock, not here.
    m_entry = StartCoroutine(EntryRoutine(std::move(action)));
}

void SkillController::CheckSoundEnable() {
    engine::AudioSource* source = _audioSource.Get();
    if (source == nullptr) {
        return;
    }
    if (hooks::Ask(Services().SoundEnable)) {
        source->Play();
    } else {
        source->Stop();
    }
}

void SkillController::ResetSkillState() {
    // Disconnected first, so that a later change of the sound switch cannot start the loop sound
    // of a booster that has been put away.
    m_soundChanged.Disconnect();
    if (m_entryLocked) {
        // Left before it was armed: the entry stops here and gives its lock back.
        StopCoroutine(m_entry);
        ReleaseLock();
    }
    Hide(_entryAnimation1.Get());
    Hide(_entryAnimation2.Get());
    // The loop may hang on the shooter's ring and have turned with the aim. Back under the
    // controller and with its rotation cleared, the next entry starts straight.
    if (engine::SceneObject* loop = _entryLoop.Get(); loop != nullptr) {
        loop->SetParent(gameObject()); // keeps its world position
        loop->SetRotationZ(0);
    }
    Hide(_entryReady.Get());
    Hide(_entryLoop.Get());
    // Hiding the loop leaves the trails' own flags set; without these two calls the next entry
    // would show the loop with its trails already on.
    Hide(_trailObject1.Get());
    Hide(_trailObject2.Get());
}

engine::Routine SkillController::BulletEntry(float seconds, std::function<void()> action) {
    TakeLock();
    ShowAt(_entryAnimation1.Get(), BulletPosition());
    co_yield engine::WaitForSeconds{seconds};
    // Read again after the wait, since the bullet may have moved or been replaced meanwhile.
    const engine::Vector3 at = BulletPosition();
    ShowAt(_entryLoop.Get(), at);
    Hide(_entryAnimation1.Get());
    ShowAt(_entryReady.Get(), at);
    // The audio source sits on the loop, so this comes after the loop has been shown.
    CheckSoundEnable();
    AttachLoopToShooter();
    if (action) {
        // Runs while input is still locked; the player can act once it has returned.
        action();
    }
    ReleaseLock();
}

void SkillController::Shoot(std::vector<engine::Vector3> points, float speed, std::function<void()> callback) {
    FlyLoop(std::move(points), speed, std::move(callback), Hide);
}

void SkillController::FlyLoop(std::vector<engine::Vector3> points, float speed, std::function<void()> callback,
                              Arrival arrival) {
    // The trails come on before the checks below, so they also show when no flight follows.
    if (engine::SceneObject* trail = _trailObject1.Get(); trail != nullptr) {
        trail->SetActive(true);
    }
    if (engine::SceneObject* trail = _trailObject2.Get(); trail != nullptr) {
        trail->SetActive(true);
    }
    engine::SceneObject* loop = _entryLoop.Get();
    // An empty path has to stop here, before front() and back() are read. The callback still runs,
    // so the shot's sequence goes on, but the arrival step is left out.
    if (points.size() < 2 || loop == nullptr || FieldContext::CurrentTransaction() == nullptr) {
        if (callback) {
            callback();
        }
        return;
    }
    // The explosion object is placed now but stays inactive until PlayExplosion shows it. The last
    // point must be read before `points` is moved into the tween.
    if (engine::SceneObject* boom = _entryBoom.Get(); boom != nullptr) {
        boom->SetPosition(points.back());
    }
    OnFlightStarted(points.back());
    loop->SetPosition(points.front());
    // The loop can be destroyed in mid-flight; the arrival function then receives nullptr and has
    // to accept it, as Hide does.
    engine::Handle<engine::SceneObject> flying(loop);
    engine::Tweens::PathTo(loop, std::move(points), speed, engine::PathType::Linear, PathResolution)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .OnComplete([flying, arrival, callback = std::move(callback)] {
            arrival(flying.Get());
            if (callback) {
                callback();
            }
        });
}

void SkillController::PlayExplosion() {
    engine::SceneObject* boom = _entryBoom.Get();
    // An object that is already shown is not activated again, but its particles restart and the
    // haptic plays in either case.
    if (boom != nullptr && !boom->activeSelf()) {
        boom->SetActive(true);
    }
    if (engine::ParticleSystem* particles = _boomParticleSystem.Get(); particles != nullptr) {
        particles->Play();
    }
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Heavy);
    engine::Handle<engine::SceneObject> shown(boom);
    Components::Handler::Delay(ExplosionSeconds, [shown] { Hide(shown.Get()); });
}

void SkillController::HandOver(play::Session* session, std::unique_ptr<Algorithm::RoundResult> result,
                               AsyncSemaphorePtr semaphore) {
    engine::Handle<play::Session> held(session);
    // The delay's action must be copyable: the result rides in a shared holder.
    auto kept = std::make_shared<std::unique_ptr<Algorithm::RoundResult>>(std::move(result));
    Components::Handler::Delay(HandOverSeconds, [held, kept, semaphore] {
        // The session can end during the short delay. Exactly one of the two ways below consumes
        // the result: the session's round takes it, or it is recycled.
        if (play::Session* live = held.Get(); live != nullptr && !live->IsDestroying()) {
            live->StartSkillRound(std::move(*kept), semaphore);
            return;
        }
        Algorithm::RoundResult::Recycle(std::move(*kept));
        // Whoever waits on the semaphore would otherwise wait forever; the check avoids a second
        // notification.
        if (semaphore != nullptr && !semaphore->IsCompleted()) {
            semaphore->Notify();
        }
    });
}

} // namespace game
