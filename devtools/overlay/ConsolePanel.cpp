/*
 * Draws the log console and keeps its rows in step with the log cache. A change in the cache only
 * raises a counter; the next draw sees it, or a changed switch or filter, and runs the query
 * again. Input and painting share one pass, so the controls come before the query and the query
 * before the rows. The level mask is shared by every console, while the filter, the rows and the
 * selected line belong to one panel.
 */
#include "devtools/overlay/ConsolePanel.h"

#include "devtools/overlay/DebugInjector.h"
#include "engine/core/Clipboard.h"
#include "engine/ui/Gui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace devtools {

using runtime::devtools::LogCache;
using runtime::devtools::LogEntry;
using runtime::devtools::LogLevel;
using runtime::devtools::LogLevelExtension;

BUBBLE_DEBUG_INJECTOR(ConsolePanel);

namespace {
constexpr const char* kNewline = "\n";

// The clamp keeps the result in 0 to 255, so it fits two hex digits: 0.5 gives 127.5 and becomes
// 128, and 1.7 becomes 255.
int ToByte(float channel) {
    // Clamped, scaled and rounded with halves to even.
    return static_cast<int>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

engine::GuiStyle Style(float fontSize, float width, float height, bool centred) {
    engine::GuiStyle style;
    style.fontSize = fontSize;
    style.fixedWidth = width;
    style.fixedHeight = height;
    style.centred = centred;
    return style;
}

engine::Color ToColor(runtime::devtools::LevelColor c) { return {c.r, c.g, c.b, c.a}; }
} // namespace

ConsolePanel::ConsolePanel() { _listViewState.Init(0, 16); }

// The handler captures this, so it must not outlive the panel. An id of 0 means no subscription,
// which is what OnDestroy leaves behind.
ConsolePanel::~ConsolePanel() {
    if (m_subscription != 0) {
        LogCache::DataChanged().Remove(m_subscription);
    }
}

void ConsolePanel::OnInitialized() {
    LogCache::Initialized();
    // A second call replaces the old subscription; otherwise one change would be counted twice.
    if (m_subscription != 0) {
        LogCache::DataChanged().Remove(m_subscription);
    }
    // The handler touches nothing but an atomic counter; the list itself is rebuilt in OnDraw.
    m_subscription = LogCache::DataChanged().Add([this] { OnDataChanged(); });
}

void ConsolePanel::OnDestroy() {
    _listEntries.clear();
    if (m_subscription != 0) {
        LogCache::DataChanged().Remove(m_subscription);
        m_subscription = 0;
    }
    _selectedEntry.reset();
}

void ConsolePanel::GetLogEntries() {
    // Reset before the query, not after: a change that arrives while the query runs raises the
    // counter again, and the next draw picks it up. Several changes between two draws cost one
    // query.
    _modifyCount.store(0);
    LogCache::GetLogEntries(_listEntries, _logLevel, _isRegex, SearchFilter);
}

void ConsolePanel::Clear() {
    _listEntries.clear();
    LogCache::Clear();
    // The selected line is a copy, so emptying the list does not remove it from the detail box.
    _selectedEntry.reset();
}

void ConsolePanel::CopyToClipboard(const std::string& text) { engine::Clipboard::SetText(text); }

std::string ConsolePanel::LevelCaption(LogLevel level, bool on, int count) {
    return std::string(on ? "✔" : "  ") + std::string(LogLevelExtension::Name(level)) + "[" + std::to_string(count) +
           "]";
}

std::string ConsolePanel::DetailCaption(const LogEntry& entry) {
    const auto c = LogLevelExtension::Color(entry.level);
    char code[16];
    // Opaque red (1, 0, 0, 1) gives "ff0000ff": eight digits and the terminator, well within the
    // 16 bytes.
    std::snprintf(code, sizeof code, "%02x%02x%02x%02x", ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    return std::string("<color=#") + code + "><b>" + entry.message + "</b></color>" + kNewline + kNewline +
           entry.stacktrace.value_or("");
}

std::string ConsolePanel::DetailCopy(const LogEntry& entry) {
    // Without a stack trace the text still ends in the two line breaks.
    return entry.message + kNewline + kNewline + entry.stacktrace.value_or("");
}

std::string ConsolePanel::RowText(const LogEntry& entry) {
    return "[" + entry.datetime + "]" + std::string(LogLevelExtension::Mark(entry.level)) + " " + entry.tag + ":" +
           entry.message;
}

void ConsolePanel::OnDraw() {
    using engine::Gui;
    static const engine::GuiStyle levelStyle = Style(12, 74, 20, true);
    static const engine::GuiStyle checkBoxStyle = [] {
        engine::GuiStyle style = Style(14, 80, 24, false);
        style.textAlign = engine::Vector2{0, 0.5f}; // middle left
        return style;
    }();
    // One style serves all rows; its text colour is overwritten before each label is drawn.
    static engine::ProcessState<engine::GuiStyle> listItem{"devtools::ConsolePanel::listItem", Style(14, 0, 0, false)};
    // Starts as a copy of checkBoxStyle, so it has to be declared after it.
    static const engine::GuiStyle stackTrace = [] {
        engine::GuiStyle style = checkBoxStyle;
        style.fixedWidth = 0;
        style.fixedHeight = 0;
        style.textAlign = engine::Vector2{0, 0}; // upper left
        return style;
    }();
    static const engine::GuiStyle box = [] {
        engine::GuiStyle style;
        style.box = true;
        return style;
    }();

    // Level row.
    const std::int32_t maskBefore = _logLevel;
    const auto counts = LogCache::LogsCount();
    Gui::BeginHorizontal();
    for (LogLevel level : LogCache::AllLogLevels) {
        engine::GuiStyle style = levelStyle;
        style.textColor = ToColor(LogLevelExtension::Color(level));
        const auto bit = static_cast<std::int32_t>(level);
        const bool on = (_logLevel & bit) != 0;
        const auto found = counts.find(level);
        if (Gui::Button(LevelCaption(level, on, found == counts.end() ? 0 : found->second), &style, 74, 20)) {
            // Flips only this level's bit: with the mask 63, switching off bit 4 leaves 59, and
            // switching it on gives 63 again.
            _logLevel = on ? (_logLevel & ~bit) : (_logLevel | bit);
        }
    }
    Gui::EndHorizontal();

    // Tool row.
    Gui::BeginHorizontal();
    if (Gui::Button("清除", nullptr, 0, 24)) {
        Clear();
    }
    Gui::Space(5);
    // No filter is edited as an empty text. Once the field has changed, SearchFilter holds a
    // string, even if the user empties it again.
    const std::string filterBefore = SearchFilter.value_or("");
    std::string filter = Gui::TextField(filterBefore, 160);
    const bool filterChanged = filter != filterBefore;
    if (filterChanged) {
        SearchFilter = filter;
    }
    Gui::Space(5);
    const bool regexBefore = _isRegex;
    // Returns the value after this pass: flipped on a click, otherwise unchanged. The label is
    // built first, so the pass with the click still draws the old mark.
    auto check = [&](bool value, const char* label) {
        return Gui::Button(std::string(value ? "☑" : "☐") + label, &checkBoxStyle, 80, 24) ? !value : value;
    };
    _isRegex = check(_isRegex, "正则匹配");
    _lockScroll = check(_lockScroll, "锁定滚动");
    const bool listening = LogCache::IsEnable();
    const bool nowListening = check(listening, "监听中");
    if (nowListening != listening) {
        LogCache::SetIsEnable(nowListening);
        // Reached only when the switch changed. Stop runs in both directions, so switching on
        // starts from a stopped state.
        LogCache::Stop();
        if (nowListening) {
            LogCache::Start();
        }
    }
    Gui::FlexibleSpace();
    Gui::EndHorizontal();
    Gui::Space(5);

    // _modifyCount begins at 1, so the first draw fills the list without waiting for a change.
    if (maskBefore != _logLevel || filterChanged || regexBefore != _isRegex || _modifyCount.load() > 0) {
        GetLogEntries();
    }

    _listViewState.totalRows = static_cast<int>(_listEntries.size());
    _listViewState.rowHeight = 20;
    if (_lockScroll) {
        // With 30 rows the offset becomes 600, the height of all rows together. The factor must
        // equal rowHeight.
        _listViewState.scrollPos.y = static_cast<float>(20 * _listViewState.totalRows);
    }
    // Comes to 301: the panel's height of 560 less the level row, the tool row, the gap, the 180
    // of the detail box and a further 30. Adjust it when one of those sizes changes.
    auto rows = ListViewGUI::ListView(_listViewState, &box, 560 - 20 - 24 - 5 - 180 - 30);
    while (rows.MoveNext()) {
        const ListViewElement& element = rows.Current();
        const auto r = static_cast<std::size_t>(element.Row);
        // Refers into _listEntries, so the list must not be rebuilt inside this loop.
        const LogEntry& entry = _listEntries[r];
        const ListViewEvent& event = ListViewGUI::CurrentEvent();
        // The left and top edges count as inside, the right and bottom ones do not, so a press on
        // the border of two rows selects just one.
        if (event.type == ListEventType::MouseDown && event.mouse.x >= element.Position.x &&
            event.mouse.x < element.Position.x + element.Position.width && event.mouse.y >= element.Position.y &&
            event.mouse.y < element.Position.y + element.Position.height) {
            // Compared by sequence, so pressing the selected line again keeps the scroll position
            // of its detail.
            if (!_selectedEntry || _selectedEntry->sequence != entry.sequence) {
                _selectedEntry = entry;
                _stackScrollPosition = {0, 0};
            }
        }
        // One pass both handles input and paints, so the row is drawn in every case.
        listItem->textColor = ToColor(LogLevelExtension::Color(entry.level));
        Gui::LabelAt(element.Position, RowText(entry), &*listItem, element.Row == _listViewState.row);
    }

    // Detail box.
    Gui::BeginVertical(&box);
    _stackScrollPosition = Gui::BeginScrollView(_stackScrollPosition, 180, false, true);
    if (_selectedEntry) {
        const LogEntry& entry = *_selectedEntry;
        // The interface draws no markup: the detail shows the plain text in the level's colour.
        engine::GuiStyle detail = stackTrace;
        detail.textColor = ToColor(LogLevelExtension::Color(entry.level));
        if (Gui::Button(DetailCopy(entry), &detail)) {
            CopyToClipboard(DetailCopy(entry));
        }
    }
    Gui::EndScrollView();
    Gui::EndVertical();
}

} // namespace devtools
