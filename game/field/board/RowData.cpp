/*
 * Answers two yes-or-no questions about a row by scanning its slots and stopping at the first one
 * that settles the answer.
 */
#include "game/field/board/RowData.h"

#include "game/field/bubbles/BubbleComponent.h"

namespace game {

bool RowData::EmptyRow() const noexcept {
    for (const BubbleComponent* slot : _line) {
        if (slot != nullptr) {
            return false;
        }
    }
    return true;
}

bool RowData::Contains(int color) const noexcept {
    for (const BubbleComponent* slot : _line) {
        // Empty slots hold nullptr, so the null test must come before ColorType is read.
        if (slot != nullptr && BubbleColorExtension::Value(slot->ColorType) == color) {
            return true;
        }
    }
    return false;
}

} // namespace game
