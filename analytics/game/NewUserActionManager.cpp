/*
 * Records each shot of the early levels and sends it as one event with the board before and after,
 * the player's choice and the seats that would have made a match. StartLevel decides whether a
 * level is recorded. NewEachRound then opens a shot with a board snapshot, the simulation casts a
 * fan of lines to collect matching seats, and RemoveBubble blanks popped cells in the
 * after-picture. SetEachRound sends the event and opens the next shot. All of this is shared
 * static state, so the colours must be set before the simulation, and the snapshot must precede
 * the removals.
 */
#include "analytics/game/NewUserActionManager.h"

#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/SceneObject.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/BubbleUtils.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/HitAngleExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Session.h"
#include "game/foundation/settings/QuenmarkSettings.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "runtime/services/IAnalysis.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

namespace game {

namespace {

// Registers ResetAll under this name during static initialisation; the static state of this class
// outlives any single level or session.
const engine::ResetOnce reset{"NewUserActionManager", [] { NewUserActionManager::ResetAll(); }};

constexpr const char* SideWall = "SideWall";
constexpr const char* TopWall = "TopWall";
constexpr const char* BubbleTag = "BubbleComponent";
constexpr float BounceOffset = 0.1f;
/// A line that keeps bouncing between walls is given up after this many bounces.
constexpr int MaxBounces = 32;
// The number of low bits GetAttachment looks at; a flag at bit 14 or above is reported as no
// attachment.
constexpr int AttachmentBits = 14;

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The collider is tested first because a hit need not carry a live one; such a hit matches no tag.
bool IsTagged(const engine::RaycastHit2D& hit, const char* tag) {
    return hit.collider.Get() != nullptr && hit.collider->CompareTag(tag);
}

/// No bubble, or the Air placeholder.
bool IsFree(const BubbleTable& table, int id) {
    const BubbleComponent* bubble = table.LiveBubble(id);
    return bubble == nullptr || bubble->ColorType == BubbleColor::Air;
}

bool IsSolid(const BubbleTable& table, int id) { return !IsFree(table, id); }

engine::RaycastHit2D Cast(engine::Vector2 origin, engine::Vector2 direction) {
    return engine::Physics2D::BoxCast(origin, NewUserActionManager::kuan, 0, direction, Quenmark::RaycastMaxLength,
                                      engine::LayerMask::Bit(BubbleScreen::LayerDefault()));
}

// Each number becomes one character, which keeps one text position per cell: 0 gives '0', 10 gives
// ':' and 17 gives 'A'. 79 is the last value that fits, since 48 + 79 = 127.
char CellChar(int value) {
    // One byte '0' + value read as ASCII: anything past 127 is not a character.
    return value >= 80 || value < 0 ? '?' : static_cast<char>('0' + value);
}

// Rows are counted from the snapshot's first row, so with startBubbleRow 4 a seat in row 9 becomes
// '5'. The character at a given position pairs with the one at the same position in SeatColumns,
// so both must get the same list.
std::string SeatRows(const std::vector<int>& seats) {
    std::string text;
    for (int seat : seats) {
        text += CellChar(CellExtension::Row(seat) - NewUserActionManager::startBubbleRow);
    }
    return text;
}

std::string SeatColumns(const std::vector<int>& seats) {
    std::string text;
    for (int seat : seats) {
        text += CellChar(CellExtension::Column(seat));
    }
    return text;
}

// The comma goes in front of every value but the first: {3, 12, 0} gives "3,12,0".
std::string Join(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) {
        text += (text.empty() ? "" : ",") + std::to_string(value);
    }
    return text;
}

} // namespace

// The limit is inclusive: with moveLevelMax 20, level 20 is recorded and level 21 is not. Most
// steps below return at once while isHave is false.
void NewUserActionManager::StartLevel(int levelid) {
    LevelIndex = levelid;
    isHave = ExperimentModule::moveLevelMax >= levelid;
}

void NewUserActionManager::NewEachRound() {
    if (!isHave) {
        return;
    }
    // The start of the thinking time; SetTime later subtracts this from the current time.
    lasttime = engine::Time::time();
    MissCount = 0;
    // -1 means no seat yet. 0 cannot serve for that, because it is a valid cell id.
    SeatPosition = -1;
    SetBeforeBubble();
}

void NewUserActionManager::SetBeforeBubble() {
    if (!isHave) {
        return;
    }
    if (const BubbleTable* table = FieldContext::CurrentTable(); table != nullptr) {
        Snapshot(*table);
    } else {
        // Without a board the windows are still cleared, so the previous shot's picture cannot
        // leak into the next event.
        Snapshot(BubbleTable{});
    }
}

// Fills both pictures with the same board. RemoveBubble then only has to blank cells in the
// after-windows, and cells without a bubble stay 0 in both.
void NewUserActionManager::Snapshot(const BubbleTable& table) {
    for (Window* window :
         {&beforeColor, &beforeExColor, &beforeAttachment, &afterColor, &afterExColor, &afterAttachment}) {
        *window = Window{};
    }
    const int rows = table.Count();
    // Keeps the last maxRowCount rows, or all of them on a shorter board. If maxRowCount is 12, a
    // table of 20 rows gives rows 8 to 19, and one of 5 gives 0 to 4.
    startBubbleRow = rows - std::min(rows, maxRowCount);
    endBubbleRow = rows;
    for (int row = startBubbleRow; row < endBubbleRow; ++row) {
        for (int column = 0; column <= CellExtension::LastColumn(row); ++column) {
            const BubbleComponent* bubble = table.LiveBubble(CellExtension::RowId(row, column));
            if (bubble == nullptr) {
                continue;
            }
            // Window rows are relative to startBubbleRow, while the table is addressed by absolute
            // row.
            const auto r = static_cast<std::size_t>(row - startBubbleRow);
            const auto c = static_cast<std::size_t>(column);
            beforeColor[r][c] = afterColor[r][c] = static_cast<int>(bubble->ColorType);
            beforeExColor[r][c] = afterExColor[r][c] = static_cast<int>(bubble->ComposeColor);
            beforeAttachment[r][c] = afterAttachment[r][c] = static_cast<int>(bubble->Attachment);
        }
    }
}

// GetColliderResult reads these two colours, so they have to be set before the simulation runs.
void NewUserActionManager::SetReady(int target, int next) {
    if (isHave) {
        givenChoice = {target, next};
    }
}

// With a round opened at 10.0 and this call at 12.5, movetime becomes 2.5.
void NewUserActionManager::SetTime() {
    if (isHave) {
        movetime = engine::Time::time() - lasttime;
    }
}

// Looks up the live board and shooter and passes them to Simulation, which itself depends on
// neither the session nor the shooter.
void NewUserActionManager::GetShootablePosition() {
    if (!isHave) {
        return;
    }
    const BubbleTable* table = FieldContext::CurrentTable();
    auto* session = dynamic_cast<play::Session*>(GameManager::Session());
    const BubbleShooter* shooter = session != nullptr ? session->Shooter() : nullptr;
    if (table == nullptr || shooter == nullptr) {
        // The lists are emptied here too; otherwise the event would report seats found for an
        // earlier shot.
        endseatids.clear();
        reseatids.clear();
        return;
    }
    Simulation(*table, shooter->gameObject()->position().xy());
}

// Casts 140 lines, one per whole degree from 20 to 159, where 90 is straight up. Neighbouring
// lines often end in the same seat; endseatids makes sure each seat is judged once per run.
void NewUserActionManager::Simulation(const BubbleTable& table, engine::Vector2 origin) {
    endseatids.clear();
    reseatids.clear();
    for (int degrees = 20; degrees < 160; ++degrees) {
        LineCheck(table, origin, degrees);
    }
}

// Follows one line to its first contact. A side wall bounces it, a bubble ends it at a seat next
// to that bubble, and the top wall either gives a seat or bounces it. Any other collider ends the
// line without a result.
void NewUserActionManager::LineCheck(const BubbleTable& table, engine::Vector2 origin, int degrees) {
    const float radians = static_cast<float>(degrees) * 0.017453292f;
    const engine::Vector2 direction{std::cos(radians), std::sin(radians)};
    const engine::RaycastHit2D hit = Cast(origin, direction);
    if (!hit) {
        return;
    }
    if (IsTagged(hit, SideWall)) {
        FollowBounce(table, hit, origin, false);
    } else if (IsTagged(hit, BubbleTag)) {
        // A direct line judges the side by the box centre, whereas FollowBounce passes the contact
        // point; the two can select different sides of the same bubble.
        BubbleHit(table, hit, hit.centroid);
    } else if (IsTagged(hit, TopWall) && TopWallHit(table, hit)) {
        FollowBounce(table, hit, origin, true);
    }
}

// `hit` is the last wall contact and `origin` the point the line came from; both move on with each
// bounce. afterTop tells whether the first contact was the top wall and stays unchanged through
// the loop.
void NewUserActionManager::FollowBounce(const BubbleTable& table, engine::RaycastHit2D hit, engine::Vector2 origin,
                                        bool afterTop) {
    for (int bounce = 0; bounce < MaxBounces; ++bounce) {
        const engine::Vector2 contact = hit.centroid;
        const engine::Vector2 incoming = (contact - origin).normalized();
        // Mirrors the direction at the wall: (0.6, 0.8) against a wall with normal (-1, 0) goes on
        // as (-0.6, 0.8).
        const engine::Vector2 direction = engine::Vector2::Reflect(incoming, hit.normal).normalized();
        // The next cast starts slightly off the wall, so that it does not begin in contact with
        // the wall it has just left.
        const engine::Vector2 start = contact + direction * BounceOffset;
        const engine::RaycastHit2D next = Cast(start, direction);
        if (!next) {
            return;
        }
        const bool side = IsTagged(next, SideWall);
        const bool top = IsTagged(next, TopWall);
        // A line that came off the top wall and meets another wall within the offset is stuck in a
        // corner, so it is dropped.
        if (afterTop && (side || top) && engine::Vector2::Distance(next.centroid, start) < BounceOffset) {
            return;
        }
        if (side) {
            origin = contact;
            hit = next;
            continue;
        }
        if (top) {
            // False means TopWallHit has already judged the seat there, so the line is finished.
            if (!TopWallHit(table, next)) {
                return;
            }
            origin = contact;
            hit = next;
            continue;
        }
        if (IsTagged(next, BubbleTag)) {
            BubbleHit(table, next, next.point);
        }
        return;
    }
}

// Finds the cell of the struck bubble, then the seat on the side that was hit. If that seat is off
// the board or taken, the first free neighbour in order of the hit angle is used.
void NewUserActionManager::BubbleHit(const BubbleTable& table, const engine::RaycastHit2D& hit, engine::Vector2 point) {
    const engine::SceneObject* object = hit.gameObject.Get();
    if (object == nullptr) {
        return;
    }
    // The cell comes from the local position, within the parent, while the angle below compares
    // world positions, because the hit point is in world space.
    const engine::Vector3 local = object->localPosition;
    const int cell = BubbleComponent::GetIDByLocationPosition(local.x, local.y);
    if (cell < 0) {
        return;
    }
    const int row = CellExtension::Row(cell);
    const int column = CellExtension::Column(cell);
    const float h = BubbleUtils::CalcAngle(point, object->position().xy());
    const HitAngle side = BubbleUtils::GetHitAngle(h);
    int seat = HitAngleExtension::GetSeat(side, row, column);
    if (seat < 0 || !IsFree(table, seat)) {
        seat = -1;
        for (int neighbour : HitAngleExtension::GetOrderedNeighbors(side, row, column, h)) {
            if (neighbour >= 0 && IsFree(table, neighbour)) {
                seat = neighbour;
                break;
            }
        }
    }
    // If no neighbour was free, seat is still -1 and GetColliderResult ignores it.
    GetColliderResult(table, seat);
}

// Returns true when the line should bounce. A seat under the wall counts only if a solid bubble
// stands directly to its left or right; then the seat is judged here and the result is false.
bool NewUserActionManager::TopWallHit(const BubbleTable& table, const engine::RaycastHit2D& hit) {
    // The seat lies in the first visible row, but never in row 0 while isIgnoreOneLine is set.
    const int row = std::max(Session::isIgnoreOneLine ? 1 : 0, table.FirstVisibleRow());
    // The row's last column, not one past it: column 11 would be the next row's first cell.
    const int column = std::clamp(BubbleComponent::GetColumnByX(hit.point.x, row), 0, CellExtension::LastColumn(row));
    const int seat = CellExtension::RowId(row, column);
    bool reflect;
    if (column > 0 && IsSolid(table, CellExtension::RowId(row, column - 1))) {
        reflect = false;
    } else if (column > 9) {
        reflect = true;
    } else {
        // The end-of-row test comes first, so that column + 1 is never turned into a cell of the
        // next row.
        reflect = column + 1 > CellExtension::LastColumn(row) || !IsSolid(table, CellExtension::RowId(row, column + 1));
    }
    if (!reflect) {
        GetColliderResult(table, seat);
    }
    return reflect;
}

// Decides whether a ball of either offered colour would complete a group of three at this seat. It
// searches outwards from the seat's neighbours and needs two connected bubbles of that colour; the
// shot ball is the third.
void NewUserActionManager::GetColliderResult(const BubbleTable& table, int seat) {
    // Every judged seat goes into endseatids, matching or not, so a repeated seat costs no second
    // search.
    if (seat < 0 || Contains(endseatids, seat)) {
        return;
    }
    endseatids.push_back(seat);
    const int seatRow = CellExtension::Row(seat);
    const int seatColumn = CellExtension::Column(seat);
    for (int color : givenChoice) {
        std::deque<int> queue;
        for (int neighbour : BubbleExtension::GetNeighbors(seatRow, seatColumn)) {
            queue.push_back(neighbour);
        }
        std::set<int> visited;
        bool found = false;
        while (!queue.empty()) {
            const int cell = queue.front();
            queue.pop_front();
            const BubbleComponent* bubble = table.LiveBubble(cell);
            if (bubble == nullptr || visited.count(cell) != 0) {
                continue;
            }
            visited.insert(cell);
            // Other colours are marked as visited but not expanded, so the search cannot pass
            // through them.
            if (static_cast<int>(bubble->ColorType) != color) {
                continue;
            }
            // The second match settles it. It may be another neighbour of the seat or one touching
            // the first match. Returning here also keeps the seat from being listed again for the
            // second colour.
            if (found) {
                reseatids.push_back(seat);
                return;
            }
            for (int neighbour : BubbleExtension::GetNeighbors(CellExtension::Row(cell), CellExtension::Column(cell))) {
                queue.push_back(neighbour);
            }
            found = true;
        }
    }
}

// Opens the collection of seats bordering removed bubbles; call it before the removals, because it
// discards what was collected so far.
void NewUserActionManager::StartRemoveBubble() {
    hasRemoveBubbleAroundId = true;
    RemoveBubbleAroundId.clear();
}

void NewUserActionManager::RemoveBubble(int id) {
    if (!isHave || !isRemove || id < 0) {
        return;
    }
    const int row = CellExtension::Row(id);
    // A bubble outside the snapshot has no window cell to blank, but its surroundings are still
    // examined below.
    if (row >= startBubbleRow && row < endBubbleRow) {
        const auto r = static_cast<std::size_t>(row - startBubbleRow);
        const auto c = static_cast<std::size_t>(CellExtension::Column(id));
        // 0 is also what Snapshot leaves for a cell without a bubble, so a removed bubble looks
        // like an empty cell.
        afterColor[r][c] = afterExColor[r][c] = afterAttachment[r][c] = 0;
    }
    RemoveBubbleAround(id);
}

// Collects the matching seats next to a removed bubble, which are the other places the same
// bubbles could have been reached from. The ball's own seat is skipped as a source.
void NewUserActionManager::RemoveBubbleAround(int id) {
    const BubbleTable* table = FieldContext::CurrentTable();
    if (!hasRemoveBubbleAroundId || id == SeatPosition || table == nullptr) {
        return;
    }
    for (int neighbour : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
        if (table->LiveBubble(neighbour) == nullptr && Contains(reseatids, neighbour) &&
            !Contains(RemoveBubbleAroundId, neighbour)) {
            RemoveBubbleAroundId.push_back(neighbour);
        }
    }
}

void NewUserActionManager::SetEachRound() {
    if (!isHave) {
        return;
    }
    // With 40 bubbles before and 34 now this gives 6; if the board has grown, it gives 0 instead
    // of a negative count.
    RemoveBubbleCount = std::max(0, BubbleCount - GameManager::GameData().BubblesCount());
    // The event must go out before NewEachRound, which clears the seat and MissCount and replaces
    // both pictures.
    SendEvent();
    NewEachRound();
}

// Reduces a set of flags to one number, the lowest set bit counted from 1: 12 has bits 2 and 3 set
// and gives 3, and no flag gives 0.
int NewUserActionManager::GetAttachment(int attachment, int /*decorator*/) {
    for (int bit = 0; bit < AttachmentBits; ++bit) {
        if ((attachment & (1 << bit)) != 0) {
            return bit + 1;
        }
    }
    return 0;
}

// Writes half a window, row by row: rows 0 to 5, or 6 to 11 when `second` is set. Six rows of 11
// cells give 66 characters, and cells past the end of a shorter row are written as '0'.
std::string NewUserActionManager::Encode(const Window& window, bool second, bool attachment) {
    std::string text;
    text.reserve(66);
    const std::size_t from = second ? 6 : 0;
    for (std::size_t row = from; row < from + 6; ++row) {
        for (int value : window[row]) {
            text += CellChar(attachment ? GetAttachment(value) : value);
        }
    }
    return text;
}

// Building the texts also changes state: after a shot without a prop that has a seat and a
// positive MissCount, the ball's own seat joins the lists. The membership tests keep a second call
// from adding it twice.
std::vector<std::pair<std::string, std::string>> NewUserActionManager::TextParameters() {
    if (UseProp == 0 && SeatPosition >= 0 && MissCount > 0) {
        if (!Contains(reseatids, SeatPosition)) {
            reseatids.push_back(SeatPosition);
        }
        if (hasRemoveBubbleAroundId && !Contains(RemoveBubbleAroundId, SeatPosition)) {
            RemoveBubbleAroundId.push_back(SeatPosition);
        }
    }
    const int seatRow = SeatPosition >= 0 ? CellExtension::Row(SeatPosition) : -1;
    const int seatColumn = SeatPosition >= 0 ? CellExtension::Column(SeatPosition) : -1;
    const std::vector<int> noSeats;
    const std::vector<int>& equivalent = hasRemoveBubbleAroundId ? RemoveBubbleAroundId : noSeats;
    return {
        {"key1_key5", Join({TryCount, LevelIndex, BubbleCount, BulletCount, moveCount})},
        {"move_time", ""},
        {"given_choice", Join({givenChoice[0], givenChoice[1]})},
        {"key12_key16", Join({UseProp, shotSwitch ? 1 : 0, BulletColor, Angle, BouceCount})},
        {"achieved_first_res", "(" + std::to_string(seatRow - startBubbleRow) + "," + std::to_string(seatColumn) +
                                   ")-" + std::to_string(MissCount)},
        {"key20_key21", Join({RemoveBubbleCount, startBubbleRow})},
        {"prop_count", Join({PropCount[0], PropCount[1], PropCount[2], PropCount[3]})},
        {"equivalent_positiony", SeatRows(equivalent)},
        {"equivalent_positionx", SeatColumns(equivalent)},
        {"shootable_positiony", SeatRows(reseatids)},
        {"shootable_positionx", SeatColumns(reseatids)},
        {"state_before_color", Encode(beforeColor, false, false)},
        {"state_before_exColor", Encode(beforeExColor, false, false)},
        {"state_before_attachment", Encode(beforeAttachment, false, true)},
        {"state_before_color1", Encode(beforeColor, true, false)},
        {"state_before_exColor1", Encode(beforeExColor, true, false)},
        {"state_before_attachment1", Encode(beforeAttachment, true, true)},
        {"state_after_color", Encode(afterColor, false, false)},
        {"state_after_exColor", Encode(afterExColor, false, false)},
        {"state_after_attachment", Encode(afterAttachment, false, true)},
        {"state_after_color1", Encode(afterColor, true, false)},
        {"state_after_exColor1", Encode(afterExColor, true, false)},
        {"state_after_attachment1", Encode(afterAttachment, true, true)},
    };
}

void NewUserActionManager::SendEvent() {
    if (!isHave) {
        return;
    }
    // Counted before the texts are built, so the first shot after a reset reports 1. The count
    // rises even when no analysis service is present.
    ++moveCount;
    std::vector<Kelvra::EventParameter> parameters;
    for (auto& [key, value] : TextParameters()) {
        // TextParameters leaves this entry empty to hold its place in the order; the time is sent
        // as a number, not as text.
        if (key == "move_time") {
            parameters.emplace_back(key, movetime);
        } else {
            parameters.emplace_back(key, std::move(value));
        }
    }
    if (Kelvra::IAnalysis* analysis = Analytics::Get().GetAnalysis(); analysis != nullptr) {
        analysis->SendEvent(std::string(EventName), false, std::move(parameters));
    }
}

// Returns the state to no recording; isHave stays false until StartLevel sets it again.
void NewUserActionManager::ResetAll() {
    TryCount = LevelIndex = BubbleCount = BulletCount = moveCount = 0;
    lasttime = movetime = 0;
    for (Window* window :
         {&beforeColor, &beforeExColor, &beforeAttachment, &afterColor, &afterExColor, &afterAttachment}) {
        *window = Window{};
    }
    givenChoice = {};
    UseProp = BulletColor = Angle = BouceCount = MissCount = RemoveBubbleCount = 0;
    shotSwitch = false;
    SeatPosition = -1;
    PropCount = {};
    isHave = isRemove = false;
    startBubbleRow = endBubbleRow = 0;
    hasRemoveBubbleAroundId = false;
    RemoveBubbleAroundId.clear();
    endseatids.clear();
    reseatids.clear();
}

} // namespace game
