/*
 * Turns the geometry of an impact into one of six directions, and a direction into a cell. For a
 * landing, the angle from CalcAngle goes to GetLandingSeat, which uses GetHitAngle to find the
 * nearest direction and then looks for a free cell. The other helpers get a direction from two
 * cell ids or bend one away from the walls. The table is only read.
 */
#include "game/field/board/BubbleUtils.h"

#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/board/HitAngleExtension.h"
#include "game/field/bubbles/BubbleComponent.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace game::BubbleUtils {

float CalcAngle(engine::Vector2 from, engine::Vector2 to) noexcept {
    const engine::Vector2 v = (to - from).normalized();
    // Adding 90 puts 0 straight down, 90 right, 180 up and 270 left. The sum runs from −90 to 270,
    // so one turn is enough to lift a negative value.
    float angle = std::atan2(v.y, v.x) * 57.29578f + 90.0f;
    if (angle < 0) {
        angle += 360.0f;
    }
    return angle;
}

HitAngle GetHitAngle(float angle) noexcept {
    static constexpr std::array<HitAngle, 6> order{HitAngle::BottomRight, HitAngle::Right,    HitAngle::BottomLeft,
                                                   HitAngle::Left,        HitAngle::TopRight, HitAngle::TopLeft};
    HitAngle best = order[0];
    float bestOffset = HitAngleExtension::OffsetAngle(best, angle);
    for (std::size_t i = 1; i < order.size(); ++i) {
        const float offset = HitAngleExtension::OffsetAngle(order[i], angle);
        // The strict comparison keeps the earlier entry on a tie, so the order of the array is
        // part of the result.
        if (offset < bestOffset) {
            best = order[i];
            bestOffset = offset;
        }
    }
    return best;
}

HitAngle GetHitAngleById(int sourceId, int targetId) {
    if (sourceId == targetId) {
        throw std::invalid_argument("sourceId can not equal targetId");
    }
    const int row = CellExtension::Row(sourceId);
    const int targetRow = CellExtension::Row(targetId);
    const int cs = CellExtension::Column(sourceId);
    const int ct = CellExtension::Column(targetId);
    const bool odd = CellExtension::OddRow(row);
    if (targetRow == row) {
        return ct < cs ? HitAngle::Left : HitAngle::Right;
    }
    if (targetRow < row) {
        // Odd rows sit half a bubble to the right, so an equal column lies to the left of an
        // odd-row source and to the right of an even-row one. From column 4 of an odd row, columns
        // 4 and 5 above are TopLeft and TopRight; from an even row they are columns 3 and 4.
        if (odd) {
            return ct > cs ? HitAngle::TopRight : HitAngle::TopLeft;
        }
        return ct < cs ? HitAngle::TopLeft : HitAngle::TopRight;
    }
    if (odd) {
        return ct > cs ? HitAngle::BottomRight : HitAngle::BottomLeft;
    }
    return ct < cs ? HitAngle::BottomLeft : HitAngle::BottomRight;
}

HitAngle AdaptMirrorAngle(const BubbleTable& table, int id, HitAngle angle) {
    Arrow arrow = HitAngleExtension::ToArrow(angle);
    const int column = CellExtension::Column(id);
    if (column >= 10) {
        arrow &= ~Arrow::Right;
    } else if (column <= 0) {
        arrow |= Arrow::Right;
    }
    // Rows count downwards, so a smaller number is higher up.
    if (CellExtension::Row(id) <= table.FirstVisibleRow()) {
        arrow &= ~Arrow::Top;
    }
    return HitAngleExtension::ToAngle(arrow);
}

BubbleColor GetRandomBubble() { return BubbleColorExtension::ToBubble(FieldRandom::Range(1, 8)); }

int GetLandingSeat(const BubbleTable& table, int touchedId, float impactAngle) {
    if (touchedId < 0) {
        return -1;
    }
    const auto free = [&table](int id) {
        const BubbleComponent* b = table.LiveBubble(id);
        return b == nullptr || b->ColorType == BubbleColor::Air;
    };
    const int row = CellExtension::Row(touchedId);
    const int column = CellExtension::Column(touchedId);
    const HitAngle direction = GetHitAngle(impactAngle);
    const int seat = HitAngleExtension::GetSeat(direction, row, column);
    // The −1 test must come first: LiveBubble gives nullptr for −1, which free takes as empty, and
    // the neighbours would never be tried. Cells below the last row count as free for the same
    // reason.
    if (seat != -1 && free(seat)) {
        return seat;
    }
    for (int id : HitAngleExtension::GetOrderedNeighbors(direction, row, column, impactAngle)) {
        if (free(id)) {
            return id;
        }
    }
    return -1;
}

} // namespace game::BubbleUtils
