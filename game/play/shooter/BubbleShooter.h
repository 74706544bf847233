#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "engine/tween/Tweener.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/IntSet.h"
#include "game/foundation/signals/Semaphore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class EdgeCollider2D;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class BubbleComponent;
class BubbleTable;
class BulletComponent;
class ICancelLine;
class IShooterAimTarget;
class ShootModeStateMachine;
class TrackRender2;

/// The shooter at the foot of the play screen. This part of it is the aim: a drag becomes an aim
/// angle inside the aim limit, the path is traced with box casts and reflected off the side walls
/// (and off the top where nothing can hold the bullet), the landing seat is found from what the
/// path hit, the bubbles next to the seat hear that they are aimed at, and the track shows the
/// path. The gun variants derive from it. Main thread only, driven by the play screen's pointer.
///
/// The state half holds the two bullets (the current one in the gun, the next one beside it), loads
/// and swaps them, and paces a shot through the round stages from the release to the next bullet
/// being ready. How the bullets move is the gun variant's (the animation slots below).
///
/// A reflection path always ends: after MaxReflections reflections the path stops at the last wall
/// contact and the aim has no landing seat.
class BubbleShooter : public engine::Behaviour {
public:
    enum class ShooterState : std::int32_t {
        IDLE = 0,     ///< no bullet ready
        PRODUCT = 1,  ///< the next bullet is loading
        SWITCH = 2,   ///< the bullets are being swapped
        PREPARED = 3, ///< ready to aim and fire
        TRACK = 4,    ///< a gesture is aiming
        SHOOTING = 5, ///< a released shot is being fired
    };

    /// The cells of the traced path; −1 is none.
    struct TargetData {
        int lastSeat = -1;
        int seat = -1;      ///< the cell hit: the hit bubble's cell, or the top cell under a top contact
        int trackSeat = -1; ///< the free cell the bullet lands in; −1 when the path has none
        int lastTrackSeat = -1;

        void SetSeat(int id) noexcept {
            lastSeat = seat;
            seat = id;
        }
        void SetTrack(int id) noexcept {
            lastTrackSeat = trackSeat;
            trackSeat = id;
        }
        void Reset() noexcept { *this = TargetData{}; }
    };

    /// Degrees either side of straight up.
    static constexpr float DefaultAimLimit = 70.0f;
    /// A re-cast after a reflection starts this far past the contact; a wall hit nearer than this to
    /// the re-cast origin means the bullet is wedged in a corner.
    static constexpr float ReflectOffset = 0.1f;
    static constexpr int MaxReflections = 32;
    static constexpr const char* SideWallTag = "SideWall";
    static constexpr const char* TopWallTag = "TopWall";
    static constexpr const char* BubbleTag = "BubbleComponent";
    static constexpr const char* AttachmentTag = "Attachment";

    BubbleShooter();
    ~BubbleShooter() override;

    /// World y of the gun's home: PhysicHeight / 2 − (LayoutLines + 5) × 0.66.
    static float GetShooterY();
    /// The canvas height at which the bottom bar places itself.
    static float GetUIY();
    /// Follows the camera while it shakes.
    void SyncCamera(engine::Vector3 newPosition);
    /// Empties the gun and swings the child "rotation" from corner to corner without end.
    virtual void ShootLeastBullet();
    void StopDoRotate();

    // Touch input; the play screen writes the touch into `position` before each call.
    void InputDown();
    void InputMove();
    void InputUp();

    // The gesture tutorial drives the shooter with these.
    void BeginTrack();
    void TrackFinger(engine::Vector3 fingerPosition);
    void StopFingerTrack() {}

    /// Traces the path towards a world point and, while ready or aiming, shows it.
    void DrawBulletTrack(engine::Vector3 target);
    /// Clears the track and the aim targets, returns the gun and forgets the path.
    void OnGestureEnd();
    void RecordPoints(engine::Vector3 start, engine::Vector2 direction);
    void ReflectLine(engine::Vector3 origin, engine::RaycastHit2D hitData);
    /// One box cast of the path: _lineSize, angle 0, RaycastMaxLength, the default layer.
    engine::RaycastHit2D Raycast(engine::Vector2 origin, engine::Vector2 direction) const;
    /// True when the path reflects off the top at this hit; else the top cell becomes the seat.
    bool OnHitTop(const engine::RaycastHit2D& hit);
    bool ShouldReflect(int id) const;
    /// `simulate` is not used.
    void OnHitBubbleComponent(const engine::SceneObject& hitObject, engine::Vector2 hitPoint, bool simulate = false);
    /// The free cell next to the hit bubble `id` (centred at `position`) that a bullet touching it at
    /// `hitPoint` takes, or −1.
    int GetNearestCellSeat(int id, engine::Vector2 position, engine::Vector2 hitPoint) const;
    /// Tells the aim targets next to the seat (none for −1) and cancels the others once.
    void OnAimSeatChanged(int seat);
    void ResetTrackData();

    // ---- Booster previews and simulated sweeps ----
    /// The cells the booster armed as `mode` would hit when aimed at `target`: the trace of a drag
    /// redraw and the booster's preview, computed without showing anything or telling the aim
    /// targets. The aim record and the preview are left as the trace found them; Bubble and Kill
    /// give no cells.
    const IntSet& PreviewSelection(ShooterMode mode, engine::Vector3 target);
    /// The largest same-colour group a shot of the next (or the current) bullet could join, over
    /// aims 3 degrees apart from 90 − L to 90 + L degrees. The gesture ends afterwards.
    int GetMaxConnectionCount(bool isNext);
    /// Same-colour bubbles reachable from the neighbours of `id` (not counting `id`).
    int GetConnectionCount(int id, int color) const;
    /// Every landing seat of aims 1 degree apart over the aim limit; nothing is drawn or shown.
    /// Aims that find no seat add nothing.
    const IntSet& DrawVirtualTrack();
    /// The landing seats found by the last DrawVirtualTrack.
    IntSet RaycastBubbles;

    /// A tap: the shoot-mode state machine's Switch (in bubble mode, the bullets swap).
    virtual void ShootModeSwitch() { ModeSwitch(); }

    /// The narrowed aim limit: the angle from up to the visible playground's top-left corner.
    float GetBoundedAngle() const;
    void SetShooterAngleHalf(int count);
    bool IsHalfShooterAngle() const noexcept { return _shooterAngleHalfCount > 0; }
    /// The aim limit in force, in degrees.
    float AimLimit() const;

    TargetData Target() const noexcept { return _targetData; }
    const std::vector<engine::Vector3>& Points() const noexcept { return _points; }
    const IntSet& SkillHitCache() const noexcept { return _skillHitCache; }
    const std::vector<engine::Handle<engine::EdgeCollider2D>>& SideWalls() const noexcept { return _sideWallsPosition; }
    int RaycastLayerMask() const noexcept { return _raycastLayerMask; }
    int RaycastLayerMaskWithAir() const noexcept { return _raycastLayerMaskWithAir; }
    /// Wall bounces of the current aim, for the shot's telemetry.
    int ReflexCount() const noexcept { return reflexCount; }
    /// 90 − the aim angle, truncated: the shot's telemetry angle.
    int AimAngle() const noexcept { return aimAngle; }

    // ---- Bullet queue ----
    BulletComponent* TargetBullet() const noexcept;
    BulletComponent* NextBullet() const noexcept;
    /// Sets the current bullet and posts ID_CHANGE_BULLET with its colour.
    void SetTargetBulletComponent(BulletComponent* bullet);
    int GetNextBulletColor() const noexcept;
    int GetCurrentBulletColor() const noexcept;
    bool CanSwitchBullet() const noexcept { return _iceShootSwitch == 0; }
    int IceShootSwitch() const noexcept { return _iceShootSwitch; }
    const std::vector<BubbleComponent*>& SkillEffects() const noexcept { return _skillEffects; }
    /// Forgets the bubbles the booster preview selected.
    void ClearSkillEffects() noexcept { _skillEffects.clear(); }

    /// The first bullets of a level, placed without animation and hidden until the entry.
    virtual void StartCreateBubble();
    /// Shows the gun's bullets and runs the entry; the shooter is ready at its end.
    virtual void BoostBubbleGun();
    void ProductBullet();
    void SetNextBullet(int next);
    void RefreshBullet();
    void SetCurrentBullet(int currentColor);
    /// Loads the next bullet into the gun; only while IDLE.
    void PushLoopBullet(int nextColor, bool isStart);
    /// The load without animation; the state is not changed.
    void DoLoopBullet(int nextColor, int bulletCount);
    void SetRenderType(int color);
    /// Swaps the two bullets when ready, not frozen, playing and with at least 2 bullets left.
    void SwitchBullet();
    void ResumeBulletState();
    virtual void ClearBullet();
    virtual void ResetBullet();
    void ResetShooterBullet();
    /// Freezes swapping for `count` coming bullets; the lock shows exactly while count > 0.
    virtual void FreezingGunSwitch(int count);
    /// The bubble placed in cell `id` for a landed shot, or nullptr without the pools.
    BubbleComponent* CreateBubbleOnSeat(int id, int color);
    /// World x (0) or y (1) of the current-bullet slot; std::invalid_argument otherwise.
    float GetTargetBulletPos(int x0Y1) const;
    /// The gun's home with z 0.
    engine::Vector3 TargetPosition() const noexcept { return {FinalPosition.x, FinalPosition.y, 0}; }

    // ---- Firing and rounds ----
    /// Every shoot mode calls this when its shot has arrived.
    engine::Task<> ShootCompleted(std::function<void()> action, bool syncCompleted);
    bool ShootBullet(const std::vector<engine::Vector3>& array);
    /// The level play calls this when the cascade of a shot has ended.
    void OnRoundCompleted();
    void FlyStarAnimation();
    bool StartKill();
    /// The listener of ID_SKILL_EVENT: booster modes are entered only while PREPARED.
    void SwitchShootMode(ShooterMode mode);
    virtual void InitializeShootMode();
    /// The completion signal of the last round stage this shooter started, or none.
    const SemaphorePtr& LastSemaphore() const noexcept { return _lastSemaphore; }

    // ---- Count display (variant slots) ----
    virtual void SetBulletCount(int count);
    virtual void StartBulletBreath();
    virtual void StopBulletBreath();
    virtual void RecoveryBullet(int count);
    virtual void RecoveryBossBullet();
    virtual void HideBubbleGun(bool /*animate*/) {}

    /// The bullets left at which the count turns red and the few-bullets message shows.
    static constexpr int BulletWarningCount = 5;
    /// ID_LOOP_COMMAND's few-bullets message.
    static constexpr int FewBulletsCommand = 6;

    /// Returns the gun to its rest after an aim or a shot.
    virtual void RecoveryGun() = 0;

    ShooterState State = ShooterState::IDLE;
    engine::Vector3 position;      ///< the touch point in world units
    engine::Vector3 FinalPosition; ///< the gun's home
    float UpLinePosition = 0;      ///< world y of the up line
    bool isMiddle = false;         ///< the gesture began at or below the up line
    bool guiding = false;          ///< the gesture tutorial drives the shooter
    /// Local positions of the current-bullet slot (0) and the next-bullet slot (1).
    std::array<engine::Vector3, 2> SwitchTargetPoints{};
    engine::Handle<TrackRender2> trackRender;
    /// The cancel line's behaviour (an ICancelLine), or none.
    engine::Handle<engine::Behaviour> cancelLine;
    engine::Handle<engine::Text> bulletCountTex;
    /// The shoot modes; found on the shooter's object (or made there) when none is set by creation.
    engine::Handle<ShootModeStateMachine> shootModeStateMachine;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Gun variant slots.
    /// The current and next bullet from the children "Bullet" and "NextBullet".
    virtual void InitBulletAbout();
    /// Loads the next bullet with the variant's animation; ends PRODUCT → PREPARED.
    virtual void PlayLoopBulletAnimation(int nextColor, int bulletCount) = 0;
    /// Swaps the bullets with the variant's animation, then FinishSwitch.
    virtual void PlaySwitchBulletAnimation() = 0;
    /// The level's entry animation; `callback` runs at its end.
    virtual void BoostGunAnimation(std::function<void()> callback) = 0;
    /// Placement each time the shooter is enabled: the bound-angle effect, home and up line.
    virtual void InitGunAbout();
    virtual void OnPlayerDragAngle(float angle) = 0;

    /// The game manager's state is STARTED; false without a manager.
    virtual bool IsGameRunning() const;

    // The shoot modes, through shootModeStateMachine. Without a machine the mode is only recorded
    // and nothing is shot.
    virtual ShooterMode CurrentShooterMode() const;
    /// The current mode's Shoot: whether it took the shot.
    virtual bool ModeShoot(const std::vector<engine::Vector3>& array);
    /// Enters a shoot mode; a booster without its controller is refused.
    virtual void EnterShootMode(ShooterMode mode);
    /// Whether EnterShootMode would take the mode.
    virtual bool CanEnterShootMode(ShooterMode mode) const;
    /// The current mode's Switch: the bubble mode swaps the bullets.
    virtual void ModeSwitch();
    virtual void InitializeModes();
    /// The play's cascade loop keeps its state for the shot.
    virtual void SaveLoopSession();

    // Seams to the shooter's other halves (booster previews) and to the services around the play.
    // Their owners fill them in; until then they report no tutorial and no coin explosion, and do
    // nothing.
    /// On a coin level: the big coin is still there; elsewhere bubbles are left.
    virtual bool BubblesRemain() const;
    virtual bool IsCoinLevel() const { return false; }
    /// The level play's revive flag: the round just completed followed a revive.
    virtual bool IsReviveRound() const { return false; }
    virtual void ClearReviveRound() {}
    virtual bool IsGameFinished() const;
    virtual bool IsGamePlaying() const;
    /// The coin level's big coin is bursting: no touch is taken.
    virtual bool IsCoinExploding() const;
    /// A level-start guide runs: a release cancels the shot.
    virtual bool IsPlayLevelGuiding() const;
    /// A replay touch command at the touch point.
    virtual void RecordTouchCommand(engine::Vector3 touch, bool released);
    /// Starts round stage StartRound.
    virtual void OnRoundStarted();
    /// Fires the shot along the path.
    virtual void RoleShooting(std::vector<engine::Vector3> path);
    virtual void CancelRound();
    /// The final flurry's aim: its controller shows the aiming effect and the lights (once per use).
    virtual void KillControllerStartPoint(engine::Vector3 point);
    /// World position of the current bullet: the first point of every path.
    virtual engine::Vector3 TargetBulletPosition() const;
    /// Display colour of the current bullet's colour (the seat ghost's tint); transparent black for none.
    virtual engine::Color CurrentBulletRenderColor() const;
    /// The booster previews after each shown trace: the armed booster's cells as the track's
    /// markers. std::out_of_range for a mode outside Bubble to Kill.
    virtual void DrawLines();
    /// The bomb's cells: the landing seat and two rings round it, rows above the first visible
    /// row left out; none without a seat.
    virtual void CollectBombHitSelection();
    /// The rocket's trace: a straight path to the first hit (or the ray's end), and the visible
    /// bubbles the rocket's box meets along the line, in cast order, as its selection.
    virtual void CollectRocketHitSelections(engine::Vector3 start, engine::Vector2 direction);

    /// The laser's cells: the row of `seat` and the neighbours of `seat` in other rows that hold
    /// a bubble.
    void CollectLaserSelections(const BubbleTable& table, int seat);
    /// Adds a cell to the preview; a big coin's edge cell stands for the big coin's own cell.
    void AddSkillHitCache(int id);
    /// One aim of the telemetry sweep, `angle` degrees from the +x axis.
    virtual void SimulationRecordPoints(float angle);
    void SimulationReflectLine(engine::Vector3 origin, engine::RaycastHit2D hitData);
    /// One aim of the virtual sweep.
    virtual void RecordVirtualPoints(engine::Vector3 start, engine::Vector2 direction);
    void ReflectVirtualLine(engine::Vector3 origin, engine::RaycastHit2D hitData);
    void OnHitVirtualBubbleComponent(const engine::SceneObject& hitObject, engine::Vector2 hitPoint);
    void OnHitVirtualTop(const engine::RaycastHit2D& hit);
    /// The mode the trace follows: the simulated one while PreviewSelection runs, else the current.
    ShooterMode AimMode() const {
        return _simulatedMode != ShooterMode::Default ? _simulatedMode : CurrentShooterMode();
    }

    /// The current play's field, or nullptr outside a play.
    BubbleTable* Table() const noexcept;
    ICancelLine* CancelLine() const noexcept;
    bool IsReadyOrAiming() const noexcept { return State == ShooterState::PREPARED || State == ShooterState::TRACK; }

    /// The end of a swap animation: the bullets exchanged, the track follows, SWITCH → PREPARED.
    void FinishSwitch();
    /// The old next bullet becomes the current one (posting its colour), the old current the next.
    void ExchangeBullets();
    /// After a loading exchange: the next colour, or the last bullet's colour for the last bullet.
    void LoadNextColor(int nextColor, int bulletCount);
    /// The next colour from the factory: the path-aware draw while its switch is on.
    int DrawNextColor(int& current, int next) const;
    engine::Task<> RoleShootingRoutine(std::vector<engine::Vector3> path);
    engine::Task<> CancelRoundRoutine();
    void AfterReady(bool bubbleShot);
    engine::SceneObject* GunLock() const noexcept { return _gunLock.Get(); }

    engine::Handle<BulletComponent> _targetBullet;
    engine::Handle<BulletComponent> _nextBullet;
    SemaphorePtr _lastSemaphore;
    int _iceShootSwitch = 0;
    engine::Handle<engine::SceneObject> _gunLock;
    engine::Handle<engine::SceneObject> _gunBulletPosition;
    ShooterMode _shooterMode = ShooterMode::Bubble;
    TargetData _targetData;
    engine::Vector3 _offset;
    float _startAngle = 0; ///< from up towards the screen's top-left corner
    float _endAngle = 0;   ///< from up towards the top-right corner
    engine::Tweener dorotate;
    std::vector<engine::Vector3> _points;
    engine::Vector2 _lineSize;
    IntSet _skillHitCache;
    /// The rocket's box: a row of two bubbles wide, a thin line high.
    static constexpr engine::Vector2 RocketSize{1.32f, 0.05f};
    static constexpr std::size_t RocketHitCacheSize = 45;
    std::vector<BubbleComponent*> _skillEffects;
    int _raycastLayerMask = 0;
    int _raycastLayerMaskWithAir = 0;
    int _shooterAngleHalfCount = 0;
    engine::Handle<engine::SceneObject> _boundAngleEffect;
    std::vector<engine::Handle<engine::EdgeCollider2D>> _sideWallsPosition;
    int reflexCount = 0;
    int aimAngle = 0;
    ShooterMode _simulatedMode = ShooterMode::Default;

private:
    /// An aim target with the cell it was found in: it is called again only while that cell still
    /// holds it, so a bubble that left the field meanwhile is never reached.
    struct AimTarget {
        IShooterAimTarget* target;
        int cell;
    };
    bool StillInField(const AimTarget& entry) const;
    void AddPoint(engine::Vector2 point) { _points.emplace_back(point.x, point.y, 0.0f); }
    void UpdateUpLine();
    static bool IsTag(const engine::RaycastHit2D& hit, const char* tag);
    /// The aim direction towards a touch as a drag takes it: clamped to the aim limit.
    engine::Vector2 ClampedDirection(engine::Vector3 target, float& angle, bool* clamped = nullptr) const;
    /// The top cell a top contact lands on (OnHitTop's row and column), without the reflection test.
    int TopCell(const engine::RaycastHit2D& hit) const;
    /// Shows the preview's cells through the track, or hides them.
    void ShowSkillHitCache();
    void HideSkillSelections();

    std::vector<AimTarget> _shooterAimTargets;
    std::vector<AimTarget> _tempAimTargets;
    ScopedEventConnection _skillEvent;
    engine::RoutineHandle _afterReady;
};

} // namespace game
