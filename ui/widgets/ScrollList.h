#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/settings/SceneObjectTemplate.h"
#include "ui/windows/ResourceLoad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game::ui {

/// The scroll state of a list: IDLE until the first scroll event, then SCROLLING or END.
enum class ScrollState { IDLE = 0, SCROLLING = 1, END = 2 };

/// The behaviour on every item object of a list; the owner's item classes derive from it.
template <typename T>
class ScrollListItem : public engine::Behaviour {
public:
    int Index = -1;
    T Data{};
    /// The entry last shown (its list's serial): a rebuilt list's entries are new ones, whatever they hold.
    std::uint64_t Entry = 0;

    engine::RectTransform* SizeTransform() const {
        return gameObject()->template GetComponent<engine::RectTransform>();
    }
    float Width() const { return SizeTransform() != nullptr ? SizeTransform()->sizeDelta.x : 0.0f; }
    float Height() const { return SizeTransform() != nullptr ? SizeTransform()->sizeDelta.y : 0.0f; }
    /// Sets the size along that axis (anchors kept), only when it differs.
    void SetWidth(float value) {
        if (engine::RectTransform* rect = SizeTransform(); rect != nullptr && rect->sizeDelta.x != value) {
            rect->sizeDelta.x = value;
        }
    }
    void SetHeight(float value) {
        if (engine::RectTransform* rect = SizeTransform(); rect != nullptr && rect->sizeDelta.y != value) {
            rect->sizeDelta.y = value;
        }
    }
};

/// One light model per entry: the size the layout gives it.
template <typename T>
struct ScrollListItemModel {
    T data{};
    float width = 0;
    float height = 0;
    std::uint64_t entry = 0; ///< unique within its list
};

struct VerticalLayoutSettings {
    float paddingTop = 0;
    float paddingBottom = 0;
    float gap = 0;
};
struct HorizontalLayoutSettings {
    float paddingLeft = 0;
    float paddingRight = 0;
    float gap = 0;
};

/// A list over a scroll view that keeps one model per entry but item objects only for the entries
/// in view, hiding and reusing the others (up to 10 kept hidden after a refresh). It is a plain
/// object: the owning component builds it and calls Update once a frame; edits and scroll events
/// only mark work for the next Update. Positions along the list are the content's and items' local
/// positions, kept as their anchored positions: the list anchors the content and the items by
/// their top-left corner. Main thread only.
///
/// An owner (a component of the screen) typically:
///   m_list = std::make_unique<VerticalScrollList<Entry>>(scrollRect, cellTemplate, makeCell, &settings);
///   m_list->RecyclerRenderCallback.AddListener([](auto* item, const Entry& e, bool isFresh) { ... });
///   m_list->AddRange(entries);            // laid out at the next Update
///   void Update() override { m_list->Update(); }
/// and lets the list go (or calls Destroy) before the scroll view goes.
template <typename T>
class BaseScrollList {
public:
    /// How a refresh keeps the view when the content size changed: only END moves the content.
    enum class Alignment { NONE = 0, START = 1, END = 2 };
    struct UpdateData {
        bool isResizeContent = false;
        bool isRefresh = false;
        Alignment alignment = Alignment::NONE;
        engine::Rect tempLastContentRect{};
        void Reset() noexcept {
            isResizeContent = false;
            isRefresh = false;
            alignment = Alignment::NONE;
        }
    };
    using Item = ScrollListItem<T>;
    using Model = ScrollListItemModel<T>;
    /// (item, data, isFresh): isFresh false when a hidden item shows again the very entry it last showed.
    using OnItemRender = std::function<void(Item* item, const T& data, bool isFresh)>;
    using ItemBeforeReuseDelegate = std::function<void(Item* item)>;
    using OnScrollStateChanged = std::function<void(ScrollState state)>;
    /// Shown items by model (keys compared by identity), in the order they were shown.
    using ShownItems = std::vector<std::pair<Model*, engine::Handle<Item>>>;

    int recycleCountLimit = 10;
    engine::EngineEvent<ScrollState> OnStateChange;
    engine::EngineEvent<Item*, const T&, bool> RecyclerRenderCallback;
    engine::EngineEvent<Item*> onItemBeforeReuse;
    /// Called once, at the end of the first Update that finds a viewport with a size.
    std::function<void()> OnRecyclerViewPrepared;

    virtual ~BaseScrollList() { Destroy(); }
    BaseScrollList(const BaseScrollList&) = delete;
    BaseScrollList& operator=(const BaseScrollList&) = delete;

    engine::ScrollRect* RecyclerRect() const { return m_RecyclerRect.Get(); }
    int ItemCount() const noexcept { return static_cast<int>(_itemModels.size()); }
    float ContentWidth() const { return Content() != nullptr ? Content()->sizeDelta.x : 0.0f; }
    float ContentHeight() const { return Content() != nullptr ? Content()->sizeDelta.y : 0.0f; }
    bool CheckItemShowing(int index) const {
        return std::any_of(_showingItems.begin(), _showingItems.end(),
                           [&](const auto& shown) { return shown.second.IsAlive() && shown.second->Index == index; });
    }
    std::vector<T> GetDatasCopy() const {
        std::vector<T> copy;
        copy.reserve(_itemModels.size());
        for (const auto& model : _itemModels) {
            copy.push_back(model->data);
        }
        return copy;
    }
    /// How far the content can still scroll toward its end on each axis.
    engine::Vector2 GetDistanceToEnd() const {
        const engine::Vector2 at = ContentLocal();
        return {std::max(0.0f, ContentWidth() - ViewportSize.x + std::min(at.x, 0.0f)),
                std::max(0.0f, ContentHeight() - ViewportSize.y - std::max(at.y, 0.0f))};
    }
    ScrollState State() const noexcept { return _State; }
    bool prepared() const noexcept { return m_prepared; }
    int LastStartIndex() const noexcept { return m_LastStartIndex; }
    engine::Vector2 viewportSize() const noexcept { return ViewportSize; }

    /// The list's per-frame step.
    void Update() {
        UpdateData copy = _updateData;
        _updateData.Reset();
        if (_State == ScrollState::SCROLLING) {
            engine::ScrollRect* scroll = m_RecyclerRect.Get();
            const engine::Vector2 v = scroll != nullptr ? scroll->velocity : engine::Vector2{};
            if (Approximately(std::sqrt(v.x * v.x + v.y * v.y), 0)) {
                SetState(ScrollState::END);
            }
        }
        if (UpdateViewportSize()) {
            // A taller or wider view shows rows that were not laid out yet.
            copy.isResizeContent = true;
            copy.isRefresh = true;
        }
        if (ViewportSize.x == 0 && ViewportSize.y == 0) {
            MarkDirty(true, Alignment::NONE); // retried next frame; a pending alignment is dropped
            return;
        }
        if (copy.isResizeContent) {
            copy.tempLastContentRect = ContentRect();
            ResizeContent(copy);
        }
        if (copy.isRefresh) {
            int start = 0;
            Refresh(copy, start);
            m_LastStartIndex = start;
        }
        CheckItemsSize();
    }

    void Add(const T& data) {
        _itemModels.push_back(NewModel(data));
        MarkDirty(true, Alignment::NONE);
    }
    template <typename Range>
    void AddRange(const Range& items) {
        for (const auto& data : items) {
            Add(data);
        }
    }
    /// Throws std::out_of_range for an index outside 0..ItemCount.
    void Insert(int index, const T& data) {
        if (index < 0 || index > ItemCount()) {
            throw std::out_of_range("index");
        }
        _itemModels.insert(_itemModels.begin() + index, NewModel(data));
        MarkDirty(true, m_LastStartIndex >= index ? Alignment::END : Alignment::NONE);
    }
    /// Throws std::out_of_range for an index outside 0..ItemCount-1.
    void RemoveAt(int index) {
        if (index < 0 || index >= ItemCount()) {
            throw std::out_of_range("index");
        }
        _itemModels.erase(_itemModels.begin() + index);
        MarkDirty(true, m_LastStartIndex >= index ? Alignment::END : Alignment::NONE);
    }
    bool Remove(const T& data) {
        for (int i = 0; i < ItemCount(); ++i) {
            if (_itemModels[static_cast<std::size_t>(i)]->data == data) {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }
    /// Every item object goes to the reuse list (without its limit); the scroll offset stays.
    void Clear() {
        _updateData = UpdateData{};
        _recycledItems.clear();
        _showingItems.clear();
        _itemModels.clear();
        if (engine::RectTransform* content = Content()) {
            const auto& children = content->gameObject()->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                if (Item* item = (*it)->template GetComponent<Item>()) {
                    (*it)->SetActive(false);
                    _recycledItems.emplace_back(item);
                }
            }
        }
        MarkDirty(true, Alignment::NONE);
    }

    /// Moves the content to `position` held within (0, content size - viewport size); the scroll
    /// view's velocity is left alone.
    virtual void ScrollToPosition(engine::Vector2 position) {
        const float maxX = ContentWidth() - ViewportSize.x;
        const float maxY = ContentHeight() - ViewportSize.y;
        float x = position.x > maxX ? maxX : position.x;
        float y = position.y > maxY ? maxY : position.y;
        x = std::max(0.0f, x);
        y = std::max(0.0f, y);
        SetContentLocal({-x, y});
        MarkDirty(false, Alignment::NONE);
    }
    virtual void ScrollToPosition(float position) = 0;
    virtual void ScrollToItem(int index) = 0;

    /// Ends the link to the scroll view.
    void Destroy() {
        if (engine::ScrollRect* scroll = m_RecyclerRect.Get(); scroll != nullptr && m_listener != 0) {
            scroll->onValueChanged.RemoveListener(m_listener);
        }
        m_listener = 0;
    }

    /// Marks work for the next Update: a refresh, a resize when asked (never unasked), and the
    /// alignment unless NONE.
    void MarkDirty(bool isResizeContent, Alignment keepPaddingType) {
        _updateData.isRefresh = true;
        if (isResizeContent) {
            _updateData.isResizeContent = true;
        }
        if (keepPaddingType != Alignment::NONE) {
            _updateData.alignment = keepPaddingType;
        }
    }
    /// The scroll view's value-changed listener.
    void OnScrollChanged(engine::Vector2 v) {
        const float dx = v.x - lastScrollValue.x;
        const float dy = v.y - lastScrollValue.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float now = engine::Time::unscaledTime();
        const float elapsed = now - actionTime;
        actionTime = now;
        lastScrollValue = v;
        if (distance / elapsed > 0.0001f) { // not a number counts as slow
            SetState(ScrollState::SCROLLING);
        } else {
            SetState(ScrollState::END);
        }
        MarkDirty(false, Alignment::NONE);
    }

protected:
    /// `makeCell` instantiates the item template (the engine copies no object trees): the list
    /// reads the template's size and hides it.
    BaseScrollList(engine::ScrollRect* scrollView, engine::SceneObject* cellTemplate, SceneObjectTemplate makeCell)
        : m_makeCell(std::move(makeCell)) {
        if (!m_makeCell) {
            throw std::invalid_argument("makeCell");
        }
        InitScrollView(scrollView);
        InitItem(cellTemplate);
    }

    virtual void ResizeContent(const UpdateData& data) = 0;
    virtual void Refresh(const UpdateData& data, int& start) = 0;
    virtual void AdjustmentItemSize(Item* item) = 0;
    virtual void OnStateChanged(ScrollState state) { OnStateChange.Invoke(state); }

    static bool Approximately(float a, float b) noexcept {
        return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1.17549435e-38f * 8);
    }
    engine::RectTransform* Content() const { return m_RecyclerContent.Get(); }
    engine::Vector2 ContentLocal() const {
        return Content() != nullptr ? Content()->anchoredPosition : engine::Vector2{};
    }
    void SetContentLocal(engine::Vector2 at) {
        if (engine::RectTransform* content = Content()) {
            content->anchoredPosition = at;
        }
    }
    engine::Rect ContentRect() const {
        engine::RectTransform* content = Content();
        return content != nullptr
                   ? engine::Rect{content->anchoredPosition.x, content->anchoredPosition.y - content->sizeDelta.y,
                                  content->sizeDelta.x, content->sizeDelta.y}
                   : engine::Rect{};
    }
    void SetContentSize(float width, float height) {
        if (engine::RectTransform* content = Content()) {
            content->sizeDelta = {width, height};
        }
    }
    Model& ModelAt(int index) { return *_itemModels[static_cast<std::size_t>(index)]; }

    /// The item for the entry at `dataIdx`: the one already showing it, a hidden one that last
    /// showed it (isFresh false), the first hidden one (after onItemBeforeReuse), or a new one.
    Item* CreateItem(Model& model, int dataIdx, ShownItems& lastShowing) {
        auto it = std::find_if(lastShowing.begin(), lastShowing.end(),
                               [&](const auto& shown) { return shown.first == &model; });
        if (it != lastShowing.end() && it->second.IsAlive() && it->second->Index == dataIdx) {
            Item* same = it->second.Get();
            lastShowing.erase(it);
            return same;
        }
        Item* item = nullptr;
        std::erase_if(_recycledItems, [](const engine::Handle<Item>& h) { return !h.IsAlive(); });
        if (_recycledItems.empty()) {
            engine::SceneObject* made = m_makeCell();
            if (made == nullptr) {
                return nullptr;
            }
            if (Content() != nullptr) {
                made->SetParent(Content()->gameObject());
            }
            if (!made->activeInHierarchy()) {
                made->SetActive(true);
            }
            item = made->template GetComponent<Item>();
            if (item == nullptr) {
                return nullptr;
            }
            if (engine::RectTransform* rect = item->SizeTransform()) {
                rect->anchorMin = {0, 1};
                rect->anchorMax = {0, 1};
                rect->pivot = {0, 1};
            }
        } else {
            for (auto it = _recycledItems.rbegin(); it != _recycledItems.rend(); ++it) {
                Item* hidden = it->Get();
                if (hidden->Index == dataIdx && hidden->Entry == model.entry) {
                    _recycledItems.erase(std::next(it).base());
                    hidden->gameObject()->SetActive(true);
                    RecyclerRenderCallback.Invoke(hidden, hidden->Data, false);
                    return hidden;
                }
            }
            item = _recycledItems.front().Get();
            _recycledItems.erase(_recycledItems.begin());
            onItemBeforeReuse.Invoke(item);
        }
        item->gameObject()->SetName("item_" + std::to_string(dataIdx));
        item->Index = dataIdx;
        item->Data = model.data;
        item->Entry = model.entry;
        item->SetWidth(model.width);
        item->SetHeight(model.height);
        if (!item->gameObject()->activeInHierarchy()) {
            item->gameObject()->SetActive(true);
        }
        RecyclerRenderCallback.Invoke(item, item->Data, true);
        return item;
    }

    /// Hides what is no longer shown (up to the limit) and releases the rest.
    void RecycleUselessItems(ShownItems& lastShowing) {
        for (auto& [model, handle] : lastShowing) {
            Item* item = handle.Get();
            if (item == nullptr || !handle.IsAlive()) {
                continue;
            }
            if (static_cast<int>(_recycledItems.size()) < recycleCountLimit) {
                item->gameObject()->SetActive(false);
                _recycledItems.emplace_back(item);
            } else {
                ResourceLoad::RemoveSceneObject(item->gameObject());
            }
        }
    }

    /// Draws the shown items in their entries' order, as a freshly made list does: reused items
    /// keep the sibling place of what they showed before, and an item that reaches over its
    /// neighbour would otherwise be drawn under it.
    void KeepShownInEntryOrder() {
        int last = -1;
        bool ordered = true;
        for (auto& [model, handle] : _showingItems) {
            if (Item* item = handle.Get()) {
                const int at = item->gameObject()->GetSiblingIndex();
                ordered = ordered && at > last;
                last = at;
            }
        }
        if (ordered) {
            return;
        }
        for (auto& [model, handle] : _showingItems) {
            if (Item* item = handle.Get()) {
                item->gameObject()->SetAsLastSibling();
            }
        }
    }

    /// Copies changed item sizes back to their models and relays out next frame.
    void CheckItemsSize() {
        for (auto& [model, handle] : _showingItems) {
            if (Item* item = handle.Get()) {
                AdjustmentItemSize(item);
            }
        }
        if (!m_prepared) {
            m_prepared = true;
            if (OnRecyclerViewPrepared) {
                OnRecyclerViewPrepared();
            }
        }
    }

    Model* ModelOf(Item* item) {
        for (auto& [model, handle] : _showingItems) {
            if (handle.Get() == item) {
                return model;
            }
        }
        return nullptr;
    }

    UpdateData _updateData;
    ScrollState _State = ScrollState::IDLE;
    float actionTime = 0;
    engine::Vector2 lastScrollValue{};
    engine::Vector2 RecyclerCellDefaultSize{};
    engine::Vector2 ViewportSize{};
    /// Models are held by pointer, so the shown-items table keys them by identity.
    std::vector<std::unique_ptr<Model>> _itemModels;
    float contentRenderStartPos = 0;
    ShownItems _showingItems;
    std::vector<engine::Handle<Item>> _recycledItems;

private:
    void SetState(ScrollState state) {
        if (_State != state) {
            _State = state;
            OnStateChanged(state);
        }
    }
    void InitScrollView(engine::ScrollRect* scrollView) {
        m_RecyclerRect = engine::Handle<engine::ScrollRect>(scrollView);
        m_RecyclerContent = scrollView != nullptr ? scrollView->content : engine::Handle<engine::RectTransform>();
        if (engine::RectTransform* content = Content()) {
            // Positions along the list are measured from the viewport's top-left corner.
            content->anchorMin = {0, 1};
            content->anchorMax = {0, 1};
            content->pivot = {0, 1};
            content->anchoredPosition = {0, 0};
        }
    }
    void InitItem(engine::SceneObject* cellTemplate) {
        m_RecyclerCellTemplate = engine::Handle<engine::SceneObject>(cellTemplate);
        if (cellTemplate != nullptr) {
            if (auto* rect = cellTemplate->GetComponent<engine::RectTransform>()) {
                RecyclerCellDefaultSize = rect->sizeDelta;
            }
            cellTemplate->SetActive(false);
        }
        if (engine::ScrollRect* scroll = m_RecyclerRect.Get()) {
            m_listener = scroll->onValueChanged.AddListener([this](engine::Vector2 v) { OnScrollChanged(v); });
        }
    }
    /// True when the view changed from one size to another.
    bool UpdateViewportSize() {
        if (engine::ScrollRect* scroll = m_RecyclerRect.Get()) {
            const engine::Vector2 size = scroll->ViewportSize();
            if (size.x != ViewportSize.x || size.y != ViewportSize.y) {
                const bool hadSize = ViewportSize.x != 0 || ViewportSize.y != 0;
                ViewportSize = size;
                return hadSize;
            }
        }
        return false;
    }
    std::unique_ptr<Model> NewModel(const T& data) {
        auto model = std::make_unique<Model>();
        model->data = data;
        model->entry = ++m_lastEntry;
        model->width = RecyclerCellDefaultSize.x;
        model->height = RecyclerCellDefaultSize.y;
        return model;
    }

    SceneObjectTemplate m_makeCell;
    std::uint64_t m_lastEntry = 0;
    engine::Handle<engine::ScrollRect> m_RecyclerRect;
    engine::Handle<engine::RectTransform> m_RecyclerContent;
    engine::Handle<engine::SceneObject> m_RecyclerCellTemplate;
    int m_listener = 0;
    int m_LastStartIndex = 0;
    bool m_prepared = false;
};

/// Entries top to bottom.
template <typename T>
class VerticalScrollList : public BaseScrollList<T> {
public:
    using Base = BaseScrollList<T>;
    using Base::ScrollToPosition;
    using typename Base::Item;
    using typename Base::UpdateData;

    VerticalLayoutSettings layout;

    VerticalScrollList(engine::ScrollRect* scrollView, engine::SceneObject* cellTemplate, SceneObjectTemplate makeCell,
                       const VerticalLayoutSettings* settings = nullptr)
        : Base(scrollView, cellTemplate, std::move(makeCell)),
          layout(settings != nullptr ? *settings : VerticalLayoutSettings{}) {}

    void ScrollToPosition(float position) override { Base::ScrollToPosition(engine::Vector2{0, position}); }
    void ScrollToItem(int index) override { ScrollToPosition(PositionOf(index)); }
    /// The position ScrollToItem would go to, less `offset`, without scrolling.
    float MyScrollToItem(int index, float offset) { return PositionOf(index) - offset; }

protected:
    void ResizeContent(const UpdateData& /*data*/) override {
        float total = 0;
        for (const auto& model : this->_itemModels) {
            total += model->height + layout.gap;
        }
        total = total - layout.gap + layout.paddingTop + layout.paddingBottom;
        this->SetContentSize(this->ViewportSize.x, total);
    }
    void Refresh(const UpdateData& data, int& start) override {
        if (data.alignment == Base::Alignment::END) {
            engine::Vector2 at = this->ContentLocal();
            at.y = this->ContentHeight() - data.tempLastContentRect.height + this->contentRenderStartPos;
            this->SetContentLocal(at);
        }
        this->contentRenderStartPos = this->ContentLocal().y;
        if (this->contentRenderStartPos < 0) {
            this->contentRenderStartPos = 0;
        } else if (this->contentRenderStartPos > this->ContentHeight() - this->ViewportSize.y) {
            this->contentRenderStartPos = this->ContentHeight() - this->ViewportSize.y;
        }
        float cursor = layout.paddingTop;
        const int count = this->ItemCount();
        int index = 0;
        for (; index < count; ++index) {
            const float height = this->ModelAt(index).height;
            if (this->contentRenderStartPos <= cursor + height) {
                break;
            }
            cursor += height + layout.gap;
        }
        start = index;
        typename Base::ShownItems lastShowing = std::move(this->_showingItems);
        this->_showingItems.clear();
        for (; index < count; ++index) {
            auto& model = this->ModelAt(index);
            Item* item = this->CreateItem(model, index, lastShowing);
            if (item == nullptr) {
                break;
            }
            this->_showingItems.emplace_back(&model, engine::Handle<Item>(item));
            if (engine::RectTransform* rect = item->SizeTransform()) {
                rect->anchoredPosition = {0, -cursor};
            }
            cursor += item->Height() + layout.gap;
            if (cursor - this->contentRenderStartPos >= this->ViewportSize.y) {
                break;
            }
        }
        this->RecycleUselessItems(lastShowing);
        this->KeepShownInEntryOrder();
    }
    void AdjustmentItemSize(Item* item) override {
        if (auto* model = this->ModelOf(item); model != nullptr && item->Height() != model->height) {
            model->height = item->Height();
            this->MarkDirty(true, Base::Alignment::NONE);
        }
    }

private:
    float PositionOf(int index) {
        const int count = this->ItemCount();
        index = index < 0 ? 0 : (index >= count ? count - 1 : index);
        float position = layout.paddingTop;
        for (int i = 0; i < index; ++i) {
            position += this->ModelAt(i).height + layout.gap;
        }
        return position;
    }
};

/// Entries left to right.
template <typename T>
class HorizontalScrollList : public BaseScrollList<T> {
public:
    using Base = BaseScrollList<T>;
    using Base::ScrollToPosition;
    using typename Base::Item;
    using typename Base::UpdateData;

    HorizontalLayoutSettings layout;

    HorizontalScrollList(engine::ScrollRect* scrollView, engine::SceneObject* cellTemplate,
                         SceneObjectTemplate makeCell, const HorizontalLayoutSettings* settings = nullptr)
        : Base(scrollView, cellTemplate, std::move(makeCell)),
          layout(settings != nullptr ? *settings : HorizontalLayoutSettings{}) {}

    void ScrollToPosition(float position) override { Base::ScrollToPosition(engine::Vector2{position, 0}); }
    void ScrollToItem(int index) override {
        const int count = this->ItemCount();
        index = index < 0 ? 0 : (index >= count ? count - 1 : index);
        float position = layout.paddingLeft;
        for (int i = 0; i < index; ++i) {
            position += this->ModelAt(i).width + layout.gap;
        }
        ScrollToPosition(position);
    }

protected:
    void ResizeContent(const UpdateData& /*data*/) override {
        float total = 0;
        for (const auto& model : this->_itemModels) {
            total += model->width + layout.gap;
        }
        total = total - layout.gap + layout.paddingLeft + layout.paddingRight;
        this->SetContentSize(total, this->ViewportSize.y);
    }
    void Refresh(const UpdateData& data, int& start) override {
        if (data.alignment == Base::Alignment::END) {
            engine::Vector2 at = this->ContentLocal();
            at.x = -(this->ContentWidth() - data.tempLastContentRect.width + this->contentRenderStartPos);
            this->SetContentLocal(at);
        }
        this->contentRenderStartPos = -this->ContentLocal().x;
        if (this->contentRenderStartPos < 0) {
            this->contentRenderStartPos = 0;
        } else if (this->contentRenderStartPos > this->ContentWidth() - this->ViewportSize.x) {
            this->contentRenderStartPos = this->ContentWidth() - this->ViewportSize.x;
        }
        float cursor = layout.paddingLeft;
        const int count = this->ItemCount();
        int index = 0;
        for (; index < count; ++index) {
            const float width = this->ModelAt(index).width;
            if (this->contentRenderStartPos <= cursor + width) {
                break;
            }
            cursor += width + layout.gap;
        }
        start = index;
        typename Base::ShownItems lastShowing = std::move(this->_showingItems);
        this->_showingItems.clear();
        for (; index < count; ++index) {
            auto& model = this->ModelAt(index);
            Item* item = this->CreateItem(model, index, lastShowing);
            if (item == nullptr) {
                break;
            }
            this->_showingItems.emplace_back(&model, engine::Handle<Item>(item));
            if (engine::RectTransform* rect = item->SizeTransform()) {
                rect->anchoredPosition = {cursor, 0};
            }
            cursor += item->Width() + layout.gap;
            if (cursor - this->contentRenderStartPos >= this->ViewportSize.x) {
                break;
            }
        }
        this->RecycleUselessItems(lastShowing);
        this->KeepShownInEntryOrder();
    }
    void AdjustmentItemSize(Item* item) override {
        if (auto* model = this->ModelOf(item); model != nullptr && item->Width() != model->width) {
            model->width = item->Width();
            this->MarkDirty(true, Base::Alignment::NONE);
        }
    }
};

} // namespace game::ui
