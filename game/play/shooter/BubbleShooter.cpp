/*
 * Turns touches into an aim, a traced path and a landing seat. A press or drag reaches
 * DrawBulletTrack, which clamps the direction, restarts the point list and calls RecordPoints;
 * wall contacts continue in ReflectLine, top contacts are settled by OnHitTop and bubble contacts
 * by OnHitBubbleComponent. These steps share _points for the shape of the path and _targetData for
 * the cell hit and the free cell beside it. InputUp copies the points, clears the gesture, then
 * fires or cancels the round. The traces rely on the masks and slots from Awake and the gun's home
 * from InitGunAbout.
 */
#include "game/play/shooter/BubbleShooter.h"

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/BubbleUtils.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/IShooterAimTarget.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Session.h"
#include "game/foundation/settings/BubblesManager.h"
#include "game/foundation/settings/QuenmarkSettings.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/BulletComponent.h"
#include "game/play/shooter/ICancelLine.h"
#include "game/play/shooter/TrackRender2.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace game {

namespace {

constexpr engine::Vector2 Up{0, 1};
constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// A live bubble of colour Air counts as no bubble, so it cannot hold a bullet at the top.
bool IsRealBubble(const BubbleTable& table, int id) {
    const BubbleComponent* bubble = table.LiveBubble(id);
    return bubble != nullptr && bubble->ColorType != BubbleColor::Air;
}

// Used when there is no current field, so the seat and reflection tests can take a reference
// without a null case of their own.
const BubbleTable& EmptyTable() {
    static const BubbleTable empty;
    return empty;
}

} // namespace

BubbleShooter::BubbleShooter() : _lineSize(0.2f, 0.05f) {
    _points.reserve(8);
    _shooterAimTargets.reserve(6);
    _tempAimTargets.reserve(6);
}

BubbleShooter::~BubbleShooter() = default;

float BubbleShooter::GetShooterY() {
    // With 10 layout lines the gun sits 15 × 0.66 = 9.9 units below half the physical height.
    return BubbleScreen::PhysicHeight() * 0.5f - (BubbleScreen::LayoutLines() + 5.0f) * 0.66f;
}

void BubbleShooter::Awake() {
    _gunBulletPosition = gameObject()->FindChild("Gun");
    if (!shootModeStateMachine) {
        shootModeStateMachine = gameObject()->GetComponent<ShootModeStateMachine>();
    }
    if (!shootModeStateMachine) {
        shootModeStateMachine = gameObject()->AddComponent<ShootModeStateMachine>();
    }
    shootModeStateMachine->SetShooter(this);
    // The listener captures a handle, not `this`, so an event that arrives after the shooter is
    // gone finds nullptr and does nothing.
    engine::Handle<BubbleShooter> self(this);
    _skillEvent = EventBus::Instance().Register<ShooterMode>(
        Events::ID_SKILL_EVENT, EventCallback<ShooterMode>::From([self](ShooterMode mode) {
            if (BubbleShooter* shooter = self.Get(); shooter != nullptr) {
                shooter->SwitchShootMode(mode);
            }
        }));
    // Must come before the slots are read: it finds the two bullets whose resting places become
    // SwitchTargetPoints. A missing bullet leaves its slot at zero.
    InitBulletAbout();
    if (const BulletComponent* bullet = TargetBullet(); bullet != nullptr) {
        SwitchTargetPoints[0] = bullet->gameObject()->localPosition;
    }
    if (const BulletComponent* bullet = NextBullet(); bullet != nullptr) {
        SwitchTargetPoints[1] = bullet->gameObject()->localPosition;
    }
    _raycastLayerMask = engine::LayerMask::Bit(BubbleScreen::LayerDefault());
    // The wider mask adds the air layer and is used by the rocket's sweep; the ordinary path casts
    // with the default layer alone.
    _raycastLayerMaskWithAir = _raycastLayerMask | engine::LayerMask::Bit(BubbleScreen::LayerAir());
}

void BubbleShooter::OnEnable() { InitGunAbout(); }

void BubbleShooter::Start() {
    // Cleared first so that the list holds just the edges found now. Without walls the shooter
    // logs an error and carries on with an empty list.
    _sideWallsPosition.clear();
    if (engine::SceneObject* walls = engine::SceneObject::FindWithTag(SideWallTag); walls != nullptr) {
        for (engine::EdgeCollider2D* edge : walls->GetComponents<engine::EdgeCollider2D>()) {
            _sideWallsPosition.emplace_back(edge);
        }
    }
    if (_sideWallsPosition.empty()) {
        Quenmark::Log::E("没找到SideWall");
    }
    InitializeModes();
}

void BubbleShooter::OnDestroy() {
    _skillEvent.Disconnect();
    StopCoroutine(_afterReady);
}

void BubbleShooter::InitGunAbout() {
    if (engine::SceneObject* gun = gameObject()->FindChild("Gun"); gun != nullptr) {
        _gunLock = gun->FindChild("lock");
        _boundAngleEffect = gun->FindChild("ShooterBoundEffect");
    }
    const float y = GetShooterY();
    // The home is set before UpdateUpLine and the corner angles, since both are computed from it.
    FinalPosition = {0, y, 0};
    _offset = {0, y, 10};
    UpdateUpLine();
    const engine::Vector2 toLeft{-BubbleScreen::PlaygroundWidth() / 2 - FinalPosition.x,
                                 BubbleScreen::PhysicHeight() / 2 - y};
    const engine::Vector2 toRight{BubbleScreen::PlaygroundWidth() / 2 - FinalPosition.x,
                                  BubbleScreen::PhysicHeight() / 2 - y};
    // Angles are signed from straight up, positive to the left and negative to the right, the same
    // convention as in ClampedDirection.
    _startAngle = engine::Vector2::SignedAngle(Up, toLeft);
    _endAngle = engine::Vector2::SignedAngle(Up, toRight);
    HideBubbleGun(true);
}

float BubbleShooter::GetUIY() {
    return BubbleScreen::PhysicSize2Dimension((BubbleScreen::LayoutLines() + 6.5f - BubbleScreen::UIBottomLines()) *
                                              0.66f);
}

void BubbleShooter::SyncCamera(engine::Vector3 newPosition) { gameObject()->SetPosition(newPosition + _offset); }

void BubbleShooter::ShootLeastBullet() {
    // The gun is emptied even when the child "rotation" is missing; only the swing is skipped
    // then.
    ClearBullet();
    engine::SceneObject* rotation = gameObject()->FindChild("rotation");
    if (rotation == nullptr) {
        return;
    }
    rotation->localRotationZ = _startAngle;
    // The swing takes 0.6 s each way and repeats until StopDoRotate kills it, so dorotate must
    // keep the tween.
    dorotate = engine::Tweens::LocalRotateTo(rotation, _endAngle, 0.6f)
                   .SetEase(engine::Ease::Linear)
                   .SetLoops(-1, engine::LoopType::Yoyo);
}

void BubbleShooter::StopDoRotate() {
    if (dorotate.IsActive()) {
        dorotate.Kill(true);
    }
    dorotate = {};
}

void BubbleShooter::UpdateUpLine() {
    // sin(160°) and sin(L + 90°) are both the cosine of the limit.
    const float a = IsHalfShooterAngle() ? AimLimit() + 90.0f : 160.0f;
    // At the default limit the factor is sin(160°) ≈ 0.34, so a reach of 3 units to the side puts
    // the line about 1.03 above the gun. This is the height at which the steepest allowed aim
    // meets that reach.
    UpLinePosition = FinalPosition.y + (BubbleScreen::PlaygroundRight() - 0.33f) * std::sin(a * DegreesToRadians);
}

bool BubbleShooter::IsGameRunning() const {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr && manager->Running();
}

BubbleTable* BubbleShooter::Table() const noexcept { return FieldContext::CurrentTable(); }

ICancelLine* BubbleShooter::CancelLine() const noexcept {
    engine::Behaviour* line = cancelLine.Get();
    // A line that is being destroyed counts as none. The handle holds a plain Behaviour, so the
    // cast also yields nullptr for an object that is no cancel line.
    return line == nullptr || line->IsDestroying() ? nullptr : dynamic_cast<ICancelLine*>(line);
}

// Built from the stored slot and not from the bullet object, so the path keeps its first point
// while a bullet is being moved.
engine::Vector3 BubbleShooter::TargetBulletPosition() const { return gameObject()->position() + SwitchTargetPoints[0]; }

float BubbleShooter::GetBoundedAngle() const {
    const engine::Vector3 corner{BubbleScreen::PlaygroundLeft(), BubbleScreen::CameraSize(), 0};
    return engine::Vector2::Angle(Up, (corner - gameObject()->position()).xy());
}

float BubbleShooter::AimLimit() const { return IsHalfShooterAngle() ? GetBoundedAngle() : DefaultAimLimit; }

void BubbleShooter::SetShooterAngleHalf(int count) {
    // Any count above zero narrows the limit: AimLimit then returns the bounded angle instead of
    // 70 degrees. Zero or less restores the default.
    _shooterAngleHalfCount = count;
    if (engine::SceneObject* effect = _boundAngleEffect.Get(); effect != nullptr) {
        effect->SetActive(count > 0);
    }
}

// ---- Input --------------------------------------------------------------------------------------

void BubbleShooter::InputDown() {
    // IDLE and PRODUCT also accept a press, but it only traces the path and leaves State alone. If
    // loading ends with the finger still down, InputMove turns the gesture into a real aim.
    const bool ready = State == ShooterState::IDLE || State == ShooterState::PRODUCT || State == ShooterState::PREPARED;
    if (!ready || !IsGameRunning() || IsCoinExploding() || guiding) {
        return;
    }
    RecordTouchCommand(position, false);
    // Remembers that the touch began low, so that DrawBulletTrack lifts it to the up line until
    // the finger has risen above that line.
    isMiddle = position.y <= UpLinePosition;
    if (State == ShooterState::PREPARED) {
        _targetData.Reset();
        State = ShooterState::TRACK;
        DrawBulletTrack(position);
        // The round starts after the first trace, so the path and seat are already filled in when
        // its stage runs.
        OnRoundStarted();
    } else {
        DrawBulletTrack(position);
    }
}

void BubbleShooter::InputMove() {
    if (guiding) {
        return;
    }
    if (!IsGameRunning()) {
        // The game stopped during the drag: the visible aim is cleared, while State stays as it
        // is.
        OnGestureEnd();
        return;
    }
    if (IsCoinExploding()) {
        return;
    }
    RecordTouchCommand(position, false);
    switch (State) {
    case ShooterState::PREPARED:
        // Reached when the press came before the bullet was ready; this move does what InputDown
        // does for a ready shooter, and also switches the track on.
        _targetData.Reset();
        State = ShooterState::TRACK;
        if (TrackRender2* track = trackRender.Get(); track != nullptr && !track->enabled()) {
            track->SetEnabled(true);
        }
        DrawBulletTrack(position);
        OnRoundStarted();
        break;
    case ShooterState::TRACK:
        // A trace that hits nothing does not write a seat, so without this reset the seat of the
        // previous move would survive.
        _targetData.Reset();
        DrawBulletTrack(position);
        break;
    case ShooterState::IDLE:
    case ShooterState::PRODUCT: DrawBulletTrack(position); break;
    case ShooterState::SWITCH:
    case ShooterState::SHOOTING: break;
    }
}

void BubbleShooter::InputUp() {
    // Copied before OnGestureEnd, which empties _points; the shot needs the path as it was at
    // release.
    std::vector<engine::Vector3> path = _points;
    OnGestureEnd();
    if (!IsGameRunning() || State != ShooterState::TRACK || IsCoinExploding()) {
        return;
    }
    // A release during the tutorial never fires: it ends the guiding and makes the shooter ready
    // again.
    if (guiding) {
        guiding = false;
        State = ShooterState::PREPARED;
        return;
    }
    RecordTouchCommand(position, true);
    // A shot needs at least the start and one further point. A drag that ended below the cancel
    // height left no points, so it falls through to CancelRound; Kill mode has no traced path and
    // is exempt.
    if (CurrentShooterMode() == ShooterMode::Kill || (path.size() >= 2 && !IsPlayLevelGuiding())) {
        RoleShooting(std::move(path));
    } else {
        CancelRound();
    }
    if (ICancelLine* line = CancelLine(); line != nullptr && !line->IsHavedCancel() && line->IsShow()) {
        // Read before Hide, so the answer does not depend on what hiding does to the line. Only a
        // release with the line lit marks the cancel as used, after which DrawBulletTrack no
        // longer shows it.
        const bool lit = line->IsHigth();
        line->Hide();
        if (lit) {
            line->SetHavedCancel();
        }
    }
}

void BubbleShooter::RecordTouchCommand(engine::Vector3 touch, bool released) {
    hooks::Call(play::PlayServices::Get().ReplayTouch, touch.x, touch.y, released);
}

void BubbleShooter::BeginTrack() {
    // Unlike a press, this enters TRACK from whatever state the shooter is in and starts no round.
    if (TrackRender2* track = trackRender.Get(); track != nullptr && !track->enabled()) {
        track->SetEnabled(true);
    }
    _targetData.Reset();
    State = ShooterState::TRACK;
}

void BubbleShooter::TrackFinger(engine::Vector3 fingerPosition) { DrawBulletTrack(fingerPosition); }

// ---- Path ---------------------------------------------------------------------------------------

void BubbleShooter::DrawBulletTrack(engine::Vector3 target) {
    // The final flurry has its own aim, so no path, seat or cancel line is worked out for it.
    if (AimMode() == ShooterMode::Kill) {
        KillControllerStartPoint(target);
        return;
    }
    // The height of the next-bullet slot: with the gun at −4 and the slot at −0.5, touches below
    // −4.5 cancel the aim.
    const float cancelY = FinalPosition.y + SwitchTargetPoints[1].y;
    const bool belowCancel = target.y < cancelY;
    if (ICancelLine* line = CancelLine(); line != nullptr && !line->IsHavedCancel() && IsReadyOrAiming()) {
        if (!line->IsShow()) {
            // While the line is still hidden, a touch below it ends the gesture without showing
            // it; it appears with the first touch at or above the cancel height.
            if (belowCancel) {
                _points.clear();
                OnGestureEnd();
                return;
            }
            if (engine::SceneObject* lineObject = cancelLine->gameObject(); lineObject != nullptr) {
                engine::Vector3 at = lineObject->position();
                at.y = cancelY;
                lineObject->SetPosition(at);
            }
            line->Show();
            line->SetColor(false);
        } else if (belowCancel != line->IsHigth()) {
            // Recoloured only when the finger crosses the height, not on each move.
            line->SetColor(belowCancel);
        }
    }
    _points.clear();
    if (belowCancel) {
        OnGestureEnd();
        return;
    }
    if (isMiddle) {
        if (target.y > UpLinePosition) {
            // Once the finger has been above the up line, later low touches in this gesture are
            // taken as they are.
            isMiddle = false;
        } else {
            target.y = UpLinePosition;
        }
    }

    const engine::Vector3 from = gameObject()->position();
    float angle = 0;
    bool clamped = false;
    const engine::Vector2 direction = ClampedDirection(target, angle, &clamped);
    if (clamped) {
        if (TrackRender2* track = trackRender.Get(); track != nullptr) {
            // At the limit the old track is dropped first; UpdatePosition below fills it again
            // while ready or aiming.
            track->ClearPositions();
        }
    }
    OnPlayerDragAngle(angle);
    // Zeroed before the trace because ReflectLine only adds to it.
    reflexCount = 0;
    // The path is drawn from the bullet's slot but cast from the gun's own position. This point
    // must be present before RecordPoints, since ReflectLine looks back one point from its first
    // contact.
    _points.push_back(TargetBulletPosition());
    RecordPoints(from, direction);

    if (IsReadyOrAiming()) {
        const engine::Color color = CurrentBulletRenderColor();
        OnAimSeatChanged(_targetData.trackSeat);
        if (TrackRender2* track = trackRender.Get(); track != nullptr) {
            // Only the bubble mode passes the landing seat to the track; the boosters pass −1 and
            // show their cells through DrawLines.
            track->UpdatePosition(_points, AimMode() == ShooterMode::Bubble ? _targetData.trackSeat : -1, color);
        }
        DrawLines();
        // An angle of −30.5, to the right, gives 120.5 and is stored as 120.
        aimAngle = static_cast<int>(90.0f - angle);
    }
}

engine::Color BubbleShooter::CurrentBulletRenderColor() const {
    return BubblesManager::GetRenderColor(GetCurrentBulletColor());
}

engine::Vector2 BubbleShooter::ClampedDirection(engine::Vector3 target, float& angle, bool* clamped) const {
    const engine::Vector3 from = gameObject()->position();
    engine::Vector2 direction = (target - from).xy().normalized();
    if (direction.sqrMagnitude() == 0) {
        direction = Up; // a touch on the gun itself aims straight up
    }
    angle = engine::Vector2::SignedAngle(Up, direction);
    const float limit = AimLimit();
    if (angle < -limit || angle > limit) {
        // With a limit of 70, a touch too far right (negative angle) becomes theta 20°, about
        // (0.94, 0.34), and one too far left becomes 160°, about (−0.94, 0.34). Touches below the
        // gun end at one of these two edges as well.
        const float theta = (angle < 0 ? 90.0f - limit : 180.0f - (90.0f - limit)) * DegreesToRadians;
        direction = {std::cos(theta), std::sin(theta)};
        angle = angle < 0 ? -limit : limit;
        // Written only on clamping, so the caller must start the flag at false.
        if (clamped != nullptr) {
            *clamped = true;
        }
    }
    return direction;
}

void BubbleShooter::OnGestureEnd() {
    if (TrackRender2* track = trackRender.Get(); track != nullptr) {
        // State and _targetData are left alone, so the seat of the last trace is still there for
        // the shot after the points are gone.
        track->ClearPositions();
    }
    OnAimSeatChanged(-1);
    RecoveryGun();
    _points.clear();
}

engine::RaycastHit2D BubbleShooter::Raycast(engine::Vector2 origin, engine::Vector2 direction) const {
    // A thin box stands for the bullet's width, so the path does not slip through gaps a bare line
    // would pass. The box is not turned with the direction.
    return engine::Physics2D::BoxCast(origin, _lineSize, 0, direction, Quenmark::RaycastMaxLength, _raycastLayerMask);
}

void BubbleShooter::CollectRocketHitSelections(engine::Vector3 start, engine::Vector2 direction) {
    // Emptied before the cast, so a sweep that hits nothing leaves no selection from an earlier
    // aim.
    _skillEffects.clear();
    _skillHitCache.Clear();
    std::array<engine::RaycastHit2D, RocketHitCacheSize> hits{};
    const int count = engine::Physics2D::BoxCastNonAlloc(start.xy(), RocketSize, 0, direction, hits,
                                                         Quenmark::RaycastMaxLength, _raycastLayerMaskWithAir);
    if (count <= 0) {
        AddPoint(start.xy() + direction * Quenmark::RaycastMaxLength);
        return;
    }
    // The drawn path ends at the first contact of whatever kind; the loop below then picks the
    // bubbles out of the full list.
    AddPoint(hits[0].centroid);
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit2D& hit = hits[static_cast<std::size_t>(i)];
        // The empty-hit tests come first because IsTag dereferences the collider.
        if (!hit || hit.gameObject.Get() == nullptr || !IsTag(hit, BubbleTag)) {
            continue;
        }
        if (auto* bubble = hit.gameObject->GetComponent<BubbleComponent>();
            bubble != nullptr && bubble->VisibleInScreen()) {
            // The raw pointers and the cell ids are filled together; the pointers are not owned,
            // and stay listed until the next sweep or an explicit clear.
            _skillEffects.push_back(bubble);
            AddSkillHitCache(bubble->ID);
        }
    }
}

bool BubbleShooter::IsTag(const engine::RaycastHit2D& hit, const char* tag) { return hit.collider->CompareTag(tag); }

void BubbleShooter::RecordPoints(engine::Vector3 start, engine::Vector2 direction) {
    const ShooterMode mode = AimMode();
    if (mode == ShooterMode::Rocket) {
        CollectRocketHitSelections(start, direction);
        return;
    }
    const engine::RaycastHit2D hit = Raycast(start.xy(), direction);
    if (!hit) {
        // A miss draws a long straight line and writes no seat, so the caller's reset of
        // _targetData is what marks it as seatless.
        AddPoint(start.xy() + direction * Quenmark::RaycastMaxLength);
        return;
    }
    if (IsTag(hit, SideWallTag)) {
        // Returns at once, as ReflectLine gathers the bomb's cells itself when the bounced path
        // lands.
        ReflectLine(start, hit);
        return;
    }
    if (IsTag(hit, BubbleTag) || IsTag(hit, AttachmentTag)) {
        AddPoint(hit.centroid);
        OnHitBubbleComponent(*hit.gameObject, hit.centroid);
    } else if (IsTag(hit, TopWallTag)) {
        if (OnHitTop(hit)) {
            ReflectLine(start, hit);
        }
    } else {
        // A collider with none of the known tags ends the path at the contact, without a seat.
        AddPoint(hit.point);
        return;
    }
    if (mode == ShooterMode::Bomb) {
        CollectBombHitSelection();
    }
}

void BubbleShooter::ReflectLine(engine::Vector3 origin, engine::RaycastHit2D hitData) {
    const bool bomb = AimMode() == ShooterMode::Bomb;
    engine::Vector2 from = origin.xy();
    // Each turn adds one wall contact and casts once more. The bound lets through 32 re-casts, so
    // the path stops at its 33rd contact.
    for (int reflections = 0;; ++reflections) {
        const engine::Vector2 contact = hitData.centroid;
        AddPoint(contact);
        if (reflections == MaxReflections) {
            // The bound: the path ends at this wall, without a landing seat.
            if (_targetData.trackSeat != -1) {
                // Skipped when there is no seat anyway, since SetTrack would then overwrite
                // lastTrackSeat with −1.
                _targetData.SetTrack(-1);
            }
            return;
        }
        ++reflexCount;
        const engine::Vector2 direction =
            engine::Vector2::Reflect((contact - from).normalized(), hitData.normal).normalized();
        // Starting slightly off the wall keeps the next cast from hitting the wall it has just
        // left.
        const engine::Vector2 recastFrom = contact + direction * ReflectOffset;
        const engine::RaycastHit2D next = Raycast(recastFrom, direction);
        if (!next) {
            AddPoint(contact + direction * Quenmark::RaycastMaxLength);
            return;
        }
        const bool sideWall = IsTag(next, SideWallTag);
        const bool topWall = IsTag(next, TopWallTag);
        // Only walls are tested for being too close; a bubble this near is an ordinary landing.
        if ((sideWall || topWall) && engine::Vector2::Distance(next.centroid, recastFrom) < ReflectOffset) {
            // Wedged in a corner: the path runs back along its last segment.
            const engine::Vector3 before = _points[_points.size() - 2];
            // The point before the contact exists as long as the path had a starting point on
            // entry.
            const engine::Vector2 back = (before.xy() - contact).normalized();
            AddPoint(contact + back * Quenmark::RaycastMaxLength);
            return;
        }
        if (sideWall) {
            from = contact;
            hitData = next;
            continue;
        }
        if (topWall) {
            // OnHitTop also records the top cell. When it returns true it has added no point, so
            // the next turn adds the contact; when false it has ended the path itself.
            if (OnHitTop(next)) {
                from = contact;
                hitData = next;
                continue;
            }
            if (bomb) {
                CollectBombHitSelection();
            }
            return;
        }
        if (IsTag(next, BubbleTag) || IsTag(next, AttachmentTag)) {
            AddPoint(next.centroid);
            if (bomb) {
                OnHitBubbleComponent(*next.gameObject, next.centroid);
                CollectBombHitSelection();
            } else {
                // After a bounce the seat is judged from the contact point, but for the bomb from
                // the box centre, as for straight hits in RecordPoints.
                OnHitBubbleComponent(*next.gameObject, next.point);
            }
            return;
        }
        AddPoint(next.point);
        return;
    }
}

int BubbleShooter::TopCell(const engine::RaycastHit2D& hit) const {
    const BubbleTable* table = Table();
    // The top is the first visible row, but never row 0 while one line is ignored: a first visible
    // row of 0 then gives 1, and 4 stays 4.
    const int row = std::max(Session::isIgnoreOneLine ? 1 : 0, table != nullptr ? table->FirstVisibleRow() : 0);
    int column = std::clamp(BubbleComponent::GetColumnByX(hit.point.x, row), 0, 10);
    if (CellExtension::OddRow(row) && column == 10) {
        column = 9; // odd rows have no column 10
    }
    return CellExtension::RowId(row, column);
}

bool BubbleShooter::OnHitTop(const engine::RaycastHit2D& hit) {
    const int id = TopCell(hit);
    _targetData.SetSeat(id);
    // The cell is stored as the seat in both cases, but trackSeat gets it only if the bullet can
    // stay; a bounce clears trackSeat until the path lands elsewhere.
    if (ShouldReflect(id)) {
        _targetData.SetTrack(-1);
        return true;
    }
    AddPoint(hit.point);
    _targetData.SetTrack(id);
    return false;
}

bool BubbleShooter::ShouldReflect(int id) const {
    const BubbleTable* current = Table();
    const BubbleTable& table = current != nullptr ? *current : EmptyTable();
    const int row = CellExtension::Row(id);
    const int column = CellExtension::Column(id);
    switch (AimMode()) {
    case ShooterMode::Laser:
        // The laser is held by a single bubble anywhere in the top row.
        for (int c = 0; c < CellExtension::Columns; ++c) {
            if (IsRealBubble(table, CellExtension::RowId(row, c))) {
                return false;
            }
        }
        return true;
    case ShooterMode::Bomb:
        for (int cell : BubbleExtension::GetTwoTilesNeighbours(row, column)) {
            // Cells in rows before the top one are ignored, so bubbles there cannot hold a bomb.
            if (CellExtension::Row(cell) >= row && IsRealBubble(table, cell)) {
                return false;
            }
        }
        return true;
    default:
        // Other modes need a bubble directly left or right in the same row. Column 0 checks only
        // column 1, and column 10 only column 9.
        if (column > 0 && IsRealBubble(table, CellExtension::RowId(row, column - 1))) {
            return false;
        }
        if (column > 9) {
            return true;
        }
        return !IsRealBubble(table, CellExtension::RowId(row, column + 1));
    }
}

void BubbleShooter::OnHitBubbleComponent(const engine::SceneObject& hitObject, engine::Vector2 hitPoint,
                                         bool /*simulate*/) {
    // The cell comes from the object's local position in the field, while the landing side is
    // worked out from world positions; the two must not be mixed.
    const engine::Vector3 local = hitObject.localPosition;
    const int hitId = BubbleComponent::GetIDByLocationPosition(local.x, local.y);
    _targetData.SetSeat(hitId);
    _targetData.SetTrack(GetNearestCellSeat(hitId, hitObject.position().xy(), hitPoint));
}

int BubbleShooter::GetNearestCellSeat(int id, engine::Vector2 centre, engine::Vector2 hitPoint) const {
    const BubbleTable* table = Table();
    // The angle between the contact and the bubble's centre selects the side on which the bullet
    // lands.
    return BubbleUtils::GetLandingSeat(table != nullptr ? *table : EmptyTable(), id,
                                       BubbleUtils::CalcAngle(hitPoint, centre));
}

// ---- Aim targets --------------------------------------------------------------------------------

bool BubbleShooter::StillInField(const AimTarget& entry) const {
    const BubbleTable* table = Table();
    if (table == nullptr) {
        return false;
    }
    BubbleComponent* bubble = table->LiveBubble(entry.cell);
    // The stored pointer is only compared, never followed, so an entry whose bubble has been
    // destroyed can be tested here. A different bubble in the same cell fails the comparison.
    return bubble != nullptr && dynamic_cast<IShooterAimTarget*>(bubble) == entry.target;
}

void BubbleShooter::OnAimSeatChanged(int seat) {
    _tempAimTargets.clear();
    const BubbleTable* table = Table();
    if (seat >= 0 && table != nullptr) {
        for (int cell : BubbleExtension::GetNeighbors(CellExtension::Row(seat), CellExtension::Column(seat))) {
            // Casting a null bubble gives null, so one test skips both empty cells and bubbles
            // that take no aim.
            auto* target = dynamic_cast<IShooterAimTarget*>(table->LiveBubble(cell));
            if (target == nullptr) {
                continue;
            }
            target->OnShooterAim(seat);
            // Going from targets A and B to a seat beside B and C, B leaves the old list and is
            // told again, C is told for the first time, and only A remains to be cancelled.
            std::erase_if(_shooterAimTargets, [target](const AimTarget& entry) { return entry.target == target; });
            _tempAimTargets.push_back({target, cell});
        }
    }
    // A cancel may change the field; take the list first.
    std::vector<AimTarget> stopped = std::exchange(_shooterAimTargets, {});
    for (const AimTarget& entry : stopped) {
        // Checked just before each call, because an earlier cancel in this loop may have removed
        // the bubble. Without a field the old targets are dropped silently.
        if (StillInField(entry)) {
            entry.target->OnShooterAimCanceled();
        }
    }
    _shooterAimTargets = std::move(_tempAimTargets);
    _tempAimTargets.clear();
    // The move gave the buffer away, so the room for the next aim is reserved again.
    _tempAimTargets.reserve(6);
}

void BubbleShooter::ResetTrackData() {
    // Forgets the path and the booster's selection but keeps the seats in _targetData.
    _points.clear();
    _skillHitCache.Clear();
    _skillEffects.clear();
}

} // namespace game
