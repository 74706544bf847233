#pragma once

#include "devtools/overlay/FPSCalculator.h"
#include "devtools/overlay/IDebugPanel.h"
#include "devtools/overlay/WindowDelegate.h"

#include <memory>
#include <vector>

namespace devtools {

enum class InitializeState { Idle = 0, Initializing = 1, Completed = 2, Error = 3 };

/// The overlay's main window (id 666): a small draggable frame-rate button that expands into one
/// tab per marked panel. The panels are created on a worker when the window opens.
class DebugWindow : public WindowDelegate, public IFrameHandler, public IDisposable {
public:
    DebugWindow();
    ~DebugWindow() override;

    int WindowId() const override { return 666; }
    std::optional<std::string> WindowTitle() const override;
    engine::GuiStyle WindowStyle() const override;
    bool CustomBackground() const override { return true; }
    /// Only while expanded on a selected panel that intercepts.
    bool InterceptTouchEvent() const override;
    void OnInitialized() override;
    void OnWindow(int windowId) override;
    void OnPostLayoutWindow() override;
    void DoFrame() override;
    void Dispose() override;

    /// Expands the window on the panel at `index` (once the scan is complete).
    void OpenDebugPanel(int index);
    /// Collapses the window back to the frame-rate button.
    void OpenFps();

    InitializeState State = InitializeState::Idle;
    bool IsExpand() const noexcept { return _isExpand; }
    IDebugPanel* Selected() const noexcept { return _selected; }
    const std::vector<std::unique_ptr<IDebugPanel>>& Panels() const noexcept { return _debugPanels; }
    const FPSCalculator& Fps() const noexcept { return _fpsCalculator; }

private:
    struct Styles {
        engine::GuiStyle FPSStyle;
        engine::GuiStyle FPSButtonStyle;
        engine::GuiStyle MenuButtonStyle;
        engine::GuiStyle MenuContainer;
    };

    void OnScanned(std::vector<std::unique_ptr<IDebugPanel>> panels, bool failed);
    float OnSelectedPanel(IDebugPanel* panel);
    void FPSRender();
    void DebugRender();

    std::vector<std::unique_ptr<IDebugPanel>> _debugPanels;
    FPSCalculator _fpsCalculator;
    engine::Vector2 _shrinkSize{76, 0};
    engine::Vector2 _expansionSize{480, 0};
    engine::Vector2 _lastCollapsedLocation;
    bool _isExpand = false;
    IDebugPanel* _selected = nullptr;
    engine::Vector2 _menuScrolled;
    engine::GuiRect _tempRect{0, 0, 100, 30};
    std::optional<Styles> m_styles;
    /// The scan's way back: it finds the window only while this lives.
    std::shared_ptr<DebugWindow*> m_alive;
};

} // namespace devtools
