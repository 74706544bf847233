/*
 * Tests the dump of the bubble field: the check that compares each bubble's id with its cell, the
 * notice shown outside a play, and the grid of cells. A small fixed field stands in for the
 * play's, and FixturePage draws it inside the real overlay window. Results are read from the
 * console lines and from the controls drawn. Cells count through rows of 11 slots, so cell 26 is
 * row 2, slot 4.
 */
#include "devtools/panels/BubbleTableDump.h"

#include "devtools/DevtoolsFixture.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"

#include <memory>
#include <vector>

namespace devtools::test {

namespace {

/// A three-row field: row 0 full but for slot 10, row 1 (odd) with two bubbles, row 2 with slot 4 empty.
struct FixtureField {
    game::BubbleTable table;
    // Owns the bubbles, while the table is handed raw pointers. Moving a unique_ptr into the
    // vector does not move the bubble, so those pointers stay valid as the vector grows.
    std::vector<std::unique_ptr<game::BubbleComponent>> bubbles;

    FixtureField() {
        for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 22, 23, 24, 25, 27}) {
            auto bubble = std::make_unique<game::BubbleComponent>();
            // The id decides the cell, so it must be set before AddBubble().
            bubble->ID = id;
            table.AddBubble(bubble.get());
            bubbles.push_back(std::move(bubble));
        }
    }
    /// The bubble in the cell claims another id.
    void Misplace(int cell, int claimed) { table.GetBubble(cell)->ID = claimed; }
};

/// A page drawing the fixture field as the dump draws the play's.
struct FixturePage final : IDebugPanel {
    // Static because the scan constructs the page itself and a test cannot pass it a field. It
    // must be set before the page is first drawn.
    static inline FixtureField* field = nullptr;
    BubbleTableDump dump;
    std::string Title() const override { return "fixture"; }
    int Priority() const override { return 200; }
    int Height() const override { return 600; }
    bool InterceptTouchEvent() const override { return true; }
    void OnInitialized() override {}
    void OnEnable() override {}
    void OnDraw() override { dump.DrawTable(field->table); }
    void OnDisable() override {}
    void OnDestroy() override {}
};

struct BubbleTableDumpTest : DevtoolsTest {
    engine::ScopedTempDataDir folder;
    // Saved by the member initializer, thus before the constructor body replaces it.
    std::string identifier = engine::Application::identifier();
    BubbleTableDumpTest() {
        // A test package: the game's log writes its lines.
        engine::Application::SetIdentifier("com.bubble.shooter.test");
        // The log has to be set up again after the identifier changes; the destructor does the
        // same once the old one is back.
        Quenmark::Log::Reinitialize();
    }
    ~BubbleTableDumpTest() override {
        FixturePage::field = nullptr;
        engine::Application::SetIdentifier(identifier);
        Quenmark::Log::Reinitialize();
    }
    void Open(const std::string& page) {
        DebugBox::Run();
        Scanned();
        Step(2);
        Tap("FPS");
        Step();
        Tap(page);
        Step();
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> lines;
        for (const auto& line : console.Lines()) {
            // Keeps just the check's own error lines, so that other errors in the console do not
            // disturb the count.
            if (line.type == engine::LogType::Error && line.text.find("not matches") != std::string::npos) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }
};

} // namespace

TEST_F(BubbleTableDumpTest, TheCheckLogsOneLinePerMisplacedBubble) {
    FixtureField field;
    BubbleTableDump::Check(field.table);
    EXPECT_TRUE(Errors().empty()) << "a consistent field";
    // The bubble stays in cell 12 and merely reports 40. Both numbers must appear in the line, the
    // cell first.
    field.Misplace(12, 40);
    field.Misplace(25, 3);
    BubbleTableDump::Check(field.table);
    const std::vector<std::string> lines = Errors();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("LocationId 12 not matches bubble Id 40"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("LocationId 25 not matches bubble Id 3"), std::string::npos) << lines[1];
}

TEST_F(BubbleTableDumpTest, OutsideAPlayOnlyTheNoticeShows) {
    // The hub exists but no play has been started, which is the state the notice is meant for.
    game::GameManager::CreateHub();
    Open("泡泡树");
    EXPECT_TRUE(Drawn("当前不在战斗场景..."));
    EXPECT_FALSE(Drawn("检查"));
}

TEST_F(BubbleTableDumpTest, TheGridShowsEveryCellWithTheOddRowsShifted) {
    FixtureField field;
    FixturePage::field = &field;
    Mark<FixturePage>("FixturePage");
    Open("fixture");
    std::vector<engine::GuiControl> cells;
    bool inGrid = false;
    for (const auto& control : engine::Gui::Controls()) {
        if (inGrid && control.windowId == engine::Gui::FindControl("检查")->windowId) {
            cells.push_back(control);
        }
        // Set after the test above, so the button itself is left out and collecting starts with
        // the next control, cell 0. The window id keeps controls of other windows out.
        inGrid = inGrid || control.caption == "检查";
    }
    // Three rows of 11 slots, empty ones included. Each cell is drawn as a control, so an index
    // here equals the cell's id.
    ASSERT_GE(cells.size(), 33u);
    EXPECT_EQ(cells[0].caption, "0");
    EXPECT_EQ(cells[10].caption, "~");
    EXPECT_EQ(cells[12].caption, "12");
    EXPECT_EQ(cells[21].caption, "~") << "an odd row's last slot is empty";
    // Cell 11 opens row 1, so its offset from cell 0 is the shift of the odd rows.
    const float shift = cells[11].rect.x - cells[0].rect.x;
    EXPECT_GE(shift, BubbleTableDump::OddRowShift);
    EXPECT_LT(shift, BubbleTableDump::CellSize) << "half a cell, not a whole one";
    EXPECT_EQ(cells[22].rect.x, cells[0].rect.x) << "even rows are not shifted";

    const engine::GuiRect empty = cells[26].rect; // row 2, slot 4
    engine::Gui::Tap({empty.x + empty.width / 2, empty.y + empty.height / 2});
    Step(3);
    // A tapped empty cell still knows its number: 2 * 11 + 4 = 26.
    EXPECT_TRUE(console.Contains("[ODB] alert Info 空泡泡:26"));
}

} // namespace devtools::test
