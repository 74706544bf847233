/*
 * Draws the table of the session being played as a grid of clickable cells and logs bubbles whose
 * id disagrees with their cell. Each draw finds the session afresh and passes its table by const
 * reference to the grid, so only the scroll position survives between draws. The check runs only
 * when its button is clicked.
 */
#include "devtools/panels/BubbleTableDump.h"

#include "devtools/overlay/DebugBox.h"
#include "devtools/overlay/DebugInjector.h"
#include "engine/ui/Gui.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/play/session/Session.h"

#include <fmt/format.h>

namespace devtools {

BUBBLE_DEBUG_INJECTOR(BubbleTableDump);

namespace {

constexpr engine::Color Occupied{1, 0, 0, 1};
constexpr engine::Color Empty{0.5f, 0.5f, 0.5f, 1};

} // namespace

void BubbleTableDump::Check(const game::BubbleTable& table) {
    for (int r = 0; r < table.Count(); ++r) {
        for (int c = 0; c < game::RowData::Count; ++c) {
            const game::BubbleComponent* bubble = table[r][c];
            // Ids number the cells row by row from zero: row 2, column 3 has id 2 * Count + 3.
            const int id = r * game::RowData::Count + c;
            if (bubble != nullptr && bubble->ID != id) {
                Quenmark::Log::E(fmt::format("LocationId {0} not matches bubble Id ", id) + std::to_string(bubble->ID));
            }
        }
    }
}

void BubbleTableDump::DrawTable(const game::BubbleTable& table) {
    using engine::Gui;
    if (Gui::Button("检查")) {
        Check(table);
    }
    _scrollPosition = Gui::BeginScrollView(_scrollPosition, 540, false, true);
    const engine::Color background = Gui::backgroundColor();
    for (int r = 0; r < table.Count(); ++r) {
        Gui::BeginHorizontal();
        // Rows 1, 3, 5 and so on start 17 to the right, half of the 34-wide cell, so cells
        // interlock as on a staggered board.
        if (r % 2 == 1) {
            Gui::Space(OddRowShift);
        }
        for (int c = 0; c < game::RowData::Count; ++c) {
            const game::BubbleComponent* bubble = table[r][c];
            const int id = r * game::RowData::Count + c;
            Gui::SetBackgroundColor(bubble != nullptr ? Occupied : Empty);
            // The face shows the id the bubble carries while the alert leads with the id computed
            // from the cell, so a misplaced bubble shows two different numbers.
            if (Gui::Button(bubble != nullptr ? std::to_string(bubble->ID) : "~", nullptr, CellSize, CellSize)) {
                DebugBox::Alert(bubble != nullptr ? "Id = " + std::to_string(id) + "=>" + bubble->ToString()
                                                  : "空泡泡:" + std::to_string(id),
                                MessageType::Info);
            }
        }
        Gui::SetBackgroundColor(background);
        Gui::EndHorizontal();
    }
    Gui::SetBackgroundColor(background);
    Gui::EndScrollView();
}

void BubbleTableDump::OnDraw() {
    // This test must come before the Session() call below.
    if (game::GameManager::Instance() == nullptr) {
        return;
    }
    auto* session = dynamic_cast<game::play::Session*>(game::GameManager::Session());
    if (session == nullptr) {
        engine::Gui::Label("当前不在战斗场景...");
        return;
    }
    DrawTable(session->DataSet());
}

} // namespace devtools
