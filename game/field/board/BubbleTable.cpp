/*
 * Stores the field's rows and keeps two sets of cell ids in step with them: the anchors that hold
 * the field up and the mesh or vine cells. AddBubble writes a slot and then files its id.
 * ClearBubble and FillEmptyBubble empty the slot and drop the id from both sets, and LocateBubble
 * chains a clear and an add. Level colours are kept twice, as a list to draw from and as a bit
 * mask to spot repeats.
 */
#include "game/field/board/BubbleTable.h"

#include "engine/core/Console.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/common/QuenmarkLog.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

bool IsMeshOrVine(const BubbleComponent& c) {
    return c.ContainsAttachment(BubbleAttachment::MESH | BubbleAttachment::VINE);
}

} // namespace

BubbleTable::BubbleTable() {
    m_rows.reserve(32);
    _colors.reserve(8);
}

// A slot can still point at a bubble that has been destroyed; such a slot counts as empty here and
// so in HasBubble.
BubbleComponent* BubbleTable::LiveBubble(int id) const noexcept {
    BubbleComponent* bubble = GetBubble(id);
    return bubble != nullptr && !bubble->IsDestroyed() ? bubble : nullptr;
}

bool BubbleTable::RowContains(int row, int color) const noexcept {
    if (row < 0 || row >= Count()) {
        return false;
    }
    return m_rows[static_cast<std::size_t>(row)].Contains(color);
}

// With 20 rows, 12 visible lines and 1 ignored row this gives 8. With 5 rows the difference is −7,
// so the ignored rows win and it gives 1.
int BubbleTable::FirstVisibleRow() const noexcept {
    return std::max(FieldContext::IgnoredRows(), Count() - BubbleScreen::VisibleLines());
}

// Growing the vector can move the rows, so a RowData reference taken earlier must not be used
// afterwards.
void BubbleTable::EnsureRow(int row) {
    while (Count() <= row) {
        m_rows.emplace_back();
    }
}

void BubbleTable::AppendRow() { m_rows.emplace_back(); }

bool BubbleTable::AddBubble(BubbleComponent* c) {
    if (c == nullptr) {
        engine::Console::LogError("[BubbleTable]:AddBubble without a bubble");
        return false;
    }
    const int id = c->ID;
    // The id is checked before EnsureRow, otherwise a corrupt id could grow the table by thousands
    // of rows.
    if (!CellExtension::IsSeat(id) || CellExtension::Row(id) >= MaxRows) {
        engine::Console::LogError("[BubbleTable]:refused bubble at cell " + std::to_string(id) +
                                  ", which is no seat of the field");
        return false;
    }
    const int row = CellExtension::Row(id);
    EnsureRow(row);
    m_rows[static_cast<std::size_t>(row)].Set(CellExtension::Column(id), c);
    OnBubbleAdded(*c, row, id);
    return true;
}

void BubbleTable::OnBubbleAdded(const BubbleComponent& c, int row, int id) {
    // The anchor test comes first, so a mesh bubble in row 0 is filed as an anchor only. The
    // choice is made when the bubble is added; a later change of its flags does not refile the
    // cell.
    if (row == 0 || c.HasFlag(BubbleFlags::Adhesion) || (row == 1 && Session::isIgnoreOneLine)) {
        _adhesionFields.Add(id);
    } else if (IsMeshOrVine(c)) {
        _meshFields.Add(id);
    }
}

void BubbleTable::OnBubbleCleared(int id) {
    _adhesionFields.Remove(id);
    _meshFields.Remove(id);
}

void BubbleTable::ClearBubble(int id) {
    if (id < 0) {
        return;
    }
    const int row = CellExtension::Row(id);
    const int column = CellExtension::Column(id);
    if (row >= Count() || column > 10) {
        return;
    }
    OnBubbleCleared(id);
    m_rows[static_cast<std::size_t>(row)].Set(column, nullptr);
}

void BubbleTable::FillEmptyBubble(int id) {
    if (id < 0 || CellExtension::Row(id) >= MaxRows) {
        return;
    }
    const int row = CellExtension::Row(id);
    EnsureRow(row);
    m_rows[static_cast<std::size_t>(row)].Set(CellExtension::Column(id), nullptr);
    OnBubbleCleared(id);
}

void BubbleTable::LocateBubble(BubbleComponent* c, int newId) {
    if (c == nullptr) {
        return;
    }
    if (HasBubble(newId)) {
        Quenmark::Log::I("Canary", "id " + std::to_string(newId) + " is not empty.");
    }
    // The order matters: ClearBubble needs the old ID and AddBubble reads the new one. newId must
    // be a real seat, because the old cell is already empty when AddBubble checks it.
    ClearBubble(c->ID);
    c->ID = newId;
    AddBubble(c);
}

void BubbleTable::DeleteEmptyRows() {
    // Empty rows between filled ones stay, since removing them would shift the cell ids below.
    while (!m_rows.empty() && m_rows.back().EmptyRow()) {
        m_rows.pop_back();
    }
}

void BubbleTable::ClearAll() {
    m_rows.clear();
    _adhesionFields.Clear();
    _meshFields.Clear();
    // The list and the mask are reset together; a bit left set would make AddColor skip that
    // colour.
    _colors.clear();
    _colorsStatus = 0;
}

void BubbleTable::AddAdhesionBubble(int id) {
    if (id >= 0) {
        _adhesionFields.Add(id);
    }
}

void BubbleTable::RemoveAdhesionBubble(int id) {
    if (id >= 0) {
        _adhesionFields.Remove(id);
    }
}

void BubbleTable::RemoveMesh(int id) { _meshFields.Remove(id); }

void BubbleTable::AddRelocateID(int id) { _relocateBubble.Add(id); }

void BubbleTable::CleanRelocateID() { _relocateBubble.Clear(); }

void BubbleTable::AddColor(int color) {
    if (color < 0 || color > 7) {
        return;
    }
    // One bit per colour, so colour 3 is mask 8 and colours 0 to 7 fill the byte.
    const auto bit = static_cast<std::uint8_t>(1u << color);
    if ((_colorsStatus & bit) != 0) {
        return;
    }
    _colorsStatus = static_cast<std::uint8_t>(_colorsStatus | bit);
    _colors.push_back(color);
}

int BubbleTable::RandomColor() const {
    if (_colors.empty()) {
        // The upper bound is exclusive, so this draws 1 to 7.
        return FieldRandom::Range(1, 8);
    }
    return _colors[static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(_colors.size())))];
}

engine::Vector3 BubbleTable::GetBossLocation() const {
    return BubbleComponent::GetLocalPosition(CellExtension::Row(BossLocation), CellExtension::Column(BossLocation));
}

} // namespace game
