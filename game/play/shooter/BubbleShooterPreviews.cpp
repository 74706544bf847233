// The shooter's booster previews and its simulated aim sweeps.

#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneObject.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/settings/QuenmarkSettings.h"
#include "game/play/PlayServices.h"
#include "game/play/boosters/KillController.h"
#include "game/play/boosters/NectarController.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/TrackRender2.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"
#include "runtime/core/Hooks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

namespace {

constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;
/// Degrees between two aims of the telemetry sweep and of the virtual sweep.
constexpr float ConnectionSweepStep = 3.0f;
constexpr float VirtualSweepStep = 1.0f;

} // namespace

// ---- Previews -----------------------------------------------------------------------------------

void BubbleShooter::ShowSkillHitCache() {
    // With no live track there is nothing to draw on, so the call does nothing and the cache stays
    // as it is.
    if (TrackRender2* track = trackRender.Get(); track != nullptr) {
        track->DisplaySelections(hooks::Call(play::PlayServices::Get().SelectionPool), _skillHitCache.Items());
    }
}

void BubbleShooter::HideSkillSelections() {
    if (TrackRender2* track = trackRender.Get(); track != nullptr) {
        track->HideSelections(hooks::Call(play::PlayServices::Get().SelectionPool));
    }
}

// Turns the current aim into marked cells for the booster in use. Bomb and rocket show what the
// cache already holds; nectar and laser rebuild it here, and just when the aimed seat or row has
// changed.
void BubbleShooter::DrawLines() {
    const ShooterMode mode = AimMode();
    switch (mode) {
    case ShooterMode::Default: // before the machine's first entry: no mode, no preview
    case ShooterMode::Bubble:
    case ShooterMode::Kill: return;
    case ShooterMode::Bomb:
        // Without a landing seat the cache is emptied first, so the call below passes an empty set
        // and not the cells of an earlier aim.
        if (_targetData.trackSeat < 0) {
            _skillHitCache.Clear();
        }
        ShowSkillHitCache();
        return;
    case ShooterMode::Rocket: ShowSkillHitCache(); return;
    case ShooterMode::Nectar: {
        if (_targetData.trackSeat < 0) {
            _skillEffects.clear();
            HideSkillSelections();
            return;
        }
        if (_targetData.trackSeat == _targetData.lastTrackSeat) {
            return; // the same seat: the preview stands
        }
        // The results of the former seat go first. If there is no table, the call at the end then
        // shows an empty cache instead of old cells.
        _skillEffects.clear();
        _skillHitCache.Clear();
        if (const BubbleTable* table = Table(); table != nullptr) {
            std::vector<int> ids;
            NectarController::Rainbow(_skillEffects, ids, *table, _targetData.trackSeat, -1);
            for (int id : ids) {
                _skillHitCache.Add(id);
            }
        }
        ShowSkillHitCache();
        return;
    }
    case ShooterMode::Laser:
        // Both seats must be real before their rows are compared, so a negative lastSeat never
        // counts as an unchanged row.
        if (_targetData.lastSeat >= 0 && _targetData.seat >= 0 &&
            CellExtension::Row(_targetData.seat) == CellExtension::Row(_targetData.lastSeat)) {
            return; // the same row: the preview stands
        }
        if (_targetData.trackSeat < 0) {
            HideSkillSelections();
            return;
        }
        if (const BubbleTable* table = Table(); table != nullptr) {
            CollectLaserSelections(*table, _targetData.seat);
        }
        ShowSkillHitCache();
        return;
    default:
        // A mode without a case is an error, not a silent lack of preview: a new ShooterMode needs
        // its own case above.
        throw std::out_of_range("DrawLines: no preview for shooter mode " + std::to_string(static_cast<int>(mode)));
    }
}

// Gathers the aimed seat, its neighbours and the neighbours of those, two rings in all. Many cells
// are reached by more than one way and added again each time; the set keeps one of each. A
// negative seat leaves the cache empty.
void BubbleShooter::CollectBombHitSelection() {
    _skillHitCache.Clear();
    const int seat = _targetData.trackSeat;
    if (seat < 0) {
        return;
    }
    const BubbleTable* table = Table();
    // Cells outside the screen are dropped as long as there is a table to ask; with no table every
    // cell is taken.
    auto add = [this, table](int id) {
        if (table == nullptr || BubbleComponent::InScreen(id, *table)) {
            AddSkillHitCache(id);
        }
    };
    add(seat);
    for (int neighbour : BubbleExtension::GetNeighbors(CellExtension::Row(seat), CellExtension::Column(seat))) {
        add(neighbour);
        for (int next :
             BubbleExtension::GetNeighbors(CellExtension::Row(neighbour), CellExtension::Column(neighbour))) {
            add(next);
        }
    }
}

// Replaces an edge cell of the big coin by the coin's own id. With coin.id 40 and edge ids 41 and
// 52, adding 41, 52 and 60 leaves 40 and 60 in the cache. A negative coin.id means there is no
// coin, and the id goes in unchanged.
void BubbleShooter::AddSkillHitCache(int id) {
    const BigCoinSelection coin = hooks::CallOr(play::PlayServices::Get().BigCoinLookup, BigCoinSelection{});
    if (coin.id >= 0 && std::find(coin.edgeIds.begin(), coin.edgeIds.end(), id) != coin.edgeIds.end()) {
        _skillHitCache.Add(coin.id); // a set: the big coin is marked once however many edges the aim meets
        return;
    }
    _skillHitCache.Add(id);
}

// Marks the live bubbles of the seat's whole row, then the live neighbours of the seat in other
// rows. The second loop skips neighbours in the same row because the first one has already taken
// them.
void BubbleShooter::CollectLaserSelections(const BubbleTable& table, int seat) {
    _skillHitCache.Clear();
    if (seat < 0) {
        return;
    }
    const int row = CellExtension::Row(seat);
    for (int column = 0; column < CellExtension::Columns; ++column) {
        const int id = CellExtension::RowId(row, column);
        if (const BubbleComponent* bubble = table.LiveBubble(id); bubble != nullptr) {
            _skillHitCache.Add(bubble->ID);
        }
    }
    for (int neighbour : BubbleExtension::GetNeighbors(row, CellExtension::Column(seat))) {
        if (CellExtension::Row(neighbour) != row && table.LiveBubble(neighbour) != nullptr) {
            _skillHitCache.Add(neighbour);
        }
    }
}

// Plays one aim as if `mode` were in use and returns the cells it would mark. It overwrites
// _targetData, _points and both skill containers, so the state of an aim in progress is lost. The
// result is a reference to _skillHitCache and changes when the cache is next filled; copy it to
// keep it. Bubble and Kill cast nothing and return an empty set.
const IntSet& BubbleShooter::PreviewSelection(ShooterMode mode, engine::Vector3 target) {
    _simulatedMode = mode;
    _targetData.Reset();
    _points.clear();
    _skillHitCache.Clear();
    _skillEffects.clear();
    if (mode != ShooterMode::Bubble && mode != ShooterMode::Kill) {
        float angle = 0;
        const engine::Vector2 direction = ClampedDirection(target, angle);
        reflexCount = 0;
        // The bullet's position goes in as the first point before RecordPoints runs, while the
        // path itself is traced from the shooter's position.
        _points.push_back(TargetBulletPosition());
        RecordPoints(gameObject()->position(), direction);
        // What DrawLines would mark, without the track.
        switch (mode) {
        // The cache was emptied above and this case adds nothing, so the bomb's cells can come
        // only from recording the path. They are dropped when that path found no seat.
        case ShooterMode::Bomb:
            if (_targetData.trackSeat < 0) {
                _skillHitCache.Clear();
            }
            break;
        case ShooterMode::Nectar:
            // DrawLines can skip a seat it has already shown; here the cache has just been
            // cleared, so the cells are built anew at each call.
            if (const BubbleTable* table = Table(); table != nullptr && _targetData.trackSeat >= 0) {
                std::vector<int> ids;
                NectarController::Rainbow(_skillEffects, ids, *table, _targetData.trackSeat, -1);
                for (int id : ids) {
                    _skillHitCache.Add(id);
                }
            }
            break;
        case ShooterMode::Laser:
            if (const BubbleTable* table = Table(); table != nullptr && _targetData.trackSeat >= 0) {
                CollectLaserSelections(*table, _targetData.seat);
            }
            break;
        default: break;
        }
    }
    // Ends the simulation. This must come after the path is recorded and the cells are collected,
    // as both belong to the simulated mode.
    _simulatedMode = ShooterMode::Default;
    return _skillHitCache;
}

// The point is ignored. The controller is held as a plain Behaviour, so it is cast first; no
// machine, another type or a controller being destroyed ends the call quietly.
void BubbleShooter::KillControllerStartPoint(engine::Vector3 /*point*/) {
    const ShootModeStateMachine* machine = shootModeStateMachine.Get();
    engine::Behaviour* controller = machine != nullptr ? machine->killController.Get() : nullptr;
    if (auto* kill = dynamic_cast<KillController*>(controller); kill != nullptr && !kill->IsDestroying()) {
        kill->StartPoint();
    }
}

// ---- Telemetry sweep ----------------------------------------------------------------------------

int BubbleShooter::GetMaxConnectionCount(bool isNext) {
    const int color = isNext ? GetNextBulletColor() : GetCurrentBulletColor();
    // Aims are measured from the horizontal here, with 90 straight up. With an AimLimit of 75, a0
    // is 15 and theta runs 15, 18 and so on to 162, which is 50 aims; the end, 165, is left out.
    const float a0 = 90.0f - AimLimit();
    const engine::Physics2DQueryScope still; // nothing moves while the aims are swept
    int best = 0;
    for (float theta = a0; theta < 180.0f - a0; theta += ConnectionSweepStep) {
        // Each aim starts from a cleared target, so the seat found by one aim is not counted again
        // for the next.
        _targetData.Reset();
        _points.clear();
        SimulationRecordPoints(theta);
        best = std::max(best, GetConnectionCount(_targetData.trackSeat, color));
    }
    // The sweep has used the shooter's own _targetData and _points as its workspace, so the aim is
    // closed as after a gesture, once the last trackSeat has been read.
    OnGestureEnd();
    return best;
}

// Traces one aim given in degrees from the horizontal: 15 gives a direction of about (0.97, 0.26).
// Nothing is returned; the caller reads the landing seat from _targetData.trackSeat.
void BubbleShooter::SimulationRecordPoints(float angle) {
    const engine::Vector3 start = gameObject()->position();
    const float radians = angle * DegreesToRadians;
    const engine::Vector2 direction{std::cos(radians), std::sin(radians)};
    const engine::RaycastHit2D hit = Raycast(start.xy(), direction);
    if (!hit) {
        return;
    }
    if (IsTag(hit, SideWallTag)) {
        SimulationReflectLine(start, hit);
    } else if (IsTag(hit, BubbleTag) || IsTag(hit, AttachmentTag)) {
        OnHitBubbleComponent(*hit.gameObject, hit.centroid);
    } else if (IsTag(hit, TopWallTag)) {
        // A true result from OnHitTop means that the path goes on as a bounce; a false one ends it
        // at the top.
        if (OnHitTop(hit)) {
            ReflectLine(start, hit);
        }
    }
}

// Follows the path from its first wall hit. `from` and hitData describe the last leg; each pass
// mirrors that leg at the wall's normal and casts the next. A leg along (0.6, 0.8) that meets a
// wall with normal (-1, 0) goes on along (-0.6, 0.8).
void BubbleShooter::SimulationReflectLine(engine::Vector3 origin, engine::RaycastHit2D hitData) {
    engine::Vector2 from = origin.xy();
    // The same bound as the drawn path: a sweep never loops between walls.
    for (int reflections = 0; reflections < MaxReflections; ++reflections) {
        const engine::Vector2 contact = hitData.centroid;
        const engine::Vector2 direction =
            engine::Vector2::Reflect((contact - from).normalized(), hitData.normal).normalized();
        // The cast starts a little way along the new leg; from the contact point itself it could
        // report the wall it is just leaving.
        const engine::RaycastHit2D next = Raycast(contact + direction * ReflectOffset, direction);
        if (!next) {
            return;
        }
        if (IsTag(next, SideWallTag)) {
            from = contact;
            hitData = next;
            continue;
        }
        if (IsTag(next, BubbleTag) || IsTag(next, AttachmentTag)) {
            OnHitBubbleComponent(*next.gameObject, next.point);
            return;
        }
        if (IsTag(next, TopWallTag) && OnHitTop(next)) {
            from = contact;
            hitData = next;
            continue;
        }
        return;
    }
    // Reached when the bounces run out. Such a path has not landed anywhere, so a seat that is
    // still set is withdrawn.
    if (_targetData.trackSeat != -1) {
        _targetData.SetTrack(-1);
    }
}

// Counts the bubbles of `color` that a bullet resting at `id` would join, without the bullet
// itself. The search runs breadth first: two matching bubbles beside the seat and a third behind
// one of them give 3. A negative id or no table gives 0.
int BubbleShooter::GetConnectionCount(int id, int color) const {
    const BubbleTable* table = Table();
    if (id < 0 || table == nullptr) {
        return 0;
    }
    IntSet visited;
    // The seat is marked before the search begins, so that the walk cannot turn back through it.
    visited.Add(id);
    std::deque<int> queue;
    for (int cell : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
        queue.push_back(cell);
    }
    int count = 0;
    while (!queue.empty()) {
        const int cell = queue.front();
        queue.pop_front();
        const BubbleComponent* bubble = table->LiveBubble(cell);
        // Cells are tested when they leave the queue, so one may wait there several times;
        // `visited` makes it count once. Cells that are empty or of another colour end the walk on
        // their side.
        if (bubble == nullptr || visited.Contains(cell) || BubbleColorExtension::Value(bubble->ColorType) != color) {
            continue;
        }
        visited.Add(cell);
        for (int next : BubbleExtension::GetNeighbors(CellExtension::Row(cell), CellExtension::Column(cell))) {
            queue.push_back(next);
        }
        ++count;
    }
    return count;
}

// ---- Virtual sweep ------------------------------------------------------------------------------

const IntSet& BubbleShooter::DrawVirtualTrack() {
    const engine::Physics2DQueryScope still; // nothing moves while the aims are swept
    // The set is refilled by each sweep, and the caller receives a reference to it, so earlier
    // results do not outlast the next call.
    RaycastBubbles.Clear();
    const float limit = AimLimit();
    const engine::Vector3 start = gameObject()->position();
    // Declared outside the loop so that the log below can show where the sweep stopped. With a
    // limit of 75 the casts run from -75 to 74, and `a` ends at 75.
    float a = -limit;
    for (; a < limit; a += VirtualSweepStep) {
        // These angles are measured from straight up, unlike those of the telemetry sweep, and
        // negative ones lean right: -30 gives about (0.5, 0.87).
        const float radians = a * DegreesToRadians;
        // Straight up turned by a degrees about the forward axis.
        RecordVirtualPoints(start, {-std::sin(radians), std::cos(radians)});
    }
    if (Quenmark::Log::DEBUG()) {
        Quenmark::Log::I(fmt::format("start angle is {}", -limit));
        Quenmark::Log::I(fmt::format("end angle is {}", a));
        std::string seats = "Raycast seats are:\n";
        for (int seat : RaycastBubbles) {
            seats += fmt::format("{}, ", seat);
        }
        Quenmark::Log::I(seats);
    }
    return RaycastBubbles;
}

// The virtual counterpart of SimulationRecordPoints: seats go into RaycastBubbles instead of
// _targetData. A path that meets an attachment ends without a seat, as there is no branch for that
// tag.
void BubbleShooter::RecordVirtualPoints(engine::Vector3 start, engine::Vector2 direction) {
    const engine::RaycastHit2D hit = Raycast(start.xy(), direction);
    if (!hit) {
        return;
    }
    if (IsTag(hit, SideWallTag)) {
        ReflectVirtualLine(start, hit);
    } else if (IsTag(hit, BubbleTag)) {
        OnHitVirtualBubbleComponent(*hit.gameObject, hit.centroid);
    } else if (IsTag(hit, TopWallTag)) {
        OnHitVirtualTop(hit);
    }
}

// Takes the same steps as SimulationReflectLine, except that the top wall always ends the path
// here. A path that uses up its bounces adds no seat.
void BubbleShooter::ReflectVirtualLine(engine::Vector3 origin, engine::RaycastHit2D hitData) {
    engine::Vector2 from = origin.xy();
    for (int reflections = 0; reflections < MaxReflections; ++reflections) {
        const engine::Vector2 contact = hitData.centroid;
        const engine::Vector2 direction =
            engine::Vector2::Reflect((contact - from).normalized(), hitData.normal).normalized();
        const engine::RaycastHit2D next = Raycast(contact + direction * ReflectOffset, direction);
        if (!next) {
            return;
        }
        if (IsTag(next, SideWallTag)) {
            from = contact;
            hitData = next;
            continue;
        }
        if (IsTag(next, BubbleTag)) {
            OnHitVirtualBubbleComponent(*next.gameObject, next.centroid);
        } else if (IsTag(next, TopWallTag)) {
            OnHitVirtualTop(next);
        }
        return;
    }
}

void BubbleShooter::OnHitVirtualBubbleComponent(const engine::SceneObject& hitObject, engine::Vector2 hitPoint) {
    const engine::Vector3 local = hitObject.localPosition;
    // The bubble's id is worked out from its position within its parent, whereas the seat beside
    // it is judged from world positions.
    const int hitId = BubbleComponent::GetIDByLocationPosition(local.x, local.y);
    // A bubble with no free cell beside it is no landing seat.
    if (const int seat = GetNearestCellSeat(hitId, hitObject.position().xy(), hitPoint); seat >= 0) {
        RaycastBubbles.Add(seat);
    }
}

// Many aims can end in the same top cell; the set keeps it once.
void BubbleShooter::OnHitVirtualTop(const engine::RaycastHit2D& hit) { RaycastBubbles.Add(TopCell(hit)); }

} // namespace game
