// The random target pickers of the bubble field.
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/common/QuenmarkLog.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace game {

namespace {

/// Quick sand and the dragon boss and egg are never targets.
bool Excluded(const BubbleComponent& b) {
    return b.ColorType == BubbleColor::QUICK_SAND || b.ColorType == BubbleColor::DRAGON_BOSS ||
           b.ColorType == BubbleColor::DRAGON_EGG;
}

bool Hangs(const BubbleComponent& b) { return BubbleStateExtension::Active(b.State); }

/// A slot holding a bubble whose object is still there.
bool Exists(const BubbleComponent* b) { return b != nullptr && !b->IsDestroyed(); }

// The list must not be empty. Each item is equally likely, because the upper bound of Range is
// exclusive.
template <typename T>
T Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(items.size())))];
}

} // namespace

// Scans the visible rows from the top and sorts the usable bubbles into those that pass the filter
// and the rest. For a positive count the result has exactly that many slots, with nullptr in those
// left unfilled, so callers may take front() but must test it.
std::vector<BubbleComponent*> BubbleTable::RandomBubbleImpl(int randomCount, const Filter& filter,
                                                            const Filter& fallback) const {
    // A count of 0 or less asks for nothing (and would divide by zero below).
    if (randomCount <= 0) {
        return {};
    }
    std::vector<BubbleComponent*> candidates;
    std::vector<BubbleComponent*> rest;
    for (int row = FirstVisibleRow(); row < Count(); ++row) {
        for (BubbleComponent* b : m_rows[static_cast<std::size_t>(row)]) {
            if (!Exists(b) || !Hangs(*b) || Excluded(*b)) {
                continue;
            }
            // Without a filter every usable bubble is a candidate, so rest stays empty and a
            // fallback has nothing to work on.
            if (!filter || filter(*b)) {
                candidates.push_back(b);
            } else {
                rest.push_back(b);
            }
        }
    }

    const int k = randomCount;
    const int c = static_cast<int>(candidates.size());
    std::vector<BubbleComponent*> result(static_cast<std::size_t>(k), nullptr);
    if (k < c) {
        // One pick per stratum of the scan order; candidates after k × step are never chosen.
        const int step = c / k;
        // With 10 candidates and a count of 3 the step is 3, so the picks come from indices 0–2,
        // 3–5 and 6–8, and index 9 is left out. The ranges do not overlap, so no bubble is picked
        // twice. With a count of 1 the single range covers all candidates.
        for (int j = 0; j < k; ++j) {
            const int index = FieldRandom::Range(j * step, std::min((j + 1) * step, c));
            result[static_cast<std::size_t>(j)] = candidates[static_cast<std::size_t>(index)];
        }
    } else if (c > 0) {
        // When there are no more candidates than slots, all are taken in scan order without a
        // random draw. The fallback only tops up such a result; with no candidate at all, every
        // slot stays nullptr.
        std::copy(candidates.begin(), candidates.end(), result.begin());
        if (fallback && !rest.empty()) {
            for (int j = c; j < k; ++j) {
                // A drawn bubble leaves rest whether or not the fallback accepts it. That rules
                // out repeats and ends the loop; once rest is empty the remaining slots stay
                // nullptr.
                while (!rest.empty()) {
                    const auto index = static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(rest.size())));
                    BubbleComponent* b = rest[index];
                    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(index));
                    if (fallback(*b)) {
                        result[static_cast<std::size_t>(j)] = b;
                        break;
                    }
                }
            }
        }
    }
    return result;
}

BubbleComponent* BubbleTable::RandomBubble() const { return RandomBubbleImpl(1).front(); }

std::vector<BubbleComponent*> BubbleTable::RandomBubbles(int randomCount) const {
    return RandomBubbleImpl(randomCount);
}

BubbleComponent* BubbleTable::RandomColorBubbleFirst() const {
    return RandomBubbleImpl(
               1, [](const BubbleComponent& b) { return BubbleColorExtension::SimpleColorBubble(b.ColorType); },
               [](const BubbleComponent&) { return true; })
        .front();
}

BubbleComponent* BubbleTable::RandomPureBubble(IntSet& currentTargetIds) const {
    const auto pure = [&currentTargetIds](const BubbleComponent& b) {
        const bool plain =
            BubbleColorExtension::SimpleColorBubble(b.ColorType) || b.ColorType == BubbleColor::CHINAWARE;
        // These are exact comparisons, so a bubble with MESH and a further attachment does not
        // qualify.
        const bool bareAttachment = b.Attachment == BubbleAttachment::None || b.Attachment == BubbleAttachment::MESH ||
                                    b.Attachment == BubbleAttachment::NEST;
        return plain && !currentTargetIds.Contains(b.ID) && bareAttachment &&
               !b.ContainsDecorator(BubbleDecorator::Treasure | BubbleDecorator::FirePower);
    };
    BubbleComponent* picked = RandomBubbleImpl(1, pure).front();
    if (picked != nullptr) {
        // Recording the id lets a caller pass the same set again and get a different cell each
        // time.
        currentTargetIds.Add(picked->ID);
    }
    return picked;
}

int BubbleTable::GetRandomBubbleIdCanary() {
    try {
        return GetRandomBubbleIdCanaryImpl();
    } catch (const std::exception& e) {
        // A failure is logged and answered with cell 0, the first seat of the ceiling row, so the
        // caller still gets a cell id.
        Quenmark::Log::I("Canary", e.what());
        return 0;
    }
}

// Tries ever wider choices: seats beside bubbles on screen, seats beside any hanging bubble, then
// any empty cell or a new row. The chosen cell is not reserved here; AddRelocateID does that, and
// gatherSeats passes over cells recorded that way.
int BubbleTable::GetRandomBubbleIdCanaryImpl() {
    const int rows = Count();
    std::vector<int> seats;
    // Collects the empty cells around the given bubbles. A cell next to several bubbles is listed
    // once, so it is no likelier to be drawn than others. With rowTest the seats stay within the
    // existing rows.
    const auto gatherSeats = [&](const std::vector<BubbleComponent*>& bubbles, bool rowTest) {
        for (const BubbleComponent* b : bubbles) {
            for (int id : BubbleExtension::GetNeighborsOrder(b->Row(), b->Column())) {
                if (HasBubble(id) || std::find(seats.begin(), seats.end(), id) != seats.end() ||
                    _relocateBubble.Contains(id) || (rowTest && CellExtension::Row(id) >= rows)) {
                    continue;
                }
                seats.push_back(id);
            }
        }
    };

    // First pass: the rows the layout shows, from the bottom.
    std::vector<BubbleComponent*> bubbles;
    // LayoutLines can be fractional, hence the float comparison: 20 rows and 12.5 lines give 7.5,
    // so rows 19 down to 8 are scanned. In a short table top is negative and the scan ends at row
    // 0.
    const float top = static_cast<float>(rows) - BubbleScreen::LayoutLines();
    for (int row = rows - 1; row >= 0 && static_cast<float>(row) >= top; --row) {
        for (BubbleComponent* b : m_rows[static_cast<std::size_t>(row)]) {
            if (Exists(b) && b->VisibleInScreen() && Hangs(*b) && !b->ContainsAttachment(BubbleAttachment::CANARY)) {
                bubbles.push_back(b);
            }
        }
    }
    gatherSeats(bubbles, true);
    if (!seats.empty()) {
        return Pick(seats);
    }

    // Second pass: every hanging bubble; cells below the last row are seats too.
    bubbles.clear();
    // The screen and canary tests of the first pass are dropped here. A seat just below the table
    // is valid because AddBubble appends its row when the bubble is placed.
    for (int row = rows - 1; row >= 0; --row) {
        for (BubbleComponent* b : m_rows[static_cast<std::size_t>(row)]) {
            if (Exists(b) && Hangs(*b)) {
                bubbles.push_back(b);
            }
        }
    }
    gatherSeats(bubbles, false);
    if (!seats.empty()) {
        return Pick(seats);
    }

    // Third pass: the first empty cell from the top, or a new row.
    if (rows > 0) {
        for (int row = 0; row < rows; ++row) {
            // LastColumn depends on the row, as odd rows have no column 10.
            for (int column = 0; column <= CellExtension::LastColumn(row); ++column) {
                const int id = CellExtension::RowId(row, column);
                if (!HasBubble(id)) {
                    return id;
                }
            }
        }
        AppendRow();
        // rows was read before the append, so it is the index of the new row. Columns 0 to 9 are
        // drawn, which exist in even and odd rows alike.
        return CellExtension::RowId(rows, FieldRandom::Range(0, 10));
    }
    AppendRow();
    // The table was empty, so no bubble has filed an anchor yet. All 11 cells of the new ceiling
    // row are marked by hand, which leaves the field something to hang from.
    for (int column = 0; column <= 10; ++column) {
        AddAdhesionBubble(column);
    }
    return FieldRandom::Range(0, 10);
}

BubbleComponent* BubbleTable::GetRandomBubbleIceButterfly(const BubbleComponent* bubble) const {
    if (bubble == nullptr) {
        return nullptr;
    }
    std::vector<BubbleComponent*> retained;
    // Neighbour ids may lie outside the table or name empty cells; LiveBubble turns both into
    // nullptr.
    for (int id : BubbleExtension::GetNeighborsOrder(bubble->Row(), bubble->Column())) {
        BubbleComponent* b = LiveBubble(id);
        if (b != nullptr && !Excluded(*b) && b->Attachment == BubbleAttachment::None && Hangs(*b)) {
            retained.push_back(b);
        }
    }
    return retained.empty() ? nullptr : Pick(retained);
}

BubbleComponent* BubbleTable::GetRandomBubbleRoundWind() {
    // A bubble is blocked when it or a live neighbour is already reserved, or when a neighbour
    // carries a mesh. Testing the neighbours too keeps the bubbles of two reserved groups from
    // overlapping.
    const auto blocked = [this](const BubbleComponent& b) {
        if (b.RoundFlag) {
            return true;
        }
        for (int id : BubbleExtension::GetNeighbors(b)) {
            const BubbleComponent* n = LiveBubble(id);
            if (n != nullptr && (n->RoundFlag || n->ContainsAttachment(BubbleAttachment::MESH))) {
                return true;
            }
        }
        return false;
    };
    std::vector<BubbleComponent*> candidates;
    // The top two rows are skipped.
    for (int row = 2; row < Count(); ++row) {
        // Never the edge cells.
        const int last = CellExtension::OddRow(row) ? 8 : 9;
        // Odd rows have columns 0 to 9 and even rows 0 to 10, so the ranges 1–8 and 1–9 leave a
        // cell on either side of the target.
        for (int column = 1; column <= last; ++column) {
            BubbleComponent* b = m_rows[static_cast<std::size_t>(row)][column];
            if (Exists(b) && b->VisibleInScreen() && !blocked(*b) && !Excluded(*b) && Hangs(*b)) {
                candidates.push_back(b);
            }
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    BubbleComponent* chosen = Pick(candidates);
    // The flag is only raised here, so the group stays blocked for later calls until other code
    // lowers it.
    chosen->RoundFlag = true;
    for (int id : BubbleExtension::GetNeighbors(*chosen)) {
        if (BubbleComponent* n = LiveBubble(id)) {
            n->RoundFlag = true;
        }
    }
    return chosen;
}

} // namespace game
