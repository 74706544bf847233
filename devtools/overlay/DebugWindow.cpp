/*
 * Draws the frame-rate window, which is either a small button showing the rate or a large window
 * with one tab per debug panel. On opening, a worker creates the panels and posts them back, and
 * OnScanned initialises them and settles State. Until then the expanded window shows a waiting
 * text. Changes of panel go through OnSelectedPanel, which disables the old one before enabling
 * the new; collapsing and Dispose disable the current one.
 */
#include "devtools/overlay/DebugWindow.h"

#include "devtools/overlay/DebugInjector.h"
#include "engine/core/Console.h"
#include "engine/core/Dispatch.h"
#include "engine/core/ThreadPool.h"

#include <algorithm>
#include <exception>

namespace devtools {

namespace {

constexpr engine::Color Green{0, 1, 0, 1};
constexpr engine::Color Black{0, 0, 0, 1};
constexpr engine::Color White{1, 1, 1, 1};

/// The scan: every marked panel, created and ordered by priority (highest first, ties by type name).
std::vector<std::unique_ptr<IDebugPanel>> ScanPanels() {
    std::vector<std::unique_ptr<IDebugPanel>> panels;
    for (const auto& entry : DebugInjector::Entries()) {
        if (auto panel = entry.create(); panel != nullptr) {
            panels.push_back(std::move(panel));
        }
    }
    // The entries arrive sorted by type name, and a stable sort keeps that order among equal
    // priorities.
    std::stable_sort(panels.begin(), panels.end(),
                     [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
    return panels;
}

} // namespace

// The scan holds only a weak pointer to m_alive. It expires with the window, so a late result is
// dropped instead of reaching a deleted object.
DebugWindow::DebugWindow() : m_alive(std::make_shared<DebugWindow*>(this)) {}

DebugWindow::~DebugWindow() = default;

std::optional<std::string> DebugWindow::WindowTitle() const {
    if (!_isExpand) {
        return std::nullopt;
    }
    return "ODB[FPS:" + std::to_string(_fpsCalculator.FPS) + "]";
}

engine::GuiStyle DebugWindow::WindowStyle() const {
    if (!_isExpand) {
        engine::GuiStyle label;
        label.frame = false;
        return label;
    }
    return WindowDelegate::WindowStyle();
}

// Touches pass through while the window is collapsed or no panel is selected.
bool DebugWindow::InterceptTouchEvent() const {
    return _isExpand && _selected != nullptr && _selected->InterceptTouchEvent();
}

void DebugWindow::OnInitialized() {
    _isExpand = false;
    State = InitializeState::Initializing;
    ResizeWindow({76, 76});
    UpdateWindowPosition(0, 76);
    _lastCollapsedLocation = {0, 76};
    std::weak_ptr<DebugWindow*> alive = m_alive;
    // Taken here, on the calling thread, before the work moves to the worker.
    engine::DispatchContext* context = engine::DispatchContext::Current();
    const std::uint64_t serial = context != nullptr ? context->Serial() : 0;
    engine::ThreadPool::Shared().Enqueue([alive, context, serial] {
        // A vector of unique_ptr cannot be copied; holding it through a shared pointer keeps the
        // lambdas copyable.
        auto result = std::make_shared<std::vector<std::unique_ptr<IDebugPanel>>>();
        bool failed = false;
        // A failure becomes a flag and is still posted, so State does not stay at Initializing.
        try {
            *result = ScanPanels();
        } catch (const std::exception& error) {
            failed = true;
            result->clear();
            engine::Console::LogError(std::string("[ODB] the panel scan failed: ") + error.what());
        }
        engine::DispatchContext::PostIfAlive(context, serial, [alive, result, failed] {
            if (auto window = alive.lock()) {
                (*window)->OnScanned(std::move(*result), failed);
            }
        });
    });
}

// One panel that throws fails the whole scan: the function returns before the move below, so none
// of the panels is kept.
void DebugWindow::OnScanned(std::vector<std::unique_ptr<IDebugPanel>> panels, bool failed) {
    if (!failed) {
        try {
            for (auto& panel : panels) {
                panel->OnInitialized();
            }
        } catch (const std::exception& error) {
            failed = true;
            engine::Console::LogError(std::string("[ODB] a panel failed to initialise: ") + error.what());
        }
    }
    if (failed) {
        State = InitializeState::Error;
        return;
    }
    _debugPanels = std::move(panels);
    // If the user expanded the window during the scan, OpenDebugPanel had nothing to select, so
    // the first panel is selected now.
    if (!_debugPanels.empty() && _isExpand) {
        OnSelectedPanel(_debugPanels.front().get());
    }
    State = InitializeState::Completed;
}

// Needs a panel that is not null. The window is 65 higher than the panel, so a panel of 560 gives
// 625. Selecting the current panel again calls its OnDisable and then its OnEnable.
float DebugWindow::OnSelectedPanel(IDebugPanel* panel) {
    if (_selected != nullptr) {
        _selected->OnDisable();
    }
    _selected = panel;
    panel->OnEnable();
    const float height = static_cast<float>(panel->Height() + 65);
    _expansionSize.y = height;
    ResizeWindow({480, height});
    return height;
}

void DebugWindow::OpenDebugPanel(int index) {
    _isExpand = true;
    // Remembered so that OpenFps can put the small window back where the user left it.
    _lastCollapsedLocation = {WindowRect.x, WindowRect.y};
    if (State == InitializeState::Completed && !_debugPanels.empty()) {
        // Keeps the index in range: with three panels, -1 opens the first and 9 the last. Negative
        // values are raised to 0 before the conversion, which would otherwise turn them into huge
        // numbers.
        const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), _debugPanels.size() - 1);
        const float height = OnSelectedPanel(_debugPanels[at].get());
        // Half of the remaining height goes above the window, which centres it vertically.
        UpdateWindowPosition(0, (static_cast<float>(DesignHeight) - height) * 0.5f);
    } else {
        // No panel is ready, so the window takes its stored expanded size; OnScanned adjusts it
        // when the panels arrive.
        ResizeWindow(_expansionSize);
        UpdateWindowPosition(0, 460);
    }
}

void DebugWindow::OpenFps() {
    _isExpand = false;
    ResizeWindow(_shrinkSize);
    UpdateWindowPosition(_lastCollapsedLocation);
    if (_selected != nullptr) {
        _selected->OnDisable();
    }
    // Cleared so that nothing disables the panel twice; the next expansion selects and enables one
    // afresh.
    _selected = nullptr;
}

void DebugWindow::OnWindow(int /*windowId*/) {
    // The styles are made on the first draw and then kept; both render methods rely on them.
    if (!m_styles) {
        m_styles.emplace();
        m_styles->FPSStyle.fontSize = 6;
        m_styles->FPSStyle.textColor = Green;
        m_styles->FPSButtonStyle.fontSize = 12;
        m_styles->FPSButtonStyle.textColor = White;
        m_styles->MenuButtonStyle.fontSize = 14;
        m_styles->MenuContainer.fixedWidth = UsefulWidth;
    }
    if (_isExpand) {
        DebugRender();
    } else {
        FPSRender();
    }
}

void DebugWindow::FPSRender() {
    using engine::Gui;
    Gui::BeginHorizontal();
    Gui::Space(20);
    Gui::BeginVertical();
    Gui::Space(20);
    const bool clicked = Gui::Button(std::to_string(_fpsCalculator.FPS), &m_styles->FPSButtonStyle, 36, 36);
    Gui::Space(20);
    Gui::EndVertical();
    Gui::Space(20);
    Gui::EndHorizontal();
    // The small caption sits over the button.
    Gui::Label("FPS", &m_styles->FPSStyle, {28, -62});
    Gui::DragWindow();
    // Handled after the last draw call, because opening changes the size and position of the
    // window being drawn.
    if (clicked) {
        OpenDebugPanel(0);
    }
}

void DebugWindow::DebugRender() {
    using engine::Gui;
    if (State != InitializeState::Completed) {
        Gui::Label(State == InitializeState::Error ? "扫描面板出错了，请检查." : "请等待...");
        return;
    }
    Gui::Space(5);
    // The click is only noted here and applied after the tab row, so all tabs of one pass are
    // coloured against the same selection.
    IDebugPanel* chosen = nullptr;
    auto tab = [&](IDebugPanel* panel, float minWidth) {
        Gui::SetBackgroundColor(panel == _selected ? Green : Black);
        if (Gui::Button(panel->Title(), &m_styles->MenuButtonStyle, 0, 0, minWidth)) {
            chosen = panel;
        }
    };
    // Up to five tabs share a row of fixed width. From six on they scroll: six tabs at the minimum
    // width of 90 need 540, more than the window's 480.
    if (_debugPanels.size() < 6) {
        Gui::BeginHorizontal(&m_styles->MenuContainer);
        for (auto& panel : _debugPanels) {
            tab(panel.get(), 0);
        }
        Gui::EndHorizontal();
    } else {
        _menuScrolled = Gui::BeginScrollView(_menuScrolled, LayoutOptions::MenuBarHeight + 8, true, false);
        Gui::BeginHorizontal();
        for (auto& panel : _debugPanels) {
            tab(panel.get(), 90);
        }
        Gui::EndHorizontal();
        Gui::EndScrollView();
    }
    Gui::Space(3);
    // Undoes the tint of the last tab, so the panel below is not drawn in green or black.
    Gui::SetBackgroundColor(White);
    if (chosen != nullptr) {
        // Runs before the panel is drawn, so the new one already appears in this pass.
        OnSelectedPanel(chosen);
    }
    if (_selected != nullptr) {
        Gui::BeginVertical(SubWindowStyle());
        _selected->OnDraw();
        Gui::EndVertical();
        Gui::DragWindow();
    } else {
        Gui::Box();
    }
}

void DebugWindow::OnPostLayoutWindow() {
    if (!_isExpand) {
        return;
    }
    // Places the button just below the window: with the window at (0, 100) and 625 high, it starts
    // at (210, 730).
    const engine::GuiRect at{WindowRect.x + 210, WindowRect.y + WindowRect.height + 5, _tempRect.width,
                             _tempRect.height};
    if (engine::Gui::Button(at, "返回")) {
        OpenFps();
    }
}

void DebugWindow::DoFrame() { _fpsCalculator.UpdateEvent(); }

void DebugWindow::Dispose() {
    // The selected panel gets its OnDisable before any panel gets OnDestroy.
    if (_selected != nullptr) {
        _selected->OnDisable();
    }
    _selected = nullptr;
    // Moved to a local list, so _debugPanels is already empty while OnDestroy runs; the panels
    // themselves are deleted when this function returns.
    std::vector<std::unique_ptr<IDebugPanel>> panels = std::move(_debugPanels);
    _debugPanels.clear();
    for (auto& panel : panels) {
        panel->OnDestroy();
    }
    State = InitializeState::Idle;
}

} // namespace devtools
