/*
 * Shows one of several sub-panels under a row of tabs. The constructor fixes the tab order,
 * initialization copies the titles in that order, and each draw uses the selected index for both
 * lists. The sub-panels live as long as the page, so their own state outlasts a switch of tab.
 */
#include "devtools/panels/EnvironmentPanel.h"

#include "devtools/overlay/DebugInjector.h"
#include "devtools/panels/EnvironmentTabs.h"
#include "engine/ui/Gui.h"

namespace devtools {

BUBBLE_DEBUG_INJECTOR(EnvironmentPanel);

EnvironmentPanel::EnvironmentPanel() {
    _subPanels.push_back(std::make_unique<SystemDump>());
    _subPanels.push_back(std::make_unique<ScreenDump>());
    _subPanels.push_back(std::make_unique<MemoryDump>());
    _subPanels.push_back(std::make_unique<EnvironmentDump>());
    _subPanels.push_back(std::make_unique<QualityOperator>());
}

EnvironmentPanel::~EnvironmentPanel() = default;

void EnvironmentPanel::OnInitialized() {
    _selected = 0;
    // Cleared first so that a second initialization does not double the tabs.
    _titles.clear();
    for (const auto& tab : _subPanels) {
        _titles.push_back(tab->Title());
    }
}

void EnvironmentPanel::OnDraw() {
    using engine::Gui;
    _selected = Gui::SelectionGrid(_selected, _titles, static_cast<int>(_titles.size()));
    // InterceptTouchEvent() returns this flag, whichever tab is open.
    m_interceptTouchEvent = Gui::Toggle(m_interceptTouchEvent, "当前页卡拦截事件");
    if (_selected >= 0 && _selected < static_cast<int>(_subPanels.size())) {
        _subPanels[static_cast<std::size_t>(_selected)]->DrawGUI();
    }
}

} // namespace devtools
