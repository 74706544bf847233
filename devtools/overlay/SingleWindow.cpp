/*
 * Shows one panel in its own window and passes the window's life cycle on to it: initialise and
 * enable, draw, then disable and destroy.
 */
#include "devtools/overlay/SingleWindow.h"

#include "devtools/overlay/DebugBox.h"
#include "engine/core/ProcessState.h"

namespace devtools {

namespace {

engine::ProcessState<int> g_lastWindowId{"devtools::SingleWindow::LastWindowId", 1014};

/// The panel's own kind, or void's for none.
std::type_index TypeOf(const IDebugPanel* panel) {
    return panel != nullptr ? std::type_index(typeid(*panel)) : std::type_index(typeid(void));
}

} // namespace

// Panel is declared before PanelType and m_title, so it is already set when they read it; the
// parameter is empty by then.
SingleWindow::SingleWindow(std::unique_ptr<IDebugPanel> panel)
    : Panel(std::move(panel)), PanelType(TypeOf(Panel.get())), m_windowId(++g_lastWindowId),
      m_title(Panel != nullptr ? Panel->Title() : std::string()) {}

void SingleWindow::OnInitialized() {
    const float height = static_cast<float>(Panel->Height());
    // Centres the window in the 960 design height: a panel 600 high gives y = 147.5 and a window
    // 665 high.
    UpdateWindowPosition(0, (895 - height) * 0.5f);
    ResizeWindow({480, height + 65});
    Panel->OnInitialized();
    Panel->OnEnable();
}

void SingleWindow::OnWindow(int /*windowId*/) {
    engine::Gui::BeginVertical(SubWindowStyle());
    Panel->OnDraw();
    engine::Gui::EndVertical();
    engine::Gui::DragWindow();
}

void SingleWindow::OnPostLayoutWindow() {
    const engine::GuiRect at{WindowRect.x + 210, WindowRect.y + WindowRect.height + 5, _tempRect.width,
                             _tempRect.height};
    if (engine::Gui::Button(at, "关闭")) {
        if (DebugBox* host = DebugBox::Get(); host != nullptr) {
            host->DestroyWindow(this);
        }
    }
}

void SingleWindow::Dispose() {
    if (Panel != nullptr) {
        Panel->OnDisable();
        Panel->OnDestroy();
    }
}

} // namespace devtools
