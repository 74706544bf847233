/*
 * Turns stored bubble data into a cell, settling combinations of colour, second colour and
 * treasure on the way.
 */
#include "game/foundation/board/BubbleCell.h"

#include "game/foundation/board/BubbleFlags.h"
#include "game/foundation/levels/LevelAssets.h"

namespace game {

bool BubbleCell::HasTreasure() const noexcept { return HasFlags(decorators, BubbleDecorator::Treasure); }

int BubbleCell::DefaultArrow() const noexcept { return BubbleFlagsExtension::GetDefaultArrow(flags); }

std::optional<BubbleCell> BubbleCell::Read(const BubbleData& data) {
    if (data.Empty()) {
        return std::nullopt;
    }
    BubbleCell cell;
    int kind = LevelAssets::GetColor(data.colors);
    int compose = LevelAssets::GetComposeColor(data.colors);
    // A lone second colour moves up to be the main one: kind 0 with compose 5 becomes kind 5 with
    // compose 0.
    if (kind == 0 && compose != 0) {
        kind = compose;
        compose = 0;
    }
    cell.color = BubbleColorExtension::ToBubble(kind);
    cell.decorators = static_cast<BubbleDecorator>(data.decorators);
    if (cell.HasTreasure()) {
        // Treasure and a second colour do not stay together: a simple colour keeps the treasure
        // and loses compose, another kind loses the treasure.
        if (BubbleColorExtension::SimpleColorBubble(kind)) {
            compose = 0;
        } else {
            cell.decorators &= ~BubbleDecorator::Treasure;
        }
    }
    cell.composeColor = compose;
    cell.attachments = BubbleAttachExtension::FlatAttach(static_cast<BubbleAttachment>(data.attachments));
    cell.flags = data.flags;
    return cell;
}

} // namespace game
