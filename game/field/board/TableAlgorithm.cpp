/*
 * Runs breadth-first and depth-first searches over neighbouring cells to decide which bubbles
 * burst, which fall and which parasites are left alone. The burst search works in waves: matching
 * bubbles found in one wave become the cells searched in the next, and each non-empty new wave
 * opens a ring in the RoundResult. The falling test turns this round, marking what the anchor and
 * mesh cells can reach and reporting the rest. Marks are leased per search and sized to the table,
 * so cell ids must be checked against the table's length before they are used.
 */
#include "game/field/board/TableAlgorithm.h"

#include "engine/core/ProcessState.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/CellMarks.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/WaveList.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/IHittable.h"

namespace game::Algorithm {

namespace {

NeighborList NeighborsOf(int id) noexcept {
    return BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id));
}

/// Wave lists reused between fills; a fill started from inside another (a recorder hook) gets
/// lists of its own.
struct WavePair {
    // Cells whose neighbours are being searched now; the fill reads this list while it writes only
    // to next.
    detail::WaveList current;
    detail::WaveList next;
};

// Holds only idle pairs: a fill takes its pair out and puts it back when done, so a nested fill
// cannot clear the lists of the outer one.
std::vector<std::unique_ptr<WavePair>>& WavePool() {
    static engine::ProcessState<std::vector<std::unique_ptr<WavePair>>> idle{"game::TableAlgorithm::WavePool"};
    return *idle;
}

} // namespace

std::unique_ptr<RoundResult> TableAlgorithm::Calculate(BubbleComponent* bubble) const {
    if (bubble == nullptr) {
        return nullptr;
    }
    auto result = RoundResult::Retrieve();
    const int color = BubbleColorExtension::Value(bubble->ColorType);
    result->StartRing();
    // The ring has to be open before the shot is added, and the fill then appends the matching
    // direct neighbours to that same ring 0. Their own matching neighbours go to ring 1.
    result->AddColorBubble(color, bubble);
    Calculate(m_table, *result, bubble->ID, color, true, game::Eliminate::None);
    return result;
}

void TableAlgorithm::Calculate(const BubbleTable& table, RoundResult& result, int id, int targetColor, bool testHit,
                               game::Eliminate eliminate) {
    // With 11 columns and 3 rows len is 33, so ids 0 to 32 are accepted and a neighbour id of 33
    // or more, below the last row, is skipped.
    const int len = table.Count() * CellExtension::Columns;
    if (id < 0 || id >= len) {
        return;
    }
    CellMarks::Lease visited(len);
    // Marking the start cell keeps the fill from coming back to it and listing it a second time.
    visited->Set(id);

    std::unique_ptr<WavePair> waves;
    if (auto& idle = WavePool(); !idle.empty()) {
        waves = std::move(idle.back());
        idle.pop_back();
    } else {
        waves = std::make_unique<WavePair>();
    }
    waves->current.Clear();
    waves->next.Clear();
    waves->current.Add(id);

    const auto target = BubbleColorExtension::ToBubble(targetColor);
    for (;;) {
        waves->current.ForEach([&](int cell) {
            for (int n : NeighborsOf(cell)) {
                // A cell is marked at its first test, whatever the outcome, so a bubble bordering
                // several cells of the wave is reported once.
                if (n >= len || !visited->Mark(n)) {
                    continue;
                }
                BubbleComponent* bubble = table.LiveBubble(n);
                if (bubble == nullptr) {
                    continue;
                }
                // Snow and membrane are reported whatever the bubble's colour, and the bubble
                // still goes on to the tests below, so it can be hit and burst in one fill.
                if (bubble->ContainsAttachment(BubbleAttachment::SNOW)) {
                    result.AddHittable(bubble->FindHittable(BubbleAttachment::SNOW));
                }
                if (bubble->ContainsAttachment(BubbleAttachment::MEMBRANE)) {
                    result.AddHittable(bubble->FindHittable(BubbleAttachment::MEMBRANE));
                }
                // Metal in this state ends the search at this cell, but only after its snow or
                // membrane was reported.
                if (bubble->ContainsAttachment(BubbleAttachment::METAL) && bubble->HasFlag(BubbleFlags::MetalState)) {
                    continue;
                }
                const bool hitBroken = testHit && BubbleColorExtension::HitBroken(bubble->ColorType);
                if (hitBroken && bubble->ColorType != BubbleColor::Air) {
                    result.AddHitBroken(bubble);
                    continue;
                }
                // An Air bubble next to the shot goes straight to the colour test.
                if (!hitBroken && bubble->ColorType == BubbleColor::PAINT) {
                    // Paint is dyed but not added to the next wave, so the fill does not spread
                    // through it.
                    result.AddDyeingBubble(targetColor, bubble);
                    continue;
                }
                if (bubble->CompareColorValue(target)) {
                    if (eliminate != game::Eliminate::None) {
                        result.AddEliminateBubble(targetColor, bubble, eliminate);
                    } else {
                        result.AddColorBubble(targetColor, bubble);
                    }
                    // Only colour matches carry the fill onwards; the other outcomes above end at
                    // their cell.
                    waves->next.Add(n);
                }
            }
        });
        if (waves->next.empty()) {
            break;
        }
        // Reached only when the next wave has cells, so a ring is never opened for an empty wave.
        result.StartRing();
        // From the second wave on, kinds that break when hit get the ordinary paint and colour
        // tests.
        testHit = false;
        waves->current.Swap(waves->next);
        waves->next.Clear();
    }

    // At most two idle pairs are kept; a pair from deeper nesting is freed here.
    if (auto& idle = WavePool(); idle.size() < 2) {
        idle.push_back(std::move(waves));
    }
}

std::unique_ptr<RoundResult> TableAlgorithm::CalculateSingNodeColor(int id, int color, game::Eliminate eliminate) {
    const BubbleTable* table = FieldContext::CurrentTable();
    if (table == nullptr) {
        return nullptr;
    }
    auto result = RoundResult::Retrieve();
    // The fill opens rings only for later waves, so the first one must be opened here.
    result->StartRing();
    Calculate(*table, *result, id, color, false, eliminate);
    return result;
}

std::vector<BubbleComponent*> TableAlgorithm::CalculateFalling(int& fallingRows) const {
    fallingRows = 0;
    std::vector<BubbleComponent*> falling;
    const int rows = m_table.Count();
    if (rows == 0) {
        return falling;
    }
    const int len = rows * CellExtension::Columns;
    CellMarks::Lease visited(len);
    CellMarks::Lease supported(len);

    // Depth first through occupied cells. Which seed reaches a cell first does not change the
    // result, so an explicit stack stands in for the recursion.
    static std::vector<int> stack; // reused: nothing reachable from here starts another falling test
    stack.clear();
    // Marks as supported what is linked to the seed through occupied cells. The seed itself is not
    // tested for a bubble; its caller marks it.
    const auto spread = [&](int seed) {
        stack.push_back(seed);
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            for (int n : NeighborsOf(cell)) {
                if (n >= len || !visited->Mark(n)) {
                    continue;
                }
                if (m_table.HasBubble(n)) {
                    supported->Set(n);
                    stack.push_back(n);
                }
            }
        }
    };
    // Anchor cells hold the field up whether occupied or not. An anchor below the last row has
    // nothing to hold and is passed over.
    for (int anchor : m_table.AdhesionSet()) {
        if (anchor < len) {
            // Set without asking whether the cell was visited: an empty anchor may have been
            // marked, but not supported, by an earlier spread and must still act as a seed.
            visited->Set(anchor);
            supported->Set(anchor);
            spread(anchor);
        }
    }
    if (m_table.HasMeshes()) {
        for (int mesh : m_table.MeshSet()) {
            // A mesh with no bubble beside it does not count as a support, not even for a bubble
            // in its own cell.
            if (mesh < len && HasNeighbors(mesh)) {
                visited->Set(mesh);
                supported->Set(mesh);
                spread(mesh);
            }
        }
    }

    // Row 0 is left out, so its bubbles are never reported. With 4 rows, rows 3, 2 and 1 are read
    // in that order.
    for (int row = rows - 1; row >= 1; --row) {
        bool rowFalls = false;
        for (int column = 0; column < CellExtension::Columns; ++column) {
            const int id = CellExtension::RowId(row, column);
            if (supported->Test(id)) {
                continue;
            }
            BubbleComponent* bubble = m_table.LiveBubble(id);
            if (bubble != nullptr && BubbleStateExtension::Active(bubble->State) &&
                !bubble->ContainsAttachment(BubbleAttachment::MEMBRANE)) {
                falling.push_back(bubble);
                rowFalls = true;
            }
        }
        if (rowFalls) {
            // Counts rows, not bubbles: three falling bubbles in row 5 and one in row 3 give 2.
            ++fallingRows;
        }
    }
    return falling;
}

// Although const, this can change the table, because m_table is a reference and emptied anchor
// cells are removed through it.
std::vector<BubbleComponent*> TableAlgorithm::SearchNeighborParasitic() const {
    std::vector<BubbleComponent*> parasitic;
    for (int id : m_table.AdhesionFields()) {
        BubbleComponent* bubble = m_table.LiveBubble(id);
        if (bubble == nullptr) {
            m_table.RemoveAdhesionBubble(id);
        } else if (dynamic_cast<INeighborParasitic*>(bubble) != nullptr && !HasNeighbors(id)) {
            parasitic.push_back(bubble);
        }
    }
    return parasitic;
}

bool TableAlgorithm::HasNeighbors(int id) const noexcept {
    if (id < 0) {
        return false;
    }
    for (int n : NeighborsOf(id)) {
        if (m_table.HasBubble(n)) {
            return true;
        }
    }
    return false;
}

} // namespace game::Algorithm
