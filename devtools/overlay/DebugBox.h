#pragma once

#include "devtools/overlay/IDebugPanel.h"
#include "devtools/overlay/MessageSlice.h"
#include "devtools/overlay/SingleWindow.h"
#include "devtools/overlay/WindowDelegate.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "runtime/log/LogCache.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace devtools {

class DebugWindow;

/// An operation called in a state that does not allow it; carries the fixed message.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// The developer overlay's host: one hidden component on the persistent object "ODB", made on first
/// use. It keeps the open windows, draws them in every interface pass under the design-space matrix,
/// calls the windows that want a frame call, and takes every touch while an open window intercepts.
/// Main thread only.
class DebugBox : public engine::Behaviour, public engine::PointerHitProvider, public runtime::devtools::DebugBox {
public:
    static DebugBox* GetOrCreateDebugBox();
    /// Never creates the host.
    static DebugBox* Get();
    /// Opens the frame-rate window (at most one).
    static void Run();
    /// Shows a panel of exact type T by itself; false for an abstract T or one that is not a panel.
    template <typename T>
    static bool OpenPanel();
    static void Alert(std::string_view message, MessageType type);
    static void Message(const std::optional<MessageSlice>& msg);
    /// Collapses the frame-rate window.
    static void BackDebugWindow();
    [[deprecated("use BackDebugWindow")]] static void Back() { BackDebugWindow(); }
    /// Throws InvalidOperationException("Call CloseSingleWindow instead") for a SingleWindow type.
    template <typename T>
    static void CloseWindow();
    static void CloseDebugWindow();
    template <typename T>
    static void CloseSingleWindow();

    void CreateWindow(std::unique_ptr<WindowDelegate> window);
    /// Nothing for none or a window that is not open.
    void DestroyWindow(WindowDelegate* window);
    template <typename T>
    void DestroyWindow() {
        DestroyWindow(FindWindow<T>());
    }
    /// The first open window whose exact type is T.
    template <typename T>
    T* FindWindow() const;
    template <typename T>
    SingleWindow* FindSingleWindowByPanel() const;
    /// The open windows, in the order they were opened.
    std::vector<WindowDelegate*> Windows() const;

    engine::GuiMatrix CalculateMatrix() const;
    /// The design space (480 x 960) fitted on a w x h pixel screen.
    static engine::GuiMatrix CalculateMatrix(int width, int height);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Raycast(engine::Vector2 screenPoint, std::vector<engine::RaycastResult>& hits) override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

private:
    void DrawPass();
    bool AnyIntercepts() const;

    std::vector<std::unique_ptr<WindowDelegate>> _windowDelegates;
    std::vector<WindowDelegate*> m_onGUIEvent;
    std::vector<IFrameHandler*> m_onFrameEvent;
    /// Destroyed windows, kept until no pass can still be inside one of them.
    std::vector<std::unique_ptr<WindowDelegate>> m_closed;
    engine::Vector2 _referenceResolution{480, 960};
    engine::GuiMatrix _guiScaledMatrix;
    int m_listener = 0;
    int m_passDepth = 0;
};

template <typename T>
bool DebugBox::OpenPanel() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
        return false;
    } else {
        DebugBox* host = GetOrCreateDebugBox();
        if (SingleWindow* open = host->FindSingleWindowByPanel<T>(); open != nullptr) {
            engine::Gui::FocusWindow(open->WindowId());
            engine::Gui::BringWindowToFront(open->WindowId());
            return true;
        }
        auto object = std::make_unique<T>();
        if constexpr (!std::is_base_of_v<IDebugPanel, T>) {
            return false;
        } else {
            host->CreateWindow(std::make_unique<SingleWindow>(std::move(object)));
            return true;
        }
    }
}

template <typename T>
void DebugBox::CloseWindow() {
    DebugBox* host = Get();
    if (host == nullptr) {
        return;
    }
    if constexpr (std::is_base_of_v<SingleWindow, T>) {
        throw InvalidOperationException("Call CloseSingleWindow instead");
    } else {
        host->DestroyWindow(host->FindWindow<T>());
    }
}

template <typename T>
void DebugBox::CloseSingleWindow() {
    if (DebugBox* host = Get(); host != nullptr) {
        host->DestroyWindow(host->FindSingleWindowByPanel<T>());
    }
}

template <typename T>
T* DebugBox::FindWindow() const {
    for (WindowDelegate* window : Windows()) {
        if (typeid(*window) == typeid(T)) {
            return static_cast<T*>(window);
        }
    }
    return nullptr;
}

template <typename T>
SingleWindow* DebugBox::FindSingleWindowByPanel() const {
    for (WindowDelegate* window : Windows()) {
        if (typeid(*window) == typeid(SingleWindow)) {
            auto* single = static_cast<SingleWindow*>(window);
            if (single->PanelType == typeid(T)) {
                return single;
            }
        }
    }
    return nullptr;
}

} // namespace devtools
