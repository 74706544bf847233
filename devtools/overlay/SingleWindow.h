#pragma once

#include "devtools/overlay/IDebugPanel.h"
#include "devtools/overlay/WindowDelegate.h"

#include <memory>
#include <typeindex>

namespace devtools {

/// A window showing one panel by itself; ids 1015, 1016, ... for the life of the process.
class SingleWindow : public WindowDelegate, public IDisposable {
public:
    explicit SingleWindow(std::unique_ptr<IDebugPanel> panel);

    int WindowId() const override { return m_windowId; }
    std::optional<std::string> WindowTitle() const override { return m_title; }
    bool CustomBackground() const override { return true; }
    bool InterceptTouchEvent() const override { return Panel != nullptr && Panel->InterceptTouchEvent(); }
    void OnInitialized() override;
    void OnWindow(int windowId) override;
    void OnPostLayoutWindow() override;
    void Dispose() override;

    std::unique_ptr<IDebugPanel> Panel;
    /// The panel's exact type.
    std::type_index PanelType;

private:
    int m_windowId;
    std::string m_title;
    engine::GuiRect _tempRect{0, 0, 100, 30};
};

} // namespace devtools
