/*
 * Runs the row iterator of the list view without any window. Draw() makes one pass over a list
 * with a given event, collects the rows produced and notes whether the layout was closed, while
 * the caller's state carries scroll position and current row from pass to pass. Most cases use 100
 * rows of 20 in a view 200 high, so ten rows fit and the largest useful scroll is 2000 - 200 =
 * 1800.
 */
#include "devtools/overlay/ListView.h"

#include <gtest/gtest.h>

namespace {

using devtools::ListEventType;
using devtools::ListKey;
using devtools::ListViewControls;
using devtools::ListViewEvent;
using devtools::ListViewGUI;
using devtools::ListViewState;

struct Drawn {
    std::vector<int> rows;
    bool closed = false;
};

// One draw of a list of `rows` rows in a view `viewHeight` high; the list's state lives on.
Drawn Draw(ListViewState& state, float viewHeight, ListViewEvent& event, ListViewControls& controls) {
    Drawn drawn;
    // The iterator closes the layout group through this shared state when it ends, so both fields
    // must be set before the pass starts.
    ListViewGUI::IlvState.BeganHorizontal = true;
    ListViewGUI::IlvState.Close = [&drawn] { drawn.closed = true; };
    engine::GuiRect pos{0, 0, 1, static_cast<float>(state.totalRows * state.rowHeight + 3)};
    auto it = ListViewGUI::DoListView(pos, state, {}, {0, 0, 300, viewHeight}, event, controls);
    // The loop has to run until MoveNext() returns false: the closing call and the press test for
    // the last row happen on that final step.
    while (it.MoveNext()) {
        drawn.rows.push_back(it.Current().Row);
        // Positions are in content space, so row 10 sits at y 200 however far the list is
        // scrolled.
        EXPECT_EQ(it.Current().Position.y, static_cast<float>(it.Current().Row * state.rowHeight));
        EXPECT_EQ(it.Current().Position.width, 300);
    }
    return drawn;
}

TEST(ListViewTest, ProducesOnlyRowsInViewAndClosesOnTheLastStep) {
    ListViewControls controls;
    ListViewEvent repaint{ListEventType::Repaint};
    ListViewState empty;
    Drawn none = Draw(empty, 200, repaint, controls);
    EXPECT_TRUE(none.rows.empty());
    // A list without rows must still close its layout group.
    EXPECT_TRUE(none.closed);

    ListViewState state;
    state.Init(100, 20);
    state.scrollPos = {0, 210};
    Drawn drawn = Draw(state, 200, repaint, controls);
    // The view covers 210 to 410. Row 10 (200 to 220) and row 20 (400 to 420) are both cut by an
    // edge and still count, which makes 11 rows.
    ASSERT_EQ(drawn.rows.size(), 11u);
    EXPECT_EQ(drawn.rows.front(), 10);
    EXPECT_EQ(drawn.rows.back(), 20);
    EXPECT_TRUE(drawn.closed);

    state.scrollPos = {0, 1990}; // past the end: stops at the last row
    EXPECT_EQ(Draw(state, 200, repaint, controls).rows.back(), 99);
}

TEST(ListViewTest, PressMakesTheRowCurrentAndScrollsItIntoView) {
    ListViewControls controls;
    ListViewState state;
    state.Init(100, 20);
    state.scrollPos = {0, 150}; // rows 7 (partly) .. 17
    // The press is in content space too: 145 / 20 gives row 7, which spans 140 to 160. Its top
    // lies above the scroll position of 150, so the list moves up to 140.
    ListViewEvent press{ListEventType::MouseDown, {10, 145}, 0};
    Draw(state, 200, press, controls);
    EXPECT_EQ(state.row, 7);
    EXPECT_EQ(state.scrollPos.y, 140);
    EXPECT_EQ(press.type, ListEventType::Used);
    EXPECT_EQ(controls.keyboardControl, state.id);

    // The last row produced is tested on the final step.
    state.scrollPos = {0, 150};
    // 345 falls in row 17, from 340 to 360. The view ends at 350, so it moves down until 360 is
    // its lower edge: 360 - 200 = 160.
    ListViewEvent last{ListEventType::MouseDown, {10, 345}, 0};
    Draw(state, 200, last, controls);
    EXPECT_EQ(state.row, 17);
    EXPECT_EQ(state.scrollPos.y, 160);

    // Button 1 at y 200 would hit row 10, but another button than the first does not change the
    // current row.
    ListViewEvent right{ListEventType::MouseDown, {10, 200}, 1};
    Draw(state, 200, right, controls);
    EXPECT_EQ(state.row, 17);
}

TEST(ListViewTest, KeysWhileFocused) {
    struct Case {
        int startRow;
        float startScroll;
        ListKey key;
        int row;
        float scroll;
        bool used;
    };
    // Keys stop at the ends yet still use up the event, as with DownArrow on row 99. PageDown from
    // row 0 goes to 9, the last row in view, and from 95 it is held at 99 with the scroll at 1800.
    // Insert is not a list key, so its event stays unused for others.
    const Case cases[] = {
        {99, 1800, ListKey::DownArrow, 99, 1800, true}, {5, 0, ListKey::DownArrow, 6, 0, true},
        {0, 0, ListKey::UpArrow, 0, 0, true},           {3, 0, ListKey::End, 99, 1800, true},
        {50, 800, ListKey::Home, 0, 0, true},           {0, 0, ListKey::PageDown, 9, 0, true},
        {95, 1600, ListKey::PageDown, 99, 1800, true},  {4, 0, ListKey::PageUp, 0, 0, true},
        {4, 0, ListKey::Insert, 4, 0, false},
    };
    for (const Case& c : cases) {
        ListViewControls controls;
        ListViewState state;
        state.Init(100, 20);
        state.row = c.startRow;
        state.scrollPos = {0, c.startScroll};
        controls.keyboardControl = controls.nextId; // the id this draw takes
        ListViewEvent key{ListEventType::KeyDown, {}, 0, c.key};
        Draw(state, 200, key, controls);
        EXPECT_EQ(state.row, c.row) << static_cast<int>(c.key) << " from " << c.startRow;
        EXPECT_EQ(state.scrollPos.y, c.scroll) << static_cast<int>(c.key) << " from " << c.startRow;
        EXPECT_EQ(key.type == ListEventType::Used, c.used);
    }

    // Without keyboard focus nothing moves.
    ListViewControls controls;
    ListViewState state;
    state.Init(100, 20);
    state.row = 5;
    ListViewEvent key{ListEventType::KeyDown, {}, 0, ListKey::DownArrow};
    Draw(state, 200, key, controls);
    EXPECT_EQ(state.row, 5);
}

TEST(ListViewTest, PageKeysScrollOnTheDesktopEditor) {
    devtools::ListViewShared::Osx = true;
    ListViewControls controls;
    ListViewState state;
    state.Init(100, 20);
    state.row = 3;
    // The list takes its id from nextId during the draw, so focus can be given to it beforehand.
    controls.keyboardControl = controls.nextId;
    ListViewEvent key{ListEventType::KeyDown, {}, 0, ListKey::PageDown};
    Draw(state, 200, key, controls);
    // The flag is shared by all lists and has to be put back, or later tests would run with the
    // other key behaviour.
    devtools::ListViewShared::Osx = false;
    EXPECT_EQ(state.row, 3);
    // The page key moves the view and not the row: a view of 200 less one row of 20 gives 180.
    EXPECT_EQ(state.scrollPos.y, 180);
    EXPECT_EQ(key.type, ListEventType::Used);
}

} // namespace
