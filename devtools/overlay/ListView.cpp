/*
 * Turns a list of equally high rows into a stream of cells, limited to the rows in view. ListView
 * opens the layout groups, builds one event from a press or key and passes it to DoListView, which
 * works out the row range and returns an enumerator. The caller draws a cell after each successful
 * MoveNext; the following step tests that cell for a press, and the final one handles keys and
 * closes the groups. They all work through the single shared IlvState, so one list must be stepped
 * to its end before the next begins.
 */
#include "devtools/overlay/ListView.h"

#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace devtools {

namespace ListViewShared {

bool Osx = false;

namespace {
bool Contains(engine::GuiRect r, engine::Vector2 p) {
    // The right and bottom edges are excluded, so a point on the border between two cells belongs
    // to one of them only.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}
} // namespace

bool HasMouseDown(InternalListViewState& ilvState, engine::GuiRect r, int button) {
    ListViewEvent& event = *ilvState.Event;
    if (event.type != ListEventType::MouseDown || event.button != button || !Contains(r, event.mouse)) {
        return false;
    }
    ilvState.Controls->hotControl = ilvState.State->id;
    // Owning the keyboard is what later lets ListViewKeyboard accept keys for this list.
    ilvState.Controls->keyboardControl = ilvState.State->id;
    // A used event no longer counts as MouseDown, so no later cell can match the same press.
    event.Use();
    return true;
}

engine::Vector2 ListViewScrollToRow(InternalListViewState& ilvState, int row) {
    return ListViewScrollToRow(ilvState, ilvState.State->scrollPos, row);
}

engine::Vector2 ListViewScrollToRow(InternalListViewState& ilvState, engine::Vector2 currPos, int row) {
    // The first and last rows in view may be cut off, so only a row strictly between them leaves
    // the position as it is.
    if (ilvState.InvisibleRows < row && row < ilvState.EndRow) {
        return currPos;
    }
    const ListViewState& state = *ilvState.State;
    // A row at or above the first goes to the top edge, the others to the bottom edge: with rows
    // 16 high in a view of 100, row 10 gives 16 * 11 - 100 = 76.
    float y = row <= ilvState.InvisibleRows ? static_cast<float>(state.rowHeight * row)
                                            : static_cast<float>(state.rowHeight * (row + 1) - ilvState.RectHeight);
    y = std::min(y, static_cast<float>(state.rowHeight * state.totalRows - ilvState.RectHeight));
    // A list shorter than its view stays at the top.
    y = std::max(y, 0.0f);
    return {currPos.x, y};
}

bool DoLvPageUpDown(InternalListViewState& ilvState, int& selectedRow, engine::Vector2& scrollPos, bool up) {
    // One less than the number of rows in view, so a page keeps one row of overlap: with rows 0 to
    // 6 in view, d is 6.
    const int d = ilvState.EndRow - ilvState.InvisibleRows;
    const ListViewState& state = *ilvState.State;
    if (Osx) {
        if (up) {
            scrollPos.y = std::max(0.0f, scrollPos.y - static_cast<float>(state.rowHeight * d));
        } else {
            scrollPos.y += static_cast<float>(state.rowHeight * d);
        }
        // False tells SendKey that only the view moved; scrolling to the current row afterwards
        // would undo that.
        return false;
    }
    if (up) {
        selectedRow = std::max(selectedRow - d, 0);
    } else {
        selectedRow = selectedRow + d >= state.totalRows - 1 ? state.totalRows - 1 : selectedRow + d;
    }
    return true;
}

bool SendKey(InternalListViewState& ilvState, ListKey keyCode, int totalCols) {
    ListViewState& state = *ilvState.State;
    switch (keyCode) {
    case ListKey::UpArrow:
        if (state.row > 0)
            --state.row;
        break;
    case ListKey::DownArrow:
        if (state.row < state.totalRows - 1)
            ++state.row;
        break;
    case ListKey::RightArrow:
        if (state.column < totalCols - 1)
            ++state.column;
        break;
    case ListKey::LeftArrow:
        if (state.column > 0)
            --state.column;
        break;
    case ListKey::Home: state.row = 0; break;
    case ListKey::End: state.row = state.totalRows - 1; break;
    case ListKey::PageUp:
    case ListKey::PageDown:
        if (!DoLvPageUpDown(ilvState, state.row, state.scrollPos, keyCode == ListKey::PageUp)) {
            ilvState.Event->Use();
            return false;
        }
        break;
    // A key without a meaning here stays unused and changes nothing.
    default: return false;
    }
    state.scrollPos = ListViewScrollToRow(ilvState, state.scrollPos, state.row);
    // Reached even when the row or column was already at its limit, so such a key still counts as
    // handled.
    ilvState.Event->Use();
    return true;
}

void ListViewKeyboard(InternalListViewState& ilvState, int totalCols) {
    const ListViewState& state = *ilvState.State;
    // An empty list has no row to move to; End would set the row to -1.
    if (state.totalRows == 0 || ilvState.Event->type != ListEventType::KeyDown ||
        ilvState.Controls->keyboardControl != state.id) {
        return;
    }
    SendKey(ilvState, ilvState.Event->key, totalCols);
}

// An empty list starts out quitting, so its first MoveNext produces no cell but still runs the
// closing step.
ListViewElementsEnumerator::ListViewElementsEnumerator(std::vector<int> colWidths, int yFrom, int yTo,
                                                       engine::GuiRect firstRect, InternalListViewState& ilvState)
    : m_colWidths(std::move(colWidths)), m_xTo(static_cast<int>(m_colWidths.size()) - 1), m_yFrom(yFrom), m_yTo(yTo),
      m_firstRect(firstRect), m_rect(firstRect), m_yPos(yFrom), m_ilvState(&ilvState),
      m_quitting(ilvState.State->totalRows == 0) {}

void ListViewElementsEnumerator::Reset() {
    m_xPos = -1;
    m_yPos = m_yFrom;
    m_rect = m_firstRect;
}

bool ListViewElementsEnumerator::MoveNext() {
    // Keeps further calls after the end from handling the key or closing the groups a second time.
    if (m_finished) {
        return false;
    }
    InternalListViewState& ilv = *m_ilvState;
    ListViewState& state = *ilv.State;
    // The press test of a cell runs on the step after it was produced.
    if (m_xPos >= 0 && HasMouseDown(ilv, m_rect, 0)) {
        // The position fields still describe the cell the caller has just drawn, which is why this
        // comes before they advance.
        state.row = m_yPos;
        state.column = m_xPos;
        state.scrollPos = ListViewScrollToRow(ilv, state.row);
    }
    if (!m_quitting) {
        ++m_xPos;
        // With widths 100 and 50, the cells of a row start at x = 0 and 100; the step after them
        // wraps to x = 0 one row lower.
        if (m_xPos > m_xTo) {
            m_xPos = 0;
            ++m_yPos;
            m_rect.x = m_firstRect.x;
            m_rect.width = static_cast<float>(m_colWidths[0]);
            if (m_yPos > m_yTo) {
                m_quitting = true;
            } else {
                m_rect.y += m_rect.height;
            }
        } else {
            if (m_xPos >= 1) {
                m_rect.x += static_cast<float>(m_colWidths[m_xPos - 1]);
            }
            m_rect.width = static_cast<float>(m_colWidths[m_xPos]);
        }
        m_current = {m_yPos, m_xPos, m_rect};
        // m_yTo was fixed at the start but totalRows is read live, so a list that shrinks while
        // being drawn ends early.
        if (m_yPos >= state.totalRows) {
            m_quitting = true;
        }
        if (!m_quitting) {
            return true;
        }
    }
    m_finished = true;
    ListViewKeyboard(ilv, static_cast<int>(m_colWidths.size()));
    if (ilv.Event->type == ListEventType::MouseUp && ilv.Controls->hotControl == state.id) {
        ilv.Controls->hotControl = 0;
    }
    // Set by ListView only; a list started through DoListView has opened no groups to close.
    if (ilv.BeganHorizontal) {
        ilv.BeganHorizontal = false;
        if (ilv.Close) {
            ilv.Close();
        }
    }
    return false;
}

} // namespace ListViewShared

ListViewShared::InternalListViewState ListViewGUI::IlvState;

ListViewShared::ListViewElementsEnumerator ListViewGUI::DoListView(engine::GuiRect pos, ListViewState& state,
                                                                   std::span<const int> colWidths,
                                                                   engine::GuiRect visible, ListViewEvent& event,
                                                                   ListViewControls& controls) {
    // Ids follow the order of calls, so lists must be drawn in the same order each frame for the
    // keyboard to stay with the right one.
    state.id = controls.nextId++;
    engine::GuiRect r = pos;
    if (visible.x >= 0 && visible.y >= 0) {
        r = {0, pos.y >= 0 ? state.scrollPos.y : 0, visible.width, visible.height};
    }
    if (r.width <= 0)
        r.width = 1;
    // Even a height of 1 leaves a row in range: at offset 0 with rows 16 high, ceil(1 / 16) - 1 is
    // 0, so last equals first.
    if (r.height <= 0)
        r.height = 1;
    auto& ilv = IlvState;
    ilv.Rect = r;
    const float offset = r.y - pos.y;
    // With rows 16 high, an offset of 40 and a view of 100, first is 2 and last is 2 + ceil((100 +
    // 8) / 16) - 1 = 8, counting the rows cut off at either edge.
    const int first = static_cast<int>(offset / static_cast<float>(state.rowHeight));
    const int last = first +
                     static_cast<int>(std::ceil((r.height + std::fmod(offset, static_cast<float>(state.rowHeight))) /
                                                static_cast<float>(state.rowHeight))) -
                     1;
    std::vector<int> widths(colWidths.begin(), colWidths.end());
    // MoveNext reads the first width unchecked, so there must be at least one.
    if (widths.empty()) {
        widths.push_back(static_cast<int>(r.width)); // one column as wide as the view
    }
    ilv.InvisibleRows = first;
    ilv.EndRow = last;
    ilv.RectHeight = static_cast<int>(r.height);
    // Only pointers are kept, so the state, event and controls must outlive the enumerator.
    ilv.State = &state;
    ilv.Event = &event;
    ilv.Controls = &controls;
    const int yFrom = std::max(first, 0);
    const int yTo = std::min(last, state.totalRows - 1);
    engine::GuiRect firstRect{0, static_cast<float>(state.rowHeight * yFrom), pos.width,
                              static_cast<float>(state.rowHeight)};
    return {std::move(widths), yFrom, yTo, firstRect, ilv};
}

namespace {
ListViewEvent g_event;
ListViewControls g_controls;
int g_idsFrame = -1;
const engine::ResetOnce g_reset{"devtools::ListView", [] {
                                    g_event = {};
                                    g_controls = {};
                                    g_idsFrame = -1;
                                    ListViewShared::Osx = false;
                                    // Also drops the pointers to the last list's state and its
                                    // Close function.
                                    ListViewGUI::IlvState = {};
                                }};

ListKey ToListKey(engine::GuiKey key) {
    switch (key) {
    case engine::GuiKey::UpArrow: return ListKey::UpArrow;
    case engine::GuiKey::DownArrow: return ListKey::DownArrow;
    case engine::GuiKey::LeftArrow: return ListKey::LeftArrow;
    case engine::GuiKey::RightArrow: return ListKey::RightArrow;
    case engine::GuiKey::Home: return ListKey::Home;
    case engine::GuiKey::End: return ListKey::End;
    case engine::GuiKey::PageUp: return ListKey::PageUp;
    case engine::GuiKey::PageDown: return ListKey::PageDown;
    }
    return ListKey::Other;
}
} // namespace

ListViewEvent& ListViewGUI::CurrentEvent() { return g_event; }

ListViewShared::ListViewElementsEnumerator ListViewGUI::ListView(ListViewState& state, const engine::GuiStyle* style,
                                                                 float height) {
    engine::Gui::BeginHorizontal(style);
    state.scrollPos = engine::Gui::BeginScrollView(state.scrollPos, height, false, true);
    IlvState.BeganHorizontal = true;
    // The groups end in the reverse order of their opening, on the enumerator's last step.
    IlvState.Close = [] {
        engine::Gui::EndScrollView();
        engine::Gui::EndHorizontal();
    };
    // Reserves the height of all rows, not just the drawn ones, so the scroll range covers the
    // whole list.
    const engine::GuiRect pos = engine::Gui::ReserveRect(1, static_cast<float>(state.totalRows * state.rowHeight + 3));
    g_event = {};
    g_event.type = ListEventType::Repaint;
    // A press takes precedence: a key arriving in the same draw is not looked at.
    if (auto press = engine::Gui::PressInView()) {
        g_event.type = ListEventType::MouseDown;
        g_event.mouse = *press;
    } else if (auto key = engine::Gui::KeyPressedInView()) {
        g_event.type = ListEventType::KeyDown;
        g_event.key = ToListKey(*key);
    }
    // Ids count from 1 in every pass, so a list keeps its id (and the keyboard) from pass to pass.
    if (g_idsFrame != engine::Time::frameCount()) {
        g_idsFrame = engine::Time::frameCount();
        g_controls.nextId = 1;
    }
    return DoListView(pos, state, {}, engine::Gui::VisibleRect(), g_event, g_controls);
}

} // namespace devtools
