#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/Vector.h"
#include "game/foundation/IntSet.h"
#include "game/play/shooter/ShooterMode.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class EdgeCollider2D;
class SceneObject;
} // namespace engine

namespace game {

class BubbleComponent;
class BubbleTable;
class ICancelLine;
class IShooterAimTarget;
class TrackRender2;

/// The shooter at the foot of the play screen. This part of it is the aim: a drag becomes an aim
/// angle inside the aim limit, the path is traced with box casts and reflected off the side walls
/// (and off the top where nothing can hold the bullet), the landing seat is found from what the
/// path hit, the bubbles next to the seat hear that they are aimed at, and the track shows the
/// path. The gun variants derive from it. Main thread only, driven by the play screen's pointer.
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

    // The bullet queue and the shoot modes, as the level play drives them. The shooter's states
    // and bullets fill these in; until then they do nothing.
    /// The first bullets of a level, hidden until BoostBubbleGun.
    virtual void StartCreateBubble() {}
    /// Shows the bullets for the level's entry animation.
    virtual void BoostBubbleGun() {}
    /// Both bullet colours 0, state IDLE.
    virtual void ClearBullet() {}
    /// The count display back to no bullets.
    virtual void ResetBullet() {}
    /// Swapping is frozen for the next `count` bullets (0: not frozen).
    virtual void FreezingGunSwitch(int /*count*/) {}
    virtual void SetBulletCount(int /*count*/) {}
    /// Back to the bubble shoot mode (the cancel control).
    virtual void InitializeShootMode() {}
    /// A tap: the shoot-mode state machine's Switch (in bubble mode, the bullets swap).
    virtual void ShootModeSwitch() {}

    /// The narrowed aim limit: the angle from up to the visible playground's top-left corner.
    float GetBoundedAngle() const;
    void SetShooterAngleHalf(int count);
    bool IsHalfShooterAngle() const noexcept { return _shooterAngleHalfCount > 0; }
    /// The aim limit in force, in degrees.
    float AimLimit() const;

    TargetData Target() const noexcept { return _targetData; }
    const std::vector<engine::Vector3>& Points() const noexcept { return _points; }
    const IntSet& SkillHitCache() const noexcept { return _skillHitCache; }
    const std::vector<engine::Handle<engine::EdgeCollider2D>>& SideWalls() const noexcept {
        return _sideWallsPosition;
    }
    int RaycastLayerMask() const noexcept { return _raycastLayerMask; }
    int RaycastLayerMaskWithAir() const noexcept { return _raycastLayerMaskWithAir; }
    /// Wall bounces of the current aim, for the shot's telemetry.
    int ReflexCount() const noexcept { return reflexCount; }
    /// 90 − the aim angle, truncated: the shot's telemetry angle.
    int AimAngle() const noexcept { return aimAngle; }

    ShooterState State = ShooterState::IDLE;
    engine::Vector3 position;         ///< the touch point in world units
    engine::Vector3 FinalPosition;    ///< the gun's home
    float UpLinePosition = 0;         ///< world y of the up line
    bool isMiddle = false;            ///< the gesture began at or below the up line
    bool guiding = false;             ///< the gesture tutorial drives the shooter
    /// Local positions of the current-bullet slot (0) and the next-bullet slot (1).
    std::array<engine::Vector3, 2> SwitchTargetPoints{};
    engine::Handle<TrackRender2> trackRender;
    /// The cancel line's behaviour (an ICancelLine), or none.
    engine::Handle<engine::Behaviour> cancelLine;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Gun variant slots.
    /// Placement each time the shooter is enabled: the bound-angle effect, home and up line.
    virtual void InitGunAbout();
    virtual void RecoveryGun() = 0;
    virtual void OnPlayerDragAngle(float angle) = 0;

    /// The game manager's state is STARTED; false without a manager.
    virtual bool IsGameRunning() const;

    // Seams to the shooter's other halves (states and bullets, shoot modes, booster previews) and to
    // the services around the play. Their owners fill them in; until then they report no tutorial,
    // no coin explosion and a bubble shot, and do nothing.
    virtual ShooterMode CurrentShooterMode() const { return ShooterMode::Bubble; }
    virtual bool IsCoinExploding() const { return false; }
    virtual bool IsPlayLevelGuiding() const { return false; }
    /// A replay touch command at the touch point.
    virtual void RecordTouchCommand(engine::Vector3 /*touch*/, bool /*released*/) {}
    /// Starts round stage StartRound.
    virtual void OnRoundStarted() {}
    /// Fires the shot along the path.
    virtual void RoleShooting(std::vector<engine::Vector3> /*path*/) {}
    virtual void CancelRound() {}
    /// The final flurry's aim point.
    virtual void KillControllerStartPoint(engine::Vector3 /*point*/) {}
    /// World position of the current bullet: the first point of every path.
    virtual engine::Vector3 TargetBulletPosition() const;
    /// Display colour of the current bullet; transparent black for none.
    virtual engine::Color CurrentBulletRenderColor() const { return engine::Color::clear(); }
    /// The booster previews after each shown trace.
    virtual void DrawLines() {}
    virtual void CollectBombHitSelection() {}
    virtual void CollectRocketHitSelections(engine::Vector3 /*start*/, engine::Vector2 /*direction*/) {}

    /// The current play's field, or nullptr outside a play.
    BubbleTable* Table() const noexcept;
    ICancelLine* CancelLine() const noexcept;
    bool IsReadyOrAiming() const noexcept {
        return State == ShooterState::PREPARED || State == ShooterState::TRACK;
    }

    TargetData _targetData;
    std::vector<engine::Vector3> _points;
    engine::Vector2 _lineSize;
    IntSet _skillHitCache;
    std::vector<BubbleComponent*> _skillEffects;
    int _raycastLayerMask = 0;
    int _raycastLayerMaskWithAir = 0;
    int _shooterAngleHalfCount = 0;
    engine::Handle<engine::SceneObject> _boundAngleEffect;
    std::vector<engine::Handle<engine::EdgeCollider2D>> _sideWallsPosition;
    int reflexCount = 0;
    int aimAngle = 0;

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

    std::vector<AimTarget> _shooterAimTargets;
    std::vector<AimTarget> _tempAimTargets;
};

} // namespace game
