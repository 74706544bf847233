#pragma once

#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"

#include <deque>

namespace analytics_test {

/// A bare field for the telemetry: bubbles without scene objects, kept alive by the board.
struct TelemetryBoard {
    game::BubbleTable table;
    std::deque<game::BubbleComponent> bubbles;

    game::BubbleComponent& Put(int row, int column, int color, int compose = 0, int attachment = 0) {
        game::BubbleComponent& bubble = bubbles.emplace_back();
        bubble.ID = game::CellExtension::RowId(row, column);
        bubble.ColorType = static_cast<game::BubbleColor>(color);
        bubble.ComposeColor = static_cast<game::BubbleColor>(compose);
        bubble.Attachment = static_cast<game::BubbleAttachment>(attachment);
        table.AddBubble(&bubble);
        return bubble;
    }
};

} // namespace analytics_test
