/*
 * Shows the recorded levels as a scrolling list and replays the one whose button is clicked.
 * `OnLoad` hooks up the close button, gives the list a render callback and then hands it the
 * levels; the callback fills each `ReplayItem`, whose click starts the replay and closes the
 * window. The scroll list is built by the first call that needs it and released in `OnDestroy`.
 * The layout kinds must be registered before a layout naming them is loaded.
 */
#include "analytics/game/UIGameReplayLogic.h"

#include "engine/core/Console.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/WindowUIManager.h"

namespace game {

// ---- ReplayItem ---------------------------------------------------------------------------------

void ReplayItem::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        // The listener holds a handle instead of `this`, so a click arriving after the row is
        // destroyed does nothing.
        engine::Handle<ReplayItem> self(this);
        button->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->OnPlay();
            }
        });
    }
}

// Level 12 in a group named "B" with `isRemove` false reads "12   B   False".
std::string ReplayItem::RowText(const GameReplayManager::LevelData& level) {
    return std::to_string(level.levelID) + "   " + std::string(GameReplayManager::GroupName(level.levelType)) + "   " +
           (level.isRemove ? "True" : "False");
}

void ReplayItem::SetData(const GameReplayManager::LevelData& level) {
    // The row keeps its own copy, which `OnPlay` uses, and keeps it even when no label is bound.
    data = level;
    if (engine::Text* text = label.Get()) {
        text->text = RowText(level);
    }
}

void ReplayItem::OnPlay() {
    // Closed in the same step; a level the catalogue lacks starts nothing and says why.
    if (!GameReplayManager::PlayGameReplay(data)) {
        engine::Console::LogError("[GameReplayManager] " + GameReplayManager::LastError());
    }
    // Reached on failure too, so the console line is the only sign that a level could not be
    // replayed.
    ui::WindowUIManager::Instance().CloseWindow(UIGameReplayLogic::WindowName);
}

// ---- ReplayListView -----------------------------------------------------------------------------

ReplayListView::List& ReplayListView::list() {
    // Built on demand, so `itemPrefab` must be set before the first call. The row factory keeps
    // its own copy of the key, and a later change of the field has no effect on the rows.
    if (!_listView) {
        auto* scroll = gameObject()->GetComponent<engine::ScrollRect>();
        // One row made from the template gives the rows' size; it stays hidden.
        engine::SceneObject* measure = ui::ResourceLoad::Instance().Instantiate(itemPrefab, gameObject());
        m_template = measure;
        const std::string key = itemPrefab;
        const ui::VerticalLayoutSettings layout{60, 0, 0};
        _listView = std::make_unique<List>(
            scroll, measure, [key] { return ui::ResourceLoad::Instance().Instantiate(key); }, &layout);
    }
    return *_listView;
}

void ReplayListView::SetPreparedListener(std::function<void()> listener) {
    list().OnRecyclerViewPrepared = std::move(listener);
}

void ReplayListView::AddRenderCallback(Render callback) {
    // Adds a listener, so a second call makes both run for a row. The cast passes null when the
    // row's item is not a `ReplayItem`, and the callback has to allow for that.
    list().RecyclerRenderCallback.AddListener(
        [callback = std::move(callback)](List::Item* item, const GameReplayManager::LevelData& level,
                                         bool /*isFresh*/) { callback(dynamic_cast<ReplayItem*>(item), level); });
}

void ReplayListView::SetData(const std::vector<GameReplayManager::LevelData>& levels) {
    List& rows = list();
    rows.Clear();
    rows.AddRange(levels);
}

float ReplayListView::ContentHeight() { return list().ContentHeight(); }

void ReplayListView::Update() {
    // Tests the pointer instead of calling `list()`, so a frame update never builds the list by
    // itself.
    if (_listView) {
        _listView->Update();
    }
}

void ReplayListView::OnDestroy() { _listView.reset(); }

// ---- UIGameReplayLogic --------------------------------------------------------------------------

void UIGameReplayLogic::OnLoad(LogicData& /*data*/) {
    // Hooked up before the list is checked, so the window can be closed even if its layout binds
    // no list.
    if (closeButton) {
        closeButton->onClick.AddListener(
            [] { ui::WindowUIManager::Instance().CloseWindow(UIGameReplayLogic::WindowName); });
    }
    ReplayListView* view = listView.Get();
    if (view == nullptr) {
        return;
    }
    view->SetPreparedListener([] {});
    // Added before `SetData`, so the callback is already in place when the levels arrive.
    view->AddRenderCallback([](ReplayItem* item, const GameReplayManager::LevelData& level) {
        if (item != nullptr) {
            item->SetData(level);
        }
    });
    view->SetData(GameReplayManager::levelDatas);
}

void UIGameReplayLogic::RegisterLayoutKinds() {
    engine::ComponentRegistry::Register<UIGameReplayLogic>(
        "game::UIGameReplayLogic", [](UIGameReplayLogic& logic, engine::LayoutFields& f) {
            ui::LayoutNodes::Bind(logic, f,
                                  {
                                      {"listView", &UIGameReplayLogic::listView},
                                      {"closeButton", &UIGameReplayLogic::closeButton},
                                  });
        });
    engine::ComponentRegistry::Register<ReplayListView>("game::ReplayListView",
                                                        [](ReplayListView& view, engine::LayoutFields& f) {
                                                            // The current value is the fallback, so a layout
                                                            // without `itemPrefab` leaves the field unchanged.
                                                            view.itemPrefab = f.String("itemPrefab", view.itemPrefab);
                                                        });
    engine::ComponentRegistry::Register<ReplayItem>("game::ReplayItem", [](ReplayItem& item, engine::LayoutFields& f) {
        ui::LayoutNodes::Bind(item, f, {{"label", &ReplayItem::label}});
    });
}

} // namespace game
