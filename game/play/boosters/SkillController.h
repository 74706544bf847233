#pragma once

#include "engine/core/Routine.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Vector.h"
#include "game/field/board/RoundResult.h"
#include "game/foundation/board/BubbleProp.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/play/shooter/modes/ISkillController.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

class BubbleShooter;
struct PropConfig;

namespace play {
class Session;
struct PlayServices;
} // namespace play

/// What the bomb, rocket, laser and rainbow controllers share: the booster's objects made from its
/// prop configuration (each a child of the controller, inactive at first), the sound of the armed
/// booster following the sound switch, the entry under the input lock, the common reset and the
/// flight along the aimed path. The shoot mode that owns the controller drives it (ISkillController).
///
/// An entry locks input first and unlocks last; a reset or a disable while the entry is still
/// running stops it and releases the lock it took, so a mode left mid-entry never leaves the
/// screen locked. Main thread only.
class SkillController : public engine::Behaviour, public ISkillController {
public:
    static constexpr const char* TrailName = "Hj_TrailFX";
    static constexpr const char* SecondTrailName = "Word_Par";
    /// Real-time seconds an explosion object stays shown.
    static constexpr float ExplosionSeconds = 0.8f;
    /// Real-time seconds between the explosion and the hand-over of the booster's bubbles.
    static constexpr float HandOverSeconds = 0.05f;
    /// Path tweens sample each curved segment this many times.
    static constexpr int PathResolution = 10;

    void ResetSkillState() override;
    void EnterSceneWithCallback(std::function<void()> action) override;
    void SetResults(const std::vector<BubbleComponent*>& /*shooterSkillEffects*/) override {}
    /// The path flight: shows the trails; with 2 points or more and a running cascade loop whose
    /// default chain has a transaction, puts the explosion on the last point and flies the booster
    /// from the first along every point at `speed` units per second, then hides it and calls back;
    /// otherwise calls back at once.
    void Shoot(std::vector<engine::Vector3> points, float speed, std::function<void()> callback) override;

    /// Plays the armed booster's loop sound when the sound switch is on, stops it otherwise.
    void CheckSoundEnable();

    BubbleProp Kind() const noexcept { return m_kind; }
    /// The entry routine is running (and holds the input lock).
    bool IsEntering() const noexcept { return m_entryLocked; }
    bool ListensToSound() const noexcept { return m_soundChanged.Connected(); }

    engine::Handle<engine::SceneObject> _entryAnimation1;
    engine::Handle<engine::SceneObject> _entryAnimation2;
    engine::Handle<engine::SceneObject> _entryLoop;
    engine::Handle<engine::SceneObject> _entryReady;
    engine::Handle<engine::SceneObject> _entryBoom;
    engine::Handle<engine::SceneObject> _trailObject1;
    engine::Handle<engine::SceneObject> _trailObject2;
    engine::Handle<engine::AudioSource> _audioSource;
    engine::Handle<engine::ParticleSystem> _boomParticleSystem;

protected:
    /// `entryAnimations`: how many entry animations the booster has; `explosion`: it keeps an
    /// explosion object of its own.
    SkillController(BubbleProp kind, int entryAnimations, bool explosion);

    /// Makes the booster's objects from its prop configuration. Throws std::invalid_argument naming
    /// the booster and the piece when the configuration or one of its templates is missing.
    void Awake() override;
    void OnDisable() override;

    /// The booster's own entry; it starts with TakeLock and ends with ReleaseLock.
    virtual engine::Routine EntryRoutine(std::function<void()> action) = 0;
    /// The entry of a booster that appears on the bullet: its animation there for `seconds`, then
    /// its loop and ready objects, then `action`.
    engine::Routine BulletEntry(float seconds, std::function<void()> action);
    /// Called when the path flight starts, with its last point.
    virtual void OnFlightStarted(engine::Vector3 /*last*/) {}
    /// What the loop does when its flight arrives, before the shot's callback.
    using Arrival = void (*)(engine::SceneObject* loop);
    /// Shows the trails and flies the loop along `points`; with fewer than two points, no loop or no
    /// field transaction the callback runs at once.
    void FlyLoop(std::vector<engine::Vector3> points, float speed, std::function<void()> callback, Arrival arrival);
    /// Hook for a controller that makes more objects from the configuration.
    virtual void OnObjectsMade(const PropConfig& /*config*/) {}

    void TakeLock();
    void ReleaseLock();

    /// The current play's session and its shooter, or nullptr.
    static play::Session* CurrentSession();
    static BubbleShooter* CurrentShooter();
    static play::PlayServices& Services();
    /// The world position of the shooter's current bullet (the origin without one).
    static engine::Vector3 BulletPosition();
    /// The world position of a booster's button in the bottom bar.
    static engine::Vector3 ButtonPosition(LevelProps prop);
    /// Moves the booster onto the shooter's ring so that it turns with the aim.
    void AttachLoopToShooter();

    /// Shows `object` at `position`.
    static void ShowAt(engine::SceneObject* object, engine::Vector3 position);
    static void Hide(engine::SceneObject* object);
    /// The explosion of the bomb and the laser: the object shown, its particles played, a heavy
    /// haptic, and the object hidden again after ExplosionSeconds of real time.
    void PlayExplosion();
    /// After HandOverSeconds of real time the result goes to the session's skill round, which
    /// releases the semaphore; without a session by then the semaphore is released at once.
    static void HandOver(play::Session* session, std::unique_ptr<Algorithm::RoundResult> result,
                         AsyncSemaphorePtr semaphore);

    /// Makes one child of the controller from a template, inactive; nullptr for an unset template.
    engine::SceneObject* Make(const std::string& prefab, const char* what);

private:
    BubbleProp m_kind;
    int m_entryAnimations;
    bool m_hasExplosion;
    bool m_entryLocked = false;
    engine::RoutineHandle m_entry;
    ScopedEventConnection m_soundChanged;
};

} // namespace game
