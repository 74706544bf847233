/*
 * Answers the field's questions about one bubble and converts between cells and points of the
 * board. The cell id is the record of a bubble's place; row, column and position are worked out
 * from it. The board's frame has its origin in the middle and y upwards, with row 0 at the top and
 * odd rows shifted right by one bubble radius. The virtual methods give a plain bubble's answers,
 * which derived classes can replace.
 */
#include "game/field/BubbleComponent.h"

#include "game/field/BubbleScreen.h"
#include "game/field/BubbleTable.h"
#include "game/field/FieldContext.h"

#include <algorithm>
#include <cmath>

namespace game {

bool BubbleComponent::Explosable() const noexcept {
    return ColorType != BubbleColor::QUICK_SAND && ColorType != BubbleColor::DRAGON_BOSS &&
           ColorType != BubbleColor::DRAGON_EGG;
}

bool BubbleComponent::isCoinBubble() const noexcept {
    const int kind = BubbleColorExtension::Value(ColorType);
    // A range test, so the five coin values must stay consecutive.
    return kind >= BubbleColorExtension::SMALL_GOLDCOIN_1_VALUE && kind <= BubbleColorExtension::SMALL_GOLDCOIN_5_VALUE;
}

FollowEvent BubbleComponent::BangBubble(Chain*, const BoomCase&) { return {}; }

bool BubbleComponent::DoLifeSkill(BubbleSkill, int) { return false; }

engine::Vector3 BubbleComponent::WorldPosition() const { return GetLocalPosition(Row(), Column()); }

bool BubbleComponent::ContainsAttachment(BubbleAttachment attachment) const noexcept {
    return (Attachment & attachment) != BubbleAttachment::None;
}

bool BubbleComponent::ContainsDecorator(BubbleDecorator decorator) const noexcept {
    return (Decorators & decorator) != BubbleDecorator::None;
}

bool BubbleComponent::HasFlag(BubbleFlags flags) const noexcept { return (Flags & flags) != BubbleFlags::None; }

// Bits are only added. The arrow in bits 7-8 is a two-bit value, so clear the old one before
// adding another, or the two mix.
void BubbleComponent::AddFlag(BubbleFlags flags) noexcept { Flags |= flags; }

void BubbleComponent::ClearFlag(BubbleFlags flags) noexcept { Flags &= ~flags; }

BubbleColor BubbleComponent::CoinTypeConvert(BubbleColor value) noexcept {
    switch (value) {
    case BubbleColor::SMALL_GOLDCOIN_1:
        return BubbleColor::RED;
    case BubbleColor::SMALL_GOLDCOIN_2:
        return BubbleColor::GREEN;
    case BubbleColor::SMALL_GOLDCOIN_3:
        return BubbleColor::BLUE;
    case BubbleColor::SMALL_GOLDCOIN_4:
        return BubbleColor::YELLOW;
    case BubbleColor::SMALL_GOLDCOIN_5:
        return BubbleColor::PINK;
    default:
        return value;
    }
}

// Only the bubble's own kind is converted: a SMALL_GOLDCOIN_1 bubble matches RED, but not
// SMALL_GOLDCOIN_1 through its kind. Pass a plain colour.
bool BubbleComponent::CompareColorValue(BubbleColor value) const noexcept {
    return value == CoinTypeConvert(ColorType) || value == ComposeColor;
}

bool BubbleComponent::VisibleInScreen() const {
    const BubbleTable* table = FieldContext::CurrentTable();
    return table != nullptr && Visible(ID, *table);
}

bool BubbleComponent::Visible(int id, const BubbleTable& table) {
    // With 20 rows and 11.5 layout lines the band starts at 8.5, so row 9 shows and row 8 does
    // not. In a short table the difference is negative and the ignored rows decide.
    const float first = std::max(static_cast<float>(FieldContext::IgnoredRows()),
                                 static_cast<float>(table.Count()) - BubbleScreen::LayoutLines());
    return static_cast<float>(CellExtension::Row(id)) >= first;
}

bool BubbleComponent::InScreen(int id, const BubbleTable& table) {
    return CellExtension::Row(id) >= table.FirstVisibleRow();
}

IHittable* BubbleComponent::FindHittable(BubbleAttachment) const noexcept { return nullptr; }

engine::Vector3 BubbleComponent::GetLocalPosition(int row, int column) {
    // Gives the cell's centre. With bubble size 1 and width 11, column 5 is at x = 0 on an even
    // row and 0.5 on an odd one.
    const float x = static_cast<float>(column) * BubbleScreen::BubbleTargetSize +
                    (CellExtension::OddRow(row) ? BubbleScreen::BubbleRadius : 0.0f) -
                    (BubbleScreen::PlaygroundWidth() - BubbleScreen::BubbleTargetSize) / 2;
    const float y = (BubbleScreen::PhysicHeight() - BubbleScreen::BubbleTargetSize) / 2 -
                    BubbleScreen::BubbleVerticalOffset() * static_cast<float>(row);
    return {x, y, 0.0f};
}

int BubbleComponent::GetIDByLocationPosition(float x, float y) {
    // The row comes first because the column's shift depends on it. Nothing is clamped, so the
    // point should lie on the board.
    const int row =
        static_cast<int>(std::floor((BubbleScreen::PhysicHeight() * 0.5f - y) / BubbleScreen::BubbleVerticalOffset()));
    const float shift = CellExtension::OddRow(row) ? BubbleScreen::BubbleRadius : 0.0f;
    const int column = static_cast<int>(
        std::floor((x - (shift - BubbleScreen::PlaygroundWidth() * 0.5f)) / BubbleScreen::BubbleTargetSize));
    return CellExtension::RowId(row, column);
}

int BubbleComponent::GetColumnByX(float x, int row) {
    const bool odd = CellExtension::OddRow(row);
    const float left = -BubbleScreen::PlaygroundWidth() / 2 + (odd ? BubbleScreen::BubbleRadius : 0.0f);
    const int column = static_cast<int>(std::floor((x - left) / BubbleScreen::BubbleTargetSize));
    // An odd row has ten cells. With size 1 and width 11, x = 5.25 falls in the half cell left
    // over at the right, (5.25 + 5) / 1 = 10.25, and counts as column 9.
    return odd && column == 10 ? 9 : column;
}

} // namespace game
