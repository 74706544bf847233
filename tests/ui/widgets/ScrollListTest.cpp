/*
 * Runs a virtual scroll list against a real ScrollRect and checks which entries have cells, where
 * the content sits and which callbacks fire. The fixture builds the view, and MakeList attaches
 * listeners that record renders, reuses and states. Changes to the data or the offset take effect
 * in the list's Update, so a test makes a change, calls Frame and then reads the result. With
 * cells 100 high and a view 300 high, the expected indices and offsets can be worked out by hand.
 */
#include "ui/widgets/ScrollList.h"

#include "engine/ui/ScrollRect.h"
#include "tests/ui/widgets/WidgetFixture.h"

#include <cmath>
#include <memory>
#include <vector>

namespace game::ui::test {
namespace {

// Fixes the item type to int, so that cells can be added and looked up as a plain component.
struct Cell : ScrollListItem<int> {};

// One call of the render callback. The defaulted comparison lets a test match a whole sequence,
// order included, against literals.
struct Render {
    int index;
    int data;
    bool isFresh;
    bool operator==(const Render&) const = default;
};

/// A 400 x 300 vertical view (screen x 340..740, y 810..1110) with 400 x 100 cells.
struct ScrollListTest : WidgetTest {
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* viewport = nullptr;
    engine::SceneObject* cellTemplate = nullptr;
    // As a member of the derived fixture it is destroyed before the engine held by the base, while
    // the scene objects it points to still have their engine.
    std::unique_ptr<VerticalScrollList<int>> list;
    std::vector<Render> renders;
    std::vector<int> reused;
    std::vector<ScrollState> states;
    // Counts the cells the factory built, which shows whether a cell was reused or newly made. The
    // template is not counted.
    int made = 0;
    int preparedCalls = 0;

    void SetUp() override {
        WidgetTest::SetUp();
        engine::SceneObject* view = Box("Scroll", canvas, {400, 300}, false);
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        engine::SceneObject* viewportObject = Box("Viewport", view, {0, 0});
        viewport = viewportObject->GetComponent<engine::RectTransform>();
        // The viewport takes its size from the scroll object, so tests resize the view through the
        // scroll object's sizeDelta.
        viewport->StretchToParent();
        engine::SceneObject* content = Box("Content", viewportObject, {0, 0}, false);
        scroll->viewport = viewport;
        scroll->content = content->GetComponent<engine::RectTransform>();
        cellTemplate = Box("CellTemplate", canvas, {400, 100});
        cellTemplate->AddComponent<Cell>();
    }
    // Has to run before Frame or any use of the list, which is null until then. The listeners go
    // on before any data is added, so the first renders are recorded as well.
    void MakeList(VerticalLayoutSettings settings = {}) {
        list = std::make_unique<VerticalScrollList<int>>(
            scroll, cellTemplate, [this] { return NewCell(); }, &settings);
        list->RecyclerRenderCallback.AddListener([this](ScrollListItem<int>* item, const int& data, bool fresh) {
            renders.push_back({item->Index, data, fresh});
        });
        // Fires before the item is bound again, so Index is still that of the entry the item
        // showed last.
        list->onItemBeforeReuse.AddListener([this](ScrollListItem<int>* item) { reused.push_back(item->Index); });
        list->OnStateChange.AddListener([this](ScrollState s) { states.push_back(s); });
        list->OnRecyclerViewPrepared = [this] { ++preparedCalls; };
    }
    engine::SceneObject* NewCell() {
        ++made;
        engine::SceneObject* cell = Box("Cell", nullptr, {400, 100});
        cell->AddComponent<Cell>();
        return cell;
    }
    /// One frame of the owner: the list's step, then the engine's.
    void Frame(double seconds = 1.0 / 60.0) {
        list->Update();
        engine.Step(seconds);
    }
    // Asks the list about each entry by index, so the result is ascending whichever cells carry
    // the entries.
    std::vector<int> Shown() {
        std::vector<int> shown;
        for (int i = 0; i < list->ItemCount(); ++i) {
            if (list->CheckItemShowing(i)) {
                shown.push_back(i);
            }
        }
        return shown;
    }
    // The scroll offset of a vertical list: content moves up as y grows, while the cells inside it
    // sit at negative y.
    float ContentY() const { return scroll->content->anchoredPosition.y; }
    // Finds the active cell that carries an entry, or null when there is none. A hidden cell keeps
    // its old Index, so without the activeSelf check a stale cell could be returned.
    Cell* CellShowing(int index) {
        for (const auto& child : scroll->content->gameObject()->children()) {
            auto* cell = child->GetComponent<Cell>();
            if (cell != nullptr && child->activeSelf() && cell->Index == index) {
                return cell;
            }
        }
        return nullptr;
    }
};

TEST_F(ScrollListTest, AnEmptyListHasOnlyItsPaddingsAndShowsNothing) {
    MakeList({10, 20, 5});
    Frame();
    EXPECT_FLOAT_EQ(list->ContentHeight(), 0); // nothing marked it yet
    list->Clear();
    Frame();
    // The height follows count x (size + spacing) - spacing plus the paddings, also for a count of
    // zero, which gives 25.
    EXPECT_FLOAT_EQ(list->ContentHeight(), 10 + 20 - 5);
    EXPECT_FLOAT_EQ(list->ContentWidth(), 400);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(preparedCalls, 1);
    list->ScrollToItem(3); // to the leading padding, held within the (empty) range
    EXPECT_FLOAT_EQ(ContentY(), 0);
    Frame();
    EXPECT_EQ(preparedCalls, 1);
    EXPECT_EQ(made, 0);
}

// The added entries must stay pending through frames in which the viewport has no area, then be
// laid out in the first frame that gives it one, with no further change to the data.
TEST_F(ScrollListTest, WithoutAViewportSizeNothingIsLaidOutUntilItHasOne) {
    MakeList();
    scroll->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta = {0, 0};
    list->AddRange(std::vector<int>{1, 2, 3});
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(list->ContentHeight(), 0);
    EXPECT_EQ(preparedCalls, 0);
    scroll->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta = {400, 300};
    Frame();
    EXPECT_FLOAT_EQ(list->ContentHeight(), 300);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(preparedCalls, 1);
    EXPECT_EQ(CellShowing(1)->gameObject()->name(), "item_1");
}

// No data changes here, so the resize alone has to bring in rows 3 and 4. Row 5 starts exactly at
// 500, the new lower edge, and is not shown.
TEST_F(ScrollListTest, AViewGrownTallerShowsTheRowsItNowReaches) {
    MakeList();
    list->AddRange(std::vector<int>{1, 2, 3, 4, 5, 6});
    Frame();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    scroll->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta = {400, 500};
    Frame();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_NE(CellShowing(4), nullptr);
    EXPECT_EQ(CellShowing(4)->gameObject()->name(), "item_4");
}

TEST_F(ScrollListTest, ScrollingBackReusesTheHiddenItemsWithoutRebinding) {
    MakeList();
    std::vector<int> data(20);
    for (int i = 0; i < 20; ++i) {
        // Values differ from the indices, so a mix-up of the two would show in the recorded
        // renders.
        data[static_cast<std::size_t>(i)] = 100 + i;
    }
    list->AddRange(data);
    Frame();
    EXPECT_FLOAT_EQ(list->ContentHeight(), 2000);
    EXPECT_EQ(renders, (std::vector<Render>{{0, 100, true}, {1, 101, true}, {2, 102, true}}));
    EXPECT_FALSE(cellTemplate->activeSelf());

    renders.clear();
    list->ScrollToPosition(1000.0f);
    Frame();
    // The first entry shown is the first whose end reaches the offset: entry 9 ends at 1000.
    EXPECT_EQ(Shown(), (std::vector<int>{9, 10, 11, 12}));
    // Three cells from the first frame and four for entries 9 to 12, one more than fit because
    // entry 9 only touches the upper edge.
    EXPECT_EQ(made, 7); // nothing hidden yet to reuse
    EXPECT_FLOAT_EQ(CellShowing(11)->SizeTransform()->anchoredPosition.y, -1100);

    renders.clear();
    list->ScrollToPosition(0.0f);
    Frame();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    // The cells of entries 0 to 2 were hidden but still hold their entries, so they come back with
    // isFresh false and no reuse is announced.
    EXPECT_EQ(renders, (std::vector<Render>{{0, 100, false}, {1, 101, false}, {2, 102, false}}));
    EXPECT_TRUE(reused.empty());

    // New entries take the first hidden items, announced before they are bound.
    renders.clear();
    list->ScrollToPosition(1500.0f);
    Frame();
    EXPECT_EQ(reused, (std::vector<int>{9, 10, 11, 12}));
    // Entry 14 ends at 1500 and entry 17 starts at 1700, inside the view's end at 1800. The four
    // cells needed are those last bound to 9 to 12.
    EXPECT_EQ(renders, (std::vector<Render>{{14, 114, true}, {15, 115, true}, {16, 116, true}, {17, 117, true}}));
    EXPECT_EQ(made, 7);

    // Beyond the end: held at content height - viewport height.
    list->ScrollToPosition(5000.0f);
    EXPECT_FLOAT_EQ(ContentY(), 1700);
    list->ScrollToItem(99);
    EXPECT_FLOAT_EQ(ContentY(), 1700);
    // Entry 4 starts at 400, and 50 less is 350. The distance to the end is still 0 afterwards, so
    // the call returned an offset without moving the content.
    EXPECT_FLOAT_EQ(list->MyScrollToItem(4, 50), 350);
    EXPECT_FLOAT_EQ(list->GetDistanceToEnd().y, 0);
}

TEST_F(ScrollListTest, AnInsertAboveTheViewKeepsTheShownEntriesInPlace) {
    MakeList();
    for (int i = 0; i < 20; ++i) {
        list->Add(i);
    }
    Frame();
    list->ScrollToPosition(500.0f);
    Frame();
    EXPECT_EQ(list->LastStartIndex(), 4);
    list->Insert(2, 99);
    Frame();
    EXPECT_FLOAT_EQ(list->ContentHeight(), 2100);
    EXPECT_FLOAT_EQ(ContentY(), 600); // moved down by the new entry's height
    ASSERT_NE(CellShowing(6), nullptr);
    // Entries were added with data equal to their index, so data 5 at index 6 is the old entry 5,
    // shifted by one.
    EXPECT_EQ(CellShowing(6)->Data, 5); // the entry that was first in view still is
    EXPECT_FLOAT_EQ(CellShowing(6)->SizeTransform()->anchoredPosition.y - (-ContentY()), 0);

    list->Insert(15, 98); // below the view: the offset stays
    Frame();
    EXPECT_FLOAT_EQ(ContentY(), 600);
    list->RemoveAt(0); // above again: the view follows
    Frame();
    // Taking out entry 0 removes 100 above the view, so the offset drops from 600 to 500 and old
    // entry 5 is at index 5 again.
    EXPECT_FLOAT_EQ(ContentY(), 500);
    EXPECT_EQ(CellShowing(5)->Data, 5);
    EXPECT_TRUE(list->Remove(98));
    EXPECT_FALSE(list->Remove(1234));
    // The list is back to 20 entries here. Removing an unknown value reports false, but an index
    // out of range throws.
    EXPECT_THROW(list->Insert(100, 1), std::out_of_range);
    EXPECT_THROW(list->RemoveAt(-1), std::out_of_range);
}

TEST_F(ScrollListTest, AnItemThatChangesItsHeightRelaysTheListNextFrame) {
    MakeList();
    list->AddRange(std::vector<int>{0, 1, 2, 3});
    Frame();
    CellShowing(0)->SetHeight(150);
    Frame(); // the size check notices and marks the list
    // A second frame is needed because the first one only marks the list; the new height, 150 + 3
    // x 100, appears with this one.
    Frame();
    EXPECT_FLOAT_EQ(list->ContentHeight(), 450);
    EXPECT_FLOAT_EQ(CellShowing(1)->SizeTransform()->anchoredPosition.y, -150);
}

TEST_F(ScrollListTest, ClearHidesEveryItemForReuse) {
    MakeList();
    list->AddRange(std::vector<int>{0, 1, 2, 3});
    Frame();
    list->Clear();
    EXPECT_EQ(list->ItemCount(), 0);
    Frame();
    EXPECT_TRUE(Shown().empty());
    list->AddRange(std::vector<int>{7, 8});
    Frame();
    // Four entries needed three cells in the 300 high view. The two new entries take two of those,
    // and no cell is built.
    EXPECT_EQ(made, 3);
    EXPECT_EQ(reused.size(), 2u);
}

TEST_F(ScrollListTest, ARebuiltListRendersItsEntriesAfreshEvenWhenTheyHoldTheSameValues) {
    MakeList();
    list->AddRange(std::vector<int>{5, 6});
    Frame();
    renders.clear();
    // The owner rebuilds from new state (the map after a win): equal values are new entries.
    list->Clear();
    // No frame runs between Clear and AddRange, so the list cannot rely on having seen itself
    // empty to know that the entries are new.
    list->AddRange(std::vector<int>{5, 6});
    Frame();
    EXPECT_EQ(renders, (std::vector<Render>{{0, 5, true}, {1, 6, true}}));
}

TEST_F(ScrollListTest, AFingerDragScrollsTheListAndReportsItsStates) {
    MakeList();
    for (int i = 0; i < 20; ++i) {
        list->Add(i);
    }
    Frame();
    EXPECT_TRUE(states.empty()); // IDLE until the first scroll
    // Drag 300 pixels up over three frames, inside the viewport.
    engine::Input::FeedTouch({0, {540, 850}, engine::TouchPhase::Began});
    Frame();
    for (float y : {950.0f, 1050.0f, 1150.0f}) {
        engine::Input::FeedTouch({0, {540, y}, engine::TouchPhase::Moved});
        Frame();
    }
    EXPECT_EQ(states, std::vector<ScrollState>{ScrollState::SCROLLING});
    engine::Input::FeedTouch({0, {540, 1150}, engine::TouchPhase::Ended});
    Frame();
    // Waits for the glide to stop; the bound of 600 frames keeps the test from hanging if it never
    // does.
    for (int i = 0; i < 600 && scroll->velocity.y != 0; ++i) {
        Frame();
    }
    // Frame updates the list before it steps the engine, so what the last step changed reaches the
    // list in this extra frame.
    Frame();
    EXPECT_EQ(states, (std::vector<ScrollState>{ScrollState::SCROLLING, ScrollState::END}));
    EXPECT_GT(ContentY(), 300); // carried on after the finger lifted
    const int first = list->LastStartIndex();
    // The first entry whose end reaches the offset: at 350 that is ceil(3.5) - 1 = 3, and at
    // exactly 1000 it is 9.
    EXPECT_EQ(first, static_cast<int>(std::ceil(ContentY() / 100)) - 1);
    EXPECT_TRUE(list->CheckItemShowing(first));
    EXPECT_FALSE(list->CheckItemShowing(0));
}

TEST_F(ScrollListTest, AHorizontalListRunsAlongX) {
    HorizontalLayoutSettings settings{10, 10, 0};
    scroll->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta = {300, 100};
    // A local list driven through its own Update. Frame cannot be used, since it works on the
    // fixture's list, which is null in this test.
    HorizontalScrollList<int> row(
        scroll, cellTemplate, [this] { return NewCell(); }, &settings);
    for (int i = 0; i < 5; ++i) {
        row.Add(i);
    }
    row.Update();
    EXPECT_FLOAT_EQ(row.ContentWidth(), 5 * 400 + 20);
    EXPECT_FLOAT_EQ(row.ContentHeight(), 100);
    row.ScrollToItem(2);
    // Entry 2 starts after the leading padding and two cells, 10 + 2 x 400 = 810. Content moves
    // left, hence the minus sign.
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.x, -810);
    row.Update();
    EXPECT_EQ(row.LastStartIndex(), 1); // entry 1 ends exactly at the offset
    EXPECT_TRUE(row.CheckItemShowing(2));
}

} // namespace
} // namespace game::ui::test
