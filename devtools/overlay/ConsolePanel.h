#pragma once

#include "devtools/overlay/IDebugPanel.h"
#include "devtools/overlay/ListView.h"
#include "engine/core/ProcessState.h"
#include "runtime/log/LogCache.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace devtools {

/// The overlay's log console: level switches with counts, tools, the matching lines and the
/// selected line's detail, which copies itself on a click. Opening it switches capture on.
class ConsolePanel : public IDebugPanel {
public:
    ConsolePanel();
    ~ConsolePanel() override;

    std::string Title() const override { return "系统日志"; }
    int Priority() const override { return 20; }
    int Height() const override { return 560; }
    bool InterceptTouchEvent() const override { return true; }
    void OnInitialized() override;
    void OnEnable() override {}
    void OnDraw() override;
    void OnDisable() override {}
    void OnDestroy() override;

    void OnDataChanged() { _modifyCount.fetch_add(1); }
    void GetLogEntries();
    void Clear();
    static void CopyToClipboard(const std::string& text);

    /// The caption of a level switch: "✔" or two spaces, the level's name, the count in brackets.
    static std::string LevelCaption(runtime::devtools::LogLevel level, bool on, int count);
    /// The detail box's caption and the text a click copies.
    static std::string DetailCaption(const runtime::devtools::LogEntry& entry);
    static std::string DetailCopy(const runtime::devtools::LogEntry& entry);
    /// A row's text: "[time]" mark, " ", tag, ":", message.
    static std::string RowText(const runtime::devtools::LogEntry& entry);

    // The shown levels, shared by every console (all six at start).
    static inline engine::ProcessState<std::int32_t> _logLevel{"devtools::ConsolePanel::_logLevel", 63};

    std::optional<std::string> SearchFilter;
    bool _isRegex = false;
    bool _lockScroll = false;
    std::vector<runtime::devtools::LogEntry> _listEntries;
    std::atomic<int> _modifyCount{1};
    /// A copy of the line shown in the detail box: it stays that line when the list is rebuilt.
    std::optional<runtime::devtools::LogEntry> _selectedEntry;
    engine::Vector2 _stackScrollPosition{0, 0};
    ListViewState _listViewState;

private:
    int m_subscription = 0;
};

} // namespace devtools
