#pragma once

#include "engine/scene/Vector.h"
#include "engine/ui/Gui.h"

#include <functional>
#include <span>
#include <vector>

// A virtualised list: only the cells of rows in view are produced; the caller draws them. The
// list makes a pressed cell current, scrolls it into view and moves the current row with keys.
namespace devtools {

struct ListViewState {
    int row = -1;
    int column = 0;
    engine::Vector2 scrollPos{0, 0};
    int totalRows = 0;
    int rowHeight = 16;
    int id = 0;

    void Init(int rows, int itemHeight) {
        row = -1;
        column = 0;
        scrollPos = {0, 0};
        totalRows = rows;
        rowHeight = itemHeight;
    }
};

struct ListViewElement {
    int Row = 0;
    int Column = 0;
    engine::GuiRect Position;
};

enum class ListKey { None, UpArrow, DownArrow, RightArrow, LeftArrow, Home, End, PageUp, PageDown, Insert, Other };
enum class ListEventType { Layout, Repaint, MouseDown, MouseUp, KeyDown, Used };

/// The interface event a list sees during one draw, with the mouse in the list's content coordinates.
struct ListViewEvent {
    ListEventType type = ListEventType::Layout;
    engine::Vector2 mouse{0, 0};
    int button = 0;
    ListKey key = ListKey::None;
    void Use() { type = ListEventType::Used; }
};

/// The interface's control bookkeeping the list reads and writes.
struct ListViewControls {
    int hotControl = 0;
    int keyboardControl = 0;
    int nextId = 1;
};

namespace ListViewShared {

struct InternalListViewState {
    int InvisibleRows = 0;
    int EndRow = 0;
    int RectHeight = 0;
    ListViewState* State = nullptr;
    bool BeganHorizontal = false;
    engine::GuiRect Rect;
    ListViewEvent* Event = nullptr;
    ListViewControls* Controls = nullptr;
    std::function<void()> Close; ///< ends what ListView opened
};

/// Whether the page keys scroll instead of moving the row (the desktop editor on one platform).
extern bool Osx;

bool HasMouseDown(InternalListViewState& ilvState, engine::GuiRect r, int button);
engine::Vector2 ListViewScrollToRow(InternalListViewState& ilvState, int row);
engine::Vector2 ListViewScrollToRow(InternalListViewState& ilvState, engine::Vector2 currPos, int row);
void ListViewKeyboard(InternalListViewState& ilvState, int totalCols);
bool SendKey(InternalListViewState& ilvState, ListKey keyCode, int totalCols);
bool DoLvPageUpDown(InternalListViewState& ilvState, int& selectedRow, engine::Vector2& scrollPos, bool up);

/// Produces the cells in view; must be stepped to its end in every event (the last step handles
/// keys and closes the list's groups).
class ListViewElementsEnumerator {
public:
    ListViewElementsEnumerator(std::vector<int> colWidths, int yFrom, int yTo, engine::GuiRect firstRect,
                               InternalListViewState& ilvState);
    bool MoveNext();
    const ListViewElement& Current() const { return m_current; }
    void Reset();

private:
    std::vector<int> m_colWidths;
    int m_xTo;
    int m_yFrom;
    int m_yTo;
    engine::GuiRect m_firstRect;
    engine::GuiRect m_rect;
    int m_xPos = -1;
    int m_yPos;
    ListViewElement m_current;
    InternalListViewState* m_ilvState;
    bool m_quitting = false;
    bool m_finished = false;
};

} // namespace ListViewShared

class ListViewGUI {
public:
    static ListViewShared::InternalListViewState IlvState;

    /// Works out the rows in view for the content rectangle `pos`, given the visible part of the
    /// enclosing clip region in content coordinates (negative x or y: none, all of `pos` counts).
    static ListViewShared::ListViewElementsEnumerator DoListView(engine::GuiRect pos, ListViewState& state,
                                                                 std::span<const int> colWidths,
                                                                 engine::GuiRect visible, ListViewEvent& event,
                                                                 ListViewControls& controls);

    /// Opens the list in a horizontal group (`style`) and a scroll view `height` high (0: the rest
    /// of the window) with engine::Gui, and returns its cells in view. Step it to its end.
    static ListViewShared::ListViewElementsEnumerator ListView(ListViewState& state, const engine::GuiStyle* style,
                                                               float height = 0);
    /// The event of the list being drawn with engine::Gui (a press inside it, or a repaint).
    static ListViewEvent& CurrentEvent();
};

} // namespace devtools
