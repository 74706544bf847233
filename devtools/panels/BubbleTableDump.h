#pragma once

#include "devtools/overlay/IDebugPanel.h"
#include "engine/scene/Vector.h"

#include <string>

namespace game {
class BubbleTable;
}

namespace devtools {

/// The overlay's page of the field being played: one button per cell, and a check that every bubble
/// sits in the cell its id names. It only reads the current play's table.
class BubbleTableDump : public IDebugPanel {
public:
    static constexpr float CellSize = 34;
    static constexpr float OddRowShift = 17;

    std::string Title() const override { return "泡泡树"; }
    int Priority() const override { return 80; }
    int Height() const override { return 600; }
    bool InterceptTouchEvent() const override { return true; }
    void OnInitialized() override {}
    void OnEnable() override {}
    void OnDraw() override;
    void OnDisable() override {}
    void OnDestroy() override {}

    /// "检查": one error line through the game's log for every bubble out of its cell.
    static void Check(const game::BubbleTable& table);
    /// The "检查" button and the grid of the table, in a scroll view.
    void DrawTable(const game::BubbleTable& table);

private:
    engine::Vector2 _scrollPosition{};
};

} // namespace devtools
